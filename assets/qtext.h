#pragma once

#include <QChar>
#include <QString>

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
