// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/lesson.h"

#include "orbit/measuredpoints.h"
#include "texts/numberformat.h"

#include <cmath>
#include <utility>

namespace {

// "Edge on": inclination 90 degrees, in the slider's 0.1-degree steps.
constexpr std::int32_t EdgeOnInclination = 900;

// The window as the redraw sees it: the fit report as the running task lets
// it be shown (the verdict appears only once the curve reaches the goal),
// and kept for the page "Masse und Neigung".
class ReportTap : public WindowAccess {
public:
    ReportTap(WindowAccess& window, std::optional<FitReport>& report)
        : m_window(window), m_report(report) {}
    std::int32_t sliderPosition(Slider slider) const override {
        return m_window.sliderPosition(slider);
    }
    bool isRadioChecked(SystemId system) const override { return m_window.isRadioChecked(system); }
    void setFieldText(ResultField field, const std::string& text) override {
        m_window.setFieldText(field, text);
    }
    RasterView chartPicture() const override { return m_window.chartPicture(); }
    void processPendingEvents() override { m_window.processPendingEvents(); }
    void paintChartArea(const Raster& picture) override { m_window.paintChartArea(picture); }
    void showFitReport(const FitReport& report) override {
        const RunningTask* task = runningTask();
        if (task != nullptr && meetsGoal(task->task, report)) {
            markGoalReached();
        }
        m_report = concealed(report);
        m_window.showFitReport(*m_report);
    }

private:
    WindowAccess& m_window;
    std::optional<FitReport>& m_report;
};

} // namespace

Lesson::Lesson(LessonView& view, MeasuredPoints points, Language language)
    : m_view(view), m_points(std::move(points)), m_language(language) {
    loadPreparedSystems();
}

void Lesson::start() {
    const SystemId first = chosenSystem();
    m_program.chooseSystem(referenceSystem(first), pointsOf(first));
    m_view.showChart(first);
    m_view.processPendingEvents(); // before the window is shown no handler can run here
    m_program.createCurveBitmap(m_view.chartPicture());
    setCurveShown(false); // nothing drawn yet: nothing to save
}

std::vector<FitPoint> Lesson::pointsOf(SystemId system) const {
    if (isDataSystem(system)) {
        return fitPoints(measurements(system));
    }
    return m_points[static_cast<std::size_t>(system)];
}

LoadOutcome Lesson::loadData(std::string_view bytes, const std::string& fileName,
                             std::optional<double> starMassSolar) {
    if (runningTask() != nullptr) {
        return refusedDuringTask();
    }
    return chooseLoaded(loadDataSystem(bytes, fileName, m_language, starMassSolar));
}

LoadOutcome Lesson::loadDataFile(const std::string& path, std::optional<double> starMassSolar) {
    if (runningTask() != nullptr) {
        return refusedDuringTask();
    }
    return chooseLoaded(loadDataSystemFile(path, m_language, starMassSolar));
}

LoadOutcome Lesson::chooseLoaded(LoadOutcome outcome) {
    if (!outcome.loaded) {
        if (!outcome.needsStarMass) {
            m_view.reportFailure(outcome.error);
        }
        return outcome;
    }
    m_view.showSystemChoice(outcome.system);
    chooseSystem(outcome.system);
    return outcome;
}

SystemId Lesson::chosenSystem() const {
    return checkedSystem(m_view).value_or(SystemId::GaiaBH1);
}

void Lesson::redraw() {
    ReportTap tap(m_view, m_report);
    DrawCurve(m_program, tap);
    if (m_program.curveBitmap()) {
        setCurveShown(true); // a redraw ends with a picture ("Löschen" takes it back)
    }
    updateMassView();
}

void Lesson::updateMassView() {
    const SystemId system = chosenSystem();
    m_massView = massViewContent(system, sliderPositions(m_view), m_report ? &*m_report : nullptr,
                                 m_language, m_program.decimalSeparator);
    m_massView.note = std::exchange(m_massNote, {});
    if (isPageOpen(Page::MassView)) {
        m_view.showMassView(m_massView);
    }
}

