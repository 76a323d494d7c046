#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

bool loaded = false;
QString overriddenDirectory;

} // namespace

void setQtTranslationsDirectory(const QString& directory) {
    overriddenDirectory = directory;
}

bool installGermanQtTranslations(QCoreApplication& app) {
    if (loaded) {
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
    loaded = true;
    return true;
}

bool germanQtTranslationsLoaded() {
    return loaded;
}
