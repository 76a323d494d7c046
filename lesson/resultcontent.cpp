// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/resultcontent.h"

#include "lesson/fittable.h"
#include "lesson/massview.h"
#include "lesson/task.h"
#include "orbit/companion.h"
#include "orbit/fitreport.h"
#include "systems/citations.h"
#include "systems/constants.h"
#include "systems/publishedorbits.h"
#include "texts/numberformat.h"

namespace {

// "12,8°" or "185,59 Tage": a value with its unit, if it has one.
std::string withUnit(const std::string& value, std::string_view unit) {
    return unit.empty() ? value : value + " " + std::string(unit);
}

// Swaps each ASCII hyphen for the typographic minus U+2212, so "-84" comes out with a real minus
// sign. The inserted character contains no '-', so searching on from the same position finds the
// next hyphen and the loop ends.
std::string minusSigns(std::string s) {
    for (std::size_t at = s.find('-'); at != std::string::npos; at = s.find('-', at)) {
        s.replace(at, 1, "\u2212");
    }
    return s;
}

// Turns one summary, and a least-squares orbit if there is one, into the strip and the sheet. It
// keeps a reference to the summary and a bare pointer to the fit, so both must outlive it; a null
// pointer means that no least-squares content is written. Language and separator are copied and
// apply to every text it builds.
class Builder {
public:
    Builder(const PointSummary& summary, const OrbitFit* fit)
        : m_s(summary), m_fit(fit), m_l(summary.language), m_sep(summary.decimalSeparator) {}

    std::string say(TextId id) const { return std::string(text(id, m_l)); }
    std::string solarMasses() const { return say(TextId::UnitSolarMassShort); }

    std::vector<ResultRow> fields() const {
        std::vector<ResultRow> rows;
        for (int i = 0; i < ResultFieldCount; ++i) {
            // The loop index serves both as the ResultField and as the position in fieldTexts, so
            // the enumerators and that array must keep the same order. A caption without a unit,
            // such as omega's, leaves the value text as it is.
            const FieldCaption c = fieldCaption(static_cast<ResultField>(i), m_l);
            rows.push_back({c.label, c.meaning,
                            withUnit(m_s.fieldTexts[static_cast<std::size_t>(i)], c.unit)});
        }
        return rows;
    }

    // The figures of the fit panel.
    std::vector<ResultRow> fitFigures() const {
        const FitReportTexts& t = m_s.reportTexts;
        // The order is fixed: sheet() picks these rows by position, 0 and 1 for the fit section, 2
        // and 3 for the mass function. A row inserted or moved here shifts figures into the wrong
        // section.
        return {{"RMS", say(TextId::SheetRmsMeaning), withUnit(t.rms, "km/s")},
                {say(TextId::FigureChiSquare), {}, t.chiSquare},
                {"f(M)", say(TextId::SheetMassFunctionMeaning),
                 withUnit(t.massFunction, solarMasses())},
                {say(TextId::TableMinimumMass), {}, withUnit(t.minimumMass, solarMasses())}};
    }

    // The least-squares elements for the strip: short labels, so that three
    // fit on a line next to the legend.
    std::vector<ResultRow> fittedFigures() const {
        const auto uncertain = [&](double value, double sigma) {
            return withUncertainty(value, sigma, m_sep);
        };
        // Reads through m_fit without a test, so call this only with a fit present, as strip()
        // does.
        const OrbitElements& v = m_fit->elements;
        const OrbitElements& e = m_fit->sigma;
        // The fit holds omega in radians. Value and error are scaled by the same factor: 0.1 with
        // an error of 0.01 becomes about 5.73 with 0.57 degrees.
        const double degrees = 180.0 / constants::Pi;
        return {{"P", {}, withUnit(uncertain(v.period, e.period), say(TextId::FieldPeriodUnit))},
                {"e", {}, uncertain(v.eccentricity, e.eccentricity)},
                {"omega", {}, uncertain(v.omega * degrees, e.omega * degrees) + "\u00B0"},
                {"K", {}, withUnit(uncertain(v.amplitude, e.amplitude), "km/s")},
                {"f(M)",
                 {},
                 withUnit(uncertain(m_fit->massFunction, m_fit->massFunctionSigma), solarMasses())},
                {say(TextId::TableMinimumMass),
                 {},
                 withUnit(uncertain(m_fit->minimumMass, m_fit->minimumMassSigma), solarMasses())}};
    }

