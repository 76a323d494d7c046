// SPDX-License-Identifier: GPL-3.0-or-later
// The program's behaviour without a window: the lesson's commands driven
// through a small fake view that holds sliders, radio buttons, pages and
// dialog as plain values and records what it was told.

#include "testsupport.h"

#include "lesson/lesson.h"
#include "orbit/kepler.h"
#include "systems/constants.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every chart a plain colour of its own, so a picture tells which chart lies
// under it.
Pixel chartColour(SystemId system) {
    return rgbPixel(200, 210, 220 + static_cast<int>(system));
}

// A window as the lesson sees it. Sliders keep to their ranges as scroll
// bars do; a slider the "user" moves reports it like the real window.
class FakeView : public LessonView {
public:
    explicit FakeView() {
        for (int i = 0; i < CatalogueSize; ++i) {
            charts[static_cast<std::size_t>(i)] =
                Raster(constants::ChartWidth, constants::ChartHeight,
                       chartColour(static_cast<SystemId>(i)));
        }
        for (int i = 0; i < SliderCount; ++i) {
            const auto slider = static_cast<Slider>(i);
            ranges[static_cast<std::size_t>(i)] = sliderRange(slider, SystemId::GaiaBH1);
        }
    }

    Lesson* lesson = nullptr;

    // --- what the user does ---
    void userMovesSlider(Slider slider, std::int32_t value) {
        if (moveSlider(slider, value)) {
            lesson->sliderMoved();
        }
    }
    void userChooses(SystemId system) {
        checked = system;
        lesson->chooseSystem(system);
    }

    // --- WindowAccess ---
    std::int32_t sliderPosition(Slider slider) const override {
        return position(positions, slider);
    }
    bool isRadioChecked(SystemId system) const override { return system == checked; }
    void setFieldText(ResultField field, const std::string& text) override {
        fields[static_cast<std::size_t>(field)] = text;
    }
    RasterView chartPicture() const override {
        return charts[static_cast<std::size_t>(chartShown)].view();
    }
    void processPendingEvents() override {
        log.push_back("events");
        if (pendingEvent) {
            auto event = std::move(pendingEvent);
            pendingEvent = nullptr; // runs once, like a queued event
            event();
        }
    }
    void paintChartArea(const Raster& picture) override {
        log.push_back("paint");
        shown = picture;
        paintedOver.push_back(chartShown);
        overlayShown = false; // the overlay lies over one picture only
    }
    void showFitReport(const FitReport& report) override {
        log.push_back("report");
        reportShown = true;
        lastReport = report;
    }

    // --- LessonView ---
    bool moveSlider(Slider slider, std::int32_t value) override {
        moves.push_back(slider);
        const SliderRange range = ranges[static_cast<std::size_t>(slider)];
        const std::int32_t before = position(positions, slider);
        setPosition(positions, slider, std::clamp(value, range.minimum, range.maximum));
        return position(positions, slider) != before;
    }
    bool setSliderMaximum(Slider slider, std::int32_t maximum) override {
        ranges[static_cast<std::size_t>(slider)].maximum = maximum;
        const std::int32_t before = position(positions, slider);
        setPosition(positions, slider, std::min(before, maximum));
        return position(positions, slider) != before;
    }
    void setCommandEnabled(Command command, bool on) override {
        enabled[static_cast<std::size_t>(command)] = on;
    }
    void showChart(SystemId system) override {
        log.push_back("chart");
        chartShown = system;
        shown = Raster(); // the bare chart shows through
        overlayShown = false;
    }
    void showSystemChoice(SystemId system) override {
        log.push_back("choice");
        checked = system;
    }
    void showTaskText(const std::string& text) override { taskText = text; }
    void offerOnlySystem(std::optional<SystemId> system, const std::string& caption) override {
        offered = system;
        offeredCaption = caption;
    }
    void showStarMass(const std::string& text) override { starMass = text; }
    void clearFitReport() override {
        log.push_back("clear report");
        reportShown = false;
    }
    void showPage(Page page) override {
        pages[static_cast<std::size_t>(page)] = true;
        pageDrawn.push_back(page);
    }
    void hidePage(Page page) override { pages[static_cast<std::size_t>(page)] = false; }
    void showMassView(const MassViewContent& content) override {
        massView = content;
        ++massViews;
    }
    void showLeastSquaresFit(const OrbitFit& fit) override {
        dialogShowsFit = fit.ok();
        note.clear();
    }
    void openLeastSquares() override { dialogOpen = true; }
    void closeLeastSquares() override { dialogOpen = false; }
    void setLeastSquaresNote(const std::string& text) override { note = text; }
    void showFittedCurve(const std::vector<CurvePoint>& curve) override {
        overlayShown = !curve.empty();
    }
    std::string askSavePath(ResultFile, SystemId) override { return saveAnswer; }
    WriteOutcome writeResult(const ResultRequest& request) override {
        written.push_back(request.path);
        writtenWithFit.push_back(request.fit != nullptr);
        writtenSystem.push_back(request.system);
        return writeOutcome;
    }
    void resultSaved(const std::string& path) override { saved.push_back(path); }
    void reportFailure(const std::string& message) override { failures.push_back(message); }
    // While the off-screen picture lives: the chart area may show its pixels.
    void keepChartAreaCopy() override {
        log.push_back(lesson->program().curveBitmap() ? "keep copy" : "keep copy too late");
    }
    void closeWindow() override {
        log.push_back("close");
        closed = true;
    }

    bool isEnabled(Command command) const { return enabled[static_cast<std::size_t>(command)]; }
    bool saveCommandsEnabled() const {
        return isEnabled(Command::SavePicture) && isEnabled(Command::SaveSheet) &&
               isEnabled(Command::SaveTable);
    }
    bool saveCommandsDisabled() const {
        return !isEnabled(Command::SavePicture) && !isEnabled(Command::SaveSheet) &&
               !isEnabled(Command::SaveTable);
    }
    bool isPageShown(Page page) const { return pages[static_cast<std::size_t>(page)]; }
    int paints() const { return static_cast<int>(paintedOver.size()); }

