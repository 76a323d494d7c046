// SPDX-License-Identifier: GPL-3.0-or-later
#include "leastsquaresdialog.h"

#include "controls.h"
#include "describedcontrols.h"

#include "assets/qtext.h"
#include "lesson/fittable.h"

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
    const LeastSquaresDialogContent content = leastSquaresDialogContent(fit, m_language, sep);
    m_heading->setText(qtext(content.heading));
    m_message->setText(qtext(content.message));
    if (content.rows.size() > m_rows.size()) {
        qFatal("the least-squares table has more rows than the dialog");
    }
    for (std::size_t row = 0; row < content.rows.size(); ++row) {
        const LeastSquaresRow& r = content.rows[row];
        auto [n, t] = m_rows[row];
        n->setText(qtext(r.name));
        n->setToolTip(qtext(r.tip));
        t->setText(qtext(r.value));
        t->setToolTip(qtext(r.tip));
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
