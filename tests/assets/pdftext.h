#pragma once

// Just enough of a PDF reader to check what the program's PDF writer put on
// a page: the objects' dictionaries, the page content (deflate-compressed)
// and the text drawn there, turned back into characters through each font's
// ToUnicode map. It knows the plain layout that writer produces and nothing
// more; it is a test tool, not a general reader.

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <map>

namespace pdftext {

struct Object {
    QByteArray dictionary; // between "obj" and "stream"/"endobj"
    QByteArray stream;     // raw stream bytes, empty without one
};

inline std::map<int, Object> objects(const QByteArray& pdf) {
    std::map<int, Object> result;
    static const QRegularExpression start(QStringLiteral("(?:^|\\n)(\\d+) 0 obj\\b"));
    auto it = start.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int number = m.captured(1).toInt();
        const qsizetype begin = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", begin);
        if (end < 0) {
            break;
        }
        const QByteArray body = pdf.mid(begin, end - begin);
        Object object;
        const qsizetype streamAt = body.indexOf("stream");
        if (streamAt < 0) {
            object.dictionary = body;
        } else {
            object.dictionary = body.left(streamAt);
            qsizetype data = streamAt + 6;
            if (body.mid(data, 2) == "\r\n") {
                data += 2;
            } else if (body.mid(data, 1) == "\n") {
                data += 1;
            }
            const qsizetype dataEnd = body.lastIndexOf("endstream");
            object.stream = body.mid(data, dataEnd - data);
        }
        result[number] = object;
    }
    return result;
}

// The stream's bytes, inflated when it says /FlateDecode.
inline QByteArray streamData(const Object& object) {
    if (!object.dictionary.contains("/FlateDecode")) {
        return object.stream;
    }
    // qUncompress wants the zlib data behind a 4-byte size hint; it grows
    // its buffer when the hint is too small.
    QByteArray withSize(4, '\0');
    const quint32 hint = static_cast<quint32>(object.stream.size()) * 8 + 1024;
    withSize[0] = static_cast<char>(hint >> 24);
    withSize[1] = static_cast<char>(hint >> 16);
    withSize[2] = static_cast<char>(hint >> 8);
    withSize[3] = static_cast<char>(hint);
    return qUncompress(withSize + object.stream);
}

inline QString fromHex16(const QByteArray& hex) {
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        text += QChar(static_cast<char16_t>(hex.mid(i, 4).toUShort(nullptr, 16)));
    }
    return text;
}

// Glyph code -> characters, from a ToUnicode CMap (bfchar and bfrange).
inline QHash<quint16, QString> toUnicode(const QByteArray& cmap) {
    QHash<quint16, QString> map;
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f]+)>"));
    const QString text = QString::fromLatin1(cmap);
    for (const QString& section : {QStringLiteral("beginbfrange"), QStringLiteral("beginbfchar")}) {
        const bool isRange = section == QLatin1String("beginbfrange");
        const QString end = isRange ? QStringLiteral("endbfrange") : QStringLiteral("endbfchar");
        qsizetype from = 0;
        while ((from = text.indexOf(section, from)) >= 0) {
            const qsizetype to = text.indexOf(end, from);
            const QString body = text.mid(from + section.size(), to - from - section.size());
            from = to;
            if (!isRange) {
                QStringList hex;
                auto it = hexString.globalMatch(body);
                while (it.hasNext()) {
                    hex << it.next().captured(1);
                }
                for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
                    map[hex[i].toUShort(nullptr, 16)] = fromHex16(hex[i + 1].toLatin1());
                }
                continue;
            }
            auto it = range.globalMatch(body);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                const quint16 first = m.captured(1).toUShort(nullptr, 16);
                const quint16 last = m.captured(2).toUShort(nullptr, 16);
                const QString target = m.captured(3);
                if (target.startsWith(QLatin1Char('['))) {
                    auto each = hexString.globalMatch(target);
                    for (quint32 code = first; code <= last && each.hasNext(); ++code) {
                        map[static_cast<quint16>(code)] =
                            fromHex16(each.next().captured(1).toLatin1());
                    }
                } else {
                    const QString base = fromHex16(target.mid(1, target.size() - 2).toLatin1());
                    for (quint32 code = first; code <= last; ++code) {
                        QString chars = base;
                        chars[chars.size() - 1] =
                            QChar(static_cast<char16_t>(base.back().unicode() + (code - first)));
                        map[static_cast<quint16>(code)] = chars;
                    }
                }
            }
        }
    }
    return map;
}

struct Page {
    QByteArray content; // the inflated content stream
    QString text;       // one line per text object (BT .. ET), in drawing order
};

// The pages in file order, each with its content and text.
inline std::vector<Page> pages(const QByteArray& pdf) {
    const std::map<int, Object> all = objects(pdf);
    static const QRegularExpression contentsRef(QStringLiteral("/Contents (\\d+) 0 R"));
    static const QRegularExpression fontRef(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    static const QRegularExpression unicodeRef(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression pageType(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    static const QRegularExpression textOps(
        QStringLiteral("/(F\\d+) [-0-9.]+ Tf|<([0-9A-Fa-f]*)> Tj|\\bET\\b"));

    // Font resource name -> its glyph map; Type0 fonts carry the ToUnicode map.
    QHash<QString, QHash<quint16, QString>> fonts;
    for (const auto& [number, object] : all) {
        auto it = fontRef.globalMatch(QString::fromLatin1(object.dictionary));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const auto font = all.find(m.captured(2).toInt());
            if (font == all.end()) {
                continue;
            }
            const QRegularExpressionMatch u =
                unicodeRef.match(QString::fromLatin1(font->second.dictionary));
            const auto cmap = u.hasMatch() ? all.find(u.captured(1).toInt()) : all.end();
            if (cmap != all.end()) {
                fonts[m.captured(1)] = toUnicode(streamData(cmap->second));
            }
        }
    }

    std::vector<Page> result;
    for (const auto& [number, object] : all) {
        const QString dictionary = QString::fromLatin1(object.dictionary);
        if (!pageType.match(dictionary).hasMatch()) {
            continue;
        }
        Page page;
        const QRegularExpressionMatch c = contentsRef.match(dictionary);
        const auto content = c.hasMatch() ? all.find(c.captured(1).toInt()) : all.end();
        if (content != all.end()) {
            page.content = streamData(content->second);
        }
        QString font;
        auto it = textOps.globalMatch(QString::fromLatin1(page.content));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(1).isEmpty()) {
                font = m.captured(1);
            } else if (m.captured(0) == QLatin1String("ET")) {
                page.text += QLatin1Char('\n');
            } else {
                const QByteArray hex = m.captured(2).toLatin1();
                for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                    page.text += fonts.value(font).value(hex.mid(i, 4).toUShort(nullptr, 16),
                                                         QStringLiteral("\uFFFD"));
                }
            }
        }
        result.push_back(page);
    }
    return result;
}

} // namespace pdftext
