// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons of the real window and the overlay pages.

#include "../fakewindow.h"
#include "assets/pages.h"
#include "controls.h"
#include "formfixture.h"
#include "leastsquaresdialog.h"
#include "orbit/orbitmodel.h"

#include <QLabel>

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
    void keyboardNeverReachesCoveredControls();
    void closingPagesRevealChartAsItWas();
    void closingPageByMouseGivesFocusBack();
    void endReleasesAndCloses();
    void closeBoxEndsTheSameWay();
    void saveButtonsOnlyWithACurve_data();
    void saveButtonsOnlyWithACurve();
    void clearEmptiesPanelAndOverlay();
    void escapeClosesTheTopmost();
    void howToPageFromButtonAndF1();
    void aboutPageFromTheHowToPage();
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

// The covered controls stay enabled, but no key reaches them while a page
// lies over them: neither a slider's arrows nor Space on "Start".
void TestCommands::keyboardNeverReachesCoveredControls() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button9");
    QVERIFY(control(form, "Panel6")->isVisible());
    QScrollBar* offset = bar(form, 5);
    offset->setFocus();
    QTest::keyClick(offset, Qt::Key_Right);
    QCOMPARE(offset->value(), -150);
    auto* start = control<QPushButton>(form, "Button1");
    QVERIFY(start->isEnabled());
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Space);
    QCOMPARE(form.paints, 0);
    click(form, "Button11");
    click(form, "Button6");
    QTest::keyClick(start, Qt::Key_Space); // uncovered: "Start" draws
    QCOMPARE(form.paints, 1);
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
    const PaintBox* paintBox = control<PaintBox>(form, "PaintBox1");
    const QImage shown = paintBox->picture().copy();
    QVERIFY(!shown.isNull());
    click(form, "Button2");
    QVERIFY(!form.isVisible());
    QVERIFY(!form.program().curveBitmap());
    // The chart area read the released picture's pixels: it keeps a copy.
    QCOMPARE(paintBox->picture(), shown);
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

void TestCommands::saveButtonsOnlyWithACurve_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("at start") << QStringList{} << false;
    QTest::newRow("intro page closed") << QStringList{"Button6"} << false;
    QTest::newRow("after Start") << QStringList{"Button1"} << true;
    QTest::newRow("after a slider move") << QStringList{"slider"} << true;
    QTest::newRow("after optimaler Fit") << QStringList{"Button3"} << true;
    QTest::newRow("after Löschen") << QStringList{"Button3", "Button4"} << false;
    QTest::newRow("Start after Löschen") << QStringList{"Button3", "Button4", "Button1"} << true;
    QTest::newRow("after a system change") << QStringList{"Button3", "NS1"} << false;
    QTest::newRow("after a change that clamps the period and redraws")
        << QStringList{"BH3", "long period", "BH1"} << false;
    QTest::newRow("optimaler Fit after a system change")
        << QStringList{"Button3", "NS1", "Button3"} << true;
}

// "Bild speichern ...", "Ergebnisblatt ..." and "Messwerte (CSV) ..." work
// only while a curve is shown.
void TestCommands::saveButtonsOnlyWithACurve() {
    QFETCH(QStringList, actions);
    QFETCH(bool, enabled);
    CountingForm form;
    showAndWait(form);
    for (const QString& action : actions) {
        if (action == "NS1") {
            choose(form, SystemId::GaiaNS1);
        } else if (action == "BH3") {
            choose(form, SystemId::GaiaBH3);
        } else if (action == "BH1") {
            choose(form, SystemId::GaiaBH1);
        } else if (action == "slider") {
            bar(form, 2)->setValue(300);
        } else if (action == "long period") {
            bar(form, 1)->setValue(425310);
        } else {
            click(form, qPrintable(action));
        }
    }
    for (const char* name : {"SavePictureButton", "SaveSheetButton", "SaveTableButton"}) {
        QVERIFY2(control<QPushButton>(form, name)->isEnabled() == enabled, name);
    }
    // The other commands stay usable either way.
    QVERIFY(control<QPushButton>(form, "LeastSquaresButton")->isEnabled());
}

