// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/pointsummary.h"
#include "orbit/leastsquares.h"
#include "texts/texts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the caption strip under a saved picture and the A4 result sheet say,
// in their order, in one language: written once here, so that the desktop,
// rvcurve and the page in the browser only lay it out and cannot drift
// apart in a word or a figure.

// One figure: a bold name, a few muted words of meaning (may be empty) and
// the value with its unit.
struct ResultRow {
    std::string label;
    std::string meaning;
    std::string value;
};

// How a paragraph of a section is set.
enum class NoteKind {
    Plain,   // small, muted
    Rich,    // small, muted, the catalogue's rich text (an exponent)
    Caution, // small, bold, black: the reader must not miss it
    Verdict, // the verdict, bold, black, larger
};

// "NOTE", "RICHNOTE", "CAUTION", "VERDICT": the kind's name in
// resultText and for the page.
const char* noteKindName(NoteKind kind);

struct ResultNote {
    NoteKind kind = NoteKind::Plain;
    std::string text;
};

struct ResultSection {
    std::string heading;
    std::vector<ResultRow> rows;
    std::vector<ResultNote> notes; // after the rows
};

// The strip under the chart area of a saved picture.
struct CaptionStripContent {
    std::string caption;               // the system's name
    std::string withoutErrorsNote;     // beside it; empty where the points carry errors
    std::vector<ResultRow> fields;     // the seven results, value with unit
    std::vector<ResultRow> fitFigures; // RMS, chi-square, f(M), minimum mass
    std::string verdict;
    // With a least-squares fit: the red curve's legend and its elements
    // (short labels); both empty without one.
    std::string legend;
    std::vector<ResultRow> fittedFigures;
};

// The A4 sheet, top to bottom. The date itself is the front end's.
struct SheetContent {
    std::string program;
    std::string title;
    std::string pdfTitle; // the document's title, for the file's properties
    std::string nameLabel;
    std::string dateLabel;
    std::vector<std::string>
        legend;                 // under the chart: slider curve, least squares; empty without a fit
    ResultSection orbit;        // left column
    ResultSection fit;          // right column, beside it
    ResultSection massFunction; // across: the first row left, the second right
    std::optional<ResultSection> leastSquares; // its rows in two columns
    ResultSection companion;                   // a heading without a rule
    // "Masse und Neigung": the masses the curve gives along the
    // inclinations and what is published; only while the curve meets the
    // points.
    std::optional<ResultSection> massView;
    ResultSection sources; // one note per paper
    // Under a task: its words and whether the curve reached its goal.
    std::optional<ResultSection> task;
};

struct ResultContent {
    SystemId system = SystemId::GaiaBH1;
    SliderPositions positions = StartPositions;
    Language language = Language::German;
    std::string decimalSeparator = ".";
    // The least-squares orbit drawn in red, only a successful one.
    std::optional<OrbitFit> leastSquares;
    CaptionStripContent strip;
    SheetContent sheet;
};

// The content for `summary` and, while one exists, the least-squares `fit`
// (a failed fit is left out, as if there were none).
ResultContent resultContent(const PointSummary& summary,
                            const std::optional<OrbitFit>& fit = std::nullopt);

// "−48,4 Tage (−84 Pixel)": the curve's time offset on the chart's day
// scale, with the slider's own figure after it.
std::string offsetText(SystemId system, int offset, std::string_view decimalSeparator,
                       Language language);

// The content as lines, strip first, then the sheet in its order: one
// "KIND<TAB>text" line per text, "ROW<TAB>label<TAB>value" per figure (a
// fourth field gives its meaning where it has one). What rvcurve
// --result-text prints and the tests compare the front ends' texts with.
std::string resultText(const ResultContent& content);
