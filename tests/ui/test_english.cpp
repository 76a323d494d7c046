// SPDX-License-Identifier: GPL-3.0-or-later
// The window in English: no German word anywhere in it (only the systems'
// names stay), Qt's own texts in English, and the program's --language
// option against the environment's language.

#include "../germanwords.h"
#include "formfixture.h"
#include "leastsquaresdialog.h"
#include "translations.h"
#include "visualstyle.h"

#include "assets/pages.h"
#include "controls.h"
#include "lesson/about.h"
#include "lesson/windowdescription.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Every text a widget of the window or its dialog shows or explains itself with.
QStringList shownTexts(const QWidget& form) {
    QStringList texts{form.windowTitle()};
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (w->isWindow()) {
            texts << w->windowTitle();
        }
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            texts << button->text();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            texts << edit->text() << edit->placeholderText();
        }
        texts << w->toolTip() << w->accessibleName() << w->whatsThis();
    }
    return texts;
}

// The German found in `texts`; the systems' names are names in every language.
QStringList germanIn(QStringList texts) {
    QStringList found;
    for (QString& t : texts) {
        for (const ReferenceSystem& s : referenceSystems()) {
            t.remove(QString::fromUtf8(s.Caption.data(), qsizetype(s.Caption.size())));
        }
        const std::vector<std::string> german = german::foundIn(t.toStdString());
        if (!german.empty()) {
            found << QString::fromStdString(german::joined(german, " ")) + QStringLiteral(" in: ") +
                         t;
        }
    }
    return found;
}

// What the user has done before the texts are read.
enum class Situation {
    Start,        // the intro page up, nothing computed
    BestFit,      // "Best fit", then the data page
    NoVerdict,    // a curve that misses the points: the advice instead of a verdict
    LeastSquares, // a least-squares fit shown in its dialog
    FailedFit,    // a least-squares fit that failed
    Adopted,      // adopted at 3 degrees: the note names the clamped slider and what to do
    Cleared,      // "Clear" after a fit: the dialog's note says the fit is gone
    Saved,        // a picture saved: the note over the chart
    FailedSave,   // a sheet that could not be written: the message
};

} // namespace

Q_DECLARE_METATYPE(Situation)

class TestEnglish : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void noGermanInTheEnglishWindow_data();
    void noGermanInTheEnglishWindow();
    void qtTextsAreEnglish();
    void accessibleNamesAndDescriptions_data();
    void accessibleNamesAndDescriptions();
    void pagesInTheWindowsLanguage();
    void programLanguage_data();
    void programLanguage();
};

void TestEnglish::initTestCase() {
    QVERIFY(installQtTranslations(*qApp, Language::English));
    QVERIFY(!germanQtTranslationsLoaded());
    QVERIFY(
        applyVisualStyle(*qApp, DefaultStyleName, [](const QString& m) { QFAIL(qPrintable(m)); }));
}

void TestEnglish::accessibleNamesAndDescriptions_data() {
    QTest::addColumn<Language>("language");
    QTest::newRow("German") << Language::German;
    QTest::newRow("English") << Language::English;
}