    SliderPositions positions = StartPositions;
    std::array<SliderRange, SliderCount> ranges{};
    SystemId checked = SystemId::GaiaBH1;
    std::array<Raster, CatalogueSize> charts;
    SystemId chartShown = SystemId::GaiaBH1;
    std::array<std::string, ResultFieldCount> fields;
    std::string starMass = "0,93";
    Raster shown;
    std::vector<SystemId> paintedOver; // the chart shown at each paint
    bool reportShown = false;
    FitReport lastReport;
    std::string taskText;
    std::optional<SystemId> offered;
    std::string offeredCaption;
    std::vector<Page> pageDrawn;
    std::array<bool, 7> enabled{true, true, true, true, true, true, true};
    std::array<bool, PageCount> pages{true, false, false};
    MassViewContent massView; // the last one shown
    int massViews = 0;
    bool dialogOpen = false;
    bool dialogShowsFit = false;
    std::string note;
    bool overlayShown = false;
    std::string saveAnswer;
    WriteOutcome writeOutcome{true, {}};
    std::vector<std::string> written;
    std::vector<bool> writtenWithFit;
    std::vector<SystemId> writtenSystem;
    std::vector<std::string> saved;
    std::vector<std::string> failures;
    bool closed = false;
    std::vector<std::string> log;
    std::vector<Slider> moves; // every slider the lesson moved, in order
    std::function<void()> pendingEvent;
};

// Points on the stored best-fit curve of `system`, with a small scatter and
// errors of 1 km/s: what a fit started from the best fit finds again.
std::vector<FitPoint> pointsOnBestFit(SystemId system) {
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitElements orbit = startElements(s.BestFit, system, s.StarMass);
    std::vector<FitPoint> points;
    for (int i = 0; i < 24; ++i) {
        const double day = 10 + i * 0.37 * orbit.period;
        const double scatter = (i % 3 - 1) * 0.4;
        points.push_back({day, orbitVelocity(orbit, day) + scatter, 1.0});
    }
    return points;
}

MeasuredPoints measuredPoints() {
    MeasuredPoints points;
    for (const ReferenceSystem& s : referenceSystems()) {
        points[static_cast<std::size_t>(s.id)] = pointsOnBestFit(s.id);
    }
    return points;
}

// A lesson over a fake window, started as the window starts it.
struct Fixture {
    FakeView view;
    Lesson lesson{view, measuredPoints()};
    Fixture() {
        view.lesson = &lesson;
        lesson.start();
        view.log.clear();
    }
    ~Fixture() { endRunningTask(); } // the next test starts without one
};

TEST(Lesson, StartsWithNothingToSave) {
    Fixture f;
    ASSERT_TRUE(f.lesson.program().curveBitmap());
    ASSERT_EQ(f.view.paints(), 0);
    ASSERT_TRUE(f.view.saveCommandsDisabled());
    ASSERT_TRUE(f.lesson.isPageOpen(Page::Intro));
    ASSERT_EQ(f.lesson.program().state.ZeroLineY, referenceSystem(SystemId::GaiaBH1).ZeroLineY);
}

struct ChooseRow {
    const char* name;
    SystemId from;
    SystemId to;
    std::int32_t period;
    int redraws;
};

const ChooseRow ChooseRows[] = {
    {"period inside the new range", SystemId::GaiaBH1, SystemId::GaiaNS1,
     referenceSystem(SystemId::GaiaBH1).BestFit.period, 0},
    {"period beyond the new range, pulled back", SystemId::GaiaBH3, SystemId::GaiaBH1,
     referenceSystem(SystemId::GaiaBH1).PeriodMax, 1},
    {"the same system again", SystemId::GaiaBH2, SystemId::GaiaBH2,
     referenceSystem(SystemId::GaiaBH2).BestFit.period, 0},
};

class ChooseSystem : public ::testing::TestWithParam<ChooseRow> {};

// A period the new system's slider cannot hold is pulled back and redrawn
// once, still over the old chart; then the new chart shows bare, the
// figures and the least-squares fit of the old points are gone and its
// dialog closes. The pending events run last.
TEST_P(ChooseSystem, FromTo) {
    const SystemId from = GetParam().from;
    const SystemId to = GetParam().to;
    const std::int32_t period = GetParam().period;
    const int redraws = GetParam().redraws;
    Fixture f;
    if (from != SystemId::GaiaBH1) {
        f.view.userChooses(from);
    }
    f.lesson.bestFit();
    f.lesson.startLeastSquares();
    ASSERT_TRUE(f.lesson.lastFit());
    ASSERT_TRUE(f.view.dialogOpen);
    const std::array<std::string, ResultFieldCount> fields = f.view.fields;
    const int paints = f.view.paints();
    f.view.log.clear();

    f.view.userChooses(to);
    ASSERT_EQ(f.view.paints() - paints, redraws);
    for (int i = paints; i < f.view.paints(); ++i) {
        ASSERT_EQ(f.view.paintedOver[static_cast<std::size_t>(i)], from);
    }
    ASSERT_EQ(f.view.positions.period, period);
    ASSERT_EQ(f.view.chartShown, to);
    ASSERT_TRUE(f.view.shown.isNull()); // the bare chart
    ASSERT_EQ(f.lesson.program().state.ZeroLineY, referenceSystem(to).ZeroLineY);
    ASSERT_EQ(f.lesson.program().fitPoints().size(), pointsOnBestFit(to).size());
    ASSERT_EQ(f.view.starMass, std::string(referenceSystem(to).StarMassText));
    ASSERT_TRUE(f.view.fields[static_cast<std::size_t>(ResultField::Amplitude)].empty());
    ASSERT_TRUE(f.view.fields[static_cast<std::size_t>(ResultField::SemiMajorAxis)].empty());
    if (redraws == 0) { // the other fields keep the old curve's figures
        ASSERT_EQ(f.view.fields[0], fields[0]);
    }
    ASSERT_TRUE(!f.view.reportShown);
    ASSERT_TRUE(f.view.saveCommandsDisabled());
    ASSERT_TRUE(!f.lesson.lastFit());
    ASSERT_TRUE(!f.view.dialogOpen);
    ASSERT_TRUE(!f.lesson.isLeastSquaresOpen());
    ASSERT_EQ(f.view.log.back(), std::string("events"));
}

