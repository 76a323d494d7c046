// SPDX-License-Identifier: GPL-3.0-or-later
// Room for the texts of every language: each fixed-size caption and each
// wrapped note of the described window, measured in its control's font.
// A real language that overflows fails; the tests' pseudo-language (German
// made a third longer, tests/core/pseudolanguage.cmake) only prints what
// would overflow, a list for translators of the captions that have little
// room to spare.

#include "formfixture.h"

#include "describedcontrols.h"
#include "lesson/windowdescription.h"
#include "texts/numberformat.h"
#include "texts/texts.h"
#include "visualstyle.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The pseudo-language's table as the generator wrote it, beside the
// program's own (its Language has a third value).
namespace pseudo {
#include "catalogue/texts/languages.h"
// (its Language first: the table below names it)
#include "catalogue/texts/catalogue.inc"
} // namespace pseudo

static_assert(std::size(pseudo::Catalogue) == static_cast<std::size_t>(TextIdCount),
              "the pseudo-language has a text for every TextId");

namespace {

std::string pseudoText(TextId id, const std::vector<std::string>& arguments = {}) {
    const pseudo::Entry& entry = pseudo::Catalogue[static_cast<std::size_t>(id)];
    const auto language = static_cast<std::size_t>(pseudo::Language::Pseudo);
    const int form = entry.plural ? pseudo::Languages[language].pluralForms - 1 : 0;
    return fillIn(entry.forms[language][form], arguments);
}

// A text of the catalogue with its places filled, in one language.
using Say = std::function<std::string(TextId, const std::vector<std::string>&)>;

// What the wrapped notes show, put together as the fit report does
// (orbit/fitreport.cpp), with figures of the widest kind.
struct NoteText {
    const char* control;
    std::function<std::string(const Say&)> text;
};

std::vector<NoteText> noteTexts() {
    const auto rms = [](const Say& say, const std::string& points) {
        return say(TextId::PanelRmsNote, {points, "-12,34"});
    };
    const auto some = [](const Say& say) { return say(TextId::PanelSomePoints, {"38", "40"}); };
    std::vector<NoteText> notes = {
        {"FitNote",
         [=](const Say& say) { return rms(say, some(say)) + say(TextId::PanelChiNote, {"6"}); }},
        {"FitNote",
         [=](const Say& say) { return rms(say, some(say)) + say(TextId::PanelNoChiNoErrors, {}); }},
        {"FitNote",
         [=](const Say& say) {
             return rms(say, some(say)) + say(TextId::PanelNoChiTooFew, {"6"});
         }},
        {"FitNote", [](const Say& say) { return say(TextId::PanelNoPointReached, {"40"}); }},
        {"MassFunctionNote", [](const Say& say) { return say(TextId::PanelMassFunctionNote, {}); }},
        {"MinimumMassNote",
         [](const Say& say) { return say(TextId::PanelMinimumNote, {"12,34"}); }},
        {"VerdictNote",
         [](const Say& say) {
             return say(TextId::PanelVerdictNote, {"1,4", "2,3", "3"});
         }},
        {"VerdictNote", [](const Say& say) { return say(TextId::PanelMissesNote, {}); }},
        {"VerdictNote", [](const Say& say) { return say(TextId::PanelTooFewNote, {"6"}); }},
        // The page "Masse und Neigung" with Gaia BH3's long source twice.
        {"MassViewText",
         [](const Say& say) {
             const std::string source = "Gaia Collaboration, Panuzzo et al. 2024";
             return say(TextId::MassViewExplanation,
                        {"J0639-3655", "0,7852", "1,234", "1,4", "2,3", "3"}) +
                    "\n\n" + say(TextId::MassViewSliderPoint, {"110,6° = 180° − 69,4°", "32,70"}) +
                    "\n\n" +
                    say(TextId::MassViewPublished, {"110,58° = 180° − 69,42°", source, "32,7"}) +
                    " " + say(TextId::MassViewPublishedMass, {"32,7", "0,8", source});
         }},
        {"MassViewText", [](const Say& say) { return say(TextId::MassViewNotFitting, {}); }},
        {"MassViewNote",
         [](const Say& say) {
             return say(TextId::MassViewStopped, {"M_BH", "0,001 M☉"});
         }},
    };
    for (const TextId verdict : {TextId::VerdictBlackHole, TextId::VerdictProbablyBlackHole,
                                 TextId::VerdictNeutronStarOrBlackHole, TextId::VerdictUndecided,
                                 TextId::PanelMissesVerdict, TextId::PanelTooFewVerdict}) {
        notes.push_back({"VerdictLabel", [=](const Say& say) { return say(verdict, {}); }});
    }
    return notes;
}

// The window in one language with its least-squares dialog: every
// described control, as the program shows it (fonts and style).
struct BuiltWindows {
    CountingForm form;

