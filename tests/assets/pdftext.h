// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Just enough of a PDF reader to check what the program's PDF writer put on
// a page: the objects' dictionaries, the page content (deflate-compressed)
// and the text drawn there, turned back into characters through each font's
// ToUnicode map and placed through the font's advances and height. It knows the plain layout that
// writer produces and nothing more; it is a test tool, not a general reader.

#include <QByteArray>
#include <QHash>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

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

// Where each text object (BT .. ET) of a page lies: the box of its glyphs
// from the font's ascent to its descent and over each glyph's advance, in
// points from the page's top left corner.
struct TextRun {
    QString text;
    QRectF box;
};

// A font as the text of a page uses it: characters, advances and height.
struct Font {
    QHash<quint16, QString> characters;
    QHash<quint16, double> widths; // [1/1000 em]
    double defaultWidth = 1000;
    double ascent = 1000;  // [1/1000 em]
    double descent = -300; // [1/1000 em]
};

// The /W array of a CID font: "c [w1 w2 ...]" and "first last w" entries.
inline QHash<quint16, double> cidWidths(const QByteArray& dictionary) {
    QHash<quint16, double> widths;
    const qsizetype at = dictionary.indexOf("/W [");
    if (at < 0) {
        return widths;
    }
    static const QRegularExpression token(QStringLiteral("\\[|\\]|[-+]?[0-9.]+"));
    auto it = token.globalMatch(QString::fromLatin1(dictionary.mid(at + 4)));
    std::vector<double> pending;
    int depth = 0;
    quint32 code = 0;
    while (it.hasNext()) {
        const QString t = it.next().captured(0);
        if (t == QLatin1String("[")) {
            code = static_cast<quint32>(pending.empty() ? 0 : pending.back());
            pending.clear();
            ++depth;
        } else if (t == QLatin1String("]")) {
            if (--depth < 0) {
                break; // the end of /W
            }
        } else if (depth == 1) {
            widths[static_cast<quint16>(code++)] = t.toDouble();
        } else {
            pending.push_back(t.toDouble());
            if (pending.size() == 3) { // first last width
                for (auto c = static_cast<quint32>(pending[0]);
                     c <= static_cast<quint32>(pending[1]); ++c) {
                    widths[static_cast<quint16>(c)] = pending[2];
                }
                pending.clear();
            }
        }
    }
    return widths;
}

