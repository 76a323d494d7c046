// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orbit/leastsquares.h"
#include "texts/texts.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The least-squares orbit beside the hand fit: its elements with their
// 1-sigma uncertainties, chi-square, the mass function and the minimum mass,
// or why the fit failed. "Übernehmen" hands the orbit back to the sliders.
class LeastSquaresDialog : public QDialog {
public:
    // Its texts in `language`.
    LeastSquaresDialog(QWidget* parent, Language language);

    void showFit(const OrbitFit& fit, const std::string& decimalSeparator);
    // A note below the table, e.g. which sliders were clamped.
    void setNote(const QString& note);

    QPushButton* adoptButton() const { return m_adopt; }
    QString tableText() const; // every row, for tests and screen readers

private:
    Language m_language;
    QLabel* m_heading = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_adopt = nullptr;
    std::vector<std::pair<QLabel*, QLabel*>> m_rows; // caption and value, one per table row
};
