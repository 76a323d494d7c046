// SPDX-License-Identifier: GPL-3.0-or-later
// The real window, driven headless: start-up state, layout, sliders, system
// switching, keyboard, repaint and locale.

#include "formfixture.h"
#include "lesson/windowdescription.h"
#include "orbit/orbitmodel.h"
#include "visualstyle.h"

#include "assets/qtext.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>

#include <memory>

namespace {

// A drop-down list's own popup is Qt's part of the described list.
bool insideList(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p)) {
            return true;
        }
    }
    return false;
}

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
    void everyControlIsDescribed();
    void describedTextsInEachLanguage_data();
    void describedTextsInEachLanguage();
    void slidersRedraw_data();
    void slidersRedraw();
    void keysStayOnTheCoveringPage_data();
    void keysStayOnTheCoveringPage();
    void pageKeysScrollASmallWindow();
    void sliderKeys();
    void switchClampsPeriodWithOldChart();
    void switchWithoutClampDrawsNothing();
    void radioArrowKeysFollowTabOrder();
    void clickOnCheckedRadioRunsNothing();
    void repaintKeepsCurve();
    void localeChange();
    void visualStyle();
    void cleanupTestCase() { m_form.reset(); }

private:
    std::unique_ptr<TForm1> m_form;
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

// Every described control, one row each: the window has it, where the
// description places it, on the described parent, as described.
void TestMainWindow::layout_data() {
    QTest::addColumn<QString>("name");
    for (const ControlDescription& d : windowDescription()) {
        QTest::newRow(d.name.c_str()) << QString::fromStdString(d.name);
    }
}

void TestMainWindow::layout() {
    QFETCH(QString, name);
    const ControlDescription& d = describedControl(name.toStdString());
    if (!m_form) { // one window for every row
        m_form = std::make_unique<TForm1>();
    }
    const TForm1& form = *m_form;
    const QList<QWidget*> named = form.findChildren<QWidget*>(name);
    if (d.kind == ControlKind::Window) {
        QCOMPARE(form.objectName(), name);
        QVERIFY(named.isEmpty());
        QCOMPARE(TForm1::layoutSize(), QSize(d.place.width, d.place.height));
        QCOMPARE(form.windowTitle(), QString::fromStdString(d.caption));
        return;
    }
    QCOMPARE(named.size(), 1);
    const QWidget* w = named.front();
    if (d.kind == ControlKind::Dialog) {
        QVERIFY(w->isWindow());
        QCOMPARE(w->size(), QSize(d.place.width, d.place.height));
        QCOMPARE(w->windowTitle(), QString::fromStdString(d.caption));
        return;
    }
    if (d.parent == "Form1") {
        QCOMPARE(w->parentWidget(), form.clientArea());
    } else {
        QCOMPARE(w->parentWidget()->objectName(), QString::fromStdString(d.parent));
    }
    const QRect place(d.place.left, d.place.top, d.place.width, d.place.height);
    if (d.fillsParent) {
        QCOMPARE(w->geometry(), w->parentWidget()->rect());
    } else if (d.kind != ControlKind::Note) { // a note is placed when it shows
        QCOMPARE(w->geometry(), place);
    }
    QCOMPARE(w->isVisibleTo(w->parentWidget()), d.shownAtStart);
    QCOMPARE(w->toolTip(), QString::fromStdString(d.toolTip));
    const QString caption = QString::fromStdString(d.caption);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        QCOMPARE(button->text(), caption);
    } else if (const auto* label = qobject_cast<const QLabel*>(w); label && !caption.isEmpty()) {
        QCOMPARE(label->text(), caption);
    }
    if (d.kind == ControlKind::Label || d.kind == ControlKind::Button ||
        d.kind == ControlKind::Field || d.kind == ControlKind::RadioButton) {
        QCOMPARE(w->font().pixelSize(), d.font.pixelSize);
        QCOMPARE(w->font().bold(), d.font.bold);
    }
}

// The other way round: every control of the window and the dialog has a
// name, and the name is described.
void TestMainWindow::everyControlIsDescribed() {
    TForm1 form;
    auto* dialog = form.findChild<QDialog*>();
    QVERIFY(dialog);
    QList<QWidget*> controls = form.clientArea()->findChildren<QWidget*>();
    controls += dialog->findChildren<QWidget*>();
    QVERIFY(controls.size() > 100);
    for (const QWidget* w : controls) {
        if (insideList(w)) {
            continue;
        }
        QVERIFY2(!w->objectName().isEmpty(), qPrintable(QString("a %1 without a name on %2")
                                                            .arg(w->metaObject()->className(),
                                                                 w->parentWidget()->objectName())));
        QVERIFY_THROWS_NO_EXCEPTION(describedControl(w->objectName().toStdString()));
    }
}

void TestMainWindow::describedTextsInEachLanguage_data() {
    QTest::addColumn<Language>("language");
    QTest::newRow("German") << Language::German;
    QTest::newRow("English") << Language::English;
}

