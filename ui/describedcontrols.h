// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/windowdescription.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <string_view>

// Widgets made from the window's description (lesson/windowdescription.h):
// the description says what, where and how it looks; this is how Qt shows it.

QColor describedColour(Colour colour);
QString describedText(std::string_view text);

// Gives `widget` the described row's name, place, font, colours, tool tip
// and visibility (used for widgets of a class of their own).
void applyDescription(QWidget* widget, const ControlDescription& description);

// Makes the widget of one described control on `parent`, then every control
// described on it, lowest first, with their texts in `language`. Returns the
// control itself.
QWidget* buildDescribed(std::string_view name, QWidget* parent, Language language);

// Makes every control described on `parentName` onto `parent`, as above.
void buildDescribedChildren(std::string_view parentName, QWidget* parent, Language language);

// A described control already built on `panel`, by its name; a missing one
// is the program's own fault and ends it.
template <class W> W* describedPart(const QWidget* panel, const char* name) {
    W* widget = panel->findChild<W*>(QString::fromLatin1(name));
    if (!widget) {
        qFatal("no described control %s on %s", name, qPrintable(panel->objectName()));
    }
    return widget;
}

// The keyboard order of a described window (its top widget `root`), by the
// controls' object names.
void applyDescribedTabOrder(std::string_view window, QWidget* root);
