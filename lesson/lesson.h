// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/datasystems.h"
#include "lesson/lessonview.h"
#include "lesson/task.h"
#include "orbit/drawcurve.h"
#include "orbit/leastsquares.h"
#include "texts/texts.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The measured points of every reference system, as the fit measure and the
// least-squares fit take them, indexed by SystemId.
using MeasuredPoints = std::array<std::vector<FitPoint>, SystemCount>;

// What every control of the program does, once, for any front end. The
// lesson owns the state that is not a widget: the orbit program with its
// off-screen picture, the last least-squares fit, which pages are open and
// whether a curve is shown. It reads and changes the window only through its
// view; a front end forwards each user action to one command here.
//
// Commands run synchronously. A slider a command moves redraws at once, one
// redraw per slider that moved; the redraw lets pending window events run,
// and a command started there runs to completion first.
class Lesson {
public:
    // `view` must outlive the lesson; nothing is asked of it before start().
    // The notes it writes are in `language`.
    Lesson(LessonView& view, MeasuredPoints points, Language language = Language::German);

    // The window is built (sliders at their start positions, the first
    // system's radio button checked): choose that system and create the
    // off-screen picture from its chart. Nothing drawn yet.
    void start();

    // --- the orbit and the curve ---
    // "Start", and every slider the user moves: redraw.
    void redraw();
    void sliderMoved() { redraw(); }
    // "optimaler Fit": redraw, then the sliders to the chosen system's
    // stored best fit, one redraw per slider that moves.
    void bestFit();
    // "edge on": the inclination to 90 degrees.
    void edgeOn();
    // "Löschen": the chosen chart without a curve; the fit panel empties and
    // the least-squares fit is forgotten. Sliders and fields stay.
    void clearCurve();
    // The user checked `system`'s radio button: its chart, calibration and
    // points. A period beyond the system's slider range is pulled back first,
    // which redraws once with the old chart.
    void chooseSystem(SystemId system);

    // A data file: a system made from it (replacing the one loaded before),
    // then chosen. A file that cannot be one is reported in one line and
    // changes nothing; one without a star mass only answers needsStarMass,
    // to be loaded again with the mass the user gives.
    LoadOutcome loadData(std::string_view bytes, const std::string& fileName,
                         std::optional<double> starMassSolar = std::nullopt);
    // The same for a file on disk.
    LoadOutcome loadDataFile(const std::string& path,
                             std::optional<double> starMassSolar = std::nullopt);
    // --- a task ---
    // Starts `task` (parsed and checked, parseTask): a carried data file is
    // loaded, the task's system chosen and the choice locked to it, its words
    // shown, and what it hides hidden until endTask. Data that cannot be a
    // system is reported in one line and changes nothing.
    bool startTask(const Task& task);
    // Everything the task hid comes back; the system choice is free again.
    void endTask();
    // Whether the running task hides `hide` now (the verdict only until its
    // goal is reached); what the mass-inclination view reads for the
    // published inclination.
    bool isHidden(Hide hide) const { return ::isHidden(hide); }
    const RunningTask* task() const { return runningTask(); }

    // --- the least-squares fit ---
    // "Ausgleichsrechnung": fits the chosen system's points from the sliders
    // and opens the dialog with the result or the failure.
    void startLeastSquares();
    // "Übernehmen": the sliders nearest the fitted orbit (redrawn as with
    // "optimaler Fit") and a note on what they could not reach.
    void adoptFit();
    // The dialog was closed by itself (its close button or its own keys).
    void leastSquaresClosed() { m_leastSquaresOpen = false; }

