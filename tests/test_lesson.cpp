// The program's behaviour without a window: the lesson's commands driven
// through a small fake view that holds sliders, radio buttons, pages and
// dialog as plain values and records what it was told.

#include "orbit/constants.h"
#include "orbit/kepler.h"
#include "orbit/lesson.h"

#include <QTest>

#include <algorithm>
#include <functional>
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
        for (const ReferenceSystem& s : referenceSystems()) {
            charts[static_cast<std::size_t>(s.id)] =
                Raster(constants::ChartWidth, constants::ChartHeight, chartColour(s.id));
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
    void showFitReport(const FitReport&) override {
        log.push_back("report");
        reportShown = true;
    }

    // --- LessonView ---
    bool moveSlider(Slider slider, std::int32_t value) override {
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
    void showStarMass(const std::string& text) override { starMass = text; }
    void clearFitReport() override {
        log.push_back("clear report");
        reportShown = false;
    }
    void showPage(Page page) override { pages[static_cast<std::size_t>(page)] = true; }
    void hidePage(Page page) override { pages[static_cast<std::size_t>(page)] = false; }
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
    std::array<Raster, SystemCount> charts;
    SystemId chartShown = SystemId::GaiaBH1;
    std::array<std::string, ResultFieldCount> fields;
    std::string starMass = "0,93";
    Raster shown;
    std::vector<SystemId> paintedOver; // the chart shown at each paint
    bool reportShown = false;
    std::array<bool, 4> enabled{true, true, true, true};
    std::array<bool, PageCount> pages{true, false, false};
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
};

} // namespace

Q_DECLARE_METATYPE(SystemId)

class TestLesson : public QObject {
    Q_OBJECT
private slots:
    void startsWithNothingToSave();
    void chooseSystem_data();
    void chooseSystem();
    void bestFit_data();
    void bestFit();
    void clearCurve();
    void clearLetsPendingEventsRunFirst();
    void redrawWithAClearWaiting();
    void saveCommandsOnlyWithACurve_data();
    void saveCommandsOnlyWithACurve();
    void adoptAfterAFailedThenASuccessfulFit();
    void escapeClosesTheTopmost();
    void save_data();
    void save();
    void quitReleasesThePicture();
    void adoptionNote_data();
    void adoptionNote();
};

void TestLesson::startsWithNothingToSave() {
    Fixture f;
    QVERIFY(f.lesson.program().curveBitmap());
    QCOMPARE(f.view.paints(), 0);
    QVERIFY(f.view.saveCommandsDisabled());
    QVERIFY(f.lesson.isPageOpen(Page::Intro));
    QCOMPARE(f.lesson.program().state.ZeroLineY, referenceSystem(SystemId::GaiaBH1).ZeroLineY);
}

void TestLesson::chooseSystem_data() {
    QTest::addColumn<SystemId>("from");
    QTest::addColumn<SystemId>("to");
    QTest::addColumn<std::int32_t>("period");
    QTest::addColumn<int>("redraws");
    QTest::newRow("period inside the new range")
        << SystemId::GaiaBH1 << SystemId::GaiaNS1
        << referenceSystem(SystemId::GaiaBH1).BestFit.period << 0;
    QTest::newRow("period beyond the new range, pulled back")
        << SystemId::GaiaBH3 << SystemId::GaiaBH1 << referenceSystem(SystemId::GaiaBH1).PeriodMax
        << 1;
    QTest::newRow("the same system again")
        << SystemId::GaiaBH2 << SystemId::GaiaBH2
        << referenceSystem(SystemId::GaiaBH2).BestFit.period << 0;
}

