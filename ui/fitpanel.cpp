#include "fitpanel.h"

#include "controls.h"

#include "assets/qtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor White(255, 255, 255);
constexpr int CaptionWidth = 96;
// Wide enough for the widest figure, a chi-square like "9.9999E+13" (a curve
// far from points with errors of 0.02 km/s), with the style's padding.
constexpr int FigureWidth = 84;
constexpr int UnitWidth = 44;

QLabel* text(QWidget* parent, const char* name, const QString& content, int pixelSize, bool bold,
             bool wrap) {
    auto* l = new QLabel(content, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(uiFont(pixelSize, bold));
    setTextColour(l, White);
    l->setWordWrap(wrap);
    return l;
}

// What the figures mean, shown when the mouse rests on one; their jargon
// explained on the spot. Large numbers appear as "1,2E+5" (1,2 · 10^5).
const QString NumberNotation =
    QStringLiteral(" Große Zahlen stehen als 1,2E+5, das heißt 1,2 \u00B7 10\u2075 = 120000.");
const QString RmsTip =
    QStringLiteral("RMS (\u201Eroot mean square\u201C, quadratisches Mittel): die mittlere "
                   "Abweichung der Messpunkte von der Kurve, in km/s. Je kleiner, desto besser.") +
    NumberNotation;
const QString ChiSquareTip =
    QStringLiteral("\u03C7\u00B2 (Chi-Quadrat), reduziert, ohne Einheit: jede Abweichung geteilt "
                   "durch den Messfehler \u03C3 des Punkts, quadriert und summiert, geteilt durch "
                   "N \u2212 6 (N Messpunkte weniger die 6 angepassten Größen). Um 1: Die Kurve "
                   "passt im Rahmen der Messfehler; viel größer: Sie passt nicht.") +
    NumberNotation;
const QString MassFunctionTip =
    QStringLiteral("Massenfunktion f(M) in Sonnenmassen, berechnet aus Umlaufzeit, Amplitude "
                   "und Exzentrizität der Kurve: Der unsichtbare Begleiter ist mindestens so "
                   "schwer.") +
    NumberNotation;
const QString MinimumMassTip =
    QStringLiteral("Mindestmasse des Begleiters in Sonnenmassen: seine Masse, wenn wir genau auf "
                   "die Kante der Bahn sehen (Inklination 90°); bei jeder anderen Neigung ist er "
                   "schwerer.") +
    NumberNotation;
const QString VerdictTip = QStringLiteral(
    "Was die Mindestmasse über den unsichtbaren Begleiter sagt: Weiße Zwerge sind höchstens "
    "etwa 1,4, Neutronensterne höchstens etwa 2,3 Sonnenmassen schwer.");

QLineEdit* figure(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFont(uiFont(13, false));
    e->setReadOnly(true);
    e->setFixedSize(FigureWidth, 22);
    e->setContextMenuPolicy(localContextMenuPolicy());
    e->setAccessibleName(accessibleName);
    e->setFocusPolicy(Qt::StrongFocus);
    return e;
}

// "M" with a small "Sonne" below right, as next to the mass fields.
QWidget* solarMassUnit(QWidget* parent) {
    auto* unit = new QWidget(parent);
    text(unit, "", QStringLiteral("M"), 13, true, false)->move(0, 2);
    text(unit, "", QStringLiteral("Sonne"), 11, false, false)->move(13, 8);
    unit->setFixedSize(UnitWidth, 22);
    return unit;
}

} // namespace

