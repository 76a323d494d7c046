// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/teachersheet.h"

#include "lesson/pointsummary.h"
#include "orbit/companion.h"
#include "orbit/measuredpoints.h"
#include "systems/constants.h"
#include "systems/measurements.h"
#include "systems/publishedorbits.h"
#include "texts/numberformat.h"

#include <cmath>

namespace {

std::string say(TextId id, Language l) {
    return std::string(text(id, l));
}

// A published figure, "126,6 ± 0,4°", or that none is published (its
// source is the section's note).
ResultRow publishedRow(std::string label, const PublishedValue& v, std::string_view unit,
                       Language l, std::string_view sep) {
    // An unpublished figure still gets its row, with words in place of the number, so the section
    // keeps its shape for all systems.
    if (!v.given) {
        return {std::move(label), {}, say(TextId::TeacherNotPublished, l)};
    }
    std::string value = formatGeneral(v.value, sep);
    if (v.sigma > 0) {
        value += " \u00B1 " + formatGeneral(v.sigma, sep);
    }
    // The unit follows without a blank, so the caller supplies one where it is wanted: the degree
    // sign comes bare, the solar mass with a blank in front.
    return {std::move(label), {}, value + std::string(unit)};
}

ResultSection taskSection(const Task& task, Language l, std::string_view sep) {
    ResultSection s;
    s.heading = say(TextId::TeacherTaskHeading, l);
    if (!task.text.empty()) {
        s.notes.push_back({NoteKind::Plain, task.text});
    }
    // Indexed by the number of the Hide value, so the order must follow that enum, and a new value
    // there needs a name here.
    const TextId names[] = {TextId::HideBestFitName, TextId::HideLeastSquaresName,
                            TextId::HideVerdictName, TextId::HideInclinationName,
                            TextId::HideNameName};
    std::string hidden;
    for (int h = 0; h < HideCount; ++h) {
        if (task.hides(static_cast<Hide>(h))) {
            hidden += (hidden.empty() ? "" : ", ") + say(names[h], l);
        }
    }
    s.notes.push_back({NoteKind::Caution, hidden.empty()
                                              ? say(TextId::TeacherHiddenNothing, l)
                                              : text(TextId::TeacherHidden, l, {hidden})});
    // The goal only governs when a hidden verdict appears, so it is not mentioned where the
    // verdict is open from the start.
    if (task.hides(Hide::Verdict)) {
        s.notes.push_back({NoteKind::Plain,
                           task.goalChi2
                               ? text(TextId::TeacherGoal, l, {formatGeneral(*task.goalChi2, sep)})
                               : say(TextId::TeacherNoGoal, l)});
    }
    return s;
}

} // namespace