// A period the new system's slider cannot hold is pulled back and redrawn
// once, still over the old chart; then the new chart shows bare, the
// figures and the least-squares fit of the old points are gone and its
// dialog closes. The pending events run last.
void TestLesson::chooseSystem() {
    QFETCH(SystemId, from);
    QFETCH(SystemId, to);
    QFETCH(std::int32_t, period);
    QFETCH(int, redraws);
    Fixture f;
    if (from != SystemId::GaiaBH1) {
        f.view.userChooses(from);
    }
    f.lesson.bestFit();
    f.lesson.startLeastSquares();
    QVERIFY(f.lesson.lastFit());
    QVERIFY(f.view.dialogOpen);
    const std::array<std::string, ResultFieldCount> fields = f.view.fields;
    const int paints = f.view.paints();
    f.view.log.clear();

    f.view.userChooses(to);
    QCOMPARE(f.view.paints() - paints, redraws);
    for (int i = paints; i < f.view.paints(); ++i) {
        QCOMPARE(f.view.paintedOver[static_cast<std::size_t>(i)], from);
    }
    QCOMPARE(f.view.positions.period, period);
    QCOMPARE(f.view.chartShown, to);
    QVERIFY(f.view.shown.isNull()); // the bare chart
    QCOMPARE(f.lesson.program().state.ZeroLineY, referenceSystem(to).ZeroLineY);
    QCOMPARE(f.lesson.program().fitPoints().size(), pointsOnBestFit(to).size());
    QCOMPARE(f.view.starMass, std::string(referenceSystem(to).StarMassText));
    QVERIFY(f.view.fields[static_cast<std::size_t>(ResultField::Amplitude)].empty());
    QVERIFY(f.view.fields[static_cast<std::size_t>(ResultField::SemiMajorAxis)].empty());
    if (redraws == 0) { // the other fields keep the old curve's figures
        QCOMPARE(f.view.fields[0], fields[0]);
    }
    QVERIFY(!f.view.reportShown);
    QVERIFY(f.view.saveCommandsDisabled());
    QVERIFY(!f.lesson.lastFit());
    QVERIFY(!f.view.dialogOpen);
    QVERIFY(!f.lesson.isLeastSquaresOpen());
    QCOMPARE(f.view.log.back(), std::string("events"));
}

void TestLesson::bestFit_data() {
    QTest::addColumn<SystemId>("system");
    for (const ReferenceSystem& s : referenceSystems()) {
        QTest::newRow(s.Caption.data()) << s.id;
    }
}

// "optimaler Fit" redraws, then sets the stored positions, one redraw per
// slider that moves; pressed again, only its own redraw.
void TestLesson::bestFit() {
    QFETCH(SystemId, system);
    Fixture f;
    f.view.userChooses(system);
    const SliderPositions before = f.view.positions;
    const SliderPositions best = referenceSystem(system).BestFit;
    int moving = 0;
    for (int i = 0; i < SliderCount; ++i) {
        const auto slider = static_cast<Slider>(i);
        moving += position(before, slider) != position(best, slider);
    }
    QVERIFY(moving > 0);
    const int paints = f.view.paints();
    f.lesson.bestFit();
    QCOMPARE(f.view.positions, best);
    QCOMPARE(f.view.paints() - paints, 1 + moving);
    QVERIFY(f.view.saveCommandsEnabled());
    f.lesson.bestFit();
    QCOMPARE(f.view.paints() - paints, 2 + moving);
}

// "Löschen": the chosen chart without a curve, the panel empty, the fit
// forgotten with its "Übernehmen"; sliders and fields stay.
void TestLesson::clearCurve() {
    Fixture f;
    f.lesson.clearCurve(); // before any redraw: the bare chart
    QCOMPARE(f.view.shown, f.view.charts[0]);
    QVERIFY(f.view.fields[0].empty());

    f.lesson.bestFit();
    f.lesson.startLeastSquares();
    QVERIFY(f.view.overlayShown);
    QVERIFY(f.view.isEnabled(Command::Adopt));
    const std::array<std::string, ResultFieldCount> fields = f.view.fields;
    const SliderPositions positions = f.view.positions;
    const int paints = f.view.paints();

    f.lesson.clearCurve();
    QCOMPARE(f.view.paints(), paints + 1);
    QCOMPARE(f.view.shown, f.view.charts[0]);
    QVERIFY(!f.view.overlayShown);
    QVERIFY(!f.view.reportShown);
    QVERIFY(!f.lesson.lastFit());
    QVERIFY(!f.view.isEnabled(Command::Adopt));
    QCOMPARE(f.view.note, std::string("Die Kurve wurde gelöscht; \u201EAusgleichsrechnung\u201C "
                                      "rechnet neu."));
    QVERIFY(f.view.saveCommandsDisabled());
    QCOMPARE(f.view.fields, fields);
    QCOMPARE(f.view.positions, positions);
    f.lesson.adoptFit(); // nothing left to adopt
    QCOMPARE(f.view.positions, positions);
    QCOMPARE(f.view.paints(), paints + 1);

    // After another system's chart came, "Löschen" shows that one.
    f.view.userChooses(SystemId::GaiaBH2);
    f.lesson.clearCurve();
    QCOMPARE(f.view.shown, f.view.charts[static_cast<std::size_t>(SystemId::GaiaBH2)]);
}

