// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for tests that drive the real window.

#include "unit1.h"

#include "assets/rasterimage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Window tests never touch the user's settings or folders: the standard
// paths are in test mode from before main(), and the settings live in a
// temporary folder of the test program's own (a remembered save folder goes
// there, not to the user's configuration).
inline const bool StandardPathsInTestMode = [] {
    QStandardPaths::setTestModeEnabled(true);
    // And each test program its own settings: window tests run side by
    // side, and one's remembered folder must not reach another.
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    return true;
}();

// The window's language as a column of a test's table.
Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(TextId)

// The window with a counter on every picture put into the chart area, which
// is what every redraw ends with.
class CountingForm : public TForm1 {
public:
    // At the designed restored size: the offscreen screen (800 x 600) would
    // otherwise limit the window to less than the layout.
    explicit CountingForm(Language language = Language::German)
        : TForm1(nullptr, WindowFit::Scroll, language) {
        resize(1086, 1337);
    }
    int paints = 0;
    void paintChartArea(const Raster& picture) override {
        ++paints;
        TForm1::paintChartArea(picture);
    }
};

template <class W = QWidget> W* control(const QWidget& form, const char* name) {
    W* widget = form.findChild<W*>(QString::fromLatin1(name));
    if (!widget) {
        qFatal("no control %s", name);
    }
    return widget;
}

inline QString text(const QWidget& form, int editNumber) {
    return control<QLineEdit>(form, qPrintable(QString("Edit%1").arg(editNumber)))->text();
}

inline QStringList resultFields(const QWidget& form) {
    QStringList texts;
    for (int i = 1; i <= 7; ++i) {
        texts << text(form, i);
    }
    return texts;
}

inline QScrollBar* bar(const QWidget& form, int number) {
    return control<QScrollBar>(form, qPrintable(QString("ScrollBar%1").arg(number)));
}

// The radio button that chooses `system` ("RadioButtonN" of its catalogue row).
inline QRadioButton* radioButton(const QWidget& form, SystemId system) {
    return control<QRadioButton>(
        form, qPrintable(QStringLiteral("RadioButton%1").arg(referenceSystem(system).radioButton)));
}

// The six slider positions read off the scroll bars themselves.
inline SliderPositions positionsOnScreen(const QWidget& form) {
    return {.period = bar(form, 1)->value(),
            .eccentricity = bar(form, 2)->value(),
            .omega = bar(form, 3)->value(),
            .mass = bar(form, 4)->value(),
            .offset = bar(form, 5)->value(),
            .inclination = bar(form, 6)->value()};
}

// What the user sees in the chart area: the chart control and the paint box
// over it, composed as on screen.
inline QImage chartArea(const QWidget& form) {
    QWidget* image = control(form, "Image");
    return image->parentWidget()
        ->grab(image->geometry())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

inline QImage rgb32(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}
inline QImage rgb32(const Raster& raster) {
    return imageCopy(raster);
}

// Shows the window and waits until it is really on the (offscreen) screen.
inline void showAndWait(QWidget& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Clicks a button where the user would: at its centre, through whatever
// widget is on top at that point.
inline QWidget* widgetAtCentreOf(const QWidget* target) {
    const QPoint centre = target->mapTo(target->window(), target->rect().center());
    return target->window()->childAt(centre);
}

// Opens a widget's own context menu (as a right click does) and returns the
// texts of its entries; the menu is closed again.
inline QStringList contextMenuTexts(QWidget* widget) {
    QStringList texts;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = true;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    texts << action->text();
                }
            }
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, widget->rect().center(),
                            widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &event);
    QApplication::processEvents();
    if (!opened) {
        return {};
    }
    return texts;
}

// Why the caption of a label, push button or radio button does not fit the
// control, measured in the control's own font and style; empty when it fits
// (or there is no caption). A wrapped label needs the height of its lines, a
// single line and a button the width of its text.
inline QString captionOverflow(const QWidget* w) {
    QString text;
    int room = 0;
    int needed = 0;
    const QFontMetricsF metrics(w->font());
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        text = label->text();
        room = label->wordWrap() ? label->height() : label->contentsRect().width();
        needed = label->wordWrap() ? label->heightForWidth(label->width())
                                   : qCeil(metrics.horizontalAdvance(text));
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        // Inside the frame, which is 2 px wide while the button has the
        // keyboard; the padding may give way ("Ausgleichsrechnung" takes 3 px of it).
        text = button->text();
        room = button->width() - 2 * 2;
        needed = qCeil(metrics.horizontalAdvance(text));
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
        text = radio->text();
        room = radio->width();
        needed = radio->sizeHint().width();
    }
    if (text.isEmpty() || needed <= room) {
        return {};
    }
    return QStringLiteral("%1: %2 px for %3 px of \u201C%4\u201D")
        .arg(w->objectName())
        .arg(room)
        .arg(needed)
        .arg(text);
}
