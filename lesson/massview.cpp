// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/massview.h"

#include "orbit/companion.h"
#include "systems/constants.h"
#include "systems/publishedorbits.h"
#include "texts/numberformat.h"

#include <algorithm>
#include <cmath>

namespace {

using constants::InclinationPositionsPerDegree;
using constants::SolarMass;

// Room left of the plot for the mass labels, above it for the caption and
// below it for the inclination labels and caption [px].
constexpr ChartBox Plot{44, 22, 196, 246};
// A quarter is exact in binary, so repeated subtraction in describeLine adds no rounding drift.
constexpr double LineStep = 0.25; // [degrees]

constexpr std::uint32_t WhiteDwarfColour = 0xffdde7f5;
constexpr std::uint32_t NeutronStarColour = 0xfffbeec8;
constexpr std::uint32_t NoNeutronStarColour = 0xfff6d9d9;

constexpr double Pi = 3.14159265358979323846;

// In solar masses, the unit of the mass axis and the line's formulas.
double starMassOf(SystemId system) {
    return referenceSystem(system).StarMass / SolarMass;
}

// Onto the axis: i and 180 - i draw the same curve with the same mass.
double folded(double inclination) {
    // For example, 120 becomes 60, while 90 itself stays.
    return inclination > 90 ? 180 - inclination : inclination;
}

// Masses with about three significant digits; an error with its value's decimals.
int decimalsFor(double mass) {
    return mass >= 100 ? 0 : mass >= 10 ? 1 : mass >= 1 ? 2 : mass >= 0.1 ? 3 : 4;
}
std::string massText(double mass, std::string_view sep) {
    return formatDecimals(mass, decimalsFor(mass), sep);
}
std::string sigmaText(double sigma, double mass, std::string_view sep) {
    // The decimals follow the mass, not the error, so that both end at the same digit: a mass of
    // 9.62 gives its error two decimals as well.
    return formatDecimals(sigma, decimalsFor(mass), sep);
}

// Degrees as given, to two decimals at most; beyond 90 with the axis's value.
std::string inclinationText(double inclination, std::string_view sep) {
    // Rounding also removes the noise a subtraction leaves, so 126.6 reads "126.6° = 180° −
    // 53.4°".
    const auto rounded = [](double d) { return std::round(d * 100) / 100; };
    std::string t = formatGeneral(rounded(inclination), sep) + "°";
    if (inclination > 90) {
        t += " = 180° − " + formatGeneral(rounded(180 - inclination), sep) + "°";
    }
    return t;
}

// The inclination on the axis at which the line reaches `mass`: where
// sin^3 i = f (M + m)^2 / m^3; 90 degrees where no inclination reaches it.
double inclinationForMass(double f, double star, double mass) {
    // With f = 1 and a star of 1, a mass of 4 gives 25/64, about 47 degrees; a mass of 2 gives
    // 9/8, which no sine reaches.
    const double s3 = f * (star + mass) * (star + mass) / (mass * mass * mass);
    // Written as a negation so that a NaN also ends at 90 instead of reaching asin.
    if (!(s3 < 1)) {
        return 90;
    }
    return std::asin(std::cbrt(s3)) * 180 / Pi;
}

// Needs the plot box and both mass limits set in `c`, because the tick and band positions are
// computed from them.
void describeAxes(MassViewContent& c, Language language, std::string_view sep) {
    for (int degrees = 10; degrees <= 90; degrees += 10) {
        c.inclinationTicks.push_back(
            {double(degrees), massViewColumn(c, degrees), std::to_string(degrees)});
    }
    // Repeated multiplication by ten may land a hair above the upper limit; the factor 1.0001
    // keeps that last decade's label.
    for (double mass = c.lowestMass; mass <= c.highestMass * 1.0001; mass *= 10) {
        c.massTicks.push_back({mass, massViewRow(c, mass), formatGeneral(mass, sep)});
    }
    struct Band {
        double lowest;
        double highest;
        std::uint32_t colour;
        TextId label;
    };
    // The third band starts at its own limit, not where the second ends, so masses between those
    // two limits get no colour.
    const Band bands[] = {
        {c.lowestMass, WhiteDwarfMassLimit, WhiteDwarfColour, TextId::MassViewBandWhiteDwarf},
        {WhiteDwarfMassLimit, NeutronStarMassLimit, NeutronStarColour,
         TextId::MassViewBandNeutronStar},
        {NeutronStarCausalLimit, c.highestMass, NoNeutronStarColour,
         TextId::MassViewBandNoNeutronStar},
    };
    for (const Band& b : bands) {
        // Bands are cut to the axis, and one lying wholly outside it ends up with lowest >=
        // highest and is dropped.
        const double lowest = std::max(b.lowest, c.lowestMass);
        const double highest = std::min(b.highest, c.highestMass);
        if (lowest < highest) {
            // The row of the highest mass comes first because rows count downwards: the larger
            // mass is the upper edge.
            c.bands.push_back({lowest, highest, massViewRow(c, highest), massViewRow(c, lowest),
                               b.colour, std::string(text(b.label, language))});
        }
    }
}

// Walks from the highest inclination down, the direction in which the mass grows, so the first
// mass above the axis ends the line. `f` must be positive, which massViewContent ensures by
// calling this for a shown curve.
void describeLine(MassViewContent& c, double star) {
    const double f = c.massFunction;
    std::vector<MassViewPoint> line;
    // The small tolerance keeps the point at the lowest inclination itself.
    for (double i = MassViewHighestInclination; i >= MassViewLowestInclination - 1e-9;
         i -= LineStep) {
        const double m = companionMassAtInclination(f, star, i);
        if (m > c.highestMass) {
            // Into the top edge exactly, then no further.
            const double edge = inclinationForMass(f, star, c.highestMass);
            line.push_back({edge, c.highestMass, massViewColumn(c, edge), double(c.plot.top)});
            break;
        }
        line.push_back({i, m, massViewColumn(c, i), massViewRow(c, m)});
    }
    // Collected from high to low inclination; reversed, the points run from left to right.
    std::reverse(line.begin(), line.end());
    c.line = std::move(line);
}

} // namespace

