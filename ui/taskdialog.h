// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/task.h"
#include "texts/texts.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The teacher's dialog: choose a system, tick what the class shall not
// see, set the goal and the task's words; save the task as a file, copy
// its link for the page, or save its teacher's sheet. It changes nothing
// in the lesson.
class TaskDialog : public QDialog {
public:
    TaskDialog(QWidget* parent, Language language);

    // The task as the controls stand.
    Task task() const;
    // Writes the task's file / its teacher's sheet; false with the reason
    // shown in the dialog.
    bool saveTask(const QString& path);
    bool saveTeacherSheetAt(const QString& path);
    // The "?aufgabe=..." part; empty (and the reason shown) when too long.
    QString link();
    QString status() const;

    // Where a file goes: the file dialog; tests answer themselves.
    std::function<QString(const QString& suggested, const QString& filter)> askSavePath;

private:
    void report(const QString& text);

    Language m_language;
    QComboBox* m_system = nullptr;
    std::array<QCheckBox*, HideCount> m_hide{};
    QDoubleSpinBox* m_goal = nullptr; // its lowest value: no goal
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_status = nullptr;
};