// Builds the sections in the order they are read: the task, the published figures, the best fit
// and what to expect of it. The system's real caption is used instead of shownName, as the teacher
// must see which star a task hides.
TeacherSheet teacherSheet(const Task& task, SystemId system, Language l, std::string_view sep) {
    const ReferenceSystem& r = referenceSystem(system);
    TeacherSheet sheet;
    sheet.system = system;
    sheet.hasBestFit = r.hasBestFit;
    sheet.bestFit = r.BestFit;
    sheet.program = say(TextId::ProgramTitle, l);
    sheet.title = text(TextId::TeacherSheetTitle, l, {std::string(r.Caption)});
    sheet.sections.push_back(taskSection(task, l, sep));

    const std::string solar = say(TextId::UnitSolarMassShort, l);
    ResultSection published;
    published.heading = say(TextId::TeacherPublishedHeading, l);
    published.rows = {publishedRow(say(TextId::TeacherInclination, l), publishedInclination(system),
                                   "\u00B0", l, sep),
                      publishedRow(say(TextId::TeacherCompanionMass, l),
                                   publishedCompanionMass(system), " " + solar, l, sep),
                      {say(TextId::SheetStarMass, l), say(TextId::SheetStarMassMeaning, l),
                       formatFixed(r.StarMass / constants::SolarMass, 2, sep) + " " + solar}};
    // The sources, each once: the figures' columns have no room for them.
    std::string sources;
    // A source already contained in the collected text is skipped, so two figures from one paper
    // name it once. Figures that are not published add none.
    for (const PublishedValue* v :
         {&publishedInclination(system), &publishedCompanionMass(system)}) {
        if (v->given && !v->source.empty() && sources.find(v->source) == std::string::npos) {
            sources += (sources.empty() ? "" : "; ") + std::string(v->source);
        }
    }
    if (!sources.empty()) {
        published.notes.push_back({NoteKind::Plain, sources});
    }
    sheet.sections.push_back(published);

    ResultSection best;
    best.heading = say(TextId::TeacherBestFitHeading, l);
    ResultSection expected;
    expected.heading = say(TextId::TeacherExpectedHeading, l);
    // Without a stored best fit there is nothing to compute: the sheet ends after the note, with
    // three sections instead of four, and the expected values are left out.
    if (!r.hasBestFit) {
        best.notes.push_back({NoteKind::Caution, say(TextId::TeacherNoBestFit, l)});
        sheet.sections.push_back(best);
        return sheet;
    }
    // The measure of the stored curve as the panel takes it, whatever a
    // running task lets the window show.
    const OrbitQuantities q = computeOrbit(r.BestFit, r);
    const std::vector<FitPoint> points = fitPoints(measurements(system));
    // The curve is sampled for the measured points and compared with them; the report built from
    // this feeds both remaining sections. It does not pass through concealed(), so the verdict
    // stays in it.
    const FitReport report =
        makeFitReport(q, fitQuality(points, sampledCurve(system, r.BestFit, points)));
    const FitReportTexts t = fitReportTexts(report, l, sep);
    const std::array<std::string, ResultFieldCount> fields = resultTexts(q, sep);
    for (int i = 0; i < ResultFieldCount; ++i) {
        const FieldCaption c = fieldCaption(static_cast<ResultField>(i), l);
        const std::string& value = fields[static_cast<std::size_t>(i)];
        // Fields without a unit get no trailing blank.
        best.rows.push_back({c.label, c.meaning, c.unit.empty() ? value : value + " " + c.unit});
    }
    best.rows.push_back({"RMS", say(TextId::SheetRmsMeaning, l), t.rms + " km/s"});
    best.rows.push_back({say(TextId::FigureChiSquare, l), {}, t.chiSquare});
    sheet.sections.push_back(best);

    expected.rows.push_back(
        {"f(M)", say(TextId::SheetMassFunctionMeaning, l), t.massFunction + " " + solar});
    expected.rows.push_back({say(TextId::TableMinimumMass, l), {}, t.minimumMass + " " + solar});
    const PublishedValue& inclination = publishedInclination(system);
    if (inclination.given) {
        // The measured mass function and star mass leave the companion's mass open until an
        // inclination is known; the published one settles it. Without it the row is missing and
        // only the minimum mass is given.
        const double mass =
            companionMassAtInclination(report.massFunction, report.starMass, inclination.value);
        expected.rows.push_back(
            {say(TextId::TeacherTrueMass, l),
             "i = " + formatGeneral(inclination.value, sep) + "\u00B0",
             std::isfinite(mass) ? formatFixed(mass, 2, sep) + " " + solar : "\u2013"});
    }
    expected.notes = {{NoteKind::Verdict, t.verdict}, {NoteKind::Plain, t.verdictNote}};
    sheet.sections.push_back(expected);
    return sheet;
}

// One line per item, its kind first and the parts separated by tabs. In a row the value comes
// before the meaning, unlike in ResultRow: the meaning may be missing, and the value so keeps its
// column. Within a section the rows precede the notes.
std::string teacherSheetText(const TeacherSheet& sheet) {
    std::string out = "SHEET\t" + sheet.program + "\nTITLE\t" + sheet.title + "\n";
    for (const ResultSection& s : sheet.sections) {
        out += "HEADING\t" + s.heading + "\n";
        for (const ResultRow& r : s.rows) {
            out += "ROW\t" + r.label + "\t" + r.value +
                   (r.meaning.empty() ? "" : "\t" + r.meaning) + "\n";
        }
        for (const ResultNote& n : s.notes) {
            out += std::string(noteKindName(n.kind)) + "\t" + n.text + "\n";
        }
    }
    return out;
}
