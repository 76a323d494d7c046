// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/datasystems.h"

#include "orbit/leastsquares.h"
#include "orbit/measuredpoints.h"
#include "orbit/orbitsearch.h"
#include "systems/constants.h"
#include "systems/embeddeddata.h"
#include "texts/numberformat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace {

// Stars the program can take as the visible one [solar masses].
constexpr double LightestStar = 0.05;
constexpr double HeaviestStar = 150;

// Periods the search tries [day]: below a day the tracer's 0.1-day steps
// cannot draw the curve.
constexpr double ShortestPeriod = 1.0;

// Both separators count, so "C:\data\star.csv" and "/data/star.csv" each give "star.csv". A name
// without a folder comes back whole.
std::string fileLabel(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `loaded` keeps its default of false, so a caller that tests it sees the failure. The slot in
// `system` is left at its default too.
LoadOutcome failed(std::string error) {
    LoadOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

// The orbit from the points alone, where the data determine one.
std::optional<OrbitFit> findOrbit(const std::vector<FitPoint>& points, double starMass,
                                  double shortestPeriod, double longestPeriod) {
    // A failed search becomes nullopt, so load() has one test for "an orbit is known" and cannot
    // read the elements of a failed fit.
    const OrbitFit fit = searchOrbit(points, starMass, shortestPeriod, longestPeriod);
    return fit.ok() ? std::optional<OrbitFit>(fit) : std::nullopt;
}

// Each check returns before installDataSystem is reached, which is why a refused file leaves the
// slot as it was. Not finding an orbit is no refusal: the system is then installed with the mean
// velocities as zero points and without a best fit.
LoadOutcome load(DataFile file, const std::string& fileName, Language language,
                 std::optional<double> starMassSolar, SystemId slot) {
    const std::string label = fileLabel(fileName);
    if (!file.ok()) {
        return failed(file.error);
    }
    double first = 0, last = 0;
    // The rows need not be sorted by epoch, so both ends are searched for instead of taken from
    // the first and last row.
    for (std::size_t i = 0; i < file.rows.size(); ++i) {
        first = i == 0 ? file.rows[i].epoch : std::min(first, file.rows[i].epoch);
        last = i == 0 ? file.rows[i].epoch : std::max(last, file.rows[i].epoch);
    }
    // Two rows at the same epoch are refused as well: the span would be zero, and the period
    // limits and the curve's steps below are derived from it.
    if (file.rows.size() < 2 || !(last > first)) {
        return failed(text(TextId::DataTooFewPoints, language, {label}));
    }
    const std::vector<std::string> instruments = zeroPointInstruments(file);
    for (const std::string& instrument : instruments) {
        const auto count = std::count_if(file.rows.begin(), file.rows.end(),
                                         [&](const auto& m) { return m.instrument == instrument; });
        // An instrument with a zero point of its own needs two rows, as a single one would be
        // matched exactly by that zero point and say nothing about the orbit.
        if (count < 2) {
            return failed(text(TextId::DataInstrumentTooFew, language, {label, instrument}));
        }
    }
    // A mass from the caller goes before the one in the file. The question for a mass comes after
    // the checks of the rows, so the user is not asked about a file that would be refused anyway.
    double star = 0;
    if (starMassSolar) {
        star = *starMassSolar;
    } else if (file.description.starMass.given()) {
        star = file.description.starMass.value;
    } else {
        LoadOutcome outcome = failed(text(TextId::DataNeedsStarMass, language, {label}));
        outcome.needsStarMass = true;
        return outcome;
    }
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(star >= LightestStar && star <= HeaviestStar)) {
        return failed(text(TextId::DataStarMassOutOfRange, language,
                           {formatGeneral(star, language == Language::German ? "," : ".")}));
    }

    DataSystemPlan plan;
    plan.slot = slot;
    plan.fileName = fileName;
    plan.starMassSolar = star;
    plan.t0 = chartStartEpoch(file);

    // A first systemic velocity per zero point: the (weighted) mean, so that
    // the search and the chart start from points about zero.
    const std::size_t groups = std::max<std::size_t>(1, instruments.size());
    // One entry per zero point, in the order of `instruments`. With no instruments listed there is
    // still one group, which takes all rows.
    std::vector<double> sum(groups, 0.0), weight(groups, 0.0);
    auto group = [&](const Measurement& m) {
        for (std::size_t k = 0; k < instruments.size(); ++k) {
            if (instruments[k] == m.instrument) {
                return k;
            }
        }
        // Reached when the list is empty or does not hold the row's instrument: such rows share
        // the first zero point.
        return std::size_t(0);
    };
    for (const Measurement& m : file.rows) {
        // The weight is the inverse square of the error: 10 ± 1 and 20 ± 2 weigh 1 and 0.25, which
        // gives a mean of (10 + 5) / 1.25 = 12.
        const double w = file.withErrors ? 1.0 / (m.rvError * m.rvError) : 1.0;
        sum[group(m)] += w * m.rv;
        weight[group(m)] += w;
    }
    plan.gammas.resize(groups);
    for (std::size_t k = 0; k < groups; ++k) {
        plan.gammas[k] = sum[k] / weight[k];
    }

    std::vector<FitPoint> points;
    for (const Measurement& m : file.rows) {
        FitPoint p;
        // Days count from t0 and velocities from the group's mean, so what the fit returns as
        // gamma is a correction to that mean, not the published systemic velocity.
        p.day = m.epoch - plan.t0;
        p.v = m.rv - plan.gammas[group(m)];
        // NaN marks a point without an error.
        p.sigma = file.withErrors ? m.rvError : std::numeric_limits<double>::quiet_NaN();
        p.zeroPoint = static_cast<int>(group(m));
        points.push_back(p);
    }
    const double span = last - first;
    // A period the file states (from more than these velocities) bounds the
    // search: within five of its errors, or 1 % where it gives none.
    double shortest = ShortestPeriod;
    // For a span of 100 days the search goes up to 300 days; for a span of 2 days the floor of 10
    // days applies.
    double longest = std::max(3 * span, 10 * ShortestPeriod);
    if (const StatedValue& p = file.description.period; p.given()) {
        // A missing upper error becomes 1 % of the period, and a missing lower one copies the
        // upper.
        const double plus = std::isfinite(p.plus) ? p.plus : 0.01 * p.value;
        const double minus = std::isfinite(p.minus) ? p.minus : plus;
        // An error counts as at least 0.1 % of the period, so a very precise value still leaves
        // the search some room: 100 days ± 0.01 gives 99.5 to 100.5 days. The lower end never
        // falls below ShortestPeriod.
        shortest = std::max(ShortestPeriod, p.value - 5 * std::max(minus, 0.001 * p.value));
        longest = p.value + 5 * std::max(plus, 0.001 * p.value);
    }
    const std::optional<OrbitFit> fit =
        findOrbit(points, star * constants::SolarMass, shortest, longest);

    plan.curveLow = 0;
    plan.curveHigh = 0;
    plan.periodMaxDays = std::max(2 * span, 10.0);
    if (fit) {
        for (std::size_t k = 0; k < groups; ++k) {
            // Adds the fit's correction to the mean already stored. Groups without a gamma of
            // their own in the fit take the common one.
            plan.gammas[k] += k < fit->gammas.size() ? fit->gammas[k] : fit->elements.gamma;
        }
        OrbitElements centred = fit->elements;
        centred.gamma = 0;
        // Samples the curve a little past the last point. The step is at least 0.1 day and grows
        // with the span: 1000 days are walked in steps of 0.5 day. Both limits start at 0, so the
        // range includes the zero line.
        for (double day = 0; day <= span * 1.05; day += std::max(0.1, span / 2000)) {
            const double v = orbitVelocity(centred, day);
            plan.curveLow = std::min(plan.curveLow, v);
            plan.curveHigh = std::max(plan.curveHigh, v);
        }
        // The range can only grow here: a span of 100 days gives 200, and a fitted period of 180
        // days raises it to 270.
        plan.periodMaxDays = std::max(plan.periodMaxDays, 1.5 * fit->elements.period);
        plan.planetMasses = fit->minimumMass < PlanetMassLimit;
    }
    // Count and kind are read now because `file` is moved from in the call below.
    const std::size_t count = file.rows.size();
    const EpochKind kind = file.epochKind;
    const DataSystem& installed = installDataSystem(std::move(file), plan);

    LoadOutcome outcome;
    outcome.loaded = true;
    outcome.system = slot;
    if (fit) {
        OrbitElements centred = fit->elements;
        // The systemic velocity is already in plan.gammas, so it must not enter the slider
        // positions a second time.
        centred.gamma = 0;
        SliderPositions start = StartPositions;
        const AdoptedPositions adopted =
            adoptedPositions(centred, start, slot, star * constants::SolarMass);
        // Comes after installDataSystem, so that the fit is set for the system now in the slot.
        setDataSystemBestFit(slot, adopted.positions);
        outcome.orbitFound = true;
    }
    outcome.note = text(TextId::DataLoaded, language,
                        {installed.caption, std::to_string(count), epochKindText(kind, language)});
    if (!fit) {
        outcome.note += " " + std::string(text(TextId::DataNoOrbitFound, language));
    }
    return outcome;
}

} // namespace

