// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orbit/fitreport.h"
#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A task a teacher hands out: which system the class works on and what the
// window keeps from them until the task ends. It travels as a small JSON
// file,
//   {"system": "Gaia BH3", "hide": ["bestfit", "leastsquares", "verdict",
//    "inclination", "name"], "goal_chi2": 2, "text": "..."}
// (every entry but the system may be left out; "data" carries a data file's
// text, its '#' lines included, for a system of its own), or as the link
// form of the same JSON, "v1." and the JSON lightly scrambled in base64url,
// so that a glance at a link or the page's address does not show what the
// task hides. It keeps no secret from a student who decodes it.

// What a task can hide, in the order of the file's "hide" words.
enum class Hide {
    BestFit,      // "bestfit": "optimaler Fit"
    LeastSquares, // "leastsquares": "Ausgleichsrechnung" and "Übernehmen"
    Verdict,      // "verdict": what the companion is, until the goal is reached
    Inclination,  // "inclination": the published inclination of the mass view
    Name,         // "name": the system's name becomes "Stern X" everywhere
};
inline constexpr int HideCount = 5;

// The word of `hide` in the task file ("bestfit").
std::string_view hideWord(Hide hide);

struct Task {
    std::string system; // the system's caption; may be empty where `data` is given
    std::string data;   // a data file's text; empty: one of the program's systems
    std::array<bool, HideCount> hidden{};
    // Reduced chi-square at which a hidden verdict appears; none: it stays
    // hidden for the whole task.
    std::optional<double> goalChi2;
    std::string text; // the task's words, shown at the top of the window

    bool hides(Hide hide) const { return hidden[static_cast<std::size_t>(hide)]; }
    void setHidden(Hide hide, bool on = true) { hidden[static_cast<std::size_t>(hide)] = on; }
    friend bool operator==(const Task&, const Task&) = default;
};

struct TaskOutcome {
    std::optional<Task> task;
    std::string error; // one line in the user's language when there is no task
};

// Reads a task file's JSON and checks every entry (the data file too).
TaskOutcome parseTask(std::string_view json, Language language = Language::German);
// The names a task's "system" can give, quoted, for its message.
std::string knownSystemNames();
// Reads the task file at `path`.
TaskOutcome readTaskFile(const std::string& path, Language language = Language::German);

// The task as its file writes it, one entry per line.
std::string taskJson(const Task& task);

// A link may carry at most this many characters of task (browsers and
// servers cut addresses much longer than this).
inline constexpr std::size_t MaximumTaskLinkLength = 32 * 1024;

// "v1." followed by the scrambled JSON in base64url: the value of the
// page's "?aufgabe=". Empty, with the reason in `error`, when it would be
// longer than MaximumTaskLinkLength.
std::string taskLink(const Task& task, Language language = Language::German,
                     std::string* error = nullptr);
// Reads a link's task: the value alone, "aufgabe=..." or a whole address
// with "?aufgabe=..." among its parameters.
TaskOutcome parseTaskLink(std::string_view link, Language language = Language::German);

// --- the task the program runs ---
// One per program, as there is one window: every place that names a system
// or says the verdict asks here, so that no place can forget the task.
struct RunningTask {
    Task task;
    SystemId system = SystemId::GaiaBH1; // the task's system in its slot
    bool goalReached = false;            // the hidden verdict has appeared
};
const RunningTask* runningTask();
void setRunningTask(const RunningTask& task);
void endRunningTask();
void markGoalReached();

// Whether the running task hides `hide` (the verdict only until its goal is reached).
bool isHidden(Hide hide);
// The name `system` is shown under: its caption, or "Stern X" while the
// running task hides it.
std::string shownName(SystemId system, Language language);
// Whether the curve of `report` reaches the task's goal: a reduced
// chi-square of at most goal_chi2, or for points without errors an RMS of
// at most 2 % of the amplitude (the verdict's own measure).
bool meetsGoal(const Task& task, const FitReport& report);
// The report as the running task lets it be shown: the verdict concealed
// while hidden.
FitReport concealed(FitReport report);