std::string massViewMassText(double mass, std::string_view sep) {
    return massText(mass, sep);
}

std::string massViewSigmaText(double sigma, double mass, std::string_view sep) {
    return sigmaText(sigma, mass, sep);
}

// Linear and not limited: an inclination off the axis gives a column outside the plot, so callers
// test for that themselves.
double massViewColumn(const MassViewContent& c, double inclination) {
    return c.plot.left + (inclination - MassViewLowestInclination) /
                             (MassViewHighestInclination - MassViewLowestInclination) *
                             c.plot.width;
}

// Logarithmic, so each decade takes the same height: on an axis from 0.1 to 100, a mass of 10 lies
// a third of the way down. The mass must be positive to have a finite row.
double massViewRow(const MassViewContent& c, double mass) {
    const double top = std::log10(c.highestMass);
    const double bottom = std::log10(c.lowestMass);
    return c.plot.top + (top - std::log10(mass)) / (top - bottom) * c.plot.height;
}

// The inverse of massViewColumn, but limited to the axis, so a pointer beyond the plot's side
// yields the inclination at that end.
double massViewInclinationAt(const MassViewContent& c, double x) {
    const double i =
        MassViewLowestInclination +
        (x - c.plot.left) / c.plot.width * (MassViewHighestInclination - MassViewLowestInclination);
    return std::clamp(i, MassViewLowestInclination, MassViewHighestInclination);
}

bool massViewHitsSliderPoint(const MassViewContent& c, double x, double y) {
    if (!c.shown || !c.sliderPointInside) {
        return false;
    }
    return std::hypot(x - c.sliderPoint.x, y - c.sliderPoint.y) <= MassViewGrabRadius;
}

