// The buttons of the real window and the overlay pages.

#include "../fakewindow.h"
#include "formfixture.h"
#include "orbit/orbitmodel.h"

namespace {

void choose(QWidget& form, SystemId system) {
    QTest::mouseClick(radioButton(form, system), Qt::LeftButton);
}

void click(QWidget& form, const char* name) {
    control<QPushButton>(form, name)->click();
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void bestFit_data();
    void bestFit();
    void bestFitTracesPerPress();
    void edgeOn();
    void clearBeforeAndAfterDrawing();
    void pagesShowHideAndTakeClicks();
    void keyboardReachesCoveredControls();
    void closingPagesRevealChartAsItWas();
    void closingPageByMouseGivesFocusBack();
    void endReleasesAndCloses();
    void closeBoxEndsTheSameWay();
};

void TestCommands::bestFit_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("expected");
    const std::pair<SystemId, QStringList> rows[] = {
        {SystemId::GaiaBH1, {"185.39", "0.432", "16.51°", "9.27", "126.8°", "65.36", "1.38"}},
        {SystemId::GaiaNS1, {"731", "0.124", "260°", "1.9", "68.9°", "21.83", "2.21"}},
        {SystemId::GaiaBH2, {"1276.7", "0.518", "130.9°", "8.94", "34.9°", "25.27", "4.96"}},
        {SystemId::GaiaBH3, {"4253.1", "0.729", "77.34°", "32.7", "110.6°", "56.62", "16.56"}},
    };
    for (const auto& [system, texts] : rows) {
        const char* caption = referenceSystem(system).Caption.data();
        QTest::addRow("%s, point", caption) << system << QChar('.') << texts;
        QStringList comma = texts;
        comma.replaceInStrings(".", ",");
        QTest::addRow("%s, comma", caption) << system << QChar(',') << comma;
    }
}

// "optimaler Fit" leaves the known texts and the best-fit curve over the
// chosen chart.
void TestCommands::bestFit() {
    QFETCH(SystemId, system);
    QFETCH(QChar, separator);
    QFETCH(QStringList, expected);
    CountingForm form;
    form.setDecimalSeparatorSource([separator] { return separator; });
    showAndWait(form);
    click(form, "Button6");
    choose(form, system);
    click(form, "Button3");
    QCOMPARE(resultFields(form), expected);
    const QImage chart = form.pictures().chart(system);
    QCOMPARE(chartArea(form), rgb32(redrawPicture(system, referenceSystem(system).BestFit, chart)));
}

// The first press runs one redraw plus one per slider that moves; a second
// press without changes runs one only.
void TestCommands::bestFitTracesPerPress() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button3");
    QCOMPARE(form.paints, 7); // all six start positions differ from BH1's fit
    click(form, "Button3");
    QCOMPARE(form.paints, 8);
    choose(form, SystemId::GaiaNS1); // no clamp, no redraw
    QCOMPARE(form.paints, 8);
    bar(form, 2)->setValue(124); // already NS1's eccentricity
    const int before = form.paints;
    click(form, "Button3");
    QCOMPARE(form.paints - before, 1 + 5);
}

void TestCommands::edgeOn() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button8"); // already at 90 degrees
    QCOMPARE(form.paints, 0);
    QVERIFY(text(form, 5).isEmpty());
    bar(form, 6)->setValue(500);
    QCOMPARE(form.paints, 1);
    click(form, "Button8");
    QCOMPARE(form.paints, 2);
    QCOMPARE(bar(form, 6)->value(), 900);
    QCOMPARE(text(form, 5), QString("90°"));
}

void TestCommands::clearBeforeAndAfterDrawing() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button6");
    const QImage chart = rgb32(form.pictures().chart(SystemId::GaiaBH1));
    click(form, "Button4"); // before any redraw
    QCOMPARE(chartArea(form), chart);
    QVERIFY(text(form, 1).isEmpty());

    click(form, "Button3");
    const QStringList fields = resultFields(form);
    QVERIFY(chartArea(form) != chart);
    const int paints = form.paints;
    click(form, "Button4");
    QCOMPARE(chartArea(form), chart);
    QCOMPARE(rgb32(form.program().curveBitmap()->image()), chart);
    QCOMPARE(resultFields(form), fields);
    QCOMPARE(bar(form, 1)->value(), 18539);
    click(form, "Button1"); // the next redraw brings the curve back
    QCOMPARE(form.paints, paints + 2);
    QVERIFY(chartArea(form) != chart);
}

