// SPDX-License-Identifier: GPL-3.0-or-later
// What the caption strip and the result sheet say, as the core describes it
// for every front end: a few lines pinned as the desktop program wrote them
// (BH1 at its best fit), in both languages, the least-squares part exactly
// while a successful fit exists, and the lines rvcurve --result-text prints.
// The Qt tests (tests/assets/test_sheet.cpp) check that the sheet draws it.

#include "testsupport.h"

#include "lesson/fittable.h"
#include "lesson/massview.h"
#include "lesson/resultcontent.h"
#include "orbit/companion.h"
#include "orbit/measuredpoints.h"
#include "systems/citations.h"
#include "systems/measurements.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

OrbitFit leastSquaresFit(SystemId system, std::size_t pointCount = 0) {
    const ReferenceSystem& r = referenceSystem(system);
    std::vector<FitPoint> points = fitPoints(measurements(system));
    if (pointCount > 0) {
        points.resize(pointCount);
    }
    return fitOrbit(points, startElements(r.BestFit, system, r.StarMass), r.StarMass);
}

ResultContent bestFitContent(SystemId system, Language language, const char* separator,
                             const std::optional<OrbitFit>& fit = std::nullopt) {
    return resultContent(
        summarizePoints(system, referenceSystem(system).BestFit, separator, language), fit);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// The lines of `text` in order, `pinned` among them one after the other.
bool containsInOrder(const std::vector<std::string>& text, const std::vector<std::string>& pinned) {
    auto at = text.begin();
    for (const std::string& p : pinned) {
        at = std::find(at, text.end(), p);
        if (at == text.end()) {
            ADD_FAILURE() << "missing or out of order: " << p;
            return false;
        }
        ++at;
    }
    return true;
}

struct PinnedContent {
    const char* name;
    Language language;
    const char* separator;
    std::vector<std::string> lines;
};

const PinnedContent PinnedRows[] = {
    {"German with decimal comma",
     Language::German,
     ",",
     {"STRIP\tGaia BH1",
      "ROW\tT\t185,39 Tage",
      "ROW\te\t0,432",
      "ROW\tgr. Halbachse\t1,38 AU",
      "ROW\tRMS\t1,24 km/s",
      "VERDICT\tFalls der Begleiter ein einzelnes dunkles Objekt ist: Er muss ein Schwarzes "
      "Loch sein.",
      "SHEET\tSchwarze Löcher in Doppelsternsystemen",
      "TITLE\tErgebnisblatt: Gaia BH1",
      "NAME\tName:",
      "DATE\tDatum:",
      "HEADING\tBahn und Begleiter",
      "ROW\tT\t185,39 Tage\tUmlaufzeit",
      "ROW\tgr. Halbachse\t1,38 AU\trelative Bahn",
      "ROW\tM Stern\t0,93 M Sonne\tsichtbarer Stern",
      "ROW\tOffset (Zeit)\t\u221248,4 Tage (\u221284 Pixel)",
      "HEADING\tGüte der Anpassung",
      "ROW\tRMS\t1,24 km/s\tquadratisch gemittelt",
      "HEADING\tMassenfunktion",
      "ROW\tf(M)\t3,93 M Sonne\taus der Kurve",
      "ROW\tMindestmasse\t5,40 M Sonne",
      "HEADING\tWas ist der Begleiter?",
      "VERDICT\tFalls der Begleiter ein einzelnes dunkles Objekt ist: Er muss ein Schwarzes "
      "Loch sein.",
      "HEADING\tDatenquelle"}},
    {"English with decimal point",
     Language::English,
     ".",
     {"STRIP\tGaia BH1", "ROW\tSemi-major axis\t1.38 AU", "TITLE\tResult sheet: Gaia BH1",
      "DATE\tDate:", "HEADING\tOrbit and companion",
      "ROW\tSemi-major axis\t1.38 AU\trelative orbit",
      "ROW\tOffset (time)\t\u221248.4 days (\u221284 pixels)",
      "ROW\tRMS\t1.24 km/s\troot-mean-square deviation", "ROW\tMinimum mass\t5.40 M sun",
      "HEADING\tData source"}},
};

class PinnedContentTest : public ::testing::TestWithParam<PinnedContent> {};

TEST_P(PinnedContentTest, SaysWhatTheDesktopWrote) {
    const PinnedContent& row = GetParam();
    const ResultContent c = bestFitContent(SystemId::GaiaBH1, row.language, row.separator);
    EXPECT_TRUE(containsInOrder(lines(resultText(c)), row.lines));
    // The sheet's sources are the system's papers, in their order.
    std::vector<std::string> cited;
    for (const ResultNote& n : c.sheet.sources.notes) {
        cited.push_back(n.text);
    }
    EXPECT_EQ(cited, citationTexts(SystemId::GaiaBH1, row.language));
}

INSTANTIATE_TEST_SUITE_P(Languages, PinnedContentTest, ::testing::ValuesIn(PinnedRows), RowName());

// Every line has its kind and a text; no text carries a tab or a line break
// that would make another field or line of it.
TEST(ResultContent, EveryLineIsOneKindAndItsFields) {
    for (const ReferenceSystem& r : referenceSystems()) {
        for (Language language : {Language::German, Language::English}) {
            const OrbitFit fit = leastSquaresFit(r.id);
            ASSERT_TRUE(fit.ok()) << r.Caption;
            for (const std::string& line :
                 lines(resultText(bestFitContent(r.id, language, ",", fit)))) {
                std::vector<std::string> fields;
                std::istringstream in(line);
                for (std::string f; std::getline(in, f, '\t');) {
                    fields.push_back(f);
                }
                ASSERT_GE(fields.size(), 2u) << line;
                for (const std::string& f : fields) {
                    EXPECT_FALSE(f.empty()) << r.Caption << ": " << line;
                }
                EXPECT_LE(fields.size(), fields.front() == "ROW" ? 4u : 2u) << line;
                if (fields.front() == "ROW") {
                    EXPECT_GE(fields.size(), 3u) << line;
                }
            }
        }
    }
}

// With a successful fit: its legend and elements in the strip, its table and,
// for BH2 (an eighth of an orbit), the caution on the sheet; a failed fit
// leaves everything as without one.
TEST(ResultContent, LeastSquaresPartExactlyWhileAFitExists) {
    for (const ReferenceSystem& r : referenceSystems()) {
        const OrbitFit fit = leastSquaresFit(r.id);
        ASSERT_TRUE(fit.ok());
        const ResultContent without = bestFitContent(r.id, Language::German, ",");
        const ResultContent with = bestFitContent(r.id, Language::German, ",", fit);
        EXPECT_FALSE(without.leastSquares.has_value());
        EXPECT_FALSE(without.sheet.leastSquares.has_value());
        EXPECT_TRUE(without.strip.legend.empty());
        EXPECT_TRUE(without.strip.fittedFigures.empty());
        EXPECT_TRUE(without.sheet.legend.empty());

        ASSERT_TRUE(with.sheet.leastSquares.has_value());
        const std::vector<std::pair<std::string, std::string>> rows =
            leastSquaresRows(fit, Language::German, ",");
        ASSERT_EQ(with.sheet.leastSquares->rows.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(with.sheet.leastSquares->rows[i].label, rows[i].first);
            EXPECT_EQ(with.sheet.leastSquares->rows[i].value, rows[i].second);
        }
        const bool caution = r.id == SystemId::GaiaBH2;
        ASSERT_EQ(with.sheet.leastSquares->notes.size(), caution ? 1u : 0u) << r.Caption;
        if (caution) {
            EXPECT_EQ(with.sheet.leastSquares->notes.front().kind, NoteKind::Caution);
            EXPECT_EQ(with.sheet.leastSquares->notes.front().text,
                      phaseCoverageWarning(fit, Language::German));
        }
        EXPECT_EQ(with.strip.legend, "Ausgleichsrechnung");
        ASSERT_EQ(with.strip.fittedFigures.size(), 6u);
        EXPECT_EQ(with.strip.fittedFigures[0].label, "P");
        EXPECT_EQ(with.strip.fittedFigures[0].value,
                  withUncertainty(fit.elements.period, fit.sigma.period, ",") + " Tage");
        EXPECT_EQ(with.sheet.legend,
                  (std::vector<std::string>{"Kurve der Regler", "Ausgleichsrechnung"}));
        // Everything else the same.
        EXPECT_EQ(with.sheet.orbit.rows.size(), without.sheet.orbit.rows.size());
        EXPECT_EQ(with.strip.verdict, without.strip.verdict);
    }
    const OrbitFit failed = leastSquaresFit(SystemId::GaiaNS1, 3);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(resultText(bestFitContent(SystemId::GaiaNS1, Language::German, ",", failed)),
              resultText(bestFitContent(SystemId::GaiaNS1, Language::German, ",")));
}

// Points without errors: the strip names it beside the system, the sheet
// before the sources.
TEST(ResultContent, PointsWithoutErrorsAreNamed) {
    PointSummary s = summarizePoints(SystemId::GaiaNS1, referenceSystem(SystemId::GaiaNS1).BestFit,
                                     ",", Language::English);
    EXPECT_TRUE(resultContent(s).strip.withoutErrorsNote.empty());
    s.withoutErrors = true;
    const ResultContent c = resultContent(s);
    const std::string note(text(TextId::NoErrorsNote, Language::English));
    EXPECT_EQ(c.strip.withoutErrorsNote, note);
    ASSERT_FALSE(c.sheet.sources.notes.empty());
    EXPECT_EQ(c.sheet.sources.notes.front().kind, NoteKind::Caution);
    EXPECT_EQ(c.sheet.sources.notes.front().text, note);
}

} // namespace