// The window in each language shows the description's texts in that
// language, and every caption fits its control in the control's font.
void TestMainWindow::describedTextsInEachLanguage() {
    QFETCH(Language, language);
    CountingForm form(language);
    showAndWait(form);
    form.Button3Click();
    QCOMPARE(form.windowTitle(),
             QString::fromStdString(describedControl("Form1", language).caption));
    QList<QWidget*> controls = form.clientArea()->findChildren<QWidget*>();
    controls += form.findChild<QDialog*>()->findChildren<QWidget*>();
    int captions = 0;
    for (const QWidget* w : controls) {
        if (insideList(w)) {
            continue;
        }
        const ControlDescription& d = describedControl(w->objectName().toStdString(), language);
        QCOMPARE(w->toolTip(), QString::fromStdString(d.toolTip));
        QCOMPARE(w->accessibleName(), QString::fromStdString(d.accessibleName));
        const QString caption = QString::fromStdString(d.caption);
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            QCOMPARE(button->text(), caption);
        } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
            QCOMPARE(list->placeholderText(), caption);
        } else if (const auto* label = qobject_cast<const QLabel*>(w);
                   label && !caption.isEmpty()) {
            QCOMPARE(label->text(), caption);
        }
        QVERIFY2(captionOverflow(w).isEmpty(), qPrintable(captionOverflow(w)));
        captions += !caption.isEmpty();
    }
    QVERIFY2(captions > 50, QByteArray::number(captions));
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

void TestMainWindow::keysStayOnTheCoveringPage_data() {
    QTest::addColumn<QString>("open"); // the command that opens the page, "" for the intro
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("stops"); // the page's buttons in its keyboard order
    QTest::newRow("intro page at start") << ""
                                         << "Panel4" << QStringList{"Button7", "Button6"};
    QTest::newRow("data page") << "Button9"
                               << "Panel6" << QStringList{"Button11"};
    QTest::newRow("how-to page") << "HowToButton"
                                 << "HowToPage"
                                 << QStringList{"HowToCloseButton", "HowToAboutButton",
                                                "HowToTaskButton"};
}

// Focus starts on the period slider beneath the intro page. While a page
// covers the window no key reaches the controls beneath it (the hidden
// sliders once drew a curve nobody asked for): Tab goes round the page's own
// buttons, and once the page is closed the keys work on the slider again.
void TestMainWindow::keysStayOnTheCoveringPage() {
    QFETCH(QString, open);
    QFETCH(QString, page);
    QFETCH(QStringList, stops);
    CountingForm form;
    showAndWait(form);
    if (!open.isEmpty()) {
        control<QPushButton>(form, "Button6")->click();
        bar(form, 1)->setFocus();
        form.findChild<QPushButton*>(open)->click();
    }
    QVERIFY(form.findChild<QWidget*>(page)->isVisible());
    QCOMPARE(QApplication::focusWidget(), bar(form, 1));
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home,
                        Qt::Key_Up, Qt::Key_Space, Qt::Key_A}) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    QCOMPARE(bar(form, 1)->value(), 20000);
    QCOMPARE(text(form, 1), QString());
    QCOMPARE(form.paints, 0);
    // Tab and Shift+Tab stay on the page, round its buttons.
    for (int round = 0; round < 2; ++round) {
        for (const QString& name : stops) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(),
             stops.size() > 1 ? stops.end()[-2] : stops[0]);
    // Escape closes it; the keyboard is back on the slider, and works there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!form.findChild<QWidget*>(page)->isVisible());
    QCOMPARE(QApplication::focusWidget(), bar(form, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(bar(form, 1)->value(), 20001);
    QCOMPARE(text(form, 1), QString("200.01"));
}

// In a window smaller than its layout the arrow and page keys scroll the
// view over the page, and still move no slider beneath it.
void TestMainWindow::pageKeysScrollASmallWindow() {
    CountingForm form;
    form.resize(700, 450);
    showAndWait(form);
    auto* area = form.findChild<QScrollArea*>();
    QVERIFY(area && area->verticalScrollBar()->maximum() > 0);
    QScrollBar* vertical = area->verticalScrollBar();
    QScrollBar* horizontal = area->horizontalScrollBar();
    const int top = vertical->value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QVERIFY(vertical->value() > top);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(vertical->value(), vertical->maximum());
    const int left = horizontal->value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(horizontal->value() > left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QCOMPARE(vertical->value(), vertical->minimum());
    QCOMPARE(bar(form, 1)->value(), 20000);
    QCOMPARE(form.paints, 0);
}

void TestMainWindow::sliderKeys() {
    CountingForm form;
    showAndWait(form);
    control<QPushButton>(form, "Button6")->click(); // no page over the controls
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
    control<QPushButton>(form, "Button6")->click(); // no page over the controls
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
    QVERIFY(!applyVisualStyle(
        *qApp, "Aqua Dark", [&](const QString& m) { reported = m; }, Language::English));
    QCOMPARE(reported, QString("Style 'Aqua Dark' not found"));
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
