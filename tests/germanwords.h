#pragma once

// What gives a German text away in an English one, for the catalogue's test
// and the English window's.

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace german {

// Words that give German away, lower case. Words that are also English
// ("die", "was", "also", "man", "will", "war", "bin") are left out; the
// umlauts and ß catch most of the rest.
inline const char* const Words[] = {
    "und",
    "der",
    "das",
    "nicht",
    "ist",
    "sind",
    "ein",
    "eine",
    "einer",
    "kein",
    "keine",
    "mit",
    "von",
    "für",
    "auf",
    "zu",
    "oder",
    "wenn",
    "dass",
    "bei",
    "aus",
    "nur",
    "noch",
    "punkte",
    "kurve",
    "tage",
    "tag",
    "urteil",
    "begleiter",
    "regler",
    "bahn",
    "masse",
    "stern",
    "zeit",
    "datei",
    "ordner",
    "spalte",
    "zeile",
    "messwerte",
    "messfehler",
    "epoche",
    "diagramm",
    "umlaufzeit",
    "sonnenmassen",
    "mindestmasse",
    "ausgleichsrechnung",
    "geschwindigkeit",
    "radialgeschwindigkeit",
    "schwarzes",
    "loch",
    "neutronenstern",
    "inklination",
    "exzentrizität",
    "halbachse",
    "datenquelle",
    "ergebnisblatt",
    "ergebnis",
    "datum",
    "sonne",
    "berechnet",
    "gezählt",
    "startwerte",
    "vorsicht",
    "optimaler",
    "gescheitert",
};

// The German words (lower case) and letters (umlauts, ß, the low opening
// quote) in `text`, apart from the words in `allowed`.
inline QStringList foundIn(const QString& text, const QSet<QString>& allowed = {}) {
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* word : Words) {
            set.insert(QString::fromUtf8(word));
        }
        return set;
    }();
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    static const QRegularExpression germanLetters(QStringLiteral("[äöüÄÖÜß\u201E]"));
    QStringList found;
    for (auto it = germanLetters.globalMatch(text); it.hasNext();) {
        found << it.next().captured();
    }
    for (const QString& word : text.toLower().split(nonLetters, Qt::SkipEmptyParts)) {
        if (words.contains(word) && !allowed.contains(word)) {
            found << word;
        }
    }
    return found;
}

} // namespace german