INSTANTIATE_TEST_SUITE_P(Lesson, ChooseSystem, ::testing::ValuesIn(ChooseRows), RowName());

class BestFit : public ::testing::TestWithParam<SystemRow> {};

// "optimaler Fit" redraws, then sets the stored positions, one redraw per
// slider that moves; pressed again, only its own redraw.
TEST_P(BestFit, OneRedrawPerMovingSlider) {
    const SystemId system = GetParam().system;
    Fixture f;
    f.view.userChooses(system);
    const SliderPositions before = f.view.positions;
    const SliderPositions best = referenceSystem(system).BestFit;
    int moving = 0;
    for (int i = 0; i < SliderCount; ++i) {
        const auto slider = static_cast<Slider>(i);
        moving += position(before, slider) != position(best, slider);
    }
    ASSERT_TRUE(moving > 0);
    const int paints = f.view.paints();
    f.lesson.bestFit();
    ASSERT_EQ(f.view.positions, best);
    ASSERT_EQ(f.view.paints() - paints, 1 + moving);
    ASSERT_TRUE(f.view.saveCommandsEnabled());
    f.lesson.bestFit();
    ASSERT_EQ(f.view.paints() - paints, 2 + moving);
}

INSTANTIATE_TEST_SUITE_P(Lesson, BestFit, ::testing::ValuesIn(systemRows()), RowName());

// "optimaler Fit" sets the sliders in the window's own order: period,
// eccentricity, omega, mass, then the inclination before the time offset
// (the intermediate curves mix fitted and old values in that order).
TEST(Lesson, BestFitMovesTheSlidersInTheirOrder) {
    Fixture f;
    f.view.moves.clear();
    f.lesson.bestFit();
    const std::vector<Slider> order{Slider::Period, Slider::Eccentricity, Slider::Omega,
                                    Slider::Mass,   Slider::Inclination,  Slider::Offset};
    ASSERT_EQ(f.view.moves, order);
}

// "Löschen": the chosen chart without a curve, the panel empty, the fit
// forgotten with its "Übernehmen"; sliders and fields stay.
// The page the keys act on and Escape closes: the one over the others.
TEST(Lesson, TopmostPage) {
    Fixture f;
    ASSERT_EQ(f.lesson.topmostPage(), Page::Intro); // open at start
    f.lesson.showDataPage();
    ASSERT_EQ(f.lesson.topmostPage(), Page::Data);
    f.lesson.showHowTo();
    f.lesson.showAbout();
    ASSERT_EQ(f.lesson.topmostPage(), Page::About);
    f.lesson.closeAbout();
    ASSERT_EQ(f.lesson.topmostPage(), Page::HowTo);
    f.lesson.closeHowTo();
    f.lesson.closeDataPage();
    f.lesson.closeIntro();
    ASSERT_EQ(f.lesson.topmostPage(), std::nullopt);
}

TEST(Lesson, ClearCurve) {
    Fixture f;
    f.lesson.clearCurve(); // before any redraw: the bare chart
    ASSERT_EQ(f.view.shown, f.view.charts[0]);
    ASSERT_TRUE(f.view.fields[0].empty());

    f.lesson.bestFit();
    f.lesson.startLeastSquares();
    ASSERT_TRUE(f.view.overlayShown);
    ASSERT_TRUE(f.view.isEnabled(Command::Adopt));
    const std::array<std::string, ResultFieldCount> fields = f.view.fields;
    const SliderPositions positions = f.view.positions;
    const int paints = f.view.paints();

    f.lesson.clearCurve();
    ASSERT_EQ(f.view.paints(), paints + 1);
    ASSERT_EQ(f.view.shown, f.view.charts[0]);
    ASSERT_TRUE(!f.view.overlayShown);
    ASSERT_TRUE(!f.view.reportShown);
    ASSERT_TRUE(!f.lesson.lastFit());
    ASSERT_TRUE(!f.view.isEnabled(Command::Adopt));
    ASSERT_EQ(f.view.note, std::string("Die Kurve wurde gelöscht; \u201EAusgleichsrechnung\u201C "
                                       "rechnet neu."));
    ASSERT_TRUE(f.view.saveCommandsDisabled());
    ASSERT_EQ(f.view.fields, fields);
    ASSERT_EQ(f.view.positions, positions);
    f.lesson.adoptFit(); // nothing left to adopt
    ASSERT_EQ(f.view.positions, positions);
    ASSERT_EQ(f.view.paints(), paints + 1);

    // After another system's chart came, "Löschen" shows that one.
    f.view.userChooses(SystemId::GaiaBH2);
    f.lesson.clearCurve();
    ASSERT_EQ(f.view.shown, f.view.charts[static_cast<std::size_t>(SystemId::GaiaBH2)]);
}

// "Löschen" first lets pending events run: a slider move waiting there is
// drawn and then cleared, not drawn over the cleared chart.
TEST(Lesson, ClearLetsPendingEventsRunFirst) {
    Fixture f;
    f.lesson.bestFit();
    f.view.pendingEvent = [&] { f.view.userMovesSlider(Slider::Eccentricity, 300); };
    f.view.log.clear();
    f.lesson.clearCurve();
    ASSERT_EQ(f.view.positions.eccentricity, 300);
    ASSERT_EQ(f.view.shown, f.view.charts[0]);
    ASSERT_TRUE(f.view.saveCommandsDisabled());
    ASSERT_TRUE(!f.view.reportShown);
    ASSERT_EQ(f.view.log.back(), std::string("clear report"));
}

// A redraw lets pending events run between its trace and its picture; a
// "Löschen" run there clears, and the redraw's picture then still arrives
// and makes the curve savable again.
TEST(Lesson, RedrawWithAClearWaiting) {
    Fixture f;
    f.view.pendingEvent = [&] { f.lesson.clearCurve(); };
    f.lesson.redraw();
    const std::vector<std::string> expected{"report", "events",       "events",
                                            "paint",  "clear report", "paint"};
    ASSERT_EQ(f.view.log, expected);
    ASSERT_TRUE(f.view.saveCommandsEnabled());
}