void Lesson::showMassView() {
    openPage(Page::MassView);
    updateMassView();
}

void Lesson::moveAlongLine(double inclination) {
    if (!m_massView.shown || !isPageOpen(Page::MassView) || !std::isfinite(inclination)) {
        return; // no line to move along, or no place on it
    }
    const SystemId system = chosenSystem();
    const SliderPositions from = sliderPositions(m_view);
    if (from != m_linePositions) {
        m_lineMassFunction = m_massView.massFunction; // a new curve: its own line
    }
    const AlongLine along = positionsAlongLine(system, from, m_lineMassFunction, inclination);
    if (along.stoppedAt) {
        const ReferenceSystem& s = referenceSystem(system);
        const double end = along.positions.mass / s.massPositionsPerSolarMass;
        m_massNote = fillIn(text(TextId::MassViewStopped, m_language),
                            {"M_BH", massViewMassText(end, m_program.decimalSeparator) + " M☉"});
    }
    // Both sliders before the one redraw: no curve in between leaves the points.
    const bool massMoved = m_view.moveSlider(Slider::Mass, along.positions.mass);
    const bool inclinationMoved =
        m_view.moveSlider(Slider::Inclination, along.positions.inclination);
    m_linePositions = sliderPositions(m_view);
    if (massMoved || inclinationMoved) {
        redraw();
    } else {
        updateMassView(); // nothing moved: only the note
    }
}

void Lesson::moveAlongLineBy(double degrees) {
    moveAlongLine(m_massView.sliderPoint.inclination + degrees);
}

void Lesson::moveSlider(Slider slider, std::int32_t position) {
    if (m_view.moveSlider(slider, position)) {
        redraw();
    }
}

void Lesson::setSliders(const SliderPositions& p) {
    moveSlider(Slider::Period, p.period);
    moveSlider(Slider::Eccentricity, p.eccentricity);
    moveSlider(Slider::Omega, p.omega);
    moveSlider(Slider::Mass, p.mass);
    moveSlider(Slider::Inclination, p.inclination);
    moveSlider(Slider::Offset, p.offset);
}

void Lesson::bestFit() {
    if (isHidden(Hide::BestFit)) {
        return; // its key as much as its button
    }
    redraw();
    if (const std::optional<SystemId> system = checkedSystem(m_view)) {
        if (referenceSystem(*system).hasBestFit) {
            setSliders(referenceSystem(*system).BestFit);
        }
    }
}

void Lesson::edgeOn() {
    moveSlider(Slider::Inclination, EdgeOnInclination);
}

void Lesson::clearCurve() {
    m_view.processPendingEvents();
    CurveBitmap* bitmap = m_program.curveBitmap();
    if (!bitmap) {
        return; // released: nothing may draw any more
    }
    bitmap->drawImage(m_view.chartPicture(), 0, 0);
    m_view.paintChartArea(bitmap->present()); // the least-squares curve goes with the picture
    m_view.clearFitReport();                  // its figures rated the curve that is gone
    forgetLeastSquaresFit();
    setCurveShown(false);
}

void Lesson::chooseSystem(SystemId id) {
    if (const RunningTask* task = runningTask(); task != nullptr && task->system != id) {
        m_view.reportFailure(std::string(text(TextId::TaskSystemFixed, m_language)));
        m_view.showSystemChoice(task->system); // checked again, as the lesson knows it
        return;
    }
    const ReferenceSystem& system = referenceSystem(id);
    // Still with the old chart and calibration: the period the user had,
    // pulled back into the new range, is drawn once as it now stands.
    if (m_view.setSliderMaximum(Slider::Period, system.PeriodMax)) {
        redraw();
    }
    m_program.chooseSystem(system, pointsOf(id));
    m_view.showChart(id);
    enableTaskCommands();
    setCurveShown(false);
    m_view.showStarMass(std::string(system.StarMassText));
    m_view.setFieldText(ResultField::Amplitude, {});
    m_view.setFieldText(ResultField::SemiMajorAxis, {});
    m_view.clearFitReport(); // its figures belonged to the old system's points
    m_lastFit.reset();       // and so did the least-squares orbit and its dialog
    m_view.closeLeastSquares();
    m_leastSquaresOpen = false;
    m_report.reset(); // and the report and its line
    m_linePositions.reset();
    updateMassView();
    m_view.processPendingEvents();
}