// Font resource name ("F7") -> its glyph map, advances and height. Type0
// fonts carry the ToUnicode map; their descendant the widths and descriptor.
inline QHash<QString, Font> fonts(const std::map<int, Object>& all) {
    static const QRegularExpression fontRef(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    static const QRegularExpression unicodeRef(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression descendantRef(
        QStringLiteral("/DescendantFonts \\[\\s*(\\d+) 0 R"));
    static const QRegularExpression descriptorRef(QStringLiteral("/FontDescriptor (\\d+) 0 R"));
    static const QRegularExpression ascentKey(QStringLiteral("/Ascent ([-0-9.]+)"));
    static const QRegularExpression descentKey(QStringLiteral("/Descent ([-0-9.]+)"));
    auto referenced = [&](const QRegularExpression& key, const QByteArray& dictionary) {
        const QRegularExpressionMatch m = key.match(QString::fromLatin1(dictionary));
        return m.hasMatch() ? all.find(m.captured(1).toInt()) : all.end();
    };
    QHash<QString, Font> result;
    for (const auto& [number, object] : all) {
        auto it = fontRef.globalMatch(QString::fromLatin1(object.dictionary));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const auto font = all.find(m.captured(2).toInt());
            if (font == all.end()) {
                continue;
            }
            Font f;
            const auto cmap = referenced(unicodeRef, font->second.dictionary);
            if (cmap != all.end()) {
                f.characters = toUnicode(streamData(cmap->second));
            }
            const auto cid = referenced(descendantRef, font->second.dictionary);
            if (cid != all.end()) {
                f.widths = cidWidths(cid->second.dictionary);
                const auto descriptor = referenced(descriptorRef, cid->second.dictionary);
                if (descriptor != all.end()) {
                    const QString d = QString::fromLatin1(descriptor->second.dictionary);
                    f.ascent = ascentKey.match(d).captured(1).toDouble();
                    f.descent = descentKey.match(d).captured(1).toDouble();
                }
            }
            result[m.captured(1)] = f;
        }
    }
    return result;
}

// A PDF matrix [a b c d e f]: (x, y) -> (a x + c y + e, b x + d y + f).
using Matrix = std::array<double, 6>;

// `first`, then `second`.
inline Matrix multiply(const Matrix& first, const Matrix& second) {
    const auto& [a, b, c, d, e, f] = first;
    const auto& [A, B, C, D, E, F] = second;
    return {a * A + b * C, a * B + b * D,     c * A + d * C,
            c * B + d * D, e * A + f * C + E, e * B + f * D + F};
}

inline QPointF map(const Matrix& m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

// The text objects of one page's `content`, placed through the graphics
// state (q, Q, cm) and the text state (Tf, Tm, Td, Tj) on a page
// `pageHeight` points high.
inline std::vector<TextRun> textRuns(const QByteArray& content, const QHash<QString, Font>& fonts,
                                     double pageHeight) {
    static const QRegularExpression token(QStringLiteral(
        "/[^\\s/\\[\\]<>()]+|<[0-9A-Fa-f]*>|\\[|\\]|[-+]?(?:\\d+\\.?\\d*|\\.\\d+)|[A-Za-z'\"*]+"));
    std::vector<TextRun> runs;
    std::vector<Matrix> saved;
    Matrix ctm{1, 0, 0, 1, 0, 0};
    Matrix line = ctm;
    Matrix text = ctm;
    const Font* font = nullptr;
    double size = 0;
    TextRun run;
    bool empty = true;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    QStringList operands;
    auto number = [&](int i) { return operands.value(operands.size() - 6 + i).toDouble(); };
    auto it = token.globalMatch(QString::fromLatin1(content));
    while (it.hasNext()) {
        const QString t = it.next().captured(0);
        const QChar c = t.front();
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') ||
            c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('<') ||
            c == QLatin1Char('[') || c == QLatin1Char(']')) {
            operands << t;
            continue;
        }
        if (t == QLatin1String("q")) {
            saved.push_back(ctm);
        } else if (t == QLatin1String("Q") && !saved.empty()) {
            ctm = saved.back();
            saved.pop_back();
        } else if (t == QLatin1String("cm") && operands.size() >= 6) {
            ctm = multiply({number(0), number(1), number(2), number(3), number(4), number(5)}, ctm);
        } else if (t == QLatin1String("BT")) {
            line = text = Matrix{1, 0, 0, 1, 0, 0};
            run = TextRun();
            empty = true;
        } else if (t == QLatin1String("ET")) {
            if (!empty) {
                run.box = QRectF(QPointF(left, top), QPointF(right, bottom));
                runs.push_back(run);
            }
        } else if (t == QLatin1String("Tf") && operands.size() >= 2) {
            const auto f = fonts.find(operands[operands.size() - 2].mid(1));
            font = f == fonts.end() ? nullptr : &*f;
            size = operands.back().toDouble();
        } else if (t == QLatin1String("Tm") && operands.size() >= 6) {
            line = text = {number(0), number(1), number(2), number(3), number(4), number(5)};
        } else if (t == QLatin1String("Td") && operands.size() >= 2) {
            line = text = multiply(
                {1, 0, 0, 1, operands[operands.size() - 2].toDouble(), operands.back().toDouble()},
                line);
        } else if (t == QLatin1String("Tj") && !operands.isEmpty() && font != nullptr) {
            const QByteArray hex = operands.back().mid(1, operands.back().size() - 2).toLatin1();
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                const quint16 code = hex.mid(i, 4).toUShort(nullptr, 16);
                const double width = font->widths.value(code, font->defaultWidth) / 1000;
                const Matrix glyph = multiply(multiply({size, 0, 0, size, 0, 0}, text), ctm);
                for (const QPointF& corner :
                     {map(glyph, 0, font->ascent / 1000), map(glyph, width, font->ascent / 1000),
                      map(glyph, 0, font->descent / 1000),
                      map(glyph, width, font->descent / 1000)}) {
                    const double x = corner.x();
                    const double y = pageHeight - corner.y();
                    left = empty ? x : std::min(left, x);
                    right = empty ? x : std::max(right, x);
                    top = empty ? y : std::min(top, y);
                    bottom = empty ? y : std::max(bottom, y);
                    empty = false;
                }
                run.text += font->characters.value(code, QStringLiteral("\uFFFD"));
                text = multiply({1, 0, 0, 1, width * size, 0}, text);
            }
        }
        operands.clear();
    }
    return runs;
}

struct Page {
    QByteArray content;        // the inflated content stream
    QString text;              // one line per text object (BT .. ET), in drawing order
    QRectF mediaBox;           // [pt]
    std::vector<TextRun> runs; // the same text objects with their boxes
};

// The pages in file order, each with its content and text.
inline std::vector<Page> pages(const QByteArray& pdf) {
    const std::map<int, Object> all = objects(pdf);
    static const QRegularExpression contentsRef(QStringLiteral("/Contents (\\d+) 0 R"));
    static const QRegularExpression pageType(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    static const QRegularExpression mediaBox(QStringLiteral(
        "/MediaBox\\s*\\[\\s*([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s*\\]"));
    static const QRegularExpression textOps(
        QStringLiteral("/(F\\d+) [-0-9.]+ Tf|<([0-9A-Fa-f]*)> Tj|\\bET\\b"));
    const QHash<QString, Font> used = fonts(all);
    // Pages without their own MediaBox inherit the page tree's.
    const QRegularExpressionMatch anyBox = mediaBox.match(QString::fromLatin1(pdf));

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
        QRegularExpressionMatch box = mediaBox.match(dictionary);
        box = box.hasMatch() ? box : anyBox;
        if (box.hasMatch()) {
            page.mediaBox = QRectF(QPointF(box.captured(1).toDouble(), box.captured(2).toDouble()),
                                   QPointF(box.captured(3).toDouble(), box.captured(4).toDouble()));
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
                    page.text += used.value(font).characters.value(
                        hex.mid(i, 4).toUShort(nullptr, 16), QStringLiteral("\uFFFD"));
                }
            }
        }
        page.runs = textRuns(page.content, used, page.mediaBox.height());
        result.push_back(page);
    }
    return result;
}

} // namespace pdftext