// "Löschen" first lets pending events run: a slider move waiting there is
// drawn and then cleared, not drawn over the cleared chart.
void TestLesson::clearLetsPendingEventsRunFirst() {
    Fixture f;
    f.lesson.bestFit();
    f.view.pendingEvent = [&] { f.view.userMovesSlider(Slider::Eccentricity, 300); };
    f.view.log.clear();
    f.lesson.clearCurve();
    QCOMPARE(f.view.positions.eccentricity, 300);
    QCOMPARE(f.view.shown, f.view.charts[0]);
    QVERIFY(f.view.saveCommandsDisabled());
    QVERIFY(!f.view.reportShown);
    QCOMPARE(f.view.log.back(), std::string("clear report"));
}

// A redraw lets pending events run between its trace and its picture; a
// "Löschen" run there clears, and the redraw's picture then still arrives
// and makes the curve savable again.
void TestLesson::redrawWithAClearWaiting() {
    Fixture f;
    f.view.pendingEvent = [&] { f.lesson.clearCurve(); };
    f.lesson.redraw();
    const std::vector<std::string> expected{"report", "events",       "events",
                                            "paint",  "clear report", "paint"};
    QCOMPARE(f.view.log, expected);
    QVERIFY(f.view.saveCommandsEnabled());
}

void TestLesson::saveCommandsOnlyWithACurve_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("at start") << QStringList{} << false;
    QTest::newRow("intro page closed") << QStringList{"close intro"} << false;
    QTest::newRow("after Start") << QStringList{"start"} << true;
    QTest::newRow("after a slider move") << QStringList{"slider"} << true;
    QTest::newRow("after optimaler Fit") << QStringList{"best fit"} << true;
    QTest::newRow("after Löschen") << QStringList{"best fit", "clear"} << false;
    QTest::newRow("Start after Löschen") << QStringList{"best fit", "clear", "start"} << true;
    QTest::newRow("after a system change") << QStringList{"best fit", "NS1"} << false;
    QTest::newRow("after a change that clamps the period and redraws")
        << QStringList{"BH3", "long period", "BH1"} << false;
    QTest::newRow("optimaler Fit after a system change")
        << QStringList{"best fit", "NS1", "best fit"} << true;
    QTest::newRow("a failed fit keeps them")
        << QStringList{"best fit", "short period", "fit"} << true;
}

// "Bild speichern ...", "Ergebnisblatt ..." and "Messwerte (CSV) ..." work
// only while a curve is shown.
void TestLesson::saveCommandsOnlyWithACurve() {
    QFETCH(QStringList, actions);
    QFETCH(bool, enabled);
    Fixture f;
    for (const QString& action : actions) {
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
            QFAIL(qPrintable(action));
        }
    }
    QCOMPARE(f.view.saveCommandsEnabled(), enabled);
    QCOMPARE(f.view.saveCommandsDisabled(), !enabled);
    QCOMPARE(f.lesson.isCurveShown(), enabled);
}

