// SPDX-License-Identifier: GPL-3.0-or-later
#include "fitpanel.h"

#include "controls.h"
#include "describedcontrols.h"

#include "assets/qtext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

template <class W> W* part(const QWidget* panel, const char* name) {
    W* widget = panel->findChild<W*>(QString::fromLatin1(name));
    if (!widget) {
        qFatal("no described control %s in the fit panel", name);
    }
    return widget;
}

} // namespace

// Every control in the place the window's description gives it; each note
// has the room its longest text needs.
FitPanel::FitPanel(QWidget* parent, Language language) : QWidget(parent), m_language(language) {
    applyDescription(this, describedControl("FitPanel", language));
    buildDescribedChildren("FitPanel", this, language);
    m_howTo = part<QPushButton>(this, "HowToButton");
    m_massView = part<QPushButton>(this, "MassViewButton");
    m_rms = part<QLineEdit>(this, "RmsEdit");
    m_chiSquare = part<QLineEdit>(this, "ChiSquareEdit");
    m_fitNote = part<QLabel>(this, "FitNote");
    m_massFunction = part<QLineEdit>(this, "MassFunctionEdit");
    auto* massNote = part<QLabel>(this, "MassFunctionNote");
    massNote->setTextFormat(Qt::RichText);
    massNote->setText(qtext(massFunctionNote(m_language)));
    m_minimumMass = part<QLineEdit>(this, "MinimumMassEdit");
    m_minimumNote = part<QLabel>(this, "MinimumMassNote");
    m_verdict = part<QLabel>(this, "VerdictLabel");
    m_verdictNote = part<QLabel>(this, "VerdictNote");
    m_leastSquares = part<QPushButton>(this, "LeastSquaresButton");
    m_savePicture = part<QPushButton>(this, "SavePictureButton");
    m_saveSheet = part<QPushButton>(this, "SaveSheetButton");
    m_saveTable = part<QPushButton>(this, "SaveTableButton");
}

void FitPanel::showReport(const FitReport& report, const std::string& sep) {
    const FitReportTexts t = fitReportTexts(report, m_language, sep);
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
    m_verdictNote->setText(qtext(verdictNote(m_language, m_decimalSeparator)));
    m_adviceShown = false;
}

void FitPanel::setDecimalSeparator(const std::string& sep) {
    m_decimalSeparator = sep;
    if (!m_adviceShown) { // the advice has no numbers to rewrite
        m_verdictNote->setText(qtext(verdictNote(m_language, sep)));
    }
}
