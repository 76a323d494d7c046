// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/texts.h"

#include <QPalette>
#include <QString>

#include <functional>
#include <optional>

class QApplication;

// A visual style stored in the program: a widget style, a palette and a
// style sheet, looked up by name.
struct VisualStyle {
    QString name;
    QString widgetStyle; // Qt style key the sheet builds on
    QPalette palette;
    QString styleSheet;
};

// The one style the program carries.
inline const QString DefaultStyleName = QStringLiteral("Aqua Light Slate");

std::optional<VisualStyle> loadVisualStyle(const QString& name);

// "Stil '<name>' nicht gefunden", "Style '<name>' not found"
QString styleNotFoundMessage(const QString& name, Language language = Language::German);

// Applies the named style to the application. If it cannot be loaded,
// `reportError` gets the message in `language` and the default look stays.
bool applyVisualStyle(QApplication& app, const QString& name,
                      const std::function<void(const QString&)>& reportError,
                      Language language = Language::German);
