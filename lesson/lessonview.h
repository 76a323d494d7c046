// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/massview.h"
#include "lesson/resultfile.h"
#include "orbit/drawcurve.h"
#include "orbit/leastsquares.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The commands whose enabling the lesson decides.
enum class Command {
    SavePicture,  // "Bild speichern ..."
    SaveSheet,    // "Ergebnisblatt ..."
    SaveTable,    // "Messwerte (CSV) ..."
    Adopt,        // "Übernehmen" in the least-squares dialog
    BestFit,      // "optimaler Fit": off for a loaded file whose orbit was not found
                  // and while a task hides it
    LeastSquares, // "Ausgleichsrechnung": off while a task hides it
    ChooseSystem, // the system choice and loading a file: off during a task
};

// The pages that lie over the window. The first four lie lowest first: a
// later one covers an earlier one. "Masse und Neigung" lies over the fit
// panel only, under the how-to and About pages (Lesson::topmostPage).
enum class Page {
    Intro,    // the intro page, open at start
    Data,     // the data sources
    HowTo,    // "So geht's"
    About,    // "Über dieses Programm", from the how-to page
    MassView, // "Masse und Neigung", from the fit panel
};
inline constexpr int PageCount = 5;

// What a result file needs besides its path: whatever the window shows is
// the window's own (chart area, fields); the lesson adds the chosen system
// and the least-squares fit the results still carry.
struct ResultRequest {
    ResultFile kind = ResultFile::Picture;
    std::string path; // as askSavePath answered
    SystemId system = SystemId::GaiaBH1;
    const OrbitFit* fit = nullptr; // null: no least-squares fit to include
};

// Whether a result file was written, and why not.
struct WriteOutcome {
    bool written = false;
    std::string error; // for the user, when not written
};

// Everything the lesson asks of a window: the redraw's needs (WindowAccess)
// and the controls, pages and dialogs the commands change. Every call only
// shows or reports; the decisions are the lesson's. Texts are UTF-8.
class LessonView : public WindowAccess {
public:
    // Moves a slider to `position`, limited to its range, as a command does
    // (not reported back as a user's move). Returns whether it moved.
    virtual bool moveSlider(Slider slider, std::int32_t position) = 0;
    // Sets a slider's largest position; a position beyond it is pulled back
    // to it (not reported back either). Returns whether the position moved.
    virtual bool setSliderMaximum(Slider slider, std::int32_t maximum) = 0;

    virtual void setCommandEnabled(Command command, bool enabled) = 0;

    // The chart control shows `system`'s chart, and the chart area that
    // chart without a curve.
    virtual void showChart(SystemId system) = 0;
    // The system choice offers `system` (a data-file system, in the list
    // beside the four radio buttons, under its caption, replacing what that
    // entry showed) and checks it: the radio buttons are then all unchecked.
    virtual void showSystemChoice(SystemId system) = 0;
    // A task began (its words at the top of the window) or ended (empty).
    virtual void showTaskText(const std::string& text) = 0;
    // During a task the system choice offers only `system`, under `caption`
    // (its name or the stand-in the task puts for it), checked, the others
    // out of sight; none: every system again under its own name.
    virtual void offerOnlySystem(std::optional<SystemId> system, const std::string& caption) = 0;
    // The star mass of the chosen system, shown beside the result fields.
    virtual void showStarMass(const std::string& text) = 0;
    // The fit panel back to its state before the first redraw.
    virtual void clearFitReport() = 0;

    virtual void showPage(Page page) = 0;
    virtual void hidePage(Page page) = 0;
    // What the page "Masse und Neigung" shows now: after every redraw while
    // it is open, and when it opens.
    virtual void showMassView(const MassViewContent& content) = 0;

    // The least-squares dialog. Its contents: the fit's table, or why it
    // failed; no note.
    virtual void showLeastSquaresFit(const OrbitFit& fit) = 0;
    // Opens it (or brings it to the front, with the keyboard).
    virtual void openLeastSquares() = 0;
    // Closes it as its own close button does; closing a closed one does nothing.
    virtual void closeLeastSquares() = 0;
    // The note below its table.
    virtual void setLeastSquaresNote(const std::string& note) = 0;
    // The fitted orbit drawn over the chart area's picture (chart pixels),
    // until the next picture.
    virtual void showFittedCurve(const std::vector<CurvePoint>& curve) = 0;

    // Asks where to save a result of `kind` of `system`: the path to write
    // (a name typed without an extension gets the kind's), empty: cancelled.
    virtual std::string askSavePath(ResultFile kind, SystemId system) = 0;
    virtual WriteOutcome writeResult(const ResultRequest& request) = 0;
    // A file was saved at `path`: the next question starts in
    // its folder, and a short note names it.
    virtual void resultSaved(const std::string& path) = 0;
    // Tells the user about something that failed (a file not written).
    virtual void reportFailure(const std::string& message) = 0;

    // The chart area keeps its own copy of the picture it shows, which may
    // be the off-screen picture's memory, before that picture is released.
    virtual void keepChartAreaCopy() = 0;
    // Closes the window (which ends the program).
    virtual void closeWindow() = 0;
};
