// SPDX-License-Identifier: GPL-3.0-or-later
// Behaviour of the real window that is easy to drop when code moves: the
// least-squares dialog across fits and system changes, redraws while a thumb
// is dragged, and "Löschen" after a change of system.

#include "controls.h"
#include "formfixture.h"
#include "leastsquaresdialog.h"
#include "visualstyle.h"

#include "assets/pictures.h"

#include <QStyle>
#include <QStyleOptionSlider>

class TestGuards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void adoptEnabledAgainAfterAFailedFit();
    void systemChangeClosesTheLeastSquaresDialog();
    void draggedThumbRedrawsBeforeRelease();
    void clearingAfterASystemChangeShowsTheNewChart_data();
    void clearingAfterASystemChangeShowsTheNewChart();
};

void TestGuards::initTestCase() {
    QVERIFY(
        applyVisualStyle(*qApp, DefaultStyleName, [](const QString& m) { QFAIL(qPrintable(m)); }));
}

// A failure disables "Übernehmen"; the next fit that succeeds must enable it
// again and hand its orbit to the sliders.
void TestGuards::adoptEnabledAgainAfterAFailedFit() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    form.Button3Click();
    const std::int32_t bestPeriod = bar(form, 1)->value();
    bar(form, 1)->setValue(100); // one day: the fit fails
    form.LeastSquaresClick();
    auto* dialog = form.findChild<LeastSquaresDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(!dialog->adoptButton()->isEnabled());

    bar(form, 1)->setValue(bestPeriod);
    form.LeastSquaresClick();
    QVERIFY2(dialog->adoptButton()->isEnabled(), qPrintable(dialog->tableText()));
    const int paints = form.paints;
    QTest::mouseClick(dialog->adoptButton(), Qt::LeftButton);
    QVERIFY(form.paints > paints); // the sliders moved to the fitted orbit
}

// The dialog's figures belong to the old system's points: it closes with the switch.
void TestGuards::systemChangeClosesTheLeastSquaresDialog() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    form.Button3Click();
    form.LeastSquaresClick();
    auto* dialog = form.findChild<LeastSquaresDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    QTest::mouseClick(radioButton(form, SystemId::GaiaNS1), Qt::LeftButton);
    QVERIFY(radioButton(form, SystemId::GaiaNS1)->isChecked());
    QVERIFY(!dialog->isVisible());
    QVERIFY(control<PaintBox>(form, "PaintBox1")->overlay().isEmpty());
}

// Every movement of a dragged thumb redraws at once, long before the mouse
// button is released.
void TestGuards::draggedThumbRedrawsBeforeRelease() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    QScrollBar* eccentricity = bar(form, 2);
    // The thumb where the style draws it: the option as the bar fills it to paint.
    QStyleOptionSlider option;
    option.initFrom(eccentricity);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = eccentricity->orientation();
    option.minimum = eccentricity->minimum();
    option.maximum = eccentricity->maximum();
    option.sliderPosition = eccentricity->sliderPosition();
    option.sliderValue = eccentricity->value();
    option.singleStep = eccentricity->singleStep();
    option.pageStep = eccentricity->pageStep();
    option.upsideDown = eccentricity->invertedAppearance();
    if (option.orientation == Qt::Horizontal) {
        option.state |= QStyle::State_Horizontal;
    }
    const QRect thumb = eccentricity->style()->subControlRect(
        QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, eccentricity);
    QVERIFY(thumb.isValid());
    const QPoint grip = thumb.center();
    QTest::mousePress(eccentricity, Qt::LeftButton, {}, grip);
    QVERIFY(eccentricity->isSliderDown());
    const int paints = form.paints;
    QStringList seen{text(form, 2)};
    for (int step = 1; step <= 3; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(40 * step, 0)),
                         eccentricity->mapToGlobal(QPointF(grip + QPoint(40 * step, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(eccentricity, &move);
        QVERIFY(eccentricity->isSliderDown()); // still held
        QCOMPARE(form.paints, paints + step);
        QCOMPARE(text(form, 2), QString::number(eccentricity->value() / 1000.0, 'f', 3));
        QVERIFY2(!seen.contains(text(form, 2)), qPrintable(text(form, 2)));
        seen << text(form, 2);
    }
    QTest::mouseRelease(eccentricity, Qt::LeftButton, {}, grip + QPoint(120, 0));
    QCOMPARE(form.paints, paints + 3); // the release itself changes nothing
}

void TestGuards::clearingAfterASystemChangeShowsTheNewChart_data() {
    QTest::addColumn<SystemId>("system");
    for (const ReferenceSystem& s : referenceSystems()) {
        if (s.id != SystemId::GaiaBH1) {
            QTest::newRow(s.Caption.data()) << s.id;
        }
    }
}

// "Löschen" draws the chosen chart into the picture: after a change of system
// that is the new system's chart, not the one the picture held before.
void TestGuards::clearingAfterASystemChangeShowsTheNewChart() {
    QFETCH(SystemId, system);
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    form.Button3Click(); // a BH1 curve in the picture
    QTest::mouseClick(radioButton(form, system), Qt::LeftButton);
    form.Button4Click();
    const PictureSet& pictures = form.pictures();
    QCOMPARE(rgb32(control<PaintBox>(form, "PaintBox1")->picture()), rgb32(pictures.chart(system)));
    QCOMPARE(chartArea(form), rgb32(pictures.chart(system)));
}

QTEST_MAIN(TestGuards)
#include "test_guards.moc"
