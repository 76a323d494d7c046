// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/texts.h"

#include <QString>

class QCoreApplication;

// Qt's own texts (context menus, file dialogs, message box buttons) in the
// window's language. German comes from Qt's translation files on this
// machine (Debian: qt6-translations-l10n), looked up where Qt keeps its
// translations; English is Qt's own and needs none.

// Loads Qt's translations for `language` into the application once. Returns
// false when they are not installed; the window then offers no context
// menus rather than ones in another language.
bool installQtTranslations(QCoreApplication& app, Language language);

// The same for German.
bool installGermanQtTranslations(QCoreApplication& app);

// True once the German translations are loaded.
bool germanQtTranslationsLoaded();

// True once Qt's own texts are in the language asked for: German loaded, or
// English, which Qt speaks itself.
bool qtTextsInWindowLanguage();

// Where installGermanQtTranslations looks; replaceable so that a test can
// stand for a machine without the translations.
void setQtTranslationsDirectory(const QString& directory);
