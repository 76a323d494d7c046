// SPDX-License-Identifier: GPL-3.0-or-later
// The fit panel in the real window: empty until the first redraw, updated
// by every redraw, cleared by a change of system, beside the pages and
// reachable with the keyboard after every other control.

#include "../fitredraw.h"
#include "formfixture.h"

#include "lesson/massview.h"
#include "lesson/windowdescription.h"
#include "systems/measurements.h"
#include "visualstyle.h"

#include "assets/qtext.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

const char* const Figures[] = {"RmsEdit", "ChiSquareEdit", "MassFunctionEdit", "MinimumMassEdit"};

// The panel texts for `system` at the window's slider positions, from a
// redraw without the window, in the window's language.
FitReportTexts expectedTexts(const TForm1& form, SystemId system, QChar separator) {
    return fitReportTexts(redrawReport(system, positionsOnScreen(form)), form.language(),
                          separatorText(separator));
}

QString figure(const QWidget& form, const char* name) {
    return control<QLineEdit>(form, name)->text();
}

QString label(const QWidget& form, const char* name) {
    return control<QLabel>(form, name)->text();
}

void compareWithExpected(const TForm1& form, SystemId system, QChar separator) {
    const FitReportTexts t = expectedTexts(form, system, separator);
    QCOMPARE(figure(form, "RmsEdit"), qtext(t.rms));
    QCOMPARE(figure(form, "ChiSquareEdit"), qtext(t.chiSquare));
    QCOMPARE(figure(form, "MassFunctionEdit"), qtext(t.massFunction));
    QCOMPARE(figure(form, "MinimumMassEdit"), qtext(t.minimumMass));
    QCOMPARE(label(form, "FitNote"), qtext(t.fitNote));
    QCOMPARE(label(form, "MinimumMassNote"), qtext(t.minimumNote));
    QCOMPARE(label(form, "VerdictLabel"), qtext(t.verdict));
    QCOMPARE(label(form, "VerdictNote"), qtext(t.verdictNote));
}

void verifyEmpty(const QWidget& form) {
    for (const char* name : Figures) {
        QVERIFY2(figure(form, name).isEmpty(), name);
    }
    for (const char* name : {"FitNote", "MinimumMassNote", "VerdictLabel"}) {
        QVERIFY2(label(form, name).isEmpty(), name);
    }
}

} // namespace

class TestFitPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyUntilTheFirstRedraw();
    void followsTheSliders();
    void systemSwitchClearsThenShowsTheNewSystem();
    void besideTheChartUnderThePages();
    void keyboardReachesItAfterTheOtherControls();
    void disabledCommandsLookDisabled();
    void longestTextsAreWhole_data();
    void longestTextsAreWhole();
    void everyVerdictFitsItsLabel_data();
    void everyVerdictFitsItsLabel();
    void massPageMovesAlongTheLine();
};

void TestFitPanel::initTestCase() {
    QVERIFY(
        applyVisualStyle(*qApp, DefaultStyleName, [](const QString& m) { QFAIL(qPrintable(m)); }));
}

void TestFitPanel::emptyUntilTheFirstRedraw() {
    CountingForm form;
    form.setDecimalSeparatorSource([] { return QChar(','); });
    showAndWait(form);
    verifyEmpty(form);
    // The fixed explanations are there from the start, with the locale's comma.
    QVERIFY(label(form, "VerdictNote").contains("1,4 Sonnenmassen"));
    QVERIFY(label(form, "MassFunctionNote").contains("2\u03C0G"));
    control<QPushButton>(form, "Button6")->click(); // "zum Programm" computes nothing
    verifyEmpty(form);
    control<QPushButton>(form, "Button1")->click(); // "Start"
    QCOMPARE(form.paints, 1);
    compareWithExpected(form, SystemId::GaiaBH1, ',');
    QVERIFY(!figure(form, "RmsEdit").isEmpty());
}

