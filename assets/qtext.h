// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

#include "texts/texts.h"

#include <string>

// The core speaks UTF-8 std::string; Qt shows QString. These two are the
// whole crossing.
inline QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string separatorText(QChar separator) {
    return QString(separator).toStdString();
}
inline QChar separatorChar(const std::string& separator) {
    const QString text = qtext(separator);
    return text.isEmpty() ? QLatin1Char('.') : text.front();
}
inline QString qtext(TextId id, Language language) {
    const std::string_view t = text(id, language);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}