    // --- the pages ---
    void showIntro() { openPage(Page::Intro); }
    void closeIntro() { closePage(Page::Intro); }
    void showDataPage() { openPage(Page::Data); }
    void closeDataPage() { closePage(Page::Data); }
    void showHowTo() { openPage(Page::HowTo); }
    void closeHowTo() { closePage(Page::HowTo); }
    void showAbout() { openPage(Page::About); }
    void closeAbout() { closePage(Page::About); }
    // "Masse und Neigung ...": the page over the fit panel with the view of
    // the drawn curve.
    void showMassView();
    void closeMassView() { closePage(Page::MassView); }
    // Escape: closes the topmost of the least-squares dialog, the About,
    // how-to, mass, data and intro pages; nothing when none is open.
    void closeTopmost();

    // --- along the line of the page "Masse und Neigung" ---
    // Sets "Inklination" to `inclination` on the view's axis (on the
    // slider's side of 90 degrees) and "M_BH" to the mass the line has
    // there, so that the curve stays (within the sliders' steps); redraws
    // once. Where the mass slider ends the move stops there and the view
    // says so. Only while the view is shown (the curve meets the points).
    void moveAlongLine(double inclination);
    // The same by `degrees` from the sliders' point (the keys on the view).
    void moveAlongLineBy(double degrees);
    // What the page shows (or would show when opened).
    const MassViewContent& massView() const { return m_massView; }

    // --- results ---
    // Saves a result file where the user says; a failure is reported and
    // changes nothing.
    void save(ResultFile kind);

    // --- the end ---
    // "Ende": releases the picture and closes the window.
    void quit();
    // The window is closing: the off-screen picture goes, the chart area
    // keeps a copy of what it showed; later redraws write the fields only.
    void releasePicture();

    // The state.
    const OrbitProgram& program() const { return m_program; }
    OrbitProgram& program() { return m_program; }
    const std::optional<OrbitFit>& lastFit() const { return m_lastFit; }
    bool isPageOpen(Page page) const { return m_pageOpen[static_cast<std::size_t>(page)]; }
    // The open page over the others (About over how-to over data over
    // intro): the one Escape closes and the keys act on. None when all are
    // closed.
    std::optional<Page> topmostPage() const;
    bool isLeastSquaresOpen() const { return m_leastSquaresOpen; }
    bool isCurveShown() const { return m_curveShown; }
    // The checked system (the last checked one wins; the first system when
    // none is checked).
    SystemId chosenSystem() const;

private:
    void moveSlider(Slider slider, std::int32_t position);
    // In the order "optimaler Fit" uses.
    void setSliders(const SliderPositions& positions);
    // The three save commands work only while a curve is shown.
    void setCurveShown(bool shown);
    // The curve the fit was drawn over is gone: "Übernehmen" goes with it.
    void forgetLeastSquaresFit();
    void openPage(Page page);
    // A loaded system goes into the choice and is chosen.
    LoadOutcome chooseLoaded(LoadOutcome outcome);
    // The points the fit measure takes for `system`.
    std::vector<FitPoint> pointsOf(SystemId system) const;
    void closePage(Page page);
    // The view of the drawn curve to the page, when it is open.
    void updateMassView();
    LoadOutcome refusedDuringTask();
    // The commands a task may switch off, as the chosen system and the task allow.
    void enableTaskCommands();

    LessonView& m_view;
    MeasuredPoints m_points;
    Language m_language;
    OrbitProgram m_program;
    std::optional<OrbitFit> m_lastFit; // the fit "Übernehmen" hands to the sliders
    std::array<bool, PageCount> m_pageOpen{true, false, false, false, false};
    std::optional<FitReport> m_report; // of the curve shown; none after "Löschen"
    MassViewContent m_massView;
    std::string m_massNote; // for the next view only
    // The mass function a move along the line keeps while the sliders stay
    // where that move put them: rounding to slider steps must not let the
    // line creep.
    double m_lineMassFunction = 0;
    std::optional<SliderPositions> m_linePositions;
    bool m_leastSquaresOpen = false;
    bool m_curveShown = false;
};

// The note after "Übernehmen": which sliders were put at their ends, and
// how to reach an amplitude beyond the mass slider's range.
std::string adoptionNote(const AdoptedPositions& adopted, Language language = Language::German);