struct ActionsRow {
    const char* name;
    std::vector<std::string> actions;
    bool enabled;
};

const ActionsRow ActionsRows[] = {
    {"at start", {}, false},
    {"intro page closed", {"close intro"}, false},
    {"after Start", {"start"}, true},
    {"after a slider move", {"slider"}, true},
    {"after optimaler Fit", {"best fit"}, true},
    {"after Löschen", {"best fit", "clear"}, false},
    {"Start after Löschen", {"best fit", "clear", "start"}, true},
    {"after a system change", {"best fit", "NS1"}, false},
    {"after a change that clamps the period and redraws", {"BH3", "long period", "BH1"}, false},
    {"optimaler Fit after a system change", {"best fit", "NS1", "best fit"}, true},
    {"a failed fit keeps them", {"best fit", "short period", "fit"}, true},
};

class SaveCommandsOnlyWithACurve : public ::testing::TestWithParam<ActionsRow> {};

// "Bild speichern ...", "Ergebnisblatt ..." and "Messwerte (CSV) ..." work
// only while a curve is shown.
TEST_P(SaveCommandsOnlyWithACurve, AfterActions) {
    const std::vector<std::string>& actions = GetParam().actions;
    const bool enabled = GetParam().enabled;
    Fixture f;
    for (const std::string& action : actions) {
        if (action == "close intro") {
            f.lesson.closeIntro();
        } else if (action == "start") {
            f.lesson.redraw();
        } else if (action == "slider") {
            f.view.userMovesSlider(Slider::Eccentricity, 300);
        } else if (action == "long period") {
            f.view.userMovesSlider(Slider::Period, 425310);
        } else if (action == "short period") {
            f.view.userMovesSlider(Slider::Period, 100);
        } else if (action == "best fit") {
            f.lesson.bestFit();
        } else if (action == "clear") {
            f.lesson.clearCurve();
        } else if (action == "fit") {
            f.lesson.startLeastSquares();
        } else if (action == "NS1") {
            f.view.userChooses(SystemId::GaiaNS1);
        } else if (action == "BH1") {
            f.view.userChooses(SystemId::GaiaBH1);
        } else if (action == "BH3") {
            f.view.userChooses(SystemId::GaiaBH3);
        } else {
            FAIL() << action;
        }
    }
    ASSERT_EQ(f.view.saveCommandsEnabled(), enabled);
    ASSERT_EQ(f.view.saveCommandsDisabled(), !enabled);
    ASSERT_EQ(f.lesson.isCurveShown(), enabled);
}

INSTANTIATE_TEST_SUITE_P(Lesson, SaveCommandsOnlyWithACurve, ::testing::ValuesIn(ActionsRows),
                         RowName());

// A failure disables "Übernehmen" and changes nothing on the chart; the next
// fit that succeeds enables it again, and it hands its orbit to the sliders.
TEST(Lesson, AdoptAfterAFailedThenASuccessfulFit) {
    Fixture f;
    f.lesson.bestFit();
    const SliderPositions best = f.view.positions;
    f.view.userMovesSlider(Slider::Period, 100); // one day: far from every orbit
    f.lesson.startLeastSquares();
    ASSERT_TRUE(f.view.dialogOpen);
    ASSERT_TRUE(!f.view.dialogShowsFit);
    ASSERT_TRUE(!f.lesson.lastFit());
    ASSERT_TRUE(!f.view.isEnabled(Command::Adopt));
    ASSERT_TRUE(!f.view.overlayShown);
    const int paints = f.view.paints();
    f.lesson.adoptFit();
    ASSERT_EQ(f.view.paints(), paints);
    ASSERT_EQ(f.view.positions.period, 100);

    f.view.userMovesSlider(Slider::Period, best.period);
    f.view.userMovesSlider(Slider::Mass, best.mass + 150); // something to adopt
    f.lesson.startLeastSquares();
    ASSERT_TRUE(f.lesson.lastFit());
    ASSERT_TRUE(f.view.dialogShowsFit);
    ASSERT_TRUE(f.view.isEnabled(Command::Adopt));
    ASSERT_TRUE(f.view.overlayShown);

    const SystemId system = SystemId::GaiaBH1;
    const AdoptedPositions expected = adoptedPositions(
        f.lesson.lastFit()->elements, f.view.positions, system, referenceSystem(system).StarMass);
    ASSERT_TRUE(expected.positions != f.view.positions);
    const int before = f.view.paints();
    f.lesson.adoptFit();
    ASSERT_EQ(f.view.positions, expected.positions);
    ASSERT_TRUE(f.view.paints() > before);
    ASSERT_TRUE(!f.view.overlayShown); // the new picture has none
    ASSERT_EQ(f.view.note, ::adoptionNote(expected));
    ASSERT_TRUE(f.lesson.lastFit()); // kept for the results
}