void TestFitPanel::followsTheSliders() {
    CountingForm form;
    form.setDecimalSeparatorSource([] { return QChar(','); });
    showAndWait(form);
    control<QPushButton>(form, "Button3")->click(); // "optimaler Fit"
    compareWithExpected(form, SystemId::GaiaBH1, ',');
    QCOMPARE(figure(form, "RmsEdit"), QString("1,24"));
    QCOMPARE(figure(form, "MassFunctionEdit"), QString("3,93"));
    QCOMPARE(label(form, "VerdictLabel"),
             QString("Falls der Begleiter ein einzelnes dunkles Objekt ist: Er muss ein "
                     "Schwarzes Loch sein."));
    const QString bestRms = figure(form, "RmsEdit");

    bar(form, 5)->setValue(bar(form, 5)->value() + 5); // offset: the curve moves off the points
    compareWithExpected(form, SystemId::GaiaBH1, ',');
    QVERIFY(figure(form, "RmsEdit") != bestRms);

    // A light companion seen edge-on: the curve misses the points, so the
    // panel judges nothing, while f(M) and the minimum mass still describe it.
    bar(form, 4)->setValue(120);
    bar(form, 6)->setValue(900);
    compareWithExpected(form, SystemId::GaiaBH1, ',');
    QCOMPARE(figure(form, "MinimumMassEdit"), QString("1,20"));
    QVERIFY2(label(form, "VerdictLabel").startsWith("Noch kein Urteil"),
             qPrintable(label(form, "VerdictLabel")));
}

void TestFitPanel::systemSwitchClearsThenShowsTheNewSystem() {
    CountingForm form;
    form.setDecimalSeparatorSource([] { return QChar(','); });
    showAndWait(form);
    control<QPushButton>(form, "Button6")->click();
    control<QPushButton>(form, "Button3")->click();
    QVERIFY(!figure(form, "RmsEdit").isEmpty());

    control<QRadioButton>(form, "RadioButton2")->click(); // Gaia NS1: no clamp, no redraw
    verifyEmpty(form);
    control<QPushButton>(form, "Button3")->click();
    compareWithExpected(form, SystemId::GaiaNS1, ',');
    QCOMPARE(figure(form, "MassFunctionEdit"), QString("0,77"));
    QCOMPARE(figure(form, "MinimumMassEdit"), QString("1,67"));
    QCOMPARE(label(form, "VerdictLabel"),
             QString("Falls der Begleiter ein einzelnes dunkles Objekt ist: ein "
                     "Neutronenstern oder ein Schwarzes Loch."));
    QVERIFY(label(form, "MinimumMassNote").contains("0,79 Sonnenmassen"));

    // Gaia BH2's measured points carry their errors: RMS and chi-square.
    control<QRadioButton>(form, "RadioButton3")->click();
    verifyEmpty(form);
    control<QPushButton>(form, "Button3")->click();
    compareWithExpected(form, SystemId::GaiaBH2, ',');
    QCOMPARE(figure(form, "ChiSquareEdit"), QString("1,67"));
    QVERIFY(!label(form, "FitNote").contains("keine Messfehler"));
    QCOMPARE(figure(form, "RmsEdit"), QString("0,05"));
}

// Right beside the chart and the commands, inside a 1280 px wide screen,
// beneath the pages.
void TestFitPanel::besideTheChartUnderThePages() {
    CountingForm form;
    form.resize(1272, 760);
    showAndWait(form);
    QWidget* panel = control(form, "FitPanel");
    const QRect onClient = panel->geometry();
    for (const char* neighbour : {"PaintBox1", "Panel3"}) {
        QVERIFY2(!onClient.intersects(control(form, neighbour)->geometry()), neighbour);
        QVERIFY(onClient.left() > control(form, neighbour)->geometry().right());
    }
    QVERIFY2(onClient.right() < 1272, QByteArray::number(onClient.right()));
    QVERIFY(onClient.bottom() <= 717);
    // The intro page, up at start, lies above the panel's left part; once
    // it is closed nothing covers the figures.
    QVERIFY(control(form, "Panel4")->isVisible());
    QVERIFY(onClient.intersects(control(form, "Panel4")->geometry()));
    form.Button6Click();
    for (const char* name : Figures) {
        QCOMPARE(widgetAtCentreOf(control(form, name)), control(form, name));
    }
    // Nothing of the described layout moved: the chart stays where it was.
    const ControlPlace chart = describedControl("PaintBox1").place;
    QCOMPARE(control(form, "PaintBox1")->geometry(),
             QRect(chart.left, chart.top, chart.width, chart.height));
}

