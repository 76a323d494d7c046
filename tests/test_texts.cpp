// The catalogue of texts: the language rule, both languages for every text,
// no German left in the English ones, and the German ones as they were.

#include "germanwords.h"
#include "orbit/texts.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTest>

#include <optional>
#include <string>

// Checks the catalogue of texts and the rule that picks its language, one Qt Test slot per
// property. Slots run in the order they are declared; where a slot has a twin ending in _data, the
// twin fills a table first and the slot then runs once per row. The two sweeps over the catalogue
// cast 0 to TextIdCount - 1 to TextId, so they reach every text only while the ids run from zero
// without gaps. Declaring Language and TextId as metatypes lets them serve as table columns.
Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(TextId)

namespace {

// The length is passed on because a string_view need not end in a null byte.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The places "%1" .. "%9" a text fills in.
QSet<QString> places(const QString& text) {
    // A set drops order and repetition, so a translation may move "%2" before "%1" or use one
    // twice and still match. Only one digit is read: "%10" counts as "%1".
    QSet<QString> found;
    static const QRegularExpression place(QStringLiteral("%[1-9]"));
    for (auto it = place.globalMatch(text); it.hasNext();) {
        found.insert(it.next().captured());
    }
    return found;
}

// rvcurve's keys stay German in every language (scripts read them); an
// English text may name them.
const char* const KeysNamedInEnglish[] = {"urteil"};

} // namespace

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void languageForLocale_data();
    void languageForLocale();
    void languageFromEnvironment_data();
    void languageFromEnvironment();
    void parseLanguage_data();
    void parseLanguage();
    void everyTextHasBothLanguages();
    void englishHasNoGermanWord();
    void germanAsBefore_data();
    void germanAsBefore();
};

void TestTexts::languageForLocale_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Language>("language");
    QTest::newRow("English alone") << "en" << Language::English;
    QTest::newRow("British with encoding") << "en_GB.UTF-8" << Language::English;
    QTest::newRow("American") << "en_US" << Language::English;
    QTest::newRow("as a tag, with a hyphen") << "en-US" << Language::English;
    QTest::newRow("with a modifier") << "en_IE@euro" << Language::English;
    QTest::newRow("upper case") << "EN_gb" << Language::English;
    QTest::newRow("German") << "de_DE.UTF-8" << Language::German;
    QTest::newRow("Austrian") << "de_AT" << Language::German;
    // A language without a catalogue falls back to German, not to English.
    QTest::newRow("no catalogue for French") << "fr_FR.UTF-8" << Language::German;
    // This row and the next rule out matching on a prefix: "eo" shares only its first letter with
    // "en", while "eng" would pass a test of the first two letters.
    QTest::newRow("a language that starts like English") << "eo" << Language::German;
    QTest::newRow("three letters starting with en") << "eng" << Language::German;
    QTest::newRow("C") << "C" << Language::German;
    QTest::newRow("C.UTF-8") << "C.UTF-8" << Language::German;
    QTest::newRow("POSIX") << "POSIX" << Language::German;
    QTest::newRow("empty") << "" << Language::German;
}

void TestTexts::languageForLocale() {
    QFETCH(QString, name);
    QFETCH(Language, language);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::languageForLocale(name.toStdString()), language);
}

void TestTexts::languageFromEnvironment_data() {
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<Language>("language");
    QTest::newRow("LANG alone") << ""
                                << ""
                                << "en_GB.UTF-8" << Language::English;
    // "C" counts as a choice: it settles on German and the English LANG behind it is not
    // consulted.
    QTest::newRow("LC_ALL before LANG") << "C"
                                        << ""
                                        << "en_GB.UTF-8" << Language::German;
    QTest::newRow("LC_MESSAGES before LANG") << ""
                                             << "en_US.UTF-8"
                                             << "de_DE.UTF-8" << Language::English;
    QTest::newRow("LC_ALL before LC_MESSAGES") << "de_DE.UTF-8"
                                               << "en_US.UTF-8"
                                               << "" << Language::German;
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << Language::German;
}

