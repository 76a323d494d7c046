// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources.h"

#include <QFontDatabase>
#include <QStringList>

#include <mutex>

// Q_INIT_RESOURCE has to be used outside any namespace.
static void initResourceFile() {
    Q_INIT_RESOURCE(assets);
}

void initAssetResources() {
    static std::once_flag done;
    std::call_once(done, initResourceFile);
}

namespace {

QString addFont(const QString& file) {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/") + file);
    if (id < 0) {
        qFatal("embedded font %s cannot be loaded", qPrintable(file));
    }
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

} // namespace

const AssetFonts& assetFonts() {
    static AssetFonts fonts;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        initAssetResources();
        for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                 "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"}) {
            fonts.sans = addFont(QString::fromLatin1(file));
        }
        for (const char* file : {"LiberationSerif-Regular.ttf", "LiberationSerif-Italic.ttf"}) {
            fonts.serif = addFont(QString::fromLatin1(file));
        }
    });
    return fonts;
}
