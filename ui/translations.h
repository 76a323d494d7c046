#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts (context menus, file dialogs) in German, to match the
// window. They come from Qt's translation files on this machine (Debian:
// qt6-translations-l10n), looked up where Qt keeps its translations.

// Loads Qt's German translations into the application once. Returns false
// when they are not installed; the window then offers no context menus
// rather than English ones.
bool installGermanQtTranslations(QCoreApplication& app);

// True once the German translations are loaded.
bool germanQtTranslationsLoaded();

// Where installGermanQtTranslations looks; replaceable so that a test can
// stand for a machine without the translations.
void setQtTranslationsDirectory(const QString& directory);
