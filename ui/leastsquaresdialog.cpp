#include "leastsquaresdialog.h"

#include "controls.h"
#include "describedcontrols.h"

#include "assets/qtext.h"
#include "orbit/fittable.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

template <class W> W* part(const QWidget* dialog, const QString& name) {
    W* widget = dialog->findChild<W*>(name);
    if (!widget) {
        qFatal("no described control %s in the dialog", qPrintable(name));
    }
    return widget;
}

} // namespace

// Every text in the place the window's description gives it, with the room
// its longest text needs: the dialog keeps one size whatever it shows.
LeastSquaresDialog::LeastSquaresDialog(QWidget* parent, Language language)
    : QDialog(parent), m_language(language) {
    const ControlDescription& dialog = describedControl("LeastSquaresDialog", language);
    applyDescription(this, dialog);
    setWindowTitle(describedText(dialog.caption));
    setFixedSize(dialog.place.width, dialog.place.height);
    buildDescribedChildren(dialog.name, this, language);
    m_heading = part<QLabel>(this, QStringLiteral("LeastSquaresHeading"));
    m_message = part<QLabel>(this, QStringLiteral("LeastSquaresMessage"));
    for (int row = 1; row <= LeastSquaresRowCount; ++row) {
        const QString name = QStringLiteral("LeastSquaresRow%1").arg(row);
        auto* value = part<QLabel>(this, name + QStringLiteral("Value"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_rows.emplace_back(part<QLabel>(this, name + QStringLiteral("Name")), value);
    }
    m_note = part<QLabel>(this, QStringLiteral("LeastSquaresNote"));
    m_adopt = part<QPushButton>(this, QStringLiteral("AdoptButton"));
    auto* close = part<QPushButton>(this, QStringLiteral("CloseLeastSquaresButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    applyDescribedTabOrder(dialog.name, this);
}

void LeastSquaresDialog::showFit(const OrbitFit& fit, const std::string& sep) {
    for (auto& [name, value] : m_rows) {
        name->clear();
        name->setToolTip(QString());
        value->clear();
        value->setToolTip(QString());
    }
    m_note->clear();
    if (!fit.ok()) {
        m_heading->setText(qtext(TextId::DialogFailed, m_language));
        m_message->setText(qtext(fitFailureText(fit, m_language, sep)) +
                           (closerStartMayHelp(fit.failure)
                                ? qtext(TextId::DialogCloserStart, m_language)
                                : QString()) +
                           qtext(TextId::DialogNothingChanged, m_language));
        return;
    }
    m_heading->setText(
        qtext(text(TextId::DialogHeading, m_language, {std::to_string(fit.points)})));
    const QString weighting =
        qtext(fit.unweighted ? TextId::DialogUnweighted : TextId::DialogWeighted, m_language);
    const QString coverage = qtext(phaseCoverageWarning(fit, m_language));
    m_message->setText(coverage.isEmpty() ? weighting : weighting + QLatin1Char('\n') + coverage);
    // What each row means, by its caption (the rows come from the fit's table).
    const std::pair<TextId, TextId> tips[] = {
        {TextId::TablePeriod, TextId::DialogTipPeriod},
        {TextId::TableEccentricity, TextId::DialogTipEccentricity},
        {TextId::TableOmega, TextId::DialogTipOmega},
        {TextId::TableAmplitude, TextId::DialogTipAmplitude},
        {TextId::TablePeriastron, TextId::DialogTipPeriastron},
        {TextId::TableGamma, TextId::DialogTipGamma},
        {TextId::TableChiSquare, TextId::DialogTipChiSquare},
        {TextId::TableMassFunction, TextId::DialogTipMassFunction},
        {TextId::TableMinimumMass, TextId::DialogTipMinimumMass},
        {TextId::TablePhaseCoverage, TextId::DialogTipPhaseCoverage},
        {TextId::DialogIterations, TextId::DialogTipIterations},
    };
    std::vector<std::pair<QString, QString>> rows;
    for (const auto& [name, value] : leastSquaresRows(fit, m_language, sep)) {
        rows.emplace_back(qtext(name), qtext(value));
    }
    rows.emplace_back(qtext(TextId::DialogIterations, m_language), QString::number(fit.iterations));
    std::size_t row = 0;
    for (const auto& [name, value] : rows) {
        if (row == m_rows.size()) {
            qFatal("the least-squares table has more rows than the dialog");
        }
        QString tip;
        for (const auto& [caption, meaning] : tips) {
            if (qtext(caption, m_language) == name) {
                tip = qtext(meaning, m_language);
            }
        }
        auto [n, t] = m_rows[row];
        n->setText(name);
        n->setToolTip(tip);
        t->setText(value);
        t->setToolTip(tip);
        ++row;
    }
}

void LeastSquaresDialog::setNote(const QString& note) {
    m_note->setText(note);
}

QString LeastSquaresDialog::tableText() const {
    QStringList lines{m_heading->text(), m_message->text()};
    for (const auto& [name, value] : m_rows) {
        if (!name->text().isEmpty()) { // a failed fit fills no row
            lines << name->text() + QStringLiteral(": ") + value->text();
        }
    }
    lines << m_note->text();
    return lines.join(QLatin1Char('\n'));
}