    CaptionStripContent strip() const {
        CaptionStripContent c;
        c.caption = shownName(m_s.system, m_l);
        if (m_s.withoutErrors) {
            c.withoutErrorsNote = say(TextId::NoErrorsNote);
        }
        c.fields = fields();
        c.fitFigures = fitFigures();
        // The strip names the figures only; their meaning is the sheet's.
        for (ResultRow& r : c.fitFigures) {
            r.meaning.clear();
        }
        for (ResultRow& r : c.fields) {
            r.meaning.clear();
        }
        c.verdict = m_s.reportTexts.verdict;
        // Without a fit the legend and its figures both stay empty; resultText tests the legend
        // alone to decide whether to write either.
        if (m_fit != nullptr) {
            c.legend = say(TextId::LegendLeastSquares);
            c.fittedFigures = fittedFigures();
        }
        return c;
    }

    SheetContent sheet() const {
        // The name as it may be shown, which can differ from the system's own Caption. Titles use
        // this one, and the sources section below compares the two.
        const std::string caption = shownName(m_s.system, m_l);
        const FitReportTexts& t = m_s.reportTexts;
        const std::vector<ResultRow> figures = fitFigures();
        SheetContent c;
        c.program = say(TextId::ProgramTitle);
        c.title = text(TextId::SheetTitle, m_l, {caption});
        c.pdfTitle = text(TextId::SheetPdfTitle, m_l, {caption});
        c.nameLabel = say(TextId::SheetName);
        c.dateLabel = say(TextId::SheetDate);
        if (m_fit != nullptr) {
            c.legend = {say(TextId::LegendSliderCurve), say(TextId::LegendLeastSquares)};
        }

        c.orbit.heading = say(TextId::SheetOrbitHeading);
        c.orbit.rows = fields();
        // Star mass and offset are appended after the results from fields(), so they appear on the
        // sheet but not in the strip.
        c.orbit.rows.push_back(
            {say(TextId::SheetStarMass), say(TextId::SheetStarMassMeaning),
             withUnit(formatFixed(m_s.report.starMass, 2, m_sep), solarMasses())});
        // The curve's phase: not among the results, but needed to draw it again.
        c.orbit.rows.push_back({say(TextId::SheetOffset),
                                {},
                                offsetText(m_s.system, m_s.positions.offset, m_sep, m_l)});

        c.fit.heading = say(TextId::SheetFitHeading);
        // RMS and chi-square go here; f(M) and the minimum mass, rows 2 and 3 of the same list, go
        // to the section after it.
        c.fit.rows = {figures[0], figures[1]};
        c.fit.notes = {{NoteKind::Plain, t.fitNote}};

        c.massFunction.heading = say(TextId::SheetMassFunctionHeading);
        c.massFunction.rows = {figures[2], figures[3]};
        c.massFunction.notes = {{NoteKind::Plain, t.minimumNote}};

        if (m_fit != nullptr) {
            ResultSection ls;
            ls.heading = say(TextId::SheetLeastSquaresHeading);
            // These rows come as pairs of name and value. Their meaning stays empty, so resultText
            // writes them with three fields instead of four.
            for (auto& [name, value] : leastSquaresRows(*m_fit, m_l, m_sep)) {
                ls.rows.push_back({name, {}, value});
            }
            const std::string warning = phaseCoverageWarning(*m_fit, m_l);
            if (!warning.empty()) {
                ls.notes.push_back({NoteKind::Caution, warning});
            }
            // Set only inside this branch: without a fit the optional stays empty, and resultText
            // leaves out the whole section, heading included.
            c.leastSquares = std::move(ls);
        }

        c.companion.heading = say(TextId::SheetCompanionHeading);
        c.companion.notes = {{NoteKind::Verdict, t.verdict},
                             {NoteKind::Rich, massFunctionNote(m_l)},
                             {NoteKind::Plain, t.verdictNote}};

        // Both conditions are needed. A task may hide the verdict, and the masses along the line
        // would then give away what it conceals; a mass function of zero would put the companion's
        // mass at zero for every inclination.
        if (m_s.report.verdictShown() && m_s.report.massFunction > 0) {
            c.massView = massView();
        }

        c.sources.heading = say(TextId::SheetSourceHeading);
        if (m_s.withoutErrors) {
            c.sources.notes.push_back({NoteKind::Caution, say(TextId::NoErrorsNote)});
        }
        // Equal names are taken as the sign that nothing is hidden. If they differ, a single note
        // replaces all citations.
        if (caption != referenceSystem(m_s.system).Caption) {
            // The papers' titles name the star the task hides.
            c.sources.notes.push_back({NoteKind::Plain, say(TextId::SourcesConcealed)});
        } else {
            for (const std::string& citation : citationTexts(m_s.system, m_l)) {
                c.sources.notes.push_back({NoteKind::Plain, citation});
            }
        }
        c.task = task();
        return c;
    }