void TestTexts::languageFromEnvironment() {
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(Language, language);
    const std::pair<const char*, QString> variables[] = {
        {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
    // All three variables are written for each row, so neither the caller's environment nor the
    // previous row can influence the result. An empty cell means the variable is removed, not set
    // to an empty string.
    for (const auto& [name, value] : variables) {
        if (value.isEmpty()) {
            qunsetenv(name);
        } else {
            qputenv(name, value.toUtf8());
        }
    }
    QCOMPARE(::languageFromEnvironment(), language);
}

void TestTexts::parseLanguage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("known");
    QTest::addColumn<Language>("language");
    QTest::newRow("de") << "de" << true << Language::German;
    QTest::newRow("en") << "en" << true << Language::English;
    // In rows with known false the language is only a filler and is not compared.
    QTest::newRow("a locale name is not a code") << "en_GB" << false << Language::German;
    QTest::newRow("upper case") << "EN" << false << Language::German;
    QTest::newRow("empty") << "" << false << Language::German;
}

void TestTexts::parseLanguage() {
    QFETCH(QString, code);
    QFETCH(bool, known);
    QFETCH(Language, language);
    const std::optional<Language> parsed = ::parseLanguage(code.toStdString());
    // QCOMPARE leaves the slot when it fails, so below this line a known code is certain to have a
    // value and can be dereferenced.
    QCOMPARE(parsed.has_value(), known);
    if (known) {
        QCOMPARE(*parsed, language);
    }
}

// Both languages non-empty, and the English fills in the same figures.
void TestTexts::everyTextHasBothLanguages() {
    for (int i = 0; i < TextIdCount; ++i) {
        const auto id = static_cast<TextId>(i);
        const QString german = qs(text(id, Language::German));
        const QString english = qs(text(id, Language::English));
        // The German text goes in last, so a "%1" of its own stays visible in the message instead
        // of being filled in.
        const QString where = QStringLiteral("text %1 (%2)").arg(i).arg(german);
        QVERIFY2(!german.trimmed().isEmpty(), qPrintable(where));
        QVERIFY2(!english.trimmed().isEmpty(), qPrintable(where));
        // Compares which places occur, not how often: a figure missing from one language fails, a
        // different word order does not.
        QVERIFY2(places(german) == places(english), qPrintable(where + " / " + english));
    }
}

void TestTexts::englishHasNoGermanWord() {
    QSet<QString> keys;
    for (const char* key : KeysNamedInEnglish) {
        keys.insert(QString::fromUtf8(key));
    }
    for (int i = 0; i < TextIdCount; ++i) {
        const QString english = qs(text(static_cast<TextId>(i), Language::English));
        const QStringList german = german::foundIn(english, keys);
        // The two-argument arg fills both places in one pass, so a "%1" inside the English text is
        // printed as it stands.
        QVERIFY2(
            german.isEmpty(),
            qPrintable(QStringLiteral("\u201C%1\u201D in: %2").arg(german.join(", "), english)));
    }
}

// A few of each group exactly as the window, the sheet and the table have
// always written them (the rest are pinned by the tests of each part).
void TestTexts::germanAsBefore_data() {
    QTest::addColumn<TextId>("id");
    QTest::addColumn<QString>("german");
    QTest::newRow("verdict") << TextId::VerdictProbablyBlackHole
                             << "Schwerer als jeder bekannte Neutronenstern: sehr wahrscheinlich "
                                "ein Schwarzes Loch.";
    QTest::newRow("no verdict") << TextId::PanelTooFewVerdict
                                << "Noch kein Urteil: Zu wenige Messpunkte unter der Kurve.";
    // The escapes pin the exact characters: U+2212 is the minus sign, and an ordinary hyphen in
    // the catalogue would fail this row.
    QTest::newRow("table row") << TextId::TableChiSquare << "\u03C7\u00B2 (reduziert, N \u2212 6)";
    // Texts are compared as stored, before any figure is filled in, so "%1" belongs to the
    // expected wording.
    QTest::newRow("fit failure")
        << TextId::FitNoConvergence
        << "Die Ausgleichsrechnung konvergiert nicht (nach %1 Iterationen).";
    QTest::newRow("sheet heading") << TextId::SheetCompanionHeading << "Was ist der Begleiter?";
    QTest::newRow("fit heading") << TextId::SheetFitHeading << "Güte der Anpassung";
    QTest::newRow("CSV column") << TextId::CsvVelocityColumn << "Radialgeschwindigkeit (km/s)";
    QTest::newRow("save failure") << TextId::SaveFailed
                                  << "Die Datei \u201E%1\u201C konnte nicht gespeichert werden. %2";
}

void TestTexts::germanAsBefore() {
    QFETCH(TextId, id);
    QFETCH(QString, german);
    QCOMPARE(qs(text(id, Language::German)), german);
}

// No application object is created, as these tests only handle strings and the environment. The
// moc file has to be included below because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_APPLESS_MAIN(TestTexts)
#include "test_texts.moc"