// What a screen reader gets: every control the keyboard reaches has a name
// and a description through Qt's accessibility interface, in the window's
// language (the English window's in English).
void TestEnglish::accessibleNamesAndDescriptions() {
    QFETCH(Language, language);
    CountingForm form(language);
    showAndWait(form);
    int checked = 0;
    for (const ControlDescription& d : windowDescription(language)) {
        const bool takesKeys = d.kind == ControlKind::Button || d.kind == ControlKind::Slider ||
                               d.kind == ControlKind::Field || d.kind == ControlKind::RadioButton;
        if (!takesKeys) {
            continue;
        }
        auto* widget = form.findChild<QWidget*>(QString::fromStdString(d.name));
        if (!widget) {
            continue; // the dialog's controls live in their own window
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(a, d.name.c_str());
        const QString name = a->text(QAccessible::Name);
        const QString description = a->text(QAccessible::Description);
        QVERIFY2(!name.trimmed().isEmpty(), d.name.c_str());
        QVERIFY2(!description.trimmed().isEmpty(), d.name.c_str());
        if (language == Language::English) {
            const std::vector<std::string> german =
                german::foundIn((name + ' ' + description).toStdString());
            QVERIFY2(german.empty(),
                     qPrintable(QString::fromStdString(d.name) + ": " +
                                QString::fromStdString(german::joined(german, ", "))));
        }
        ++checked;
    }
    QVERIFY(checked > 40);
}

void TestEnglish::noGermanInTheEnglishWindow_data() {
    QTest::addColumn<Situation>("situation");
    QTest::newRow("at start") << Situation::Start;
    QTest::newRow("best fit, data page open") << Situation::BestFit;
    QTest::newRow("curve misses the points") << Situation::NoVerdict;
    QTest::newRow("least-squares fit") << Situation::LeastSquares;
    QTest::newRow("failed least-squares fit") << Situation::FailedFit;
    QTest::newRow("adopted at 3 degrees") << Situation::Adopted;
    QTest::newRow("curve cleared after a fit") << Situation::Cleared;
    QTest::newRow("picture saved") << Situation::Saved;
    QTest::newRow("sheet not saved") << Situation::FailedSave;
}

// Captions, tool tips, accessible names, figures, notes, the dialog and
// the messages, after each of the things a lesson does.
void TestEnglish::noGermanInTheEnglishWindow() {
    QFETCH(Situation, situation);
    CountingForm form(Language::English);
    QCOMPARE(form.language(), Language::English);
    QTemporaryDir dir;
    QStringList messages;
    form.setFailureReport([&](const QString& m) { messages << m; });
    form.setSavePathQuestion([&](ResultFile, const QString& suggested) {
        messages << QFileInfo(suggested).fileName(); // the name the dialog offers
        return situation == Situation::FailedSave
                   ? QStringLiteral("/nonexistent-folder/") + QFileInfo(suggested).fileName()
                   : dir.filePath(QFileInfo(suggested).fileName());
    });
    showAndWait(form);
    switch (situation) {
    case Situation::Start:
        break;
    case Situation::BestFit:
        form.Button3Click();
        form.Button9Click();
        break;
    case Situation::NoVerdict:
        form.Button6Click();
        bar(form, 4)->setValue(120); // light and edge-on: the curve misses the points
        bar(form, 6)->setValue(900);
        QVERIFY(!control<QLabel>(form, "VerdictNote")->text().contains("white dwarf"));
        break;
    case Situation::LeastSquares:
        form.Button6Click();
        form.Button3Click();
        form.LeastSquaresClick();
        QVERIFY(form.findChild<LeastSquaresDialog*>()->adoptButton()->isEnabled());
        break;
    case Situation::FailedFit:
        form.Button6Click();
        form.Button3Click();
        bar(form, 1)->setValue(100); // one day instead of 185
        form.LeastSquaresClick();
        QVERIFY(!form.findChild<LeastSquaresDialog*>()->adoptButton()->isEnabled());
        break;
    case Situation::Adopted:
        form.Button6Click();
        form.Button3Click();
        form.LeastSquaresClick();
        bar(form, 6)->setValue(30);
        form.AdoptClick();
        QVERIFY(form.findChild<LeastSquaresDialog*>()->tableText().contains("M_BH"));
        break;
    case Situation::Cleared:
        form.Button6Click();
        form.Button3Click();
        form.LeastSquaresClick();
        form.Button4Click();
        QVERIFY(!form.findChild<LeastSquaresDialog*>()->adoptButton()->isEnabled());
        break;
    case Situation::Saved:
        form.Button6Click();
        form.Button3Click();
        form.SavePictureClick();
        QVERIFY(control<QLabel>(form, "SaveNote")->isVisible());
        break;
    case Situation::FailedSave:
        form.Button6Click();
        form.Button3Click();
        form.SaveSheetClick();
        QCOMPARE(messages.size(), 2); // the offered name and the failure
        break;
    }
    QStringList texts = shownTexts(form) + messages;
    const QStringList german = germanIn(texts);
    QVERIFY2(german.isEmpty(), qPrintable(german.join(QLatin1Char('\n'))));
    // Not an empty window: the check read what there is to read.
    QVERIFY(texts.join(' ').contains(QStringLiteral("Goodness of fit")));
}

// Qt's own context menus are there, in Qt's own English.
void TestEnglish::qtTextsAreEnglish() {
    CountingForm form(Language::English);
    showAndWait(form);
    form.Button6Click();
    form.Button3Click();
    const QStringList field = contextMenuTexts(control<QLineEdit>(form, "Edit1"));
    QVERIFY2(field.join(' ').contains(QStringLiteral("Copy")), qPrintable(field.join(" | ")));
    const QStringList slider = contextMenuTexts(bar(form, 2));
    QVERIFY2(slider.contains(QStringLiteral("Scroll here")), qPrintable(slider.join(" | ")));
    const QStringList german = germanIn(field + slider);
    QVERIFY2(german.isEmpty(), qPrintable(german.join(QLatin1Char('\n'))));
}

// The intro, data and how-to pages the English window shows are the
// English renderings, not the German ones.
void TestEnglish::pagesInTheWindowsLanguage() {
    CountingForm form(Language::English);
    const std::pair<const char*, QImage (*)(Language, PageLayout*)> pages[] = {
        {"Image2", renderIntroPage}, {"Image6", renderDataPage}, {"HowToImage", renderHowToPage}};
    for (const auto& [name, render] : pages) {
        const QImage shown = control<PictureControl>(form, name)->picture();
        QVERIFY2(shown == render(Language::English, nullptr), name);
        QVERIFY2(shown != render(Language::German, nullptr), name);
    }
}

void TestEnglish::programLanguage_data() {
    QTest::addColumn<QString>("locale"); // LC_ALL
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // stdout, or stderr for status 2
    const QString german = QStringLiteral("shown: Schwarze Löcher in Doppelsternsystemen\n");
    const QString english = QStringLiteral("shown: Black holes in binary star systems\n");
    const QStringList quit{QStringLiteral("--quit-after-show")};
    QTest::newRow("German locale") << "de_DE.UTF-8" << quit << 0 << german;
    QTest::newRow("C locale: German") << "C" << quit << 0 << german;
    QTest::newRow("English locale") << "en_GB.UTF-8" << quit << 0 << english;
    QTest::newRow("English asked under a German locale")
        << "de_DE.UTF-8" << (QStringList{"--language", "en"} + quit) << 0 << english;
    QTest::newRow("German asked under an English locale")
        << "en_US.UTF-8" << (QStringList{"--language=de"} + quit) << 0 << german;
    QTest::newRow("unknown word, said in German")
        << "C" << (QStringList{"--language", "fr"} + quit) << 2
        << QStringLiteral("--language: \u201Efr\u201C ist keine der Sprachen de, en\n");
    QTest::newRow("a locale name is no word, said in English")
        << "en_GB.UTF-8" << (QStringList{"--language", "en_GB"} + quit) << 2
        << QStringLiteral("--language: \u201Cen_GB\u201D is not one of the languages de, en\n");
    QTest::newRow("no word at all") << "C" << QStringList{"--language"} << 2
                                    << QStringLiteral("--language: \u201E\u201C ist keine der "
                                                      "Sprachen de, en\n");
    // Help and version print and exit without a window, in the chosen language.
    const auto catalogue = [](TextId id, Language language) {
        return QString::fromUtf8(std::string(text(id, language)).c_str());
    };
    QTest::newRow("help, German") << "C" << (QStringList{"--help"} + quit) << 0
                                  << catalogue(TextId::AppHelp, Language::German);
    QTest::newRow("help as -h, English")
        << "en_GB.UTF-8" << QStringList{"-h"} << 0 << catalogue(TextId::AppHelp, Language::English);
    QTest::newRow("version, English asked")
        << "C" << QStringList{"--version", "--language", "en"} << 0
        << QStringLiteral("schwarze-loecher ") +
               QString::fromUtf8(std::string(programVersion()).c_str()) +
               QStringLiteral(
                   "\nLicence: GPL-3.0 or later (GNU General Public "
                   "License, version 3 or any later version)\nThis is free software: you "
                   "are free to change and redistribute it.\nThere is NO WARRANTY, to "
                   "the extent permitted by law.\n");
    QTest::newRow("unknown option, said in German")
        << "C" << (QStringList{"--frob"} + quit) << 2
        << QStringLiteral("unbekannte Option \u201E--frob\u201C (erlaubt: --language, "
                          "--aufgabe, --quit-after-show, --help, --version)\n");
    QTest::newRow("a stray word, said in English")
        << "en_GB.UTF-8" << QStringList{"lesson.csv"} << 2
        << QStringLiteral("unknown option \u201Clesson.csv\u201D (allowed: --language, "
                          "--aufgabe, --quit-after-show, --help, --version)\n");
}

void TestEnglish::programLanguage() {
    QFETCH(QString, locale);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LANG"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PROGRAM_PATH), arguments);
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    if (status == 0) {
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), output);
    } else {
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), output);
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }
}

QTEST_MAIN(TestEnglish)
#include "test_english.moc"