std::string epochKindText(EpochKind kind, Language language) {
    switch (kind) {
    case EpochKind::Days:
        return std::string(text(TextId::EpochKindDays, language));
    case EpochKind::JD:
        return std::string(text(TextId::EpochKindJD, language));
    case EpochKind::HJD:
        return std::string(text(TextId::EpochKindHJD, language));
    case EpochKind::BJD:
        return std::string(text(TextId::EpochKindBJD, language));
    case EpochKind::MJD:
        return std::string(text(TextId::EpochKindMJD, language));
    }
    // Reached only by a value outside the listed kinds. With no default label, a compiler can warn
    // when a new kind has no case.
    return {};
}

LoadOutcome loadDataSystem(std::string_view bytes, const std::string& fileName, Language language,
                           std::optional<double> starMassSolar, SystemId slot) {
    // A parse error travels inside the DataFile and is turned into a failed outcome by load().
    return load(parseDataFile(bytes, fileLabel(fileName), language), fileName, language,
                starMassSolar, slot);
}

LoadOutcome loadDataSystemFile(const std::string& path, Language language,
                               std::optional<double> starMassSolar) {
    return load(readDataFile(path, language), path, language, starMassSolar, SystemId::Loaded);
}

std::optional<double> parseStarMass(const std::string& typed, Language language,
                                    std::string* error) {
    std::string trimmed = typed;
    // For blank input the search gives npos, which min() cuts to the length, so the whole text is
    // erased. In the next line npos + 1 wraps to 0, which is harmless on the empty string.
    trimmed.erase(0, std::min(trimmed.find_first_not_of(" \t"), trimmed.size()));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    double value = 0;
    if (!parseDataNumber(trimmed, value) || !(value >= LightestStar && value <= HeaviestStar)) {
        // `error` may be null when the caller does not want the reason. The message quotes the
        // text as typed, before trimming.
        if (error) {
            *error = text(TextId::DataStarMassOutOfRange, language, {typed});
        }
        return std::nullopt;
    }
    return value;
}

void loadPreparedSystems() {
    static std::once_flag once;
    // Later calls return at once, and a call from another thread during the first one waits until
    // the slots are filled.
    std::call_once(once, [] {
        const std::pair<SystemId, std::string_view> files[] = {
            {SystemId::J0553, "j0553-1349.csv"},
            {SystemId::J0639, "j0639-3655.csv"},
            {SystemId::HD114762, "hd114762.csv"},
            {SystemId::Gaia4, "gaia4.csv"},
        };
        for (const auto& [slot, name] : files) {
            const std::optional<std::string_view> bytes = embeddedDataFile(name);
            // The program's own files: a fault is a build mistake the tests catch.
            if (bytes) {
                // No star mass is passed, so each of these files has to state its own.
                loadDataSystem(*bytes, std::string(name), Language::English, std::nullopt, slot);
            }
        }
    });
}
