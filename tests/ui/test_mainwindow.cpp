// The real window, driven headless: start-up state, layout, sliders, system
// switching, keyboard, repaint and locale.

#include "formfixture.h"
#include "orbit/orbitmodel.h"
#include "visualstyle.h"

#include "assets/qtext.h"

#include <QLabel>

namespace {

// The texts the model gives for the sliders as they stand in the window.
QStringList expectedTexts(const QWidget& form, SystemId system, QChar separator) {
    QStringList texts;
    for (const std::string& t :
         resultTexts(computeOrbit(positionsOnScreen(form), referenceSystem(system).StarMass),
                     separatorText(separator))) {
        texts << qtext(t);
    }
    return texts;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startUpState();
    void layout_data();
    void layout();
    void slidersRedraw_data();
    void slidersRedraw();
    void keysBehindIntroPage();
    void sliderKeys();
    void switchClampsPeriodWithOldChart();
    void switchWithoutClampDrawsNothing();
    void radioArrowKeysFollowTabOrder();
    void clickOnCheckedRadioRunsNothing();
    void repaintKeepsCurve();
    void localeChange();
    void visualStyle();
};

void TestMainWindow::initTestCase() {
    QVERIFY(
        applyVisualStyle(*qApp, DefaultStyleName, [](const QString& m) { QFAIL(qPrintable(m)); }));
}

void TestMainWindow::startUpState() {
    CountingForm form;
    QCOMPARE(Form1, &form);
    showAndWait(form);
    QCOMPARE(form.objectName(), QString("Form1"));
    QCOMPARE(form.windowTitle(), QString("Schwarze Löcher in Doppelsternsystemen"));
    QVERIFY(control(form, "Panel4")->isVisible());
    QVERIFY(!control(form, "Panel6")->isVisible());
    for (int i = 1; i <= 7; ++i) {
        QVERIFY2(text(form, i).isEmpty(), qPrintable(QString("Edit%1").arg(i)));
    }
    QCOMPARE(text(form, 8), QString("0,93"));
    QVERIFY(control<QLineEdit>(form, "Edit8")->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), bar(form, 1));
    QVERIFY(control<QRadioButton>(form, "RadioButton1")->isChecked());
    QCOMPARE(form.paints, 0);
    // Beneath the page: the BH1 chart, no curve, and the off-screen picture
    // is a copy of it.
    control<QPushButton>(form, "Button6")->click();
    const QImage chart = rgb32(form.pictures().chart(SystemId::GaiaBH1));
    QCOMPARE(chartArea(form), chart);
    QCOMPARE(rgb32(form.program().curveBitmap()->image()), chart);
    QCOMPARE(form.program().state.ZeroLineY, 319);
    QCOMPARE(form.program().state.PixelsPerDay, 1.736);
    QCOMPARE(form.program().state.PixelsPerKmS, 2.52);
    // Closing the page with "zum Programm" computed nothing.
    for (int i = 1; i <= 7; ++i) {
        QVERIFY(text(form, i).isEmpty());
    }
}

void TestMainWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    const std::pair<const char*, QRect> rows[] = {
        {"Image", {8, 8, 940, 470}},         {"PaintBox1", {8, 8, 940, 470}},
        {"Image5", {25, 752, 940, 105}},     {"Panel1", {10, 484, 529, 225}},
        {"Panel2", {545, 560, 233, 149}},    {"Panel3", {784, 484, 164, 225}},
        {"Panel5", {545, 484, 233, 70}},     {"Panel4", {8, 8, 1056, 701}},
        {"Panel6", {8, 8, 1056, 701}},       {"ScrollBar1", {104, 20, 281, 12}},
        {"ScrollBar4", {105, 122, 281, 12}}, {"ScrollBar5", {103, 190, 281, 12}},
        {"Edit1", {392, 14, 65, 22}},        {"Edit6", {120, 14, 57, 22}},
        {"Edit8", {121, 88, 57, 22}},        {"Button8", {464, 153, 49, 19}},
        {"Button1", {30, 14, 107, 22}},      {"Button4", {32, 84, 105, 22}},
        {"Button2", {30, 189, 107, 22}},     {"RadioButton4", {128, 12, 89, 17}},
        {"RadioButton2", {128, 41, 88, 17}}, {"Image2", {13, 8, 1028, 686}},
        {"Shape2", {688, 608, 185, 33}},     {"Button7", {1024, 0, 33, 33}},
        {"Button6", {696, 612, 170, 25}},    {"Image6", {34, 40, 987, 620}},
        {"Button11", {1023, 1, 33, 33}},     {"Label15", {16, 91, 81, 48}},
    };
    for (const auto& [name, geometry] : rows) {
        QTest::newRow(name) << QString(name) << geometry;
    }
}

void TestMainWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    TForm1 form;
    QCOMPARE(control(form, qPrintable(name))->geometry(), geometry);
}