namespace {

// "Masse und Neigung" on the sheet: the masses along the line as the
// closed form gives them, the published values with their sources; only
// while the curve meets the points, its explanation left out beside a
// least-squares table.
TEST(ResultContent, MassAndInclinationWhileTheCurveMeetsThePoints) {
    const ResultContent c = bestFitContent(SystemId::GaiaBH1, Language::German, ",");
    ASSERT_TRUE(c.sheet.massView);
    const ResultSection& s = *c.sheet.massView;
    EXPECT_EQ(s.heading, "Masse und Neigung");
    ASSERT_EQ(s.notes.size(), 2u);
    const PointSummary summary = summarizePoints(
        SystemId::GaiaBH1, referenceSystem(SystemId::GaiaBH1).BestFit, ",", Language::German);
    const double f = summary.report.massFunction;
    const double star = summary.report.starMass;
    // 9,21 at the published 126.6 degrees, 33,2 at 30: each from the closed form.
    for (const double degrees : {90.0, 30.0, 126.6}) {
        const std::string figure =
            massViewMassText(companionMassAtInclination(f, star, degrees), ",") + " M Sonne";
        EXPECT_NE(s.notes[0].text.find(figure), std::string::npos) << degrees << s.notes[0].text;
    }
    EXPECT_NE(s.notes[0].text.find("i = 126,6 ± 0,4° (El-Badry et al. 2023) gibt sie 9,21 M Sonne"),
              std::string::npos)
        << s.notes[0].text;
    EXPECT_NE(s.notes[0].text.find("M₂ = 9,27 ± 0,10 M Sonne (Nagarajan et al. 2024)"),
              std::string::npos)
        << s.notes[0].text;
    EXPECT_TRUE(containsInOrder(lines(resultText(c)),
                                {"HEADING\tWas ist der Begleiter?", "HEADING\tMasse und Neigung",
                                 "NOTE\t" + s.notes[0].text, "HEADING\tDatenquelle"}));

    const ResultContent withFit = bestFitContent(SystemId::GaiaBH1, Language::German, ",",
                                                 leastSquaresFit(SystemId::GaiaBH1));
    ASSERT_TRUE(withFit.sheet.massView);
    EXPECT_EQ(withFit.sheet.massView->notes.size(), 1u);

    // A curve far off the points: nothing to say yet.
    SliderPositions off = referenceSystem(SystemId::GaiaBH1).BestFit;
    off.mass += 1500;
    const ResultContent missing =
        resultContent(summarizePoints(SystemId::GaiaBH1, off, ",", Language::German));
    EXPECT_FALSE(missing.sheet.massView);
    EXPECT_EQ(resultText(missing).find("Masse und Neigung"), std::string::npos);
}

} // namespace