void TestFitPanel::keyboardReachesItAfterTheOtherControls() {
    CountingForm form;
    showAndWait(form);
    form.Button1Click(); // a curve: the save buttons take part only then
    form.Button6Click(); // the intro page keeps the keys to itself while it is up
    // After the checked system (the other radio buttons are no tab stops,
    // the pages are hidden), the panel from "So geht's" at its top, then
    // round to the first slider.
    QWidget* start = control(form, "RadioButton1");
    start->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), start);
    const char* const chain[] = {
        "HowToButton",       "RmsEdit",         "ChiSquareEdit",   "MassViewButton",
        "MassFunctionEdit",  "MinimumMassEdit", "VerdictLabel",    "LeastSquaresButton",
        "SavePictureButton", "SaveSheetButton", "SaveTableButton", "ScrollBar1"};
    for (const char* name : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
    }
    // The verdict can be read from the keyboard, like the figures.
    auto* verdict = control<QLabel>(form, "VerdictLabel");
    QVERIFY(verdict->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

// A save command that cannot be used yet (no curve) looks different from the
// same command once it can: its face, border and text are paler.
void TestFitPanel::disabledCommandsLookDisabled() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    for (const char* name : {"SavePictureButton", "SaveSheetButton", "SaveTableButton"}) {
        auto* button = control<QPushButton>(form, name);
        QVERIFY(!button->isEnabled());
        const QImage disabled = button->grab().toImage();
        form.Button1Click(); // a curve: the save commands can be used
        QVERIFY(button->isEnabled());
        const QImage enabled = button->grab().toImage();
        form.Button4Click(); // "Löschen": disabled again
        QVERIFY(!button->isEnabled());
        QCOMPARE(disabled.size(), enabled.size());
        QVERIFY2(disabled != enabled, name);
        // The caption itself is paler, not only the frame: the darkest pixel
        // of the face is lighter.
        const auto darkest = [](const QImage& image) {
            int low = 255;
            for (int y = 3; y < image.height() - 3; ++y) {
                for (int x = 3; x < image.width() - 3; ++x) {
                    low = std::min(low, qGray(image.pixel(x, y)));
                }
            }
            return low;
        };
        QVERIFY2(darkest(disabled) > darkest(enabled) + 40, name);
    }
}

// Every text has a fixed place: with the longest notes and the no-verdict
// texts every wrapped label still gets the height its text needs, and every
// caption its width, in both languages.
void TestFitPanel::longestTextsAreWhole_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<SliderPositions>("positions");
    SliderPositions heavy = referenceSystem(SystemId::GaiaNS1).BestFit;
    heavy.mass = 4000;
    SliderPositions late = referenceSystem(SystemId::GaiaBH1).BestFit;
    late.offset = 120; // some points before the curve's start
    SliderPositions none = referenceSystem(SystemId::GaiaBH3).BestFit;
    none.offset = 200;
    for (const auto& [language, name] :
         {std::pair{Language::German, "German"}, std::pair{Language::English, "English"}}) {
        const auto row = [&](const char* situation) -> QTestData& {
            return QTest::addRow("%s: %s", name, situation) << language;
        };
        row("Gaia NS1, M_BH 40: curve misses the points") << SystemId::GaiaNS1 << heavy;
        row("Gaia BH1, curve starting late") << SystemId::GaiaBH1 << late;
        row("Gaia BH3, curve starting late") << SystemId::GaiaBH3 << none;
        row("Gaia BH2 best fit") << SystemId::GaiaBH2 << referenceSystem(SystemId::GaiaBH2).BestFit;
    }
}

void TestFitPanel::longestTextsAreWhole() {
    QFETCH(Language, language);
    QFETCH(SystemId, system);
    QFETCH(SliderPositions, positions);
    CountingForm form(language);
    form.setDecimalSeparatorSource([] { return QChar(','); });
    showAndWait(form);
    form.Button6Click();
    QTest::mouseClick(radioButton(form, system), Qt::LeftButton);
    for (int n = 1; n <= 6; ++n) {
        bar(form, n)->setValue(n == 1   ? positions.period
                               : n == 2 ? positions.eccentricity
                               : n == 3 ? positions.omega
                               : n == 4 ? positions.mass
                               : n == 5 ? positions.offset
                                        : positions.inclination);
    }
    form.Button1Click();
    compareWithExpected(form, system, ',');
    int measured = 0;
    for (QWidget* w : control(form, "FitPanel")->findChildren<QWidget*>()) {
        if (w->isVisible()) {
            const QString overflow = captionOverflow(w);
            QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
            measured += qobject_cast<QLabel*>(w) != nullptr;
        }
    }
    QVERIFY(measured > 15);
}