void TestMainWindow::slidersRedraw_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::newRow("ScrollBar1 period") << 1 << 1 << 25000 << 20000;
    QTest::newRow("ScrollBar2 eccentricity") << 2 << 0 << 999 << 0;
    QTest::newRow("ScrollBar3 omega") << 3 << 0 << 36000 << 0;
    QTest::newRow("ScrollBar4 mass") << 4 << 1 << 4000 << 100;
    QTest::newRow("ScrollBar5 offset") << 5 << -800 << 200 << -150;
    QTest::newRow("ScrollBar6 inclination") << 6 << 0 << 1800 << 900;
}

// Each slider: its range and start, and a move redraws fields and chart.
void TestMainWindow::slidersRedraw() {
    QFETCH(int, number);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);
    CountingForm form;
    showAndWait(form);
    control<QPushButton>(form, "Button6")->click();
    QScrollBar* s = bar(form, number);
    QCOMPARE(s->minimum(), minimum);
    QCOMPARE(s->maximum(), maximum);
    QCOMPARE(s->value(), start);
    QCOMPARE(s->singleStep(), 1);
    QCOMPARE(s->pageStep(), 10);
    const QImage chart = rgb32(form.pictures().chart(SystemId::GaiaBH1));

    s->setFocus();
    QTest::keyClick(s, number == 5 ? Qt::Key_Left : Qt::Key_Right);
    QCOMPARE(form.paints, 1);
    QCOMPARE(resultFields(form), expectedTexts(form, SystemId::GaiaBH1, '.'));
    const QImage shown = chartArea(form);
    QCOMPARE(shown, rgb32(form.program().curveBitmap()->image()));
    QVERIFY(shown != chart);

    // Setting the position it already has runs nothing.
    s->setValue(s->value());
    QCOMPARE(form.paints, 1);
}

// Focus starts on the period slider beneath the intro page: keys still work
// there and fill the fields behind the page.
void TestMainWindow::keysBehindIntroPage() {
    CountingForm form;
    showAndWait(form);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(bar(form, 1)->value(), 20001);
    QCOMPARE(text(form, 1), QString("200.01"));
    QCOMPARE(text(form, 6), expectedTexts(form, SystemId::GaiaBH1, '.')[5]);
    QVERIFY(control(form, "Panel4")->isVisible());
    QCOMPARE(form.paints, 1);
}

void TestMainWindow::sliderKeys() {
    CountingForm form;
    showAndWait(form);
    QScrollBar* s = bar(form, 3);
    s->setFocus();
    struct Step {
        Qt::Key key;
        int expected;
    };
    const Step steps[] = {{Qt::Key_Right, 1},      {Qt::Key_Down, 2},     {Qt::Key_PageDown, 12},
                          {Qt::Key_Up, 11},        {Qt::Key_End, 36000},  {Qt::Key_Right, 36000},
                          {Qt::Key_PageUp, 35990}, {Qt::Key_Left, 35989}, {Qt::Key_Home, 0},
                          {Qt::Key_Left, 0}};
    int expectedPaints = 0;
    int previous = s->value();
    for (const Step& step : steps) {
        QTest::keyClick(s, step.key);
        QCOMPARE(s->value(), step.expected);
        expectedPaints += step.expected != previous; // only a real change redraws
        previous = step.expected;
        QCOMPARE(form.paints, expectedPaints);
    }
}

// "Gaia BH3" at period 425310, then "Gaia BH1": the period is clamped to
// 25000 and redrawn with the old chart, the fields show 250 days at once,
// amplitude and axis are cleared, and the chart area shows the bare BH1 chart.
void TestMainWindow::switchClampsPeriodWithOldChart() {
    CountingForm form;
    showAndWait(form);
    control<QPushButton>(form, "Button6")->click();
    auto* bh3 = control<QRadioButton>(form, "RadioButton4");
    QTest::mouseClick(bh3, Qt::LeftButton);
    QVERIFY(bh3->isChecked());
    QCOMPARE(bar(form, 1)->maximum(), 500000);
    QCOMPARE(text(form, 8), QString("0,76"));
    QCOMPARE(form.program().state.ZeroLineY, 267);
    QCOMPARE(form.paints, 0); // a longer maximum clamps nothing
    bar(form, 1)->setValue(425310);
    QCOMPARE(form.paints, 1);

    QTest::mouseClick(control<QRadioButton>(form, "RadioButton1"), Qt::LeftButton);
    QCOMPARE(bar(form, 1)->value(), 25000);
    QCOMPARE(bar(form, 1)->maximum(), 25000);
    QCOMPARE(form.paints, 2);
    QCOMPARE(text(form, 1), QString("250"));
    QVERIFY(text(form, 6).isEmpty());
    QVERIFY(text(form, 7).isEmpty());
    QCOMPARE(text(form, 8), QString("0,93"));
    QCOMPARE(form.program().state.ZeroLineY, 319);
    QCOMPARE(chartArea(form), rgb32(form.pictures().chart(SystemId::GaiaBH1)));
    // The clamp's curve was drawn over the old BH3 chart, with BH1's star mass.
    const QImage offscreen = rgb32(form.program().curveBitmap()->image());
    const QImage bh3Chart = rgb32(form.pictures().chart(SystemId::GaiaBH3));
    QVERIFY(offscreen != bh3Chart);
    QCOMPARE(form.program().state.StarMass, referenceSystem(SystemId::GaiaBH1).StarMass);
}