// A failure disables "Übernehmen" and changes nothing on the chart; the next
// fit that succeeds enables it again, and it hands its orbit to the sliders.
void TestLesson::adoptAfterAFailedThenASuccessfulFit() {
    Fixture f;
    f.lesson.bestFit();
    const SliderPositions best = f.view.positions;
    f.view.userMovesSlider(Slider::Period, 100); // one day: far from every orbit
    f.lesson.startLeastSquares();
    QVERIFY(f.view.dialogOpen);
    QVERIFY(!f.view.dialogShowsFit);
    QVERIFY(!f.lesson.lastFit());
    QVERIFY(!f.view.isEnabled(Command::Adopt));
    QVERIFY(!f.view.overlayShown);
    const int paints = f.view.paints();
    f.lesson.adoptFit();
    QCOMPARE(f.view.paints(), paints);
    QCOMPARE(f.view.positions.period, 100);

    f.view.userMovesSlider(Slider::Period, best.period);
    f.view.userMovesSlider(Slider::Mass, best.mass + 150); // something to adopt
    f.lesson.startLeastSquares();
    QVERIFY(f.lesson.lastFit());
    QVERIFY(f.view.dialogShowsFit);
    QVERIFY(f.view.isEnabled(Command::Adopt));
    QVERIFY(f.view.overlayShown);

    const SystemId system = SystemId::GaiaBH1;
    const AdoptedPositions expected = adoptedPositions(
        f.lesson.lastFit()->elements, f.view.positions, system, referenceSystem(system).StarMass);
    QVERIFY(expected.positions != f.view.positions);
    const int before = f.view.paints();
    f.lesson.adoptFit();
    QCOMPARE(f.view.positions, expected.positions);
    QVERIFY(f.view.paints() > before);
    QVERIFY(!f.view.overlayShown); // the new picture has none
    QCOMPARE(f.view.note, ::adoptionNote(expected));
    QVERIFY(f.lesson.lastFit()); // kept for the results
}

// Escape closes the topmost of the dialog, the how-to page, the data page
// and the intro page, one per press; closed by its own button, the dialog
// no longer counts.
void TestLesson::escapeClosesTheTopmost() {
    Fixture f;
    f.lesson.showDataPage();
    f.lesson.showHowTo();
    f.lesson.startLeastSquares();
    const int paints = f.view.paints();
    bool agreed = true; // the lesson's pages are the shown ones
    auto open = [&] {
        QStringList names;
        if (f.view.dialogOpen) {
            names << "dialog";
        }
        agreed = agreed && f.lesson.isLeastSquaresOpen() == f.view.dialogOpen;
        for (const auto& [page, name] :
             {std::pair{Page::HowTo, "how-to"}, std::pair{Page::Data, "data"},
              std::pair{Page::Intro, "intro"}}) {
            agreed = agreed && f.lesson.isPageOpen(page) == f.view.isPageShown(page);
            if (f.view.isPageShown(page)) {
                names << name;
            }
        }
        return names;
    };
    QCOMPARE(open(), (QStringList{"dialog", "how-to", "data", "intro"}));
    const QStringList expected[] = {
        {"how-to", "data", "intro"}, {"data", "intro"}, {"intro"}, {}, {}};
    for (const QStringList& left : expected) {
        f.lesson.closeTopmost();
        QCOMPARE(open(), left);
    }
    QCOMPARE(f.view.paints(), paints); // pages never redraw
    QVERIFY(agreed);

    f.lesson.showIntro();
    f.lesson.startLeastSquares();
    f.view.dialogOpen = false; // its own "Schließen"
    f.lesson.leastSquaresClosed();
    f.lesson.closeTopmost();
    QCOMPARE(open(), QStringList{});
    QVERIFY(agreed);
}

void TestLesson::save_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<bool>("withFit");
    QTest::newRow("cancelled") << QString() << true << false;
    QTest::newRow("write fails") << QString("/tmp/x/Kurve.png") << false << false;
    QTest::newRow("written without a fit") << QString("/tmp/Kurve.png") << true << false;
    QTest::newRow("written with a fit") << QString("/tmp/Kurve.png") << true << true;
}