void Lesson::setCurveShown(bool shown) {
    m_curveShown = shown;
    for (Command command : {Command::SavePicture, Command::SaveSheet, Command::SaveTable}) {
        m_view.setCommandEnabled(command, shown);
    }
}

// Like a change of system, which forgets the fit: "Übernehmen" would
// otherwise set the sliders to a curve no longer shown. The dialog keeps
// its table to be read.
void Lesson::forgetLeastSquaresFit() {
    if (!m_lastFit) {
        return;
    }
    m_lastFit.reset();
    m_view.setCommandEnabled(Command::Adopt, false);
    m_view.setLeastSquaresNote(std::string(text(TextId::NoteCurveCleared, m_language)));
}

void Lesson::enableTaskCommands() {
    const SystemId chosen = chosenSystem();
    m_view.setCommandEnabled(Command::BestFit,
                             referenceSystem(chosen).hasBestFit && !isHidden(Hide::BestFit));
    m_view.setCommandEnabled(Command::LeastSquares, !isHidden(Hide::LeastSquares));
    m_view.setCommandEnabled(Command::ChooseSystem, runningTask() == nullptr);
}

bool Lesson::startTask(const Task& task) {
    endTask(); // a new task replaces the one before
    SystemId system = SystemId::GaiaBH1;
    if (!task.data.empty()) {
        const LoadOutcome loaded = loadDataSystem(task.data, "data", m_language);
        if (!loaded.loaded) {
            m_view.reportFailure(
                text(TextId::TaskBadData, m_language,
                     {loaded.needsStarMass ? std::string(text(TextId::TaskNoStarMass, m_language))
                                           : loaded.error}));
            return false;
        }
        system = loaded.system;
    } else if (const std::optional<SystemId> id = systemByCaption(task.system);
               id && *id != SystemId::Loaded) {
        system = *id;
    } else {
        m_view.reportFailure(
            text(TextId::TaskUnknownSystem, m_language, {task.system, knownSystemNames()}));
        return false;
    }
    // The choice first, so that the system is chosen under its stand-in
    // name and no picture of it ever carries its own.
    setRunningTask({task, system, false});
    m_view.showTaskText(task.text);
    m_view.offerOnlySystem(system, shownName(system, m_language));
    m_view.showSystemChoice(system);
    chooseSystem(system);
    if (isPageOpen(Page::Data)) {
        m_view.showPage(Page::Data); // drawn again for the task
    }
    return true;
}

void Lesson::endTask() {
    if (runningTask() == nullptr) {
        return;
    }
    endRunningTask();
    m_view.showTaskText({});
    m_view.offerOnlySystem(std::nullopt, {});
    enableTaskCommands();
    // The chart and the data page again under the system's own name, and
    // the curve with its verdict.
    const SystemId chosen = chosenSystem();
    m_view.showChart(chosen);
    if (m_curveShown) {
        redraw();
    }
    if (isPageOpen(Page::Data)) {
        m_view.showPage(Page::Data);
    }
}

LoadOutcome Lesson::refusedDuringTask() {
    LoadOutcome outcome;
    outcome.error = text(TextId::TaskSystemFixed, m_language);
    m_view.reportFailure(outcome.error);
    return outcome;
}

