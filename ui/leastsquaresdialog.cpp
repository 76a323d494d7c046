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
LeastSquaresDialog::LeastSquaresDialog(QWidget* parent) : QDialog(parent) {
    const ControlDescription& dialog = describedControl("LeastSquaresDialog");
    applyDescription(this, dialog);
    setWindowTitle(describedText(dialog.caption));
    setFixedSize(dialog.place.width, dialog.place.height);
    buildDescribedChildren(dialog.name, this);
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
        m_heading->setText(QStringLiteral("Die Ausgleichsrechnung ist gescheitert."));
        m_message->setText(
            qtext(fitFailureText(fit, Language::German, sep)) +
            (closerStartMayHelp(fit.failure)
                 ? QStringLiteral(" Bitte die Kurve mit den Reglern näher an die Messpunkte "
                                  "bringen und erneut versuchen.")
                 : QString()) +
            QStringLiteral(" Regler und Kurve bleiben, wie sie sind."));
        return;
    }
    m_heading->setText(QStringLiteral("Die Bahn, die am besten zu den %1 Punkten passt, mit "
                                      "ihren 1\u03C3-Unsicherheiten:")
                           .arg(fit.points));
    const QString weighting =
        fit.unweighted ? QStringLiteral("Ungewichtet: Diese Punkte sind aus der veröffentlichten "
                                        "Bahn berechnet und haben keine Messfehler; jeder Punkt "
                                        "zählt gleich.")
                       : QStringLiteral("Jeder Punkt zählt mit 1/\u03C3\u00B2 seines "
                                        "Messfehlers. Die rote Kurve im Diagramm zeigt "
                                        "diese Bahn.");
    const QString coverage = qtext(phaseCoverageWarning(fit, Language::German));
    m_message->setText(coverage.isEmpty() ? weighting : weighting + QLatin1Char('\n') + coverage);
    // What each row means, by its caption (the rows come from the fit's table).
    const std::pair<QString, QString> tips[] = {
        {QStringLiteral("Umlaufzeit P"),
         QStringLiteral("Umlaufzeit P in Tagen, mit ihrer Unsicherheit \u00B1 \u03C3")},
        {QStringLiteral("Exzentrizität e"),
         QStringLiteral("Exzentrizität e der Bahnellipse, ohne Einheit (0: Kreis)")},
        {QStringLiteral("omega"),
         QStringLiteral("omega (\u03C9): Winkel des Periastrons in der Bahnebene, in Grad")},
        {QStringLiteral("Amplitude K"),
         QStringLiteral("Amplitude K: größte Radialgeschwindigkeit des Sterns um den Mittelwert, "
                        "in km/s")},
        {QStringLiteral("Periastron T_p"),
         QStringLiteral("T_p: der Tag auf der Zeitachse des Diagramms, an dem der Stern im "
                        "Periastron steht, dem Punkt der Bahn, der dem Begleiter am nächsten "
                        "ist")},
        {QStringLiteral("Systemgeschw. \u03B3"),
         QStringLiteral("\u03B3 (gamma): Geschwindigkeit des ganzen Doppelsterns, um die der "
                        "Stern schwingt, in km/s; im Diagramm die Nulllinie")},
        {QStringLiteral("\u03C7\u00B2 (reduziert, N \u2212 6)"),
         QStringLiteral("\u03C7\u00B2 (Chi-Quadrat), reduziert: die quadrierten Abweichungen "
                        "in Einheiten der Messfehler, summiert und geteilt durch N \u2212 6, "
                        "die Zahl der Messpunkte N weniger die 6 angepassten Größen. Um 1: "
                        "passt im Rahmen der Messfehler.")},
        {QStringLiteral("f(M)"),
         QStringLiteral("Massenfunktion f(M) in Sonnenmassen: Der Begleiter ist mindestens so "
                        "schwer")},
        {QStringLiteral("Mindestmasse"),
         QStringLiteral("Masse des Begleiters bei Inklination 90° (genau auf die Kante der "
                        "Bahn gesehen), in Sonnenmassen")},
        {QStringLiteral("Phasenabdeckung"),
         QStringLiteral("Welcher Anteil einer Umlaufbahn von Messpunkten abgedeckt ist: 100 % "
                        "weniger die größte Lücke zwischen den Punkten. Unter 50 % ist die "
                        "Umlaufzeit nur ungenau bestimmt.")},
        {QStringLiteral("Iterationen"),
         QStringLiteral("So viele Rechenschritte brauchte die Ausgleichsrechnung")},
    };
    std::vector<std::pair<QString, QString>> rows;
    for (const auto& [name, value] : leastSquaresRows(fit, Language::German, sep)) {
        rows.emplace_back(qtext(name), qtext(value));
    }
    rows.emplace_back(QStringLiteral("Iterationen"), QString::number(fit.iterations));
    std::size_t row = 0;
    for (const auto& [name, value] : rows) {
        if (row == m_rows.size()) {
            qFatal("the least-squares table has more rows than the dialog");
        }
        QString tip;
        for (const auto& [caption, meaning] : tips) {
            if (caption == name) {
                tip = meaning;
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