// Saving asks for a path, writes the chosen system's results (with the
// least-squares fit while there is one) and names the file; a failure is
// reported and nothing is noted.
void TestLesson::save() {
    QFETCH(QString, answer);
    QFETCH(bool, writes);
    QFETCH(bool, withFit);
    Fixture f;
    f.view.userChooses(SystemId::GaiaNS1);
    f.lesson.bestFit();
    if (withFit) {
        f.lesson.startLeastSquares();
        QVERIFY(f.lesson.lastFit());
        f.lesson.adoptFit(); // the fit stays part of the results
    }
    f.view.saveAnswer = answer.toStdString();
    f.view.writeOutcome = {writes, writes ? "" : "Die Datei kann nicht geschrieben werden."};
    f.lesson.save(ResultFile::Sheet);
    if (answer.isEmpty()) {
        QVERIFY(f.view.written.empty());
        QVERIFY(f.view.saved.empty());
        QVERIFY(f.view.failures.empty());
        return;
    }
    QCOMPARE(f.view.written, std::vector<std::string>{answer.toStdString()});
    QCOMPARE(f.view.writtenSystem, std::vector<SystemId>{SystemId::GaiaNS1});
    QCOMPARE(f.view.writtenWithFit, std::vector<bool>{withFit});
    if (writes) {
        QCOMPARE(f.view.saved, std::vector<std::string>{answer.toStdString()});
        QVERIFY(f.view.failures.empty());
    } else {
        QVERIFY(f.view.saved.empty());
        QCOMPARE(f.view.failures,
                 std::vector<std::string>{"Die Datei kann nicht geschrieben werden."});
    }
}

// "Ende": the chart area keeps a copy, then the picture goes and the window
// closes; later commands write the fields only.
void TestLesson::quitReleasesThePicture() {
    Fixture f;
    f.lesson.bestFit();
    f.view.log.clear();
    f.lesson.quit();
    QCOMPARE(f.view.log, (std::vector<std::string>{"keep copy", "close"}));
    QVERIFY(!f.lesson.program().curveBitmap());
    QVERIFY(f.view.closed);
    const int paints = f.view.paints();
    f.view.userMovesSlider(Slider::Eccentricity, 10);
    f.lesson.clearCurve();
    QCOMPARE(f.view.paints(), paints);
    QCOMPARE(f.view.fields[static_cast<std::size_t>(ResultField::Eccentricity)],
             std::string("0.010"));
}

void TestLesson::adoptionNote_data() {
    QTest::addColumn<QList<int>>("clamped");
    QTest::addColumn<int>("amplitude"); // -1 below, 0 inside, 1 above the mass range
    QTest::addColumn<QString>("note");
    const QString reached = "Die Regler stehen jetzt so nahe an dieser Bahn, wie ihre Schritte "
                            "es erlauben.";
    QTest::newRow("every slider reached") << QList<int>{} << 0 << reached;
    QTest::newRow("two at their ends")
        << QList<int>{int(Slider::Period), int(Slider::Offset)} << 0
        << QString("Außerhalb des Reglerbereichs, auf den Rand gesetzt: T, Offset (Zeit).");
    QTest::newRow("too heavy for the mass slider")
        << QList<int>{int(Slider::Mass)} << 1
        << QString("Außerhalb des Reglerbereichs, auf den Rand gesetzt: M_BH. Die Amplitude "
                   "dieser Bahn braucht bei dieser Inklination einen schwereren Begleiter, als "
                   "der Regler M_BH erlaubt: Die Inklination näher an 90° stellen (\u201Eedge "
                   "on\u201C) und erneut \u201EÜbernehmen\u201C.");
    QTest::newRow("too light for the mass slider")
        << QList<int>{int(Slider::Mass)} << -1
        << QString("Außerhalb des Reglerbereichs, auf den Rand gesetzt: M_BH. Die Amplitude "
                   "dieser Bahn braucht bei dieser Inklination einen leichteren Begleiter, als "
                   "der Regler M_BH erlaubt: Die Inklination weiter von 90° weg stellen und "
                   "erneut \u201EÜbernehmen\u201C.");
}

void TestLesson::adoptionNote() {
    QFETCH(QList<int>, clamped);
    QFETCH(int, amplitude);
    QFETCH(QString, note);
    AdoptedPositions adopted;
    for (int slider : clamped) {
        adopted.clamped.push_back(static_cast<Slider>(slider));
    }
    adopted.amplitudeAboveMassRange = amplitude > 0;
    adopted.amplitudeBelowMassRange = amplitude < 0;
    QCOMPARE(QString::fromStdString(::adoptionNote(adopted)), note);
}

QTEST_MAIN(TestLesson)
#include "test_lesson.moc"
