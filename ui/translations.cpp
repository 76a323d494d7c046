// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

bool germanLoaded = false;
bool english = false;
QString overriddenDirectory;

} // namespace

void setQtTranslationsDirectory(const QString& directory) {
    overriddenDirectory = directory;
}

bool installQtTranslations(QCoreApplication& app, Language language) {
    if (language != Language::German) {
        english = true; // Qt's own texts are English: the program loads only the German ones
        return true;
    }
    return installGermanQtTranslations(app);
}

bool installGermanQtTranslations(QCoreApplication& app) {
    if (germanLoaded) {
        return true;
    }
    const QString directory = overriddenDirectory.isEmpty()
                                  ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                  : overriddenDirectory;
    // "qtbase_de" holds the widgets' texts; owned by the application.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_de"), directory)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    germanLoaded = true;
    return true;
}

bool germanQtTranslationsLoaded() {
    return germanLoaded;
}

bool qtTextsInWindowLanguage() {
    return germanLoaded || english;
}
