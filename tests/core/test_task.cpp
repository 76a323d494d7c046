// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's task: its file read and checked, its link written and read,
// and what the result files, the chart and the data page say while it runs.

#include "testsupport.h"

#include "lesson/chartcontent.h"
#include "lesson/csvtable.h"
#include "lesson/resultcontent.h"
#include "lesson/systempage.h"
#include "lesson/task.h"
#include "lesson/teachersheet.h"
#include "systems/publishedorbits.h"

#include <stdexcept>
#include <string>

namespace {

// The loop runs over each value below HideCount, so the example has to list a word for each one. A
// new Hide value fails here until the example names it too.
TEST(Task, ReadsTheDocumentedExample) {
    // In a raw string the \n stays as a backslash and an n, so it is the JSON parser that turns it
    // into the line break expected in t.text.
    const TaskOutcome read = parseTask(
        R"({"system": "Gaia BH3", "hide": ["bestfit", "leastsquares", "verdict", "inclination",)"
        R"( "name"], "goal_chi2": 2, "text": "Wie schwer ist der Begleiter?\nBegründen Sie."})");
    // ASSERT leaves the test at once, so the dereference on the next line is reached only with a
    // task; on failure the parser's own message is printed.
    ASSERT_TRUE(read.task) << read.error;
    const Task& t = *read.task;
    ASSERT_EQ(t.system, "Gaia BH3");
    for (int h = 0; h < HideCount; ++h) {
        ASSERT_TRUE(t.hides(static_cast<Hide>(h)));
    }
    ASSERT_EQ(t.goalChi2, 2.0);
    ASSERT_EQ(t.text, "Wie schwer ist der Begleiter?\nBegründen Sie.");
    ASSERT_TRUE(t.data.empty());
}

TEST(Task, ReadsASubsetAndTheEscapes) {
    // The input starts with a UTF-8 byte order mark and has blanks around its punctuation, and its
    // keys come in another order than in the documented example. The backslashes are doubled for
    // C++, so the parser sees the JSON escapes themselves.
    const TaskOutcome read =
        parseTask("\xEF\xBB\xBF { \"system\" : \"HD 114762\", \"hide\": "
                  "[\"verdict\"], \"text\": \"\\u00c4 \\\"x\\\" \\ud83d\\ude00 "
                  "\\/\", \"goal_chi2\": 1.5e0 }");
    ASSERT_TRUE(read.task) << read.error;
    ASSERT_TRUE(read.task->hides(Hide::Verdict));
    // A word that is not listed in "hide" leaves its item visible.
    ASSERT_TRUE(!read.task->hides(Hide::Name));
    ASSERT_EQ(read.task->text, "\xC3\x84 \"x\" \xF0\x9F\x98\x80 /");
    ASSERT_EQ(read.task->goalChi2, 1.5);
}

// One refused input with the complete message expected in each language. The messages are compared
// by equality, so any change of wording in the parser has to be made here as well.
struct FaultRow {
    const char* name;
    std::string json;
    std::string german;
    std::string english;
};

// Positions count from 1 and name the character where reading failed. The text {"system": "Gaia
// BH3" has 21 characters, so the cut-off input fails at 22, one past its end. With a trailing
// comma at 22 the brace at 23 is the error. The second "system" key ends at 31, so the repeated
// key is reported at 32, on its colon.
const FaultRow FaultRows[] = {
    {"empty", "", "Die Aufgabe ist kein lesbares JSON: Fehler bei Zeichen 1.",
     "The task is not readable JSON: error at character 1."},
    {"cut off", R"({"system": "Gaia BH3")",
     "Die Aufgabe ist kein lesbares JSON: Fehler bei Zeichen 22.",
     "The task is not readable JSON: error at character 22."},
    {"a key twice", R"({"system": "Gaia BH3", "system": "Gaia BH1"})",
     "Die Aufgabe ist kein lesbares JSON: Fehler bei Zeichen 32.",
     "The task is not readable JSON: error at character 32."},
    {"trailing comma", R"({"system": "Gaia BH3",})",
     "Die Aufgabe ist kein lesbares JSON: Fehler bei Zeichen 23.",
     "The task is not readable JSON: error at character 23."},
    {"a list", R"(["Gaia BH3"])",
     "Die Aufgabe muss ein JSON-Objekt in geschweiften Klammern sein, z. B. {\"system\": \"Gaia "
     "BH3\"}.",
     "The task must be a JSON object in braces, for example {\"system\": \"Gaia BH3\"}."},
    {"a misspelt key", R"({"system": "Gaia BH3", "hidden": []})",
     "Die Aufgabe kennt den Eintrag „hidden“ nicht; möglich sind system, data, hide, goal_chi2 "
     "und text.",
     "The task has no entry \"hidden\"; possible are system, data, hide, goal_chi2 and text."},
    {"a number for a name", R"({"system": 3})",
     "„system“ in der Aufgabe muss ein Text in Anführungszeichen sein.",
     "\"system\" in the task must be a text in quotation marks."},
    {"hide not a list", R"({"system": "Gaia BH3", "hide": "name"})",
     "„hide“ in der Aufgabe muss eine Liste von Texten sein, z. B. [\"verdict\", \"name\"].",
     "\"hide\" in the task must be a list of texts, for example [\"verdict\", \"name\"]."},
    {"an unknown hide word", R"({"system": "Gaia BH3", "hide": ["Name"]})",
     "„hide“ in der Aufgabe enthält „Name“; möglich sind bestfit, leastsquares, verdict, "
     "inclination und name.",
     "\"hide\" in the task contains \"Name\"; possible are bestfit, leastsquares, verdict, "
     "inclination and name."},
    {"goal zero", R"({"system": "Gaia BH3", "goal_chi2": 0})",
     "„goal_chi2“ in der Aufgabe muss eine Zahl größer als 0 sein, z. B. 2.",
     "\"goal_chi2\" in the task must be a number greater than 0, for example 2."},
    {"goal as text", R"({"system": "Gaia BH3", "goal_chi2": "2"})",
     "„goal_chi2“ in der Aufgabe muss eine Zahl größer als 0 sein, z. B. 2.",
     "\"goal_chi2\" in the task must be a number greater than 0, for example 2."},
    {"no system", R"({"text": "Los"})",
     "Die Aufgabe nennt kein System: „system“ (z. B. \"Gaia BH3\") oder „data“ (eine "
     "Datendatei) fehlt.",
     "The task names no system: \"system\" (for example \"Gaia BH3\") or \"data\" (a data "
     "file) is missing."},
    {"unknown system", R"({"system": "Gaia BH4"})",
     "Die Aufgabe nennt das System „Gaia BH4“, das das Programm nicht kennt; bekannt sind "
     "\"Gaia BH1\", \"Gaia NS1\", \"Gaia BH2\", \"Gaia BH3\", \"J0553-1349\", \"J0639-3655\", "
     "\"HD 114762\", \"Gaia-4\".",
     "The task names the system \"Gaia BH4\", which the program does not know; known are "
     "\"Gaia BH1\", \"Gaia NS1\", \"Gaia BH2\", \"Gaia BH3\", \"J0553-1349\", \"J0639-3655\", "
     "\"HD 114762\", \"Gaia-4\"."},
};

// Adds nothing to the gtest base; it gives TEST_P a suite of its own, so that each row of
// FaultRows becomes a separate test.
class TaskFault : public ::testing::TestWithParam<FaultRow> {};

// Every fault is one line in the user's language.
TEST_P(TaskFault, OneLine) {
    const TaskOutcome german = parseTask(GetParam().json, Language::German);
    const TaskOutcome english = parseTask(GetParam().json, Language::English);
    ASSERT_TRUE(!german.task);
    ASSERT_EQ(german.error, GetParam().german);
    ASSERT_EQ(english.error, GetParam().english);
    // The message already equals the row's text, so this holds the table itself to the one-line
    // rule: a row with a line break in it would fail here.
    ASSERT_EQ(german.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Task, TaskFault, ::testing::ValuesIn(FaultRows), RowName());

// A data file inside the task is read when the task is: a broken one is
// the reader's own line after the task's.
TEST(Task, ChecksItsDataFile) {
    // The \n pairs are JSON escapes, so the data reaches its reader as two lines: a comment line
    // with the star mass and a row of six fields. No language is passed, and the message comes in
    // German.
    const TaskOutcome bad = parseTask(R"({"data": "# star_mass: 1\n1;2;3;4;5;6\n"})");
    ASSERT_TRUE(!bad.task);
    // rfind with position 0 can match only at the start, which makes it a test for a prefix. What
    // follows the prefix is the data reader's wording and is left open here.
    ASSERT_TRUE(bad.error.rfind("Die Messwerte in „data“ der Aufgabe sind keine Datendatei: ", 0) ==
                0)
        << bad.error;
    ASSERT_EQ(bad.error.find('\n'), std::string::npos);
}

// Shared by the link, result and teacher's sheet tests, whose expected texts depend on these
// values: 2.5 shows up as "2,5" or "2.5", and the two hidden items appear in the sheet's list. The
// quotation marks and the line break in the text make the round trip pass through JSON escaping.
Task sampleTask() {
    Task t;
    t.system = "Gaia BH3";
    t.setHidden(Hide::Verdict);
    t.setHidden(Hide::Name);
    t.goalChi2 = 2.5;
    t.text = "Finden Sie die Bahn von \"Stern X\".\nWas ist der Begleiter?";
    return t;
}

// What the file writes reads back as the same task, and so does the link;
// the link is "v1." and base64url, and shows neither the system nor a
// hidden word.
TEST(Task, FileAndLinkGiveTheSameTask) {
    const Task t = sampleTask();
    const TaskOutcome fromFile = parseTask(taskJson(t));
    ASSERT_TRUE(fromFile.task) << fromFile.error;
    ASSERT_EQ(*fromFile.task, t);

    const std::string link = taskLink(t);
    ASSERT_EQ(link.rfind("v1.", 0), 0u);
    // The search starts at 3 to skip "v1.", whose dot is not in the alphabet. Base64 padding with
    // "=" would fail here too.
    ASSERT_EQ(link.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 3),
              std::string::npos);
    for (const char* word : {"Gaia", "BH3", "verdict", "name", "system", "hide"}) {
        ASSERT_EQ(link.find(word), std::string::npos) << word;
    }
    // The same link bare, as a query alone, after another parameter, and before another parameter
    // and a fragment. The reader has to find "aufgabe" at any of these places and stop at the "&".
    for (const std::string& address :
         {link, "?aufgabe=" + link, "file:///home/l/schwarze-loecher.html?lang=de&aufgabe=" + link,
          "https://schule.example/sl.html?aufgabe=" + link + "&lang=en#top"}) {
        const TaskOutcome back = parseTaskLink(address);
        ASSERT_TRUE(back.task) << address << ": " << back.error;
        ASSERT_EQ(*back.task, t);
    }
}

struct LinkRow {
    const char* name;
    std::string link;
    std::string error;
};

// Drops the last seven characters, as an incomplete copy would. The version prefix stays whole, so
// the refusal has to come from the rest of the link.
std::string cutLink() {
    const std::string link = taskLink(sampleTask());
    return link.substr(0, link.size() - 7);
}

std::string changedLink() {
    std::string link = taskLink(sampleTask());
    // Index 10 lies behind the three characters of "v1.". The replacement always differs from the
    // old character and stays within base64url, so a check of the alphabet alone would not notice
    // the change.
    link[10] = link[10] == 'A' ? 'B' : 'A';
    return link;
}

// The first two rows call taskLink while the globals are being initialised, before main. It must
// therefore not depend on globals of other source files that need initialising at run time. In the
// last row the version is reported although the rest is no real content, so an unknown form is
// told apart from a damaged link.
const LinkRow LinkRows[] = {
    {"cut", cutLink(),
     "Der Aufgabenlink ist beschädigt oder unvollständig; bitte den ganzen Link erneut kopieren."},
    {"changed", changedLink(),
     "Der Aufgabenlink ist beschädigt oder unvollständig; bitte den ganzen Link erneut kopieren."},
    {"not base64url", "v1.abc+def",
     "Der Aufgabenlink ist beschädigt oder unvollständig; bitte den ganzen Link erneut kopieren."},
    {"no version", "?aufgabe=abcdef",
     "Der Aufgabenlink ist beschädigt oder unvollständig; bitte den ganzen Link erneut kopieren."},
    {"a later version", "v2.abcdef",
     "Der Aufgabenlink hat die Form „v2“; dieses Programm liest Links der Form v1."},
};

class TaskLink : public ::testing::TestWithParam<LinkRow> {};

TEST_P(TaskLink, Refused) {
    const TaskOutcome read = parseTaskLink(GetParam().link);
    ASSERT_TRUE(!read.task);
    ASSERT_EQ(read.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Task, TaskLink, ::testing::ValuesIn(LinkRows), RowName());

// A task whose data would make a link beyond the limit gets none, and says
// how long it would be.
TEST(Task, LinkLengthLimit) {
    Task t;
    t.data = "# star_mass: 1\n";
    // Each row adds 23 characters, so the data alone reaches the limit before any encoding.
    while (t.data.size() < MaximumTaskLinkLength) {
        t.data += "2459000.123,12.345,0.5\n";
    }
    std::string error;
    ASSERT_EQ(taskLink(t, Language::English, &error), "");
    ASSERT_TRUE(error.rfind("The task makes a link of ", 0) == 0) << error;
    ASSERT_NE(error.find("at most 32768 are allowed"), std::string::npos) << error;
    // Base64 turns three bytes into four characters, so half the limit grows to about two thirds
    // of it and leaves room for the rest of the task.
    t.data.resize(MaximumTaskLinkLength / 2);
    // The cut can fall inside a row. Going back to the last line break, and keeping it, leaves
    // only whole rows.
    t.data.resize(t.data.rfind('\n') + 1);
    ASSERT_NE(taskLink(t), "");
}

// --- while a task runs ---

struct Running {
    // The running task is state shared by the whole program: the result, chart and page functions
    // are not given it as an argument.
    explicit Running(const Task& task, SystemId system) { setRunningTask({task, system, false}); }
    // Ends the task also when an ASSERT leaves the test early; otherwise the next test would still
    // find names and verdicts hidden.
    ~Running() { endRunningTask(); }
};

// A hidden name is "Stern X" on the chart, in the strip, on the sheet (its
// title, the document's title), in the table and on the data page; the
// papers, which name the star, are left out; the sheet names the task.
TEST(Task, AHiddenNameIsHiddenInEveryResult) {
    // The object needs a name. An unnamed temporary would be destroyed at the end of this
    // statement and the task would be over before the first check.
    const Running running(sampleTask(), SystemId::GaiaBH3);
    const SliderPositions best = referenceSystem(SystemId::GaiaBH3).BestFit;
    for (const Language l : {Language::German, Language::English}) {
        const std::string name = l == Language::German ? "Stern X" : "Star X";
        const PointSummary s = summarizePoints(SystemId::GaiaBH3, best, ",", l);
        const ResultContent c = resultContent(s);
        // Joins the result text, the table and the chart title so that one search covers them all.
        // It looks for "BH3" alone, which also catches a shortened form of the name.
        const std::string all =
            resultText(c) + measurementsCsv(s) + chartContent(SystemId::GaiaBH3, l).titleName;
        ASSERT_EQ(all.find("BH3"), std::string::npos) << all;
        ASSERT_EQ(c.strip.caption, name);
        ASSERT_NE(c.sheet.title.find(name), std::string::npos);
        ASSERT_NE(c.sheet.pdfTitle.find(name), std::string::npos);
        ASSERT_EQ(chartContent(SystemId::GaiaBH3, l).titleName, name);
        ASSERT_NE(measurementsCsv(s).find("name: " + name), std::string::npos);
        ASSERT_EQ(c.sheet.sources.notes.back().text,
                  std::string(text(TextId::SourcesConcealed, l)));
        ASSERT_TRUE(c.sheet.task);
        ASSERT_EQ(c.sheet.task->notes.at(0).text, sampleTask().text);
        const SystemPage page = systemPage(SystemId::GaiaBH3, l);
        ASSERT_EQ(page.heading, name);
        // The other systems keep their names.
        ASSERT_EQ(chartContent(SystemId::GaiaBH1, l).titleName, "Gaia BH1");
        ASSERT_EQ(systemPage(SystemId::GaiaBH1, l).heading, "");
    }
}

// The verdict stays out of the strip and the sheet until the goal is
// reached; the sheet says whether it was.
TEST(Task, TheSheetSaysTheVerdictOnlyAtTheGoal) {
    // The sample task names Gaia BH3 but runs here on Gaia BH1: the system given to Running
    // decides what the task applies to.
    const Running running(sampleTask(), SystemId::GaiaBH1);
    const SliderPositions best = referenceSystem(SystemId::GaiaBH1).BestFit;
    SliderPositions off = best;
    // Moves only the mass away from the best fit, which is enough for the curve to miss the goal
    // of 2.5.
    off.mass = 100;

    const ResultContent missed = resultContent(summarizePoints(SystemId::GaiaBH1, off, ",", {}));
    ASSERT_EQ(missed.strip.verdict, "Das Urteil bleibt in dieser Aufgabe verborgen.");
    ASSERT_EQ(missed.sheet.companion.notes.at(0).text, missed.strip.verdict);
    // The goal is the last note of the task section; the teacher's text is the first.
    ASSERT_EQ(missed.sheet.task->notes.back().text,
              "Ziel noch nicht erreicht: reduziertes χ² höchstens 2,5.");
    ASSERT_NE(resultText(missed).find("Es erscheint, sobald die Kurve ein reduziertes χ² von "
                                      "höchstens 2,5 erreicht."),
              std::string::npos);

    // The best curve meets the goal; the sheet says so, but the verdict
    // appears only once the lesson saw the curve reach it.
    const PointSummary bestSummary = summarizePoints(SystemId::GaiaBH1, best, ",", {});
    // Meeting the goal and releasing the verdict are separate. meetsGoal judges the one curve it
    // is given, while the verdict waits for markGoalReached.
    ASSERT_TRUE(meetsGoal(sampleTask(), bestSummary.report));
    ASSERT_EQ(resultContent(bestSummary).sheet.task->notes.back().text,
              "Ziel erreicht: reduziertes χ² höchstens 2,5.");
    markGoalReached();
    // The summary is made anew after the goal is marked, and with the same slider positions as
    // before, so the mark is the only thing that has changed.
    const ResultContent reached = resultContent(summarizePoints(SystemId::GaiaBH1, best, ",", {}));
    ASSERT_EQ(reached.strip.verdict, verdictText(Verdict::BlackHole, Language::German));
}

// Without a goal the panel says the verdict stays hidden; a curve without
// errors has the RMS goal.
TEST(Task, ConcealedVerdictNotes) {
    // The report is filled in by hand with no task running, so only the choice of the note is
    // tested. The verdict is set but concealed, and verdictShown has to give way to the
    // concealment.
    FitReport r;
    r.match = CurveMatch::Fits;
    r.verdict = Verdict::BlackHole;
    r.verdictConcealed = true;
    ASSERT_TRUE(!r.verdictShown());
    ASSERT_EQ(fitReportTexts(r, Language::English, ".").verdictNote,
              "Decide yourself from the minimum mass what the companion is.");
    r.concealedUntilChiSquare = 2;
    r.quality.uncertaintiesKnown = true;
    ASSERT_EQ(fitReportTexts(r, Language::English, ".").verdictNote,
              "It appears once the curve reaches a reduced χ² of at most 2.");
    // The goal is still 2. Without known uncertainties there is no meaningful reduced χ², so the
    // same goal is worded as an RMS deviation of 2 % of the amplitude.
    r.quality.uncertaintiesKnown = false;
    ASSERT_EQ(fitReportTexts(r, Language::German, ",").verdictNote,
              "Es erscheint, sobald die RMS-Abweichung der Kurve höchstens 2 % ihrer Amplitude "
              "beträgt.");
}

} // namespace

namespace {

// Returns a reference into the section, which must outlive its use. A missing label throws, so the
// test fails with the label in its message and callers can read the value directly. With equal
// labels the first row wins.
const ResultRow& rowNamed(const ResultSection& s, const std::string& label) {
    for (const ResultRow& r : s.rows) {
        if (r.label == label) {
            return r;
        }
    }
    throw std::runtime_error("no row " + label);
}

// The teacher's sheet names the system also while its task hides the name,
// and the mass at the published inclination from the stored best fit comes
// out at the published companion mass.
TEST(TeacherSheet, NamesTheSystemAndTheExpectedMasses) {
    Task task = sampleTask();
    task.setHidden(Hide::BestFit);
    // The task runs while the sheet is made, so the concealment that turns the name into "Star X"
    // elsewhere is active and must not reach the teacher's title.
    const Running running(task, SystemId::GaiaBH3);
    const TeacherSheet sheet = teacherSheet(task, SystemId::GaiaBH3, Language::English, ".");
    ASSERT_EQ(sheet.title, "Teacher's sheet: Gaia BH3");
    // Checked before the sections are used by index, since operator[] on a vector does not check
    // its range.
    ASSERT_EQ(sheet.sections.size(), 4u);
    // "Best fit" was hidden last but is listed first: the list has a fixed order, not the order of
    // the setHidden calls.
    ASSERT_EQ(sheet.sections[0].notes.at(1).text,
              "Hidden: \"Best fit\", the verdict, the name (as \"Star X\").");
    ASSERT_EQ(sheet.sections[0].notes.at(2).text,
              "Goal: a reduced χ² of at most 2.5; the verdict then appears.");
    ASSERT_EQ(rowNamed(sheet.sections[1], "Inclination").value, "110.58 ± 0.1°");
    const ResultSection& expected = sheet.sections[3];
    // std::stod reads the leading number and ignores the unit behind it. It needs a decimal point,
    // which is why the sheet was made with ".".
    const double trueMass = std::stod(rowNamed(expected, "True mass").value);
    ASSERT_NEAR(trueMass, publishedCompanionMass(SystemId::GaiaBH3).value, 0.1);
    // The minimum mass belongs to an orbit seen edge-on. At 110.58° the sine of the inclination is
    // about 0.94, so the true mass has to be larger.
    ASSERT_LT(std::stod(rowNamed(expected, "Minimum mass").value), trueMass);
    // The verdict is said: the teacher needs it.
    ASSERT_EQ(expected.notes.at(0).text, verdictText(Verdict::BlackHole, Language::English));
    const std::string lines = teacherSheetText(sheet);
    // In the text form a row is the word ROW, the label and the value, separated by tabs.
    ASSERT_NE(lines.find("ROW\tf(M)\t25.62 M sun"), std::string::npos) << lines;
}

} // namespace