// Escape closes the topmost of the dialog, the About page, the how-to page,
// the mass page, the data page and the intro page, one per press; closed by its own
// button, the dialog no longer counts.
TEST(Lesson, EscapeClosesTheTopmost) {
    Fixture f;
    f.lesson.showDataPage();
    f.lesson.showMassView();
    f.lesson.showHowTo();
    f.lesson.showAbout();
    f.lesson.startLeastSquares();
    const int paints = f.view.paints();
    bool agreed = true; // the lesson's pages are the shown ones
    auto open = [&] {
        std::vector<std::string> names;
        if (f.view.dialogOpen) {
            names.push_back("dialog");
        }
        agreed = agreed && f.lesson.isLeastSquaresOpen() == f.view.dialogOpen;
        for (const auto& [page, name] :
             {std::pair{Page::About, "about"}, std::pair{Page::HowTo, "how-to"},
              std::pair{Page::MassView, "mass"}, std::pair{Page::Data, "data"},
              std::pair{Page::Intro, "intro"}}) {
            agreed = agreed && f.lesson.isPageOpen(page) == f.view.isPageShown(page);
            if (f.view.isPageShown(page)) {
                names.push_back(name);
            }
        }
        return names;
    };
    ASSERT_EQ(open(),
              (std::vector<std::string>{"dialog", "about", "how-to", "mass", "data", "intro"}));
    const std::vector<std::string> expected[] = {{"about", "how-to", "mass", "data", "intro"},
                                                 {"how-to", "mass", "data", "intro"},
                                                 {"mass", "data", "intro"},
                                                 {"data", "intro"},
                                                 {"intro"},
                                                 {},
                                                 {}};
    for (const std::vector<std::string>& left : expected) {
        f.lesson.closeTopmost();
        ASSERT_EQ(open(), left);
    }
    ASSERT_EQ(f.view.paints(), paints); // pages never redraw
    ASSERT_TRUE(agreed);

    f.lesson.showIntro();
    f.lesson.startLeastSquares();
    f.view.dialogOpen = false; // its own "Schließen"
    f.lesson.leastSquaresClosed();
    f.lesson.closeTopmost();
    ASSERT_EQ(open(), std::vector<std::string>{});
    ASSERT_TRUE(agreed);
}

struct SaveRow {
    const char* name;
    std::string answer;
    bool writes;
    bool withFit;
};

const SaveRow SaveRows[] = {
    {"cancelled", "", true, false},
    {"write fails", "/tmp/x/Kurve.png", false, false},
    {"written without a fit", "/tmp/Kurve.png", true, false},
    {"written with a fit", "/tmp/Kurve.png", true, true},
};

class Save : public ::testing::TestWithParam<SaveRow> {};

// Saving asks for a path, writes the chosen system's results (with the
// least-squares fit while there is one) and names the file; a failure is
// reported and nothing is noted.
TEST_P(Save, Sheet) {
    const std::string& answer = GetParam().answer;
    const bool writes = GetParam().writes;
    const bool withFit = GetParam().withFit;
    Fixture f;
    f.view.userChooses(SystemId::GaiaNS1);
    f.lesson.bestFit();
    if (withFit) {
        f.lesson.startLeastSquares();
        ASSERT_TRUE(f.lesson.lastFit());
        f.lesson.adoptFit(); // the fit stays part of the results
    }
    f.view.saveAnswer = answer;
    f.view.writeOutcome = {writes, writes ? "" : "Die Datei kann nicht geschrieben werden."};
    f.lesson.save(ResultFile::Sheet);
    if (answer.empty()) {
        ASSERT_TRUE(f.view.written.empty());
        ASSERT_TRUE(f.view.saved.empty());
        ASSERT_TRUE(f.view.failures.empty());
        return;
    }
    ASSERT_EQ(f.view.written, std::vector<std::string>{answer});
    ASSERT_EQ(f.view.writtenSystem, std::vector<SystemId>{SystemId::GaiaNS1});
    ASSERT_EQ(f.view.writtenWithFit, std::vector<bool>{withFit});
    if (writes) {
        ASSERT_EQ(f.view.saved, std::vector<std::string>{answer});
        ASSERT_TRUE(f.view.failures.empty());
    } else {
        ASSERT_TRUE(f.view.saved.empty());
        ASSERT_EQ(f.view.failures,
                  std::vector<std::string>{"Die Datei kann nicht geschrieben werden."});
    }
}

INSTANTIATE_TEST_SUITE_P(Lesson, Save, ::testing::ValuesIn(SaveRows), RowName());

// "Ende": the chart area keeps a copy, then the picture goes and the window
// closes; later commands write the fields only.
TEST(Lesson, QuitReleasesThePicture) {
    Fixture f;
    f.lesson.bestFit();
    f.view.log.clear();
    f.lesson.quit();
    ASSERT_EQ(f.view.log, (std::vector<std::string>{"keep copy", "close"}));
    ASSERT_TRUE(!f.lesson.program().curveBitmap());
    ASSERT_TRUE(f.view.closed);
    const int paints = f.view.paints();
    f.view.userMovesSlider(Slider::Eccentricity, 10);
    f.lesson.clearCurve();
    ASSERT_EQ(f.view.paints(), paints);
    ASSERT_EQ(f.view.fields[static_cast<std::size_t>(ResultField::Eccentricity)],
              std::string("0.010"));
}

struct NoteRow {
    const char* name;
    std::vector<Slider> clamped;
    int amplitude; // -1 below, 0 inside, 1 above the mass range
    std::string note;
};

const char* const Reached = "Die Regler stehen jetzt so nahe an dieser Bahn, wie ihre Schritte "
                            "es erlauben.";

const NoteRow NoteRows[] = {
    {"every slider reached", {}, 0, Reached},
    {"two at their ends",
     {Slider::Period, Slider::Offset},
     0,
     "Außerhalb des Reglerbereichs, auf den Rand gesetzt: T, Offset (Zeit)."},
    {"too heavy for the mass slider",
     {Slider::Mass},
     1,
     "Außerhalb des Reglerbereichs, auf den Rand gesetzt: M_BH. Die Amplitude "
     "dieser Bahn braucht bei dieser Inklination einen schwereren Begleiter, als "
     "der Regler M_BH erlaubt: Die Inklination näher an 90° stellen (\u201Eedge "
     "on\u201C) und erneut \u201EÜbernehmen\u201C."},
    {"too light for the mass slider",
     {Slider::Mass},
     -1,
     "Außerhalb des Reglerbereichs, auf den Rand gesetzt: M_BH. Die Amplitude "
     "dieser Bahn braucht bei dieser Inklination einen leichteren Begleiter, als "
     "der Regler M_BH erlaubt: Die Inklination weiter von 90° weg stellen und "
     "erneut \u201EÜbernehmen\u201C."},
};

class AdoptionNote : public ::testing::TestWithParam<NoteRow> {};

