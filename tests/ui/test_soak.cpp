// SPDX-License-Identifier: GPL-3.0-or-later
// A long seeded random session on the real window, as a class of students
// might produce it: slider keys and drags, system switches by mouse and
// keyboard, every button, the pages, repaints and locale changes. After each
// batch the fields and the chart area are checked against an independent
// recomputation, and memory must not grow.

#include "../fitredraw.h"
#include "controls.h"
#include "formfixture.h"
#include "orbit/orbitmodel.h"

#include "assets/qtext.h"

#include <QLabel>
#include <QRandomGenerator>

#include <cstdio>
#include <unistd.h>

namespace {

#ifdef RV_SANITIZED
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

constexpr int Actions = 20000;
constexpr int BatchSize = 200;

long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the chart area should show after the last action that changed it.
enum class Shown { BareChart, Redrawn, Cleared };

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void randomSession();
};

void TestSoak::randomSession() {
    CountingForm form;
    QChar separator = '.';
    form.setDecimalSeparatorSource([&] { return separator; });
    showAndWait(form);
    QRandomGenerator random(20241215);

    std::array<QScrollBar*, 6> bars{};
    for (int i = 0; i < 6; ++i) {
        bars[std::size_t(i)] = bar(form, i + 1);
    }
    auto* paintBox = control<PaintBox>(form, "PaintBox1");
    auto* image = control<PictureControl>(form, "Image");

    // The test's own model of what the window should show.
    SystemId system = SystemId::GaiaBH1;
    bool fieldsWritten = false;  // Edit1..5 hold texts of a redraw
    bool resultsCleared = false; // Edit6, Edit7 emptied by a switch since
    bool panelCleared = false;   // the fit panel emptied by "Löschen" since
    QChar separatorOfLastRedraw = '.';
    Shown shown = Shown::BareChart;
    int redraws = 0;
    long residentAfterWarmUp = 0;

    auto positions = [&] { return positionsOnScreen(form); };
    auto noteRedrawsSince = [&](int paintsBefore) {
        if (form.paints > paintsBefore) {
            fieldsWritten = true;
            resultsCleared = false;
            panelCleared = false;
            separatorOfLastRedraw = separator;
            shown = Shown::Redrawn;
            redraws += form.paints - paintsBefore;
        }
    };
    auto replay = [&] { return QString::fromStdString(rvcurveArguments(system, positions())); };
    auto selectedByWindow = [&] {
        for (int i = 0; i < SystemCount; ++i) {
            if (radioButton(form, SystemId(i))->isChecked()) {
                return static_cast<SystemId>(i);
            }
        }
        return system;
    };

    auto check = [&](int action) {
        const QString where = QString("after action %1: %2").arg(action).arg(replay());
        const ReferenceSystem& chosen = referenceSystem(system);
        QCOMPARE(selectedByWindow(), system);
        QCOMPARE(text(form, 8), QString::fromUtf8(chosen.StarMassText.data()));
        if (fieldsWritten) {
            QStringList expected;
            for (const std::string& t : resultTexts(computeOrbit(positions(), chosen.StarMass),
                                                    separatorText(separatorOfLastRedraw))) {
                expected << qtext(t);
            }
            for (int i = 0; i < 5; ++i) {
                QVERIFY2(text(form, i + 1) == expected[i],
                         qPrintable(where + ": Edit" + QString::number(i + 1) + " shows '" +
                                    text(form, i + 1) + "', expected '" + expected[i] + "'"));
            }
            for (int i = 5; i < 7; ++i) {
                QVERIFY2(text(form, i + 1) == (resultsCleared ? QString() : expected[i]),
                         qPrintable(where));
            }
        }
        // The fit panel: empty like Edit6 and Edit7 and after "Löschen", else
        // the last redraw's figures.
        const FitReportTexts fit =
            fieldsWritten && !resultsCleared && !panelCleared
                ? fitReportTexts(redrawReport(system, positions()), Language::German,
                                 separatorText(separatorOfLastRedraw))
                : FitReportTexts{};
        // Each field on its own, so that a failure names the one that differs.
        const std::pair<const char*, const std::string*> panel[] = {
            {"RmsEdit", &fit.rms},
            {"ChiSquareEdit", &fit.chiSquare},
            {"MassFunctionEdit", &fit.massFunction},
            {"MinimumMassEdit", &fit.minimumMass},
            {"VerdictLabel", &fit.verdict}};
        for (const auto& [name, expected] : panel) {
            QWidget* shown = control(form, name);
            const QString actual = qobject_cast<QLineEdit*>(shown)
                                       ? static_cast<QLineEdit*>(shown)->text()
                                       : static_cast<QLabel*>(shown)->text();
            QVERIFY2(actual == qtext(*expected),
                     qPrintable(where + ": " + name + " shows '" + actual + "', expected '" +
                                qtext(*expected) + "'"));
        }
        const QImage& chart = form.pictures().chart(system);
        QCOMPARE(image->picture(), chart);
        switch (shown) {
        case Shown::BareChart:
            QVERIFY2(paintBox->picture().isNull(), qPrintable(where));
            break;
        case Shown::Cleared:
            QVERIFY2(rgb32(paintBox->picture()) == rgb32(chart), qPrintable(where));
            break;
        case Shown::Redrawn: {
            const QImage expected = redrawPicture(system, positions(), chart);
            QVERIFY2(differingPixels(rgb32(paintBox->picture()), rgb32(expected)) == 0,
                     qPrintable(where));
            break;
        }
        }
    };

    for (int action = 1; action <= Actions; ++action) {
        const int paintsBefore = form.paints;
        const int roll = random.bounded(100);
        if (roll < 40) { // a key on a slider
            QScrollBar* s = bars[std::size_t(random.bounded(6))];
            static const Qt::Key keys[] = {Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,
                                           Qt::Key_Down,  Qt::Key_PageUp, Qt::Key_PageDown,
                                           Qt::Key_Right, Qt::Key_Left,   Qt::Key_PageDown,
                                           Qt::Key_Home,  Qt::Key_End};
            s->setFocus();
            QTest::keyClick(s, keys[random.bounded(int(std::size(keys)))]);
            noteRedrawsSince(paintsBefore);
        } else if (roll < 60) { // the thumb dragged to somewhere
            QScrollBar* s = bars[std::size_t(random.bounded(6))];
            s->setSliderDown(true);
            s->setSliderPosition(random.bounded(s->minimum(), s->maximum() + 1));
            s->setSliderDown(false);
            noteRedrawsSince(paintsBefore);
        } else if (roll < 72) { // another system, by mouse or by arrow key
            const auto next = static_cast<SystemId>(random.bounded(SystemCount));
            if (roll < 66) {
                QTest::mouseClick(radioButton(form, next), Qt::LeftButton);
            } else {
                auto* current = radioButton(form, system);
                current->setFocus();
                QTest::keyClick(current, roll % 2 ? Qt::Key_Right : Qt::Key_Left);
            }
            const SystemId now = selectedByWindow();
            if (now != system) {
                system = now;
                noteRedrawsSince(paintsBefore); // a clamped period redraws first
                resultsCleared = true;
                shown = Shown::BareChart;
            }
        } else {
            static const char* const buttons[] = {
                "Button1", "Button3",  "Button4", "Button4", "Button5", "Button9", "Button7",
                "Button6", "Button11", "Button8", "Button8", "repaint", "locale",  "Button1"};
            const char* name = buttons[random.bounded(int(std::size(buttons)))];
            if (QLatin1String(name) == "repaint") {
                form.repaint();
                QApplication::processEvents();
            } else if (QLatin1String(name) == "locale") {
                separator = separator == '.' ? QChar(',') : QChar('.');
                QEvent change(QEvent::LocaleChange);
                QApplication::sendEvent(&form, &change);
            } else {
                control<QPushButton>(form, name)->click();
                if (QLatin1String(name) == "Button4") {
                    shown = Shown::Cleared; // shows the bare chart, writes no field
                    panelCleared = true;    // and empties the fit panel
                } else {
                    noteRedrawsSince(paintsBefore);
                }
            }
        }
        if (action % BatchSize == 0) {
            QApplication::processEvents();
            check(action);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        if (action == 1000) {
            residentAfterWarmUp = residentKiB();
        }
    }
    QVERIFY(redraws > Actions / 2); // the session really redrew
    const long growth = residentKiB() - residentAfterWarmUp;
    qInfo("redraws: %d, resident growth after warm-up: %ld KiB", redraws, growth);
    if (!Sanitized) { // the sanitizer keeps freed memory in quarantine
        QVERIFY2(growth < 8 * 1024, qPrintable(QString("grew by %1 KiB").arg(growth)));
    }
    // "Ende" at the end of the lesson.
    control<QPushButton>(form, "Button2")->click();
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