FitPanel::FitPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FitPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    auto figures = [&](std::initializer_list<std::tuple<QString, QLineEdit*, QWidget*>> rows) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(7);
        grid->setVerticalSpacing(6);
        int row = 0;
        for (const auto& [caption, edit, unit] : rows) {
            QLabel* label = text(this, "", caption, 13, true, false);
            label->setToolTip(edit->toolTip()); // the caption explains like its figure
            unit->setToolTip(edit->toolTip());
            label->setFixedWidth(CaptionWidth); // one column for every figure
            grid->addWidget(label, row, 0);
            grid->addWidget(edit, row, 1);
            grid->addWidget(unit, row, 2);
            ++row;
        }
        grid->setColumnStretch(3, 1);
        column->addLayout(grid);
    };
    auto heading = [&](const char* name, const QString& caption) {
        column->addSpacing(4);
        column->addWidget(text(this, name, caption, 15, true, true));
    };

    // The first heading shares its row with "So geht's", the program's own
    // help: the figures and notes below keep all of their height.
    m_howTo = new QPushButton(QStringLiteral("So geht's"), this);
    m_howTo->setObjectName(QStringLiteral("HowToButton"));
    m_howTo->setFont(uiFont(12, false));
    m_howTo->setAutoDefault(false);
    m_howTo->setFixedHeight(22);
    m_howTo->setToolTip(QStringLiteral("Zeigt Schritt für Schritt, wie man mit dem Programm "
                                       "arbeitet (F1)"));
    {
        auto* row = new QHBoxLayout;
        row->addWidget(
            text(this, "FitHeading", QStringLiteral("Güte der Anpassung"), 15, true, false));
        row->addStretch(1);
        row->addWidget(m_howTo);
        column->addSpacing(4);
        column->addLayout(row);
    }
    m_rms = figure(this, "RmsEdit", QStringLiteral("RMS-Abweichung in km/s"));
    m_rms->setToolTip(RmsTip);
    m_chiSquare = figure(this, "ChiSquareEdit", QStringLiteral("Chi-Quadrat, reduziert"));
    m_chiSquare->setToolTip(ChiSquareTip);
    figures(
        {{QStringLiteral("RMS"), m_rms, text(this, "", QStringLiteral("km/s"), 13, true, false)},
         {QStringLiteral("\u03C7\u00B2 (reduziert)"), m_chiSquare, new QWidget(this)}});
    m_fitNote = text(this, "FitNote", QString(), 11, false, true);
    column->addWidget(m_fitNote);

    heading("MassHeading", QStringLiteral("Massenfunktion"));
    m_massFunction = figure(this, "MassFunctionEdit", QStringLiteral("Massenfunktion f(M)"));
    m_massFunction->setToolTip(MassFunctionTip);
    figures({{QStringLiteral("f(M)"), m_massFunction, solarMassUnit(this)}});
    auto* massNote = text(this, "MassFunctionNote", qtext(massFunctionNote()), 11, false, true);
    massNote->setTextFormat(Qt::RichText);
    column->addWidget(massNote);
    m_minimumMass = figure(this, "MinimumMassEdit", QStringLiteral("Mindestmasse des Begleiters"));
    m_minimumMass->setToolTip(MinimumMassTip);
    figures({{QStringLiteral("Mindestmasse"), m_minimumMass, solarMassUnit(this)}});
    m_minimumNote = text(this, "MinimumMassNote", QString(), 11, false, true);
    column->addWidget(m_minimumNote);

    heading("VerdictHeading", QStringLiteral("Was ist der Begleiter?"));
    m_verdict = text(this, "VerdictLabel", QString(), 13, true, true);
    // Reachable and readable with the keyboard like the figures.
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_verdict->setFocusPolicy(Qt::StrongFocus);
    m_verdict->setAccessibleName(QStringLiteral("Urteil über den Begleiter"));
    m_verdict->setMinimumHeight(34);
    m_verdict->setToolTip(VerdictTip);
    column->addWidget(m_verdict);
    m_verdictNote = text(this, "VerdictNote", QString(), 11, false, true);
    column->addWidget(m_verdictNote);
    column->addStretch(1);

    // Two by two, so that they fit below the notes.
    auto* commands = new QGridLayout;
    commands->setSpacing(6);
    auto command = [&](const char* name, const QString& caption, int row, int col,
                       const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setToolTip(tip);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(uiFont(12, false));
        b->setAutoDefault(false);
        b->setFixedHeight(24);
        commands->addWidget(b, row, col);
        return b;
    };
    m_leastSquares = command(
        "LeastSquaresButton", QStringLiteral("Ausgleichsrechnung"), 0, 0,
        QStringLiteral("Sucht, ausgehend von eurer Kurve, die Bahn mit dem kleinsten \u03C7\u00B2 "
                       "(Methode der kleinsten Quadrate) und zeigt ihre Werte mit Unsicherheiten "
                       "\u03C3; im Diagramm als rote Kurve"));
    m_savePicture =
        command("SavePictureButton", QStringLiteral("Bild speichern ..."), 0, 1,
                QStringLiteral("Speichert das Diagramm mit der Kurve als PNG-Bild (geht, sobald "
                               "eine Kurve gezeichnet ist)"));
    m_saveSheet = command("SaveSheetButton", QStringLiteral("Ergebnisblatt ..."), 1, 0,
                          QStringLiteral("Speichert ein A4-Ergebnisblatt mit Diagramm und Werten "
                                         "als PDF (geht, sobald eine Kurve gezeichnet ist)"));
    m_saveTable = command("SaveTableButton", QStringLiteral("Messwerte (CSV) ..."), 1, 1,
                          QStringLiteral("Speichert die Messwerte und die Kurve an ihren Zeiten "
                                         "als CSV-Tabelle für die Tabellenkalkulation (geht, "
                                         "sobald eine Kurve gezeichnet ist)"));
    column->addLayout(commands);
}

void FitPanel::showReport(const FitReport& report, const std::string& sep) {
    const FitReportTexts t = fitReportTexts(report, sep);
    showFromStart(m_rms, qtext(t.rms));
    showFromStart(m_chiSquare, qtext(t.chiSquare));
    m_fitNote->setText(qtext(t.fitNote));
    showFromStart(m_massFunction, qtext(t.massFunction));
    showFromStart(m_minimumMass, qtext(t.minimumMass));
    m_minimumNote->setText(qtext(t.minimumNote));
    m_verdict->setText(qtext(t.verdict));
    m_verdictNote->setText(qtext(t.verdictNote));
    m_adviceShown = !report.verdictShown();
}

void FitPanel::clear() {
    for (QLineEdit* e : {m_rms, m_chiSquare, m_massFunction, m_minimumMass}) {
        e->clear();
    }
    for (QLabel* l : {m_fitNote, m_minimumNote, m_verdict}) {
        l->clear();
    }
    m_verdictNote->setText(qtext(verdictNote(m_decimalSeparator)));
    m_adviceShown = false;
}

void FitPanel::setDecimalSeparator(const std::string& sep) {
    m_decimalSeparator = sep;
    if (!m_adviceShown) { // the advice has no numbers to rewrite
        m_verdictNote->setText(qtext(verdictNote(sep)));
    }
}

QList<QWidget*> FitPanel::tabChain() const {
    return {m_howTo,   m_rms,          m_chiSquare,   m_massFunction, m_minimumMass,
            m_verdict, m_leastSquares, m_savePicture, m_saveSheet,    m_saveTable};
}