// Starts from the student's own curve: the sliders as they stand.
void Lesson::startLeastSquares() {
    if (isHidden(Hide::LeastSquares)) {
        return;
    }
    const SystemId system = chosenSystem();
    const double starMass = referenceSystem(system).StarMass;
    const OrbitFit fit = fitOrbit(
        m_program.fitPoints(), startElements(sliderPositions(m_view), system, starMass), starMass);
    m_view.showLeastSquaresFit(fit);
    m_view.setCommandEnabled(Command::Adopt, fit.ok());
    if (fit.ok()) {
        m_lastFit = fit;
        m_view.showFittedCurve(fittedCurve(fit.elements, system));
    } else {
        m_lastFit.reset(); // a failure changes nothing on the chart
    }
    m_view.openLeastSquares();
    m_leastSquaresOpen = true;
}

void Lesson::adoptFit() {
    if (!m_lastFit || isHidden(Hide::LeastSquares)) {
        return;
    }
    const SystemId system = chosenSystem();
    const AdoptedPositions adopted = adoptedPositions(m_lastFit->elements, sliderPositions(m_view),
                                                      system, referenceSystem(system).StarMass);
    setSliders(adopted.positions); // redrawn as with "optimaler Fit"
    m_view.setLeastSquaresNote(adoptionNote(adopted, m_language));
}

std::string adoptionNote(const AdoptedPositions& adopted, Language language) {
    // The sliders' captions, in Slider order.
    const std::string_view names[] = {"T",
                                      "e",
                                      "omega",
                                      "M_BH",
                                      text(TextId::CaptionOffset, language),
                                      text(TextId::CaptionInclination, language)};
    std::string note;
    if (adopted.clamped.empty()) {
        note = text(TextId::NoteAdoptedNearest, language);
    } else {
        note = text(TextId::NoteAdoptedClamped, language);
        for (std::size_t i = 0; i < adopted.clamped.size(); ++i) {
            note += (i ? ", " : "");
            note += names[static_cast<std::size_t>(adopted.clamped[i])];
        }
        note += '.';
    }
    // A flat curve at the mass slider's end explains nothing by itself: the
    // amplitude also grows with sin i.
    if (adopted.amplitudeAboveMassRange) {
        note += text(TextId::NoteNeedsHeavier, language);
    } else if (adopted.amplitudeBelowMassRange) {
        note += text(TextId::NoteNeedsLighter, language);
    }
    return note;
}

void Lesson::openPage(Page page) {
    m_pageOpen[static_cast<std::size_t>(page)] = true;
    m_view.showPage(page);
}

// The chart area keeps its picture, so closing a page only has to reveal it.
void Lesson::closePage(Page page) {
    m_pageOpen[static_cast<std::size_t>(page)] = false;
    m_view.hidePage(page);
}

std::optional<Page> Lesson::topmostPage() const {
    for (Page page : {Page::About, Page::HowTo, Page::MassView, Page::Data, Page::Intro}) {
        if (isPageOpen(page)) {
            return page;
        }
    }
    return std::nullopt;
}

void Lesson::closeTopmost() {
    if (m_leastSquaresOpen) {
        m_leastSquaresOpen = false;
        m_view.closeLeastSquares();
        return;
    }
    if (const std::optional<Page> page = topmostPage()) {
        closePage(*page);
    }
}

void Lesson::save(ResultFile kind) {
    const SystemId system = chosenSystem();
    const std::string path = m_view.askSavePath(kind, system);
    if (path.empty()) {
        return; // cancelled
    }
    // The least-squares fit stays part of the results until the system
    // changes, "Löschen" or a new fit, even after "Übernehmen" took its red
    // curve off the chart.
    const WriteOutcome outcome =
        m_view.writeResult({kind, path, system, m_lastFit ? &*m_lastFit : nullptr});
    if (!outcome.written) {
        m_view.reportFailure(outcome.error);
        return;
    }
    m_view.resultSaved(path);
}

void Lesson::quit() {
    releasePicture();
    m_view.closeWindow();
}

void Lesson::releasePicture() {
    m_view.keepChartAreaCopy(); // it may show the off-screen picture's own pixels
    m_program.releaseCurveBitmap();
}
