// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orbit/fitreport.h"

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The panel right of the chart: how well the curve fits the measured points
// and what its mass function says about the unseen companion. Its figures
// are empty until the first redraw, like the result fields.
class FitPanel : public QWidget {
public:
    // Its captions, notes and verdicts in `language`.
    FitPanel(QWidget* parent, Language language);

    // Shows the report of the redraw just done.
    void showReport(const FitReport& report, const std::string& decimalSeparator);
    // Back to the state before the first redraw (after a change of system).
    void clear();
    // Rewrites the fixed explanations, which contain numbers.
    void setDecimalSeparator(const std::string& decimalSeparator);

    // "Ausgleichsrechnung" and the three ways out of the program.
    QPushButton* leastSquaresButton() const { return m_leastSquares; }
    QPushButton* savePictureButton() const { return m_savePicture; }
    QPushButton* saveSheetButton() const { return m_saveSheet; }
    QPushButton* saveTableButton() const { return m_saveTable; }
    // "So geht's": the how-to page.
    QPushButton* howToButton() const { return m_howTo; }
    // "Masse und Neigung ...": the page with mass against inclination.
    QPushButton* massViewButton() const { return m_massView; }

private:
    QLineEdit* m_rms = nullptr;
    QLineEdit* m_chiSquare = nullptr;
    QLabel* m_fitNote = nullptr;
    QLineEdit* m_massFunction = nullptr;
    QLineEdit* m_minimumMass = nullptr;
    QLabel* m_minimumNote = nullptr;
    QLabel* m_verdict = nullptr;
    QLabel* m_verdictNote = nullptr; // the mass limits, or what to do while there is no verdict
    Language m_language;
    std::string m_decimalSeparator = ".";
    bool m_adviceShown = false;
    QPushButton* m_leastSquares = nullptr;
    QPushButton* m_savePicture = nullptr;
    QPushButton* m_saveSheet = nullptr;
    QPushButton* m_saveTable = nullptr;
    QPushButton* m_howTo = nullptr;
    QPushButton* m_massView = nullptr;
};
