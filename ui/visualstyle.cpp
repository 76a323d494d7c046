// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualstyle.h"

#include "assets/qtext.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

namespace {

// Looks a style up by name in a small table, reads its sheet from the Qt resources and puts widget
// style, palette and sheet on the whole application. applyVisualStyle loads the complete style
// before it touches the application, so a failed load leaves the look as it was and only calls the
// error callback.
struct StoredStyle {
    const char* name;
    const char* sheetResource;
};

constexpr StoredStyle StoredStyles[] = {
    {"Aqua Light Slate", ":/styles/aqua-light-slate.qss"},
};

QPalette lightSlatePalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(226, 231, 237));
    p.setColor(QPalette::WindowText, QColor(20, 28, 38));
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::AlternateBase, QColor(240, 243, 246));
    p.setColor(QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::Button, QColor(230, 235, 241));
    p.setColor(QPalette::ButtonText, QColor(31, 41, 51));
    p.setColor(QPalette::Highlight, QColor(47, 127, 193));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, QColor(0, 0, 0));
    // setColor without a colour group writes the active, inactive and disabled groups at once, so
    // the two greys for disabled text must come after the general entries or they would be
    // overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 128, 136));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 128, 136));
    return p;
}

} // namespace

std::optional<VisualStyle> loadVisualStyle(const QString& name) {
    for (const StoredStyle& stored : StoredStyles) {
        if (name != QLatin1String(stored.name)) {
            continue;
        }
        QFile sheet(QString::fromLatin1(stored.sheetResource));
        // A sheet that cannot be opened gives the same empty result as an unknown name, so both
        // reach the user as "not found".
        if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
            return std::nullopt;
        }
        return VisualStyle{name, QStringLiteral("Fusion"), lightSlatePalette(),
                           QString::fromUtf8(sheet.readAll())};
    }
    return std::nullopt;
}

QString styleNotFoundMessage(const QString& name, Language language) {
    return qtext(text(TextId::WindowStyleNotFound, language, {name.toStdString()}));
}

bool applyVisualStyle(QApplication& app, const QString& name,
                      const std::function<void(const QString&)>& reportError, Language language) {
    const std::optional<VisualStyle> style = loadVisualStyle(name);
    if (!style) {
        reportError(styleNotFoundMessage(name, language));
        return false;
    }
    // create returns null for a key Qt does not know; the current widget style then stays, and the
    // palette and sheet are still applied.
    if (QStyle* widgetStyle = QStyleFactory::create(style->widgetStyle)) {
        QApplication::setStyle(widgetStyle);
    }
    QApplication::setPalette(style->palette);
    app.setStyleSheet(style->styleSheet);
    return true;
}