TEST_P(AdoptionNote, NamesTheClampedSliders) {
    const int amplitude = GetParam().amplitude;
    AdoptedPositions adopted;
    for (Slider slider : GetParam().clamped) {
        adopted.clamped.push_back(slider);
    }
    adopted.amplitudeAboveMassRange = amplitude > 0;
    adopted.amplitudeBelowMassRange = amplitude < 0;
    ASSERT_EQ(::adoptionNote(adopted), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(Lesson, AdoptionNote, ::testing::ValuesIn(NoteRows), RowName());

// --- the page "Masse und Neigung" ---------------------------------------------

double amplitudeOf(const SliderPositions& p) {
    return computeOrbit(p, referenceSystem(SystemId::GaiaBH1)).amplitude;
}

// The page open over the best fit of Gaia BH1, whose points it meets.
struct MassFixture : Fixture {
    MassFixture() {
        lesson.bestFit();
        lesson.showMassView();
    }
};

// Moving along the line sets both sliders at once, with one redraw, and
// the curve keeps its amplitude within the sliders' steps; the sliders'
// point follows to where it was moved, and the way back returns.
TEST(Lesson, MoveAlongTheLineKeepsTheCurve) {
    MassFixture f;
    ASSERT_TRUE(f.view.massView.shown);
    const SliderPositions start = f.view.positions;
    const double k = amplitudeOf(start);
    const int paints = f.view.paints();
    for (const double axis : {60.0, 40.0, 75.5, 89.0, 53.2}) {
        f.lesson.moveAlongLine(axis);
        const SliderPositions& p = f.view.positions;
        EXPECT_NEAR(amplitudeOf(p) / k, 1, 0.002) << axis;
        EXPECT_EQ(p.inclination, 1800 - std::lround(axis * 10)) << axis; // its side of 90
        EXPECT_EQ(p.period, start.period);
        EXPECT_EQ(p.eccentricity, start.eccentricity);
        EXPECT_EQ(p.offset, start.offset);
        EXPECT_NEAR(f.view.massView.sliderPoint.inclination, axis, 0.051);
        EXPECT_TRUE(f.view.massView.shown) << axis; // still on the points
        EXPECT_TRUE(f.view.massView.note.empty());
    }
    EXPECT_EQ(f.view.paints(), paints + 5);
    // The keys: a degree at a time from the point.
    const std::int32_t before = f.view.positions.inclination;
    f.lesson.moveAlongLineBy(1);
    EXPECT_EQ(f.view.positions.inclination, before - 10);
    EXPECT_NEAR(amplitudeOf(f.view.positions) / k, 1, 0.002);
}

// Gaia BH1's line reaches the mass slider's 40 solar masses near 28
// degrees: further the move stops there, and the view says so.
TEST(Lesson, MoveAlongTheLineStopsAtTheMassSlidersEnd) {
    MassFixture f;
    const double k = amplitudeOf(f.view.positions);
    f.lesson.moveAlongLine(10);
    EXPECT_EQ(f.view.positions.mass, 4000);
    const double stop = 180 - f.view.positions.inclination / 10.0;
    EXPECT_NEAR(stop, 28, 1.0);
    EXPECT_NEAR(amplitudeOf(f.view.positions) / k, 1, 0.01);
    EXPECT_NE(f.view.massView.note.find("M_BH"), std::string::npos) << f.view.massView.note;
    // Once more against the end: nothing moves, the note stays said.
    const int paints = f.view.paints();
    f.lesson.moveAlongLine(8);
    EXPECT_EQ(f.view.paints(), paints);
    EXPECT_FALSE(f.view.massView.note.empty());
    // Back inside: no note.
    f.lesson.moveAlongLine(50);
    EXPECT_TRUE(f.view.massView.note.empty());
}

// "edge on" moves the point to 90 degrees at the same mass: off the line
// of the curve it had, so the curve leaves the points and the view asks
// to bring it back.
TEST(Lesson, EdgeOnLeavesTheLine) {
    MassFixture f;
    const MassViewContent before = f.view.massView;
    const std::int32_t mass = f.view.positions.mass;
    f.lesson.edgeOn();
    EXPECT_EQ(f.view.positions.inclination, 900);
    EXPECT_EQ(f.view.positions.mass, mass);
    EXPECT_GT(mass / 100.0, before.minimumMass * 1.05); // above the old line at 90 degrees
    EXPECT_FALSE(f.view.massView.shown);
    EXPECT_FALSE(f.view.massView.advice.empty());
    // Without a line a move along it changes nothing.
    const SliderPositions p = f.view.positions;
    f.lesson.moveAlongLine(40);
    EXPECT_EQ(f.view.positions, p);
    // Nor does a place that is none (a page may hand over anything).
    f.lesson.bestFit();
    const SliderPositions onLine = f.view.positions;
    for (const double none : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        f.lesson.moveAlongLine(none);
        f.lesson.moveAlongLineBy(none);
        EXPECT_EQ(f.view.positions, onLine);
    }
}

// The page shows the view of the curve when it opens and after every
// redraw while open; "Löschen" and another system take the line away.
TEST(Lesson, MassPageFollowsTheCurve) {
    Fixture f;
    f.lesson.bestFit();
    EXPECT_EQ(f.view.massViews, 0); // closed: nothing sent
    f.lesson.showMassView();
    EXPECT_TRUE(f.view.isPageShown(Page::MassView));
    ASSERT_EQ(f.view.massViews, 1);
    EXPECT_TRUE(f.view.massView.shown);
    // A slider alone changes the curve, and the line with it: the point
    // stays on the new line.
    const double f0 = f.view.massView.massFunction;
    f.view.userMovesSlider(Slider::Mass, f.view.positions.mass + 3);
    EXPECT_EQ(f.view.massViews, 2);
    ASSERT_TRUE(f.view.massView.shown);
    EXPECT_GT(f.view.massView.massFunction, f0);
    EXPECT_NEAR(f.view.massView.sliderPoint.mass, f.view.positions.mass / 100.0, 1e-9);
    // Far off the points: the view asks to bring the curve back first.
    f.view.userMovesSlider(Slider::Mass, f.view.positions.mass + 300);
    EXPECT_FALSE(f.view.massView.shown);
    f.lesson.clearCurve();
    EXPECT_FALSE(f.view.massView.shown);
    f.lesson.bestFit();
    EXPECT_TRUE(f.view.massView.shown);
    f.view.userChooses(SystemId::GaiaBH2);
    EXPECT_FALSE(f.view.massView.shown);
    EXPECT_EQ(f.view.massView.system, SystemId::GaiaBH2);
    f.lesson.closeMassView();
    EXPECT_FALSE(f.view.isPageShown(Page::MassView));
}

// --- a task ---

Task everythingHidden(std::optional<double> goal = std::nullopt,
                      const std::string& system = "Gaia BH3") {
    Task task;
    task.system = system;
    task.hidden.fill(true);
    task.goalChi2 = goal;
    task.text = "Bestimmen Sie die Masse des Begleiters.";
    return task;
}

// The user puts the sliders on `system`'s stored best fit by hand.
void slideToBestFit(FakeView& view, SystemId system) {
    const SliderPositions best = referenceSystem(system).BestFit;
    for (int i = 0; i < SliderCount; ++i) {
        view.userMovesSlider(static_cast<Slider>(i), position(best, static_cast<Slider>(i)));
    }
}

// Nothing the task hides reaches the window: the commands it hides are off,
// the system choice holds only its system under the stand-in name, and the
// panel's verdict says that it is hidden.
void expectHidden(const Fixture& f, const std::string& after) {
    SCOPED_TRACE(after);
    ASSERT_TRUE(!f.view.isEnabled(Command::BestFit));
    ASSERT_TRUE(!f.view.isEnabled(Command::LeastSquares));
    ASSERT_TRUE(!f.view.isEnabled(Command::ChooseSystem));
    ASSERT_TRUE(!f.view.dialogOpen);
    ASSERT_TRUE(!f.lesson.lastFit());
    ASSERT_EQ(f.view.offered, SystemId::GaiaBH3);
    ASSERT_EQ(f.view.offeredCaption, "Stern X");
    ASSERT_EQ(f.view.checked, SystemId::GaiaBH3);
    ASSERT_EQ(shownName(SystemId::GaiaBH3, Language::German), "Stern X");
    ASSERT_EQ(shownName(SystemId::GaiaBH3, Language::English), "Star X");
    ASSERT_TRUE(f.lesson.isHidden(Hide::Inclination));
    ASSERT_TRUE(f.lesson.isHidden(Hide::Verdict));
    ASSERT_TRUE(!f.view.lastReport.verdictShown());
    ASSERT_EQ(f.view.lastReport.verdict, Verdict::Undecided);
    if (f.view.reportShown) {
        ASSERT_TRUE(f.view.lastReport.verdictConcealed);
        ASSERT_EQ(fitReportTexts(f.view.lastReport, Language::German, ",").verdict,
                  "Das Urteil bleibt in dieser Aufgabe verborgen.");
    }
}

TEST(LessonTask, StartsWithItsSystemItsWordsAndItsCommandsOff) {
    Fixture f;
    ASSERT_TRUE(f.lesson.startTask(everythingHidden()));
    ASSERT_EQ(f.view.taskText, "Bestimmen Sie die Masse des Begleiters.");
    ASSERT_EQ(f.view.chartShown, SystemId::GaiaBH3);
    ASSERT_EQ(f.lesson.chosenSystem(), SystemId::GaiaBH3);
    ASSERT_EQ(f.lesson.program().state.ZeroLineY, referenceSystem(SystemId::GaiaBH3).ZeroLineY);
    expectHidden(f, "start");
}

struct CommandRow {
    const char* name;
    std::function<void(Fixture&)> run;
};

// Every command a control or a key starts (F1 is showHowTo, Escape
// closeTopmost), in one lesson, one after the other.
const CommandRow CommandRows[] = {
    {"Start", [](Fixture& f) { f.lesson.redraw(); }},
    {"optimaler Fit", [](Fixture& f) { f.lesson.bestFit(); }},
    {"Ausgleichsrechnung", [](Fixture& f) { f.lesson.startLeastSquares(); }},
    {"Übernehmen", [](Fixture& f) { f.lesson.adoptFit(); }},
    {"edge on", [](Fixture& f) { f.lesson.edgeOn(); }},
    {"a slider", [](Fixture& f) { f.view.userMovesSlider(Slider::Mass, 900); }},
    {"another radio button", [](Fixture& f) { f.view.userChooses(SystemId::GaiaBH1); }},
    {"a prepared system", [](Fixture& f) { f.view.userChooses(SystemId::HD114762); }},
    {"a data file",
     [](Fixture& f) { f.lesson.loadData("# star_mass: 1\n1 2\n3 4\n5 6\n", "a.txt"); }},
    {"Löschen", [](Fixture& f) { f.lesson.clearCurve(); }},
    {"Info", [](Fixture& f) { f.lesson.showIntro(); }},
    {"Daten", [](Fixture& f) { f.lesson.showDataPage(); }},
    {"F1", [](Fixture& f) { f.lesson.showHowTo(); }},
    {"Über", [](Fixture& f) { f.lesson.showAbout(); }},
    {"Escape", [](Fixture& f) { f.lesson.closeTopmost(); }},
    {"Escape again", [](Fixture& f) { f.lesson.closeTopmost(); }},
    {"Escape on nothing",
     [](Fixture& f) {
         for (int i = 0; i < 4; ++i) {
             f.lesson.closeTopmost();
         }
     }},
    {"the sheet",
     [](Fixture& f) {
         f.view.saveAnswer = "/tmp/blatt.pdf";
         f.lesson.save(ResultFile::Sheet);
     }},
    {"Start again", [](Fixture& f) { f.lesson.redraw(); }},
};

TEST(LessonTask, WhatItHidesStaysHiddenThroughEveryCommand) {
    Fixture f;
    ASSERT_TRUE(f.lesson.startTask(everythingHidden()));
    f.lesson.redraw();
    const SliderPositions before = f.view.positions;
    for (const CommandRow& row : CommandRows) {
        row.run(f);
        expectHidden(f, row.name);
    }
    // "optimaler Fit" never set the stored positions: only the user's
    // slider moved the mass, edge on the inclination.
    ASSERT_EQ(f.view.positions.period, before.period);
    ASSERT_EQ(f.view.positions.mass, 900);
    // Only the task's own system was ever chosen.
    ASSERT_EQ(f.lesson.chosenSystem(), SystemId::GaiaBH3);
    ASSERT_TRUE(!isAvailable(SystemId::Loaded) ||
                referenceSystem(SystemId::Loaded).Caption != "a.txt");
    ASSERT_TRUE(!f.view.failures.empty()); // the refused choices said why
}

// Without a goal the verdict stays hidden even on the best curve; with one
// it appears once the curve reaches it and stays for the task.
TEST(LessonTask, TheVerdictAppearsAtTheGoal) {
    for (const std::optional<double> goal : {std::optional<double>(), std::optional<double>(2.0)}) {
        SCOPED_TRACE(goal ? "goal 2" : "no goal");
        Fixture f;
        ASSERT_TRUE(f.lesson.startTask(everythingHidden(goal, "Gaia BH1")));
        f.lesson.redraw();
        ASSERT_TRUE(f.view.lastReport.verdictConcealed);
        slideToBestFit(f.view, SystemId::GaiaBH1);
        ASSERT_TRUE(f.view.lastReport.quality.chiSquare <= 2.0);
        ASSERT_EQ(f.view.lastReport.verdictShown(), goal.has_value());
        ASSERT_EQ(f.lesson.isHidden(Hide::Verdict), !goal);
        f.view.userMovesSlider(Slider::Mass, 100); // far off the points again
        ASSERT_EQ(f.view.lastReport.verdictConcealed, !goal);
        ASSERT_EQ(f.view.lastReport.match, CurveMatch::MissesPoints);
        // The other things stay hidden at the goal.
        ASSERT_TRUE(!f.view.isEnabled(Command::BestFit));
        ASSERT_EQ(shownName(SystemId::GaiaBH1, Language::German), "Stern X");
    }
}

TEST(LessonTask, EndingItBringsEverythingBack) {
    Fixture f;
    ASSERT_TRUE(f.lesson.startTask(everythingHidden(std::nullopt, "Gaia BH1")));
    f.lesson.showDataPage();
    slideToBestFit(f.view, SystemId::GaiaBH1);
    f.view.pageDrawn.clear();
    f.lesson.endTask();
    ASSERT_EQ(f.view.taskText, "");
    ASSERT_EQ(f.view.offered, std::nullopt);
    ASSERT_TRUE(f.view.isEnabled(Command::BestFit));
    ASSERT_TRUE(f.view.isEnabled(Command::LeastSquares));
    ASSERT_TRUE(f.view.isEnabled(Command::ChooseSystem));
    ASSERT_EQ(shownName(SystemId::GaiaBH1, Language::German), "Gaia BH1");
    ASSERT_TRUE(!f.lesson.isHidden(Hide::Inclination));
    // The curve is drawn again, its verdict with it, and the data page again.
    ASSERT_TRUE(f.view.lastReport.verdictShown());
    ASSERT_EQ(f.view.pageDrawn, std::vector<Page>{Page::Data});
    f.lesson.bestFit();
    ASSERT_EQ(f.view.positions, referenceSystem(SystemId::GaiaBH1).BestFit);
    f.view.userChooses(SystemId::GaiaNS1);
    ASSERT_EQ(f.lesson.chosenSystem(), SystemId::GaiaNS1);
}

// A task that hides nothing changes nothing but the fixed system.
TEST(LessonTask, HidingNothingKeepsTheCommands) {
    Fixture f;
    Task task;
    task.system = "Gaia BH1";
    ASSERT_TRUE(f.lesson.startTask(task));
    ASSERT_TRUE(f.view.isEnabled(Command::BestFit));
    ASSERT_TRUE(f.view.isEnabled(Command::LeastSquares));
    ASSERT_TRUE(!f.view.isEnabled(Command::ChooseSystem));
    ASSERT_EQ(f.view.offeredCaption, "Gaia BH1");
    f.lesson.bestFit();
    ASSERT_EQ(f.view.positions, referenceSystem(SystemId::GaiaBH1).BestFit);
    ASSERT_TRUE(f.view.lastReport.verdictShown());
    f.lesson.startLeastSquares();
    ASSERT_TRUE(f.view.dialogOpen);
}

// A task with its own data file: that file's system, chosen; data that
// cannot be a system is one line and changes nothing.
TEST(LessonTask, CarriesItsOwnData) {
    Fixture f;
    Task task = everythingHidden();
    task.system.clear();
    task.data = "# name: Testdoppelstern\n# star_mass: 1.0\n";
    for (int i = 0; i < 20; ++i) {
        task.data += std::to_string(i * 13.1) + "," + std::to_string(40 * std::sin(i * 0.9)) + "\n";
    }
    ASSERT_TRUE(f.lesson.startTask(task));
    ASSERT_EQ(f.lesson.chosenSystem(), SystemId::Loaded);
    ASSERT_EQ(f.view.offered, SystemId::Loaded);
    ASSERT_EQ(f.view.offeredCaption, "Stern X");
    ASSERT_EQ(shownName(SystemId::Loaded, Language::German), "Stern X");
    f.lesson.endTask();
    ASSERT_EQ(shownName(SystemId::Loaded, Language::German), "Testdoppelstern");

    Fixture g;
    Task bad = task;
    bad.data = "# star_mass: 1.0\nkeine Zahlen\n";
    ASSERT_TRUE(!g.lesson.startTask(bad));
    ASSERT_EQ(g.view.failures.size(), 1u);
    ASSERT_TRUE(g.view.failures[0].rfind("Die Messwerte in „data“ der Aufgabe", 0) == 0);
    ASSERT_EQ(runningTask(), nullptr);
    ASSERT_EQ(g.view.offered, std::nullopt);
    ASSERT_TRUE(g.view.isEnabled(Command::ChooseSystem));
}

} // namespace
