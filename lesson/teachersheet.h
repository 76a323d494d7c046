// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/resultcontent.h"
#include "lesson/task.h"
#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <string>
#include <string_view>
#include <vector>

// The teacher's sheet for a task: the task itself, what the papers publish,
// the stored best fit and the figures a class should find from it (f(M),
// minimum mass, the mass at the published inclination), so that a class's
// sheets can be checked at a glance. It always names the system: it is the
// teacher's, also where the task hides the name.
struct TeacherSheet {
    SystemId system = SystemId::GaiaBH1;
    bool hasBestFit = false;
    SliderPositions bestFit = StartPositions; // the curve the sheet's chart shows
    std::string program;
    std::string title;
    std::vector<ResultSection> sections; // top to bottom
};

// `system` is the task's system in its slot (a carried data file loaded).
TeacherSheet teacherSheet(const Task& task, SystemId system, Language language,
                          std::string_view decimalSeparator);

// The sheet as lines, as resultText writes a student's: "TITLE", then per
// section "HEADING", "ROW<TAB>label<TAB>value[<TAB>meaning]" and its notes.
std::string teacherSheetText(const TeacherSheet& sheet);