MassViewContent massViewContent(SystemId system, const SliderPositions& positions,
                                const FitReport* report, Language language, std::string_view sep) {
    MassViewContent c;
    c.system = system;
    c.plot = Plot;
    c.inclinationCaption = text(TextId::MassViewInclinationCaption, language);
    c.massCaption = "M₂ (M☉)";
    const double star = starMassOf(system);
    // The null test comes first, so a missing report is never read. A positive mass function is
    // required because the logarithms and the line below depend on it.
    c.shown = report && report->verdictShown() && report->massFunction > 0;
    c.massFunction = c.shown ? report->massFunction : 0;
    c.minimumMass = c.shown ? minimumCompanionMass(c.massFunction, star) : 0;
    // Decades from well below the minimum mass (and below the white dwarfs)
    // to well above it, so that the line crosses the bands it can reach.
    const double m0 = c.shown ? c.minimumMass : 1.0;
    // A minimum mass of 3.7 gives an axis from 0.1 to 100; one of 0.1 lowers the bottom to 0.01.
    // The top is at least 100, so the axis has a positive length.
    c.lowestMass = std::min(0.1, std::pow(10.0, std::floor(std::log10(m0 / 2))));
    c.highestMass = std::pow(10.0, std::ceil(std::log10(std::max(20 * m0, 30.0))));
    describeAxes(c, language, sep);
    // Without a fitting curve the page still has its axes and bands, plus the advice; the points
    // and their texts stay unset.
    if (!c.shown) {
        c.advice = text(TextId::MassViewNotFitting, language);
        return c;
    }
    describeLine(c, star);

    const ReferenceSystem& s = referenceSystem(system);
    c.sliderInclination = positions.inclination / InclinationPositionsPerDegree;
    const double mass = positions.mass / s.massPositionsPerSolarMass;
    const double axis = folded(c.sliderInclination);
    c.sliderPoint = {axis, mass, massViewColumn(c, axis), massViewRow(c, mass)};
    // The point is computed even when it lies off the axes; this flag is what
    // massViewHitsSliderPoint checks before it lets the point be grabbed.
    c.sliderPointInside =
        axis >= MassViewLowestInclination && mass >= c.lowestMass && mass <= c.highestMass;

    auto fill = [&](TextId id, std::vector<std::string> args) {
        return fillIn(text(id, language), args);
    };
    c.explanation =
        fill(TextId::MassViewExplanation,
             {std::string(s.Caption), massText(c.massFunction, sep), massText(c.minimumMass, sep),
              formatGeneral(WhiteDwarfMassLimit, sep), formatGeneral(NeutronStarMassLimit, sep),
              formatGeneral(NeutronStarCausalLimit, sep)});
    // Takes the unfolded inclination, so a slider beyond 90 degrees is shown with both values.
    c.sliderText = fill(TextId::MassViewSliderPoint,
                        {inclinationText(c.sliderInclination, sep), massText(mass, sep)});

    const PublishedValue& i = publishedInclination(system);
    const PublishedValue& m = publishedCompanionMass(system);
    if (i.given) {
        const double a = folded(i.value);
        // This mass comes from the drawn curve at the published inclination. The published mass is
        // placed separately in the same column, so the two can be compared.
        const double there = companionMassAtInclination(c.massFunction, star, a);
        c.publishedPoint = MassViewPoint{a, there, massViewColumn(c, a), massViewRow(c, there)};
        // No test against the lower mass limit: the axis starts at or below half the minimum mass,
        // and the line never goes under that minimum.
        c.publishedInside = a >= MassViewLowestInclination && there <= c.highestMass;
        c.publishedText =
            fill(TextId::MassViewPublished,
                 {inclinationText(i.value, sep), std::string(i.source), massText(there, sep)});
        if (m.given) {
            c.publishedMass =
                MassViewPoint{a, m.value, massViewColumn(c, a), massViewRow(c, m.value)};
            c.publishedMassSigma = m.sigma;
            c.publishedMassTop = massViewRow(c, m.value + m.sigma);
            // An error as large as the value would leave zero or less, which has no logarithm, so
            // the bar ends at the bottom of the axis.
            c.publishedMassBottom = massViewRow(c, std::max(m.value - m.sigma, c.lowestMass));
            c.publishedText += ' ';
            c.publishedText += fill(
                TextId::MassViewPublishedMass,
                {massText(m.value, sep), sigmaText(m.sigma, m.value, sep), std::string(m.source)});
        }
    } else if (m.given) {
        // Without a published inclination there is no column to put the mass in, just a row on the
        // mass axis.
        c.publishedMassOnAxis = massViewRow(c, m.value);
        c.publishedMassSigma = m.sigma;
        c.publishedText =
            fill(TextId::MassViewPublishedMassOnly,
                 {massText(m.value, sep), sigmaText(m.sigma, m.value, sep), std::string(m.source)});
    }
    return c;
}

AlongLine positionsAlongLine(SystemId system, const SliderPositions& from, double f,
                             double inclination) {
    AlongLine out{from, std::nullopt};
    // Without a positive mass function there is no line to follow, so the sliders' positions come
    // back unchanged.
    if (!(f > 0)) {
        return out;
    }
    const ReferenceSystem& s = referenceSystem(system);
    const double star = starMassOf(system);
    // Exactly 90 counts as the lower side.
    const bool beyond90 = from.inclination > 90 * InclinationPositionsPerDegree;
    const auto toSlider = [&](double axis) {
        // Rounded before mirroring, so an axis value of 60 lands on the positions for 60 and 120
        // degrees symmetrically.
        const auto p = static_cast<std::int32_t>(std::lround(axis * InclinationPositionsPerDegree));
        return beyond90 ? static_cast<std::int32_t>(180 * InclinationPositionsPerDegree) - p : p;
    };
    const double a = std::clamp(inclination, MassViewLowestInclination, MassViewHighestInclination);
    std::int32_t incl = toSlider(a);
    // Uses the inclination after rounding to a slider step, not the one asked for, so the mass
    // fits the position really set.
    const double m = companionMassAtInclination(f, star, incl / InclinationPositionsPerDegree);
    // Near zero inclination the mass can become huge, and converting a double beyond the integer's
    // range is undefined; the limits keep it convertible before the slider's range is applied.
    auto mass = static_cast<std::int32_t>(
        std::clamp(std::round(m * s.massPositionsPerSolarMass), -1e9, 1e9));
    const SliderRange range = sliderRange(Slider::Mass, system);
    if (mass > range.maximum || mass < range.minimum) {
        // The slider's end: the point stays where the line has that mass.
        mass = std::clamp(mass, range.minimum, range.maximum);
        // Solved backwards from the limited mass, on the same side of 90 degrees as before. If
        // even 90 degrees needs more than that mass, the inclination becomes 90.
        incl = toSlider(inclinationForMass(f, star, mass / s.massPositionsPerSolarMass));
        out.stoppedAt = Slider::Mass;
    }
    // The other sliders keep the positions given in `from`.
    out.positions.inclination = incl;
    out.positions.mass = mass;
    return out;
}