void TestFitPanel::everyVerdictFitsItsLabel_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<TextId>("verdict");
    const std::pair<TextId, const char*> verdicts[] = {
        {TextId::VerdictBlackHole, "black hole"},
        {TextId::VerdictProbablyBlackHole, "probably a black hole"},
        {TextId::VerdictNeutronStarOrBlackHole, "neutron star or black hole"},
        {TextId::VerdictUndecided, "undecided"},
        {TextId::PanelMissesVerdict, "curve misses the points"},
        {TextId::PanelTooFewVerdict, "too few points"}};
    for (const auto& [language, name] :
         {std::pair{Language::German, "German"}, std::pair{Language::English, "English"}}) {
        for (const auto& [id, situation] : verdicts) {
            QTest::addRow("%s: %s", name, situation) << language << id;
        }
    }
}

// The verdict lines carry their condition and so are long: each one, not
// only those a slider setting above reaches, gets the height it needs.
void TestFitPanel::everyVerdictFitsItsLabel() {
    QFETCH(Language, language);
    QFETCH(TextId, verdict);
    CountingForm form(language);
    showAndWait(form);
    form.Button6Click();
    auto* label = control<QLabel>(form, "VerdictLabel");
    label->setText(qtext(std::string(text(verdict, language))));
    const QString overflow = captionOverflow(label);
    QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
}

// "Masse/Neigung ..." opens the page over the fit panel; dragging the red
// point along the line moves "M_BH" and "Inklination" together so that the
// amplitude stays, the arrow keys step it, the mass slider's end stops it
// with a note, and Escape closes the page and gives the panel back.
void TestFitPanel::massPageMovesAlongTheLine() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    form.Button3Click(); // Gaia BH1's best fit meets its points
    QTest::mouseClick(control<QPushButton>(form, "MassViewButton"), Qt::LeftButton);
    QWidget* page = control(form, "MassPage");
    QVERIFY(page->isVisible());
    QVERIFY(!control(form, "FitPanel")->isVisible()); // nothing beneath takes the keys
    QWidget* view = control(form, "MassView");
    const MassViewContent& c = form.lesson().massView();
    QVERIFY(c.shown);
    QVERIFY(!control<QLabel>(form, "MassViewText")->text().isEmpty());
    auto amplitude = [&] {
        return computeOrbit(positionsOnScreen(form), referenceSystem(SystemId::GaiaBH1)).amplitude;
    };
    const double k = amplitude();
    auto* mass = control<QScrollBar>(form, "ScrollBar4");
    auto* inclination = control<QScrollBar>(form, "ScrollBar6");
    const int massBefore = mass->value();
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    // A press beside the point grabs nothing.
    send(QEvent::MouseButtonPress, QPointF(c.sliderPoint.x + 40, c.sliderPoint.y), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(massViewColumn(c, 40), c.sliderPoint.y), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(massViewColumn(c, 40), c.sliderPoint.y), {});
    QCOMPARE(mass->value(), massBefore);
    // On the point: it follows the pointer's column.
    send(QEvent::MouseButtonPress, QPointF(c.sliderPoint.x, c.sliderPoint.y), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(massViewColumn(c, 50), c.sliderPoint.y), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(massViewColumn(c, 40), c.sliderPoint.y + 30), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(massViewColumn(c, 40), c.sliderPoint.y), {});
    QCOMPARE(inclination->value(), 1400); // 180 - 40 degrees: Gaia BH1 is seen beyond 90
    QVERIFY(mass->value() > massBefore);
    QVERIFY2(std::abs(amplitude() / k - 1) < 0.002, qPrintable(QString::number(amplitude() / k)));
    QVERIFY(std::abs(form.lesson().massView().sliderPoint.inclination - 40) < 0.06);
    // The keys on the view: a degree to the right.
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(inclination->value(), 1390);
    QVERIFY(std::abs(amplitude() / k - 1) < 0.002);
    // Far to the left the mass slider ends at 40 solar masses, and the page says so.
    QVERIFY(control<QLabel>(form, "MassViewNote")->text().isEmpty());
    const MassViewContent now = form.lesson().massView();
    send(QEvent::MouseButtonPress, QPointF(now.sliderPoint.x, now.sliderPoint.y), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(massViewColumn(now, 10), now.sliderPoint.y), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(massViewColumn(now, 10), now.sliderPoint.y), {});
    QCOMPARE(mass->value(), mass->maximum());
    QVERIFY(control<QLabel>(form, "MassViewNote")->text().contains("M_BH"));
    // Escape closes it.
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!page->isVisible());
    QVERIFY(control(form, "FitPanel")->isVisible());
}

QTEST_MAIN(TestFitPanel)
#include "test_fitpanel.moc"