    // What the page "Masse und Neigung" shows, in figures: the line at a few
    // inclinations and at the published one, and the published mass. In
    // sentences: with a least-squares table the page has no room for rows.
    ResultSection massView() const {
        ResultSection s;
        s.heading = say(TextId::MassViewHeading);
        const double f = m_s.report.massFunction;
        const double star = m_s.report.starMass;
        // The companion's mass for an inclination in degrees, with f(M) and the star's mass held
        // fixed. It is smallest at 90 degrees and grows as the orbit tilts towards face-on: for a
        // star of 1 and f(M) = 0.25 solar masses it is 1 at 90 degrees and about 3.4 at 30.
        const auto mass = [&](double degrees) {
            return withUnit(massViewMassText(companionMassAtInclination(f, star, degrees), m_sep),
                            solarMasses());
        };
        // Brings its own leading space and brackets, so a value without a named source ends
        // cleanly with nothing after it.
        const auto source = [](std::string_view name) {
            return name.empty() ? std::string() : " (" + std::string(name) + ")";
        };
        // The catalogue text takes the four masses by position, so they must stay in the order 90,
        // 60, 45, 30 degrees. The published values are then added to the same string, each
        // sentence with a space before it, to make one paragraph.
        std::string line =
            text(TextId::SheetMassViewLine, m_l, {mass(90), mass(60), mass(45), mass(30)});
        const PublishedValue& i = publishedInclination(m_s.system);
        if (i.given) {
            const std::string published = formatGeneral(i.value, m_sep) + " \u00B1 " +
                                          formatGeneral(i.sigma, m_sep) + "\u00B0" +
                                          source(i.source);
            line += ' ' + text(TextId::SheetMassViewAtPublished, m_l, {published, mass(i.value)});
        }
        const PublishedValue& m = publishedCompanionMass(m_s.system);
        if (m.given) {
            const std::string value = massViewMassText(m.value, m_sep) + " \u00B1 " +
                                      massViewSigmaText(m.sigma, m.value, m_sep);
            // The unit is added once, after value and error together, and the source follows it.
            line += ' ' + text(TextId::SheetMassViewPublished, m_l,
                               {withUnit(value, solarMasses()) + source(m.source)});
        }
        s.notes = {{NoteKind::Plain, line}};
        if (m_fit == nullptr) { // a least-squares table leaves no room for it on the page
            s.notes.push_back({NoteKind::Plain, say(TextId::SheetMassViewNote)});
        }
        return s;
    }

