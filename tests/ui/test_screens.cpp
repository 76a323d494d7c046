// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window on real screen sizes, under a window manager (run by
// screen_under_wm.sh on a virtual X screen): maximised as the program opens
// it, the whole window is on the screen without a scroll bar, every control
// and each page's close button inside it; on a small projector the content
// is scaled down and its pictures are painted whole, on a screen where the
// layout fits nothing is scaled.
//
// RV_EXPECTED_FIT=scaled|unscaled says which the screen must give.

#include "controls.h"
#include "screenfit.h"
#include "translations.h"
#include "unit1.h"
#include "visualstyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

QWidget* named(const TForm1& form, const char* name) {
    QWidget* w = form.clientArea()->findChild<QWidget*>(QString::fromLatin1(name));
    if (!w) {
        qFatal("no control %s", name);
    }
    return w;
}

// Where a widget lies on the screen, at whatever scale the window draws it.
QRectF onScreen(const QWidget* w) {
    return QRectF(w->mapToGlobal(QPointF(0, 0)), w->mapToGlobal(QPointF(w->width(), w->height())));
}

QString describe(const QRectF& r) {
    return QStringLiteral("%1,%2 to %3,%4")
        .arg(r.left(), 0, 'f', 1)
        .arg(r.top(), 0, 'f', 1)
        .arg(r.right(), 0, 'f', 1)
        .arg(r.bottom(), 0, 'f', 1);
}

// The user can reach it: its centre is not covered by anything else.
bool onTop(const TForm1& form, QWidget* w) {
    const QPoint centre = w->mapTo(form.clientArea(), w->rect().center());
    QWidget* hit = form.clientArea()->childAt(centre);
    return hit == w || w->isAncestorOf(hit);
}

} // namespace

class TestScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeWindowOnTheScreen();

private:
    void verifyInside(const TForm1& form, const QString& state);
};

void TestScreens::initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "runs on an X screen (screen_under_wm.sh)");
    QVERIFY(installGermanQtTranslations(*qApp));
    QVERIFY(
        applyVisualStyle(*qApp, DefaultStyleName, [](const QString& m) { QFAIL(qPrintable(m)); }));
}

// Every visible control lies inside the window's client area, which lies on
// the screen.
void TestScreens::verifyInside(const TForm1& form, const QString& state) {
    const QRectF screen = QGuiApplication::primaryScreen()->geometry();
    const QRectF client = onScreen(&form).adjusted(-0.5, -0.5, 0.5, 0.5);
    QVERIFY2(screen.contains(onScreen(&form)), qPrintable(describe(onScreen(&form))));
    int checked = 0;
    for (QWidget* w : form.clientArea()->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty()) {
            continue;
        }
        const QRectF r = onScreen(w);
        QVERIFY2(client.contains(r),
                 qPrintable(QStringLiteral("%1, %2: %3 outside the window %4")
                                .arg(state, w->objectName(), describe(r), describe(client))));
        ++checked;
    }
    qInfo("%s: %d controls inside %s", qPrintable(state), checked, qPrintable(describe(client)));
    QVERIFY(checked > 40);
}

void TestScreens::wholeWindowOnTheScreen() {
    const QByteArray expected = qgetenv("RV_EXPECTED_FIT");
    QVERIFY2(expected == "scaled" || expected == "unscaled", "RV_EXPECTED_FIT not set");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    TForm1 form(nullptr, WindowFit::ScaleToScreen);
    form.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Maximised and framed by the window manager: the frame fills the free area.
    QTRY_VERIFY_WITH_TIMEOUT(form.frameGeometry() != form.geometry() &&
                                 form.frameGeometry().width() >= available.width() - 1 &&
                                 form.frameGeometry().height() >= available.height() - 1,
                             20000);
    QApplication::processEvents();
    qInfo("screen %dx%d, window %dx%d in a frame of %dx%d, content scale %.3f", available.width(),
          available.height(), form.width(), form.height(), form.frameGeometry().width(),
          form.frameGeometry().height(), form.contentScale());
    if (expected == "scaled") {
        QVERIFY(form.contentScale() < 1.0);
        QVERIFY(form.contentScale() >= SmallestWindowScale);
    } else {
        QCOMPARE(form.contentScale(), 1.0);
    }
    // No scroll bar anywhere in the window (the orbit sliders are no scroll area's).
    for (QAbstractScrollArea* area : form.findChildren<QAbstractScrollArea*>()) {
        QVERIFY2(!area->horizontalScrollBar()->isVisible(), "horizontal scroll bar");
        QVERIFY2(!area->verticalScrollBar()->isVisible(), "vertical scroll bar");
    }

    // At start the intro page with its two ways out.
    verifyInside(form, QStringLiteral("intro page"));
    for (const char* close : {"Button7", "Button6"}) {
        QVERIFY2(onTop(form, named(form, close)), close);
    }
    form.Button6Click();
    form.Button3Click(); // a curve and every figure of the fit panel
    verifyInside(form, QStringLiteral("program"));
    for (const char* name : {"SaveTableButton", "SavePictureButton", "HowToButton", "Button2",
                             "ScrollBar5", "Edit8", "RadioButton2"}) {
        QVERIFY2(onTop(form, named(form, name)), name);
    }
    form.Button9Click();
    verifyInside(form, QStringLiteral("data page"));
    QVERIFY(onTop(form, named(form, "Button11")));
    form.HowToClick();
    verifyInside(form, QStringLiteral("how-to page"));
    QVERIFY(onTop(form, named(form, "HowToCloseButton")));
    form.HowToCloseClick();
    form.Button11Click();

    // The chart area on the screen is the picture at the window's scale, painted
    // whole: each device pixel close to the smoothly scaled picture.
    QWidget* chart = named(form, "PaintBox1");
    const QImage picture = static_cast<PaintBox*>(chart)->picture();
    QVERIFY(!picture.isNull());
    QApplication::processEvents();
    const QRectF r = onScreen(chart);
    const QRect inner = r.toAlignedRect().adjusted(2, 2, -2, -2); // edges blend with the frame
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, inner.x(), inner.y(), inner.width(), inner.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage scaled =
        picture.scaled(r.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    const QPoint offset = inner.topLeft() - r.topLeft().toPoint();
    double difference = 0;
    int far = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = scaled.pixel(std::min(x + offset.x(), scaled.width() - 1),
                                        std::min(y + offset.y(), scaled.height() - 1));
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            difference += d;
            far += d > 128;
        }
    }
    difference /= double(shown.width()) * shown.height();
    qInfo("chart on screen %s: mean difference %.2f, %d pixels far off", qPrintable(describe(r)),
          difference, far);
    QVERIFY2(difference < 6.0, QByteArray::number(difference));
    QVERIFY2(far < shown.width() * shown.height() / 200, QByteArray::number(far));

    // The keys work in the scaled window too: F1 opens the how-to page,
    // Escape closes it.
    QWidget* howTo = named(form, "HowToPage");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QTRY_VERIFY(howTo->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!howTo->isVisible());

    // Restored ("restore" in the title bar), the window fits the screen too.
    // The window manager may report the state before the new geometry: wait
    // for the restored frame, which must fit within the time allowed.
    form.showNormal();
    QTRY_VERIFY2_WITH_TIMEOUT(!form.isMaximized() && form.frameGeometry().height() > 0 &&
                                  form.frameGeometry().height() <= available.height() &&
                                  form.frameGeometry().width() <= available.width(),
                              qPrintable(describe(QRectF(form.frameGeometry()))), 20000);
    qInfo("restored: frame %s", qPrintable(describe(QRectF(form.frameGeometry()))));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screens.moc"