void TestMainWindow::switchWithoutClampDrawsNothing() {
    CountingForm form;
    showAndWait(form);
    control<QPushButton>(form, "Button6")->click();
    control<QPushButton>(form, "Button1")->click();
    QCOMPARE(form.paints, 1);
    const QStringList before = resultFields(form);
    QTest::mouseClick(control<QRadioButton>(form, "RadioButton3"), Qt::LeftButton);
    QCOMPARE(form.paints, 1);
    QCOMPARE(resultFields(form).mid(0, 5), before.mid(0, 5));
    QVERIFY(text(form, 6).isEmpty() && text(form, 7).isEmpty());
    QCOMPARE(text(form, 8), QString("1,07"));
    QCOMPARE(chartArea(form), rgb32(form.pictures().chart(SystemId::GaiaBH2)));
}

// The arrow keys move among the radio buttons in their tab order 1, 2, 3, 4
// (not their order on screen), wrap around, and select what they reach.
void TestMainWindow::radioArrowKeysFollowTabOrder() {
    CountingForm form;
    showAndWait(form);
    auto* r1 = control<QRadioButton>(form, "RadioButton1");
    r1->setFocus();
    struct Step {
        Qt::Key key;
        const char* reached;
        int periodMax;
    };
    const Step steps[] = {
        {Qt::Key_Right, "RadioButton2", 100000}, {Qt::Key_Down, "RadioButton3", 150000},
        {Qt::Key_Right, "RadioButton4", 500000}, {Qt::Key_Right, "RadioButton1", 25000},
        {Qt::Key_Left, "RadioButton4", 500000},  {Qt::Key_Up, "RadioButton3", 150000}};
    for (const Step& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        auto* reached = control<QRadioButton>(form, step.reached);
        QCOMPARE(QApplication::focusWidget(), reached);
        QVERIFY(reached->isChecked());
        QCOMPARE(bar(form, 1)->maximum(), step.periodMax);
        // Only the checked one is a tab stop.
        for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"}) {
            auto* radio = control<QRadioButton>(form, name);
            QCOMPARE(radio->focusPolicy() == Qt::StrongFocus, radio == reached);
        }
    }
}

void TestMainWindow::clickOnCheckedRadioRunsNothing() {
    CountingForm form;
    showAndWait(form);
    control<QPushButton>(form, "Button6")->click();
    control<QPushButton>(form, "Button1")->click();
    const QString amplitude = text(form, 6);
    QVERIFY(!amplitude.isEmpty());
    QTest::mouseClick(control<QRadioButton>(form, "RadioButton1"), Qt::LeftButton);
    QCOMPARE(text(form, 6), amplitude); // a selection would have cleared it
}

// Hiding and showing the window (as minimising does) repaints everything;
// the chart area still shows the curve.
void TestMainWindow::repaintKeepsCurve() {
    CountingForm form;
    showAndWait(form);
    control<QPushButton>(form, "Button6")->click();
    control<QPushButton>(form, "Button3")->click();
    const QImage withCurve = chartArea(form);
    QVERIFY(withCurve != rgb32(form.pictures().chart(SystemId::GaiaBH1)));
    const int paints = form.paints;
    form.showMinimized();
    QApplication::processEvents();
    form.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.repaint();
    QCOMPARE(chartArea(form), withCurve);
    QCOMPARE(form.paints, paints); // a repaint never recomputes
}

// The separator is read again when the system announces a locale change;
// texts already shown keep theirs until written again.
void TestMainWindow::localeChange() {
    CountingForm form;
    QChar separator = '.';
    form.setDecimalSeparatorSource([&] { return separator; });
    showAndWait(form);
    control<QPushButton>(form, "Button3")->click();
    QCOMPARE(text(form, 1), QString("185.39"));
    separator = ',';
    QCOMPARE(text(form, 1), QString("185.39"));
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&form, &change);
    QCOMPARE(text(form, 1), QString("185.39")); // unchanged until written again
    control<QPushButton>(form, "Button1")->click();
    QCOMPARE(resultFields(form),
             (QStringList{"185,39", "0,432", "16,51°", "9,27", "126,8°", "65,36", "1,38"}));
}

void TestMainWindow::visualStyle() {
    const std::optional<VisualStyle> style = loadVisualStyle("Aqua Light Slate");
    QVERIFY(style);
    QVERIFY(style->styleSheet.contains("QScrollBar"));
    QString reported;
    QVERIFY(!applyVisualStyle(*qApp, "Aqua Dark", [&](const QString& m) { reported = m; }));
    QCOMPARE(reported, QString("Stil 'Aqua Dark' nicht gefunden"));
    QCOMPARE(styleNotFoundMessage("Aqua Light Slate"),
             QString("Stil 'Aqua Light Slate' nicht gefunden"));
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