    // The task the sheet was made under: its words and whether the curve
    // reached its goal.
    std::optional<ResultSection> task() const {
        const RunningTask* running = runningTask();
        if (running == nullptr) {
            return std::nullopt;
        }
        ResultSection s;
        s.heading = say(TextId::SheetTaskHeading);
        if (!running->task.text.empty()) {
            s.notes.push_back({NoteKind::Plain, running->task.text});
        }
        // Tests whether a goal exists, not its size. A task without one gets its heading and words
        // but no line about reaching it.
        if (const std::optional<double> goal = running->task.goalChi2) {
            // A goal already marked as reached stays reached on the sheet even if the present
            // curve misses it; the report is consulted only while that mark is not set.
            const bool reached = running->goalReached || meetsGoal(running->task, m_s.report);
            s.notes.push_back({NoteKind::Caution, text(reached ? TextId::SheetTaskGoalReached
                                                               : TextId::SheetTaskGoalOpen,
                                                       m_l, {formatGeneral(*goal, m_sep)})});
        }
        return s;
    }

private:
    const PointSummary& m_s;
    const OrbitFit* m_fit;
    Language m_l;
    std::string m_sep;
};

void line(std::string& out, std::string_view kind, const std::string& text) {
    out.append(kind).append("\t").append(text).append("\n");
}

void rows(std::string& out, const std::vector<ResultRow>& rows) {
    for (const ResultRow& r : rows) {
        out.append("ROW\t").append(r.label).append("\t").append(r.value);
        if (!r.meaning.empty()) {
            out.append("\t").append(r.meaning);
        }
        out.append("\n");
    }
}

// Writes heading, rows and notes in that order. The heading line appears even where a section has
// no rows, as with the companion's.
void section(std::string& out, const ResultSection& s) {
    line(out, "HEADING", s.heading);
    rows(out, s.rows);
    for (const ResultNote& n : s.notes) {
        line(out, noteKindName(n.kind), n.text);
    }
}

} // namespace

const char* noteKindName(NoteKind kind) {
    switch (kind) {
    case NoteKind::Plain:
        return "NOTE";
    case NoteKind::Rich:
        return "RICHNOTE";
    case NoteKind::Caution:
        return "CAUTION";
    case NoteKind::Verdict:
        return "VERDICT";
    }
    // Reached only by a value outside the enumerators, which then counts as a plain note. A new
    // kind needs its own case above, or it would be written as NOTE.
    return "NOTE";
}

std::string offsetText(SystemId system, int offset, std::string_view decimalSeparator,
                       Language language) {
    // The slider counts pixels, and the system's scale turns them into days: at about 1.736 pixels
    // per day, -84 pixels are -48.4 days.
    const double days = offset / referenceSystem(system).PixelsPerDay;
    // Only the two numbers get the typographic minus, before they are inserted, so hyphens in the
    // catalogue's wording stay untouched.
    return text(
        TextId::SheetOffsetValue, language,
        {minusSigns(formatFixed(days, 1, decimalSeparator)), minusSigns(std::to_string(offset))});
}

ResultContent resultContent(const PointSummary& summary, const std::optional<OrbitFit>& fit) {
    ResultContent c;
    c.system = summary.system;
    c.positions = summary.positions;
    c.language = summary.language;
    c.decimalSeparator = summary.decimalSeparator;
    if (fit && fit->ok()) {
        c.leastSquares = fit; // a failed fit changes nothing
    }
    // The pointer leads into c's own copy of the fit, not to the argument. Set c.leastSquares
    // before this line and leave it alone until strip and sheet are built.
    const Builder b(summary, c.leastSquares ? &*c.leastSquares : nullptr);
    c.strip = b.strip();
    c.sheet = b.sheet();
    return c;
}

std::string resultText(const ResultContent& c) {
    std::string out;
    const CaptionStripContent& strip = c.strip;
    line(out, "STRIP", strip.caption);
    if (!strip.withoutErrorsNote.empty()) {
        line(out, "NOTE", strip.withoutErrorsNote);
    }
    rows(out, strip.fields);
    rows(out, strip.fitFigures);
    line(out, "VERDICT", strip.verdict);
    if (!strip.legend.empty()) {
        line(out, "LEGEND", strip.legend);
        rows(out, strip.fittedFigures);
    }

    const SheetContent& s = c.sheet;
    line(out, "SHEET", s.program);
    line(out, "TITLE", s.title);
    line(out, "NAME", s.nameLabel);
    line(out, "DATE", s.dateLabel);
    // The task comes directly after the name and date labels, ahead of legends and figures,
    // although it is the last member of SheetContent. Moving it changes the text that rvcurve
    // prints and the tests compare.
    if (s.task) {
        section(out, *s.task);
    }
    for (const std::string& legend : s.legend) {
        line(out, "LEGEND", legend);
    }
    section(out, s.orbit);
    section(out, s.fit);
    section(out, s.massFunction);
    if (s.leastSquares) {
        section(out, *s.leastSquares);
    }
    section(out, s.companion);
    if (s.massView) {
        section(out, *s.massView);
    }
    section(out, s.sources);
    return out;
}