// "Löschen" empties the fit panel and takes the least-squares curve away;
// the seven result fields keep their texts, and "Übernehmen" has nothing
// left to adopt, as after a change of system.
void TestCommands::clearEmptiesPanelAndOverlay() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button6");
    click(form, "Button3");
    form.LeastSquaresClick();
    auto* paintBox = control<PaintBox>(form, "PaintBox1");
    auto* dialog = form.findChild<LeastSquaresDialog*>();
    QVERIFY(!paintBox->overlay().isEmpty());
    QVERIFY(dialog->adoptButton()->isEnabled());
    QVERIFY(!control<QLineEdit>(form, "RmsEdit")->text().isEmpty());
    const QStringList fields = resultFields(form);
    const SliderPositions positions = positionsOnScreen(form);

    click(form, "Button4");
    QVERIFY(paintBox->overlay().isEmpty());
    QCOMPARE(chartArea(form), rgb32(form.pictures().chart(SystemId::GaiaBH1)));
    for (const char* name : {"RmsEdit", "ChiSquareEdit", "MassFunctionEdit", "MinimumMassEdit"}) {
        QVERIFY2(control<QLineEdit>(form, name)->text().isEmpty(), name);
    }
    for (const char* name : {"FitNote", "MinimumMassNote", "VerdictLabel"}) {
        QVERIFY2(control<QLabel>(form, name)->text().isEmpty(), name);
    }
    QCOMPARE(resultFields(form), fields);
    QVERIFY(!dialog->adoptButton()->isEnabled());
    form.AdoptClick(); // forgotten: the sliders stay where they are
    QCOMPARE(positionsOnScreen(form), positions);
    // A new fit brings both back.
    form.LeastSquaresClick();
    QVERIFY(!paintBox->overlay().isEmpty());
    QVERIFY(dialog->adoptButton()->isEnabled());
}

// Escape closes the topmost of: the least-squares dialog, the how-to page,
// the data page, the intro page; one per press, as their own close buttons
// do, and nothing when none is open.
void TestCommands::escapeClosesTheTopmost() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button3"); // behind the intro page
    click(form, "Button9");
    form.HowToClick();
    form.LeastSquaresClick();
    auto* dialog = form.findChild<LeastSquaresDialog*>();
    QWidget* intro = control(form, "Panel4");
    QWidget* data = control(form, "Panel6");
    QWidget* howTo = control(form, "HowToPage");
    auto openOnes = [&] {
        QStringList open;
        for (QWidget* w : {static_cast<QWidget*>(dialog), howTo, data, intro}) {
            if (w->isVisible()) {
                open << w->objectName();
            }
        }
        return open;
    };
    QCOMPARE(openOnes(), (QStringList{"LeastSquaresDialog", "HowToPage", "Panel6", "Panel4"}));
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QScrollBar* slider = bar(form, 1);
    slider->setFocus();
    const int paints = form.paints;
    const QStringList expected[] = {
        {"HowToPage", "Panel6", "Panel4"}, {"Panel6", "Panel4"}, {"Panel4"}, {}, {}};
    for (const QStringList& left : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(openOnes(), left);
    }
    QCOMPARE(form.paints, paints);                 // closing pages never redraws
    QCOMPARE(QApplication::focusWidget(), slider); // the keyboard back where it was
    // In the dialog itself Escape closes it too.
    form.LeastSquaresClick();
    QVERIFY(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
}

// "So geht's" and F1 open the how-to page above every other page; its "X"
// closes it and the window is as before.
void TestCommands::howToPageFromButtonAndF1() {
    CountingForm form;
    showAndWait(form);
    QWidget* howTo = control(form, "HowToPage");
    QVERIFY(!howTo->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1); // on the slider under the intro
    QVERIFY(howTo->isVisible());
    auto* close = control<QPushButton>(form, "HowToCloseButton");
    QCOMPARE(widgetAtCentreOf(close), close);
    QCOMPARE(close->text(), QString("X"));
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!howTo->isVisible());
    QVERIFY(control(form, "Panel4")->isVisible()); // the intro page beneath stays

    click(form, "Button6");
    click(form, "Button9"); // above the data page too
    QTest::mouseClick(control<QPushButton>(form, "HowToButton"), Qt::LeftButton);
    QVERIFY(howTo->isVisible());
    QCOMPARE(widgetAtCentreOf(close), close);
    const QImage page = control<PictureControl>(form, "HowToImage")->picture();
    QCOMPARE(page.size(), QSize(987, 620));
    QCOMPARE(control(form, "HowToImage")->size(), page.size()); // readable at scale 1
    QCOMPARE(form.paints, 0);
}

// "Über ..." beside the how-to page's X opens the About page above it,
// with the rendered content; its X and Escape close it and the how-to page
// is still there. F1 while it is open leaves it on top.
void TestCommands::aboutPageFromTheHowToPage() {
    CountingForm form;
    showAndWait(form);
    click(form, "Button6");
    click(form, "HowToButton");
    QWidget* about = control(form, "AboutPage");
    auto* button = control<QPushButton>(form, "HowToAboutButton");
    QCOMPARE(button->text(), QString::fromUtf8("\u00DCber ..."));
    QCOMPARE(widgetAtCentreOf(button), button);
    QVERIFY(!about->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(about->isVisible());
    QCOMPARE(control<PictureControl>(form, "AboutImage")->picture(),
             renderAboutPage(Language::German));
    auto* close = control<QPushButton>(form, "AboutCloseButton");
    QCOMPARE(widgetAtCentreOf(close), close);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(widgetAtCentreOf(close), close); // still on top
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!about->isVisible());
    QVERIFY(control(form, "HowToPage")->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!about->isVisible());
    QVERIFY(control(form, "HowToPage")->isVisible());
    QCOMPARE(form.paints, 0);
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