    explicit BuiltWindows(Language language) : form(language) { showAndWait(form); }

    std::vector<QWidget*> controls() const {
        QList<QWidget*> all = form.clientArea()->findChildren<QWidget*>();
        all += form.findChild<QDialog*>()->findChildren<QWidget*>();
        return {all.begin(), all.end()};
    }

    QLabel* label(const char* name) const {
        return form.findChild<QLabel*>(QString::fromLatin1(name));
    }
};

QString shownText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text();
    }
    return {};
}

void setShownText(QWidget* w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    }
}

// What overflows: every caption, then each note with each of its texts.
QStringList overflows(const BuiltWindows& windows, const Say& say) {
    QStringList found;
    for (QWidget* w : windows.controls()) {
        if (const QString overflow = captionOverflow(w); !overflow.isEmpty()) {
            found << overflow;
        }
    }
    for (const NoteText& note : noteTexts()) {
        QLabel* label = windows.label(note.control);
        if (label == nullptr) {
            found << QStringLiteral("%1: no such note").arg(QLatin1String(note.control));
            continue;
        }
        const QString before = label->text();
        label->setText(describedText(note.text(say)));
        if (const QString overflow = captionOverflow(label); !overflow.isEmpty()) {
            found << overflow;
        }
        label->setText(before);
    }
    return found;
}

} // namespace

class TestCaptionRoom : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void realLanguagesFit_data();
    void realLanguagesFit();
    void pseudoLanguageOverflows();
};

void TestCaptionRoom::initTestCase() {
    QVERIFY(
        applyVisualStyle(*qApp, DefaultStyleName, [](const QString& m) { QFAIL(qPrintable(m)); }));
}

void TestCaptionRoom::realLanguagesFit_data() {
    QTest::addColumn<Language>("language");
    for (const Language language : languages()) {
        QTest::newRow(std::string(languageCode(language)).c_str()) << language;
    }
}

void TestCaptionRoom::realLanguagesFit() {
    QFETCH(Language, language);
    const BuiltWindows windows(language);
    const Say say = [&](TextId id, const std::vector<std::string>& arguments) {
        std::string said = text(id, language, arguments);
        if (language != Language::German) { // the figures' decimal point
            for (char& c : said) {
                c = c == ',' ? '.' : c;
            }
        }
        return said;
    };
    const QStringList found = overflows(windows, say);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

// The German window with every caption the catalogue gave it in the
// pseudo-language instead, and the notes in it: the list is printed, and
// the test fails only when the captions could not be found in the
// catalogue (then the list would say nothing).
void TestCaptionRoom::pseudoLanguageOverflows() {
    std::map<QString, TextId> byGerman;
    for (int i = TextIdCount - 1; i >= 0; --i) {
        const auto id = static_cast<TextId>(i);
        byGerman[describedText(text(id, Language::German))] = id;
    }
    const BuiltWindows windows(Language::German);
    int replaced = 0;
    for (QWidget* w : windows.controls()) {
        const auto found = byGerman.find(shownText(w));
        if (!shownText(w).isEmpty() && found != byGerman.end()) {
            setShownText(w, describedText(pseudoText(found->second)));
            ++replaced;
        }
    }
    // A lookup that went wrong would leave the list empty and say nothing.
    QVERIFY2(replaced > 25, QByteArray::number(replaced));
    const Say say = [](TextId id, const std::vector<std::string>& arguments) {
        return pseudoText(id, arguments);
    };
    const QStringList found = overflows(windows, say);
    qInfo().noquote() << QStringLiteral("pseudo-language: %1 of %2 captions replaced, %3 would "
                                        "overflow:")
                             .arg(replaced)
                             .arg(windows.controls().size())
                             .arg(found.size());
    for (const QString& line : found) {
        qInfo().noquote() << "  " + line;
    }
}

QTEST_MAIN(TestCaptionRoom)
#include "test_captionroom.moc"