// While a page is shown, only its own buttons can be clicked: every other
// control is covered by it. The data page lies above the intro page.
void TestCommands::pagesShowHideAndTakeClicks() {
    CountingForm form;
    showAndWait(form);
    QWidget* intro = control(form, "Panel4");
    QWidget* data = control(form, "Panel6");
    const char* const covered[] = {"Button1",    "Button3",      "Button4", "Button2", "ScrollBar1",
                                   "ScrollBar5", "RadioButton3", "Edit6",   "Button8", "PaintBox1"};
    auto coveredBy = [&](QWidget* page) {
        for (const char* name : covered) {
            QWidget* hit = widgetAtCentreOf(control(form, name));
            QVERIFY2(hit == page || page->isAncestorOf(hit), name);
        }
    };
    coveredBy(intro);
    QCOMPARE(widgetAtCentreOf(control(form, "Button6")), control(form, "Button6"));
    QCOMPARE(widgetAtCentreOf(control(form, "Button7")), control(form, "Button7"));

    click(form, "Button7"); // "X"
    QVERIFY(!intro->isVisible());
    for (const char* name : covered) {
        QCOMPARE(widgetAtCentreOf(control(form, name)), control(form, name));
    }
    click(form, "Button9"); // "Daten"
    QVERIFY(data->isVisible());
    coveredBy(data);
    click(form, "Button5"); // "Info" is covered now: only reachable by keyboard
    QVERIFY(intro->isVisible());
    // Both shown: the data page covers the intro page's buttons too.
    QWidget* hit = widgetAtCentreOf(control(form, "Button6"));
    QVERIFY(hit == data || data->isAncestorOf(hit));
    click(form, "Button11"); // "X" of the data page
    QVERIFY(!data->isVisible());
    QCOMPARE(widgetAtCentreOf(control(form, "Button6")), control(form, "Button6"));
    click(form, "Button6"); // "zum Programm"
    QVERIFY(!intro->isVisible());
    QCOMPARE(form.paints, 0); // pages never redraw
}

void TestCommands::keyboardReachesCoveredControls() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button9");
    QVERIFY(control(form, "Panel6")->isVisible());
    QScrollBar* offset = bar(form, 5);
    offset->setFocus();
    QTest::keyClick(offset, Qt::Key_Right);
    QCOMPARE(offset->value(), -149);
    QCOMPARE(form.paints, 1);
    auto* start = control<QPushButton>(form, "Button1");
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Space);
    QCOMPARE(form.paints, 2);
}

// The chart area keeps its picture: closing a page with "X" or "zum
// Programm" shows it as it was, also after a system switch.
void TestCommands::closingPagesRevealChartAsItWas() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button6");
    click(form, "Button3");
    const QImage curve = chartArea(form);
    for (const char* closer : {"Button7", "Button6"}) {
        click(form, "Button5");
        click(form, closer);
        QCOMPARE(chartArea(form), curve);
    }
    click(form, "Button9");
    click(form, "Button11");
    QCOMPARE(chartArea(form), curve);
    choose(form, SystemId::GaiaBH2);
    const QImage bareBH2 = rgb32(form.pictures().chart(SystemId::GaiaBH2));
    QCOMPARE(chartArea(form), bareBH2);
    click(form, "Button9");
    click(form, "Button11");
    QCOMPARE(chartArea(form), bareBH2); // never the old system's chart and curve
}

// Closing the intro page with the mouse leaves the keyboard on the slider
// it was on, so the arrow keys go on working.
void TestCommands::closingPageByMouseGivesFocusBack() {
    CountingForm form;
    showAndWait(form);
    QCOMPARE(QApplication::focusWidget(), bar(form, 1));
    QTest::mouseClick(control<QPushButton>(form, "Button6"), Qt::LeftButton);
    QVERIFY(!control(form, "Panel4")->isVisible());
    QCOMPARE(QApplication::focusWidget(), bar(form, 1));
    bar(form, 4)->setFocus();
    click(form, "Button9");
    QTest::mouseClick(control<QPushButton>(form, "Button11"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), bar(form, 4));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(bar(form, 4)->value(), 4000);
}

void TestCommands::endReleasesAndCloses() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button6");
    click(form, "Button3");
    QVERIFY(form.program().curveBitmap());
    click(form, "Button2");
    QVERIFY(!form.isVisible());
    QVERIFY(!form.program().curveBitmap());
    // Nothing touches the released picture afterwards.
    const int paints = form.paints;
    bar(form, 2)->setValue(10);
    click(form, "Button4");
    QCOMPARE(form.paints, paints);
    QCOMPARE(text(form, 2), QString("0.010"));
}

void TestCommands::closeBoxEndsTheSameWay() {
    CountingForm form;
    showAndWait(form);
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QVERIFY(!form.program().curveBitmap());
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
