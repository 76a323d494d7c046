#include "leastsquaresdialog.h"

#include "controls.h"

#include "assets/qtext.h"
#include "orbit/fittable.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

LeastSquaresDialog::LeastSquaresDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LeastSquaresDialog"));
    setWindowTitle(QStringLiteral("Ausgleichsrechnung"));
    setFont(uiFont(13, false));
    auto* column = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setWordWrap(true);
    m_heading->setFont(uiFont(13, true));
    m_heading->setToolTip(
        QStringLiteral("1\u03C3-Unsicherheit (\u03C3, sigma: die Standardabweichung): Der wahre "
                       "Wert liegt mit etwa 68 % Wahrscheinlichkeit im Bereich Wert \u00B1 "
                       "\u03C3."));
    column->addWidget(m_heading);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("LeastSquaresMessage"));
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    m_table = new QGridLayout;
    m_table->setHorizontalSpacing(14);
    column->addLayout(m_table);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("LeastSquaresNote"));
    m_note->setWordWrap(true);
    column->addWidget(m_note);
    auto* buttons = new QHBoxLayout;
    m_adopt = new QPushButton(QStringLiteral("Übernehmen"), this);
    m_adopt->setObjectName(QStringLiteral("AdoptButton"));
    m_adopt->setAutoDefault(false);
    m_adopt->setToolTip(QStringLiteral("Stellt die Regler so nahe an diese Bahn, wie ihre Schritte "
                                       "es erlauben, und zeichnet die Kurve neu"));
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("CloseLeastSquaresButton"));
    close->setAutoDefault(false);
    close->setToolTip(QStringLiteral("Schließt dieses Fenster (Esc)"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch(1);
    buttons->addWidget(m_adopt);
    buttons->addWidget(close);
    column->addLayout(buttons);
    setMinimumWidth(420);
}

void LeastSquaresDialog::showFit(const OrbitFit& fit, const std::string& sep) {
    for (auto& [name, value] : m_rows) {
        delete name;
        delete value;
    }
    m_rows.clear();
    m_note->clear();
    if (!fit.ok()) {
        m_heading->setText(QStringLiteral("Die Ausgleichsrechnung ist gescheitert."));
        m_message->setText(
            qtext(fit.message) +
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
    const QString coverage = qtext(phaseCoverageWarning(fit));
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
    for (const auto& [name, value] : leastSquaresRows(fit, sep)) {
        rows.emplace_back(qtext(name), qtext(value));
    }
    rows.emplace_back(QStringLiteral("Iterationen"), QString::number(fit.iterations));
    int row = 0;
    for (const auto& [name, value] : rows) {
        QString tip;
        for (const auto& [caption, meaning] : tips) {
            if (caption == name) {
                tip = meaning;
            }
        }
        auto* n = new QLabel(name, this);
        n->setFont(uiFont(13, true));
        n->setToolTip(tip);
        auto* t = new QLabel(value, this);
        t->setToolTip(tip);
        t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_table->addWidget(n, row, 0);
        m_table->addWidget(t, row, 1);
        m_rows.emplace_back(n, t);
        ++row;
    }
}

void LeastSquaresDialog::setNote(const QString& note) {
    m_note->setText(note);
}

QString LeastSquaresDialog::tableText() const {
    QStringList lines{m_heading->text(), m_message->text()};
    for (const auto& [name, value] : m_rows) {
        lines << name->text() + QStringLiteral(": ") + value->text();
    }
    lines << m_note->text();
    return lines.join(QLatin1Char('\n'));
}
