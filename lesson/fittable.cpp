// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/fittable.h"

#include "orbit/portablemath.h"
#include "systems/constants.h"

#include <algorithm>
#include <cmath>

#include "texts/numberformat.h"

namespace {

// An en dash, shown in place of a figure that does not exist.
const std::string NotAvailable = "\u2013";

std::string number(double value, int decimals, std::string_view sep) {
    return formatDecimals(value, decimals, sep);
}

} // namespace

// Three cases: a value that is not finite gives the dash, a value without a usable uncertainty
// stands alone, and otherwise both figures share the same decimals. The unit is left to the
// caller.
std::string withUncertainty(double value, double sigma, std::string_view sep) {
    if (!std::isfinite(value)) {
        return NotAvailable;
    }
    // A sigma of zero, below zero, NaN or infinite cannot fix the decimals, so the value is shown
    // to four significant digits where the limits of 0 and 6 decimals allow it.
    if (!(sigma > 0) || !std::isfinite(sigma)) {
        // The magnitude is the power of ten of the first digit: 185.39 has 2, which leaves 1
        // decimal, "185.4". Zero is set apart because its logarithm is not finite and could not be
        // converted to int.
        const int magnitude = value == 0 ? 0 : int(std::floor(portable::log10(std::abs(value))));
        return number(value, std::clamp(3 - magnitude, 0, 6), sep);
    }
    // Two significant digits of the uncertainty fix the decimals of both.
    const int decimals = std::clamp(1 - int(std::floor(portable::log10(sigma))), 0, 6);
    // With 185.39 and 0.52 the logarithm of sigma rounds down to -1, so 2 decimals: "185.39 ±
    // 0.52". A sigma of 12 gives none. The limit at 0 means that large uncertainties keep all
    // their whole digits.
    return number(value, decimals, sep) + " \u00B1 " + number(sigma, decimals, sep);
}

std::string phaseCoverageText(double coverage) {
    // lround has no defined result for NaN or infinity, so these are caught first.
    if (!std::isfinite(coverage)) {
        return NotAvailable;
    }
    return std::to_string(std::lround(100.0 * coverage)) + " %";
}

// The captions double as keys: leastSquaresDialogContent finds the explanation of a row by its
// caption. A new row here needs an entry in the `tips` table there, or it appears without one.
std::vector<std::pair<std::string, std::string>> leastSquaresRows(const OrbitFit& fit, Language l,
                                                                  std::string_view sep) {
    // The elements of a failed fit are no result, so no rows are made from them.
    if (!fit.ok()) {
        return {};
    }
    const OrbitElements& v = fit.elements;
    const OrbitElements& s = fit.sigma;
    // Omega and its uncertainty are in radians and both need the factor: a sigma of 0.01 shows as
    // 0.57 degrees.
    const double degrees = 180.0 / constants::Pi;
    const auto caption = [l](TextId id) { return std::string(text(id, l)); };
    const auto solarMasses = [l](const std::string& figure) {
        return text(TextId::UnitSolarMasses, l, {figure});
    };
    return {
        {caption(TextId::TablePeriod),
         text(TextId::UnitDays, l, {withUncertainty(v.period, s.period, sep)})},
        {caption(TextId::TableEccentricity), withUncertainty(v.eccentricity, s.eccentricity, sep)},
        {caption(TextId::TableOmega),
         withUncertainty(v.omega * degrees, s.omega * degrees, sep) + std::string("\u00B0")},
        {caption(TextId::TableAmplitude), withUncertainty(v.amplitude, s.amplitude, sep) + " km/s"},
        {caption(TextId::TablePeriastron),
         text(TextId::UnitDayNumber, l, {withUncertainty(v.periastronDay, s.periastronDay, sep)})},
        {caption(TextId::TableGamma), withUncertainty(v.gamma, s.gamma, sep) + " km/s"},
        {caption(TextId::TableChiSquare),
         fit.unweighted ? NotAvailable : number(fit.reducedChiSquare, 2, sep)},
        {caption(TextId::TableMassFunction),
         solarMasses(withUncertainty(fit.massFunction, fit.massFunctionSigma, sep))},
        {caption(TextId::TableMinimumMass),
         solarMasses(withUncertainty(fit.minimumMass, fit.minimumMassSigma, sep))},
        {caption(TextId::TablePhaseCoverage),
         text(TextId::UnitOfAnOrbit, l, {phaseCoverageText(fit.phaseCoverage)})},
    };
}

std::string phaseCoverageWarning(const OrbitFit& fit, Language l) {
    // The negated comparison also lets a NaN coverage pass without a warning.
    if (!fit.ok() || !(fit.phaseCoverage < MinimumPhaseCoverage)) {
        return {};
    }
    // No percentage: the share depends on the fitted period, which these
    // points do not determine (the table row gives the fit's own figure).
    return std::string(text(TextId::PhaseCoverageWarning, l));
}

std::string fitFailureText(const OrbitFit& fit, Language l, std::string_view sep) {
    // Each failure picks its own text and the figures that belong to it. No failure leaves the
    // switch and ends at the empty string below.
    switch (fit.failure) {
    case FitFailure::None:
        break;
    case FitFailure::TooFewPoints:
        // The most specific reason comes first: one group that is too small is named even if the
        // total is too small as well. The index counts from 0, so the user reads 1 for the first
        // group.
        if (fit.shortGroup) {
            return text(TextId::FitGroupTooSmall, l, {std::to_string(*fit.shortGroup + 1)});
        }
        // With several zero points the minimum depends on their number, so the message gives that
        // number and the minimum that goes with it.
        if (fit.zeroPoints > 1) {
            return text(TextId::FitTooFewPointsGroups, l,
                        {std::to_string(fit.points),
                         std::to_string(minimumFitPoints(fit.zeroPoints)),
                         std::to_string(fit.zeroPoints)});
        }
        return text(TextId::FitTooFewPoints, l,
                    {std::to_string(fit.points), std::to_string(MinimumFitPoints)});
    case FitFailure::InvalidStart:
        return std::string(text(TextId::FitInvalidStart, l));
    case FitFailure::NoConvergence:
        return text(TextId::FitNoConvergence, l, {std::to_string(fit.iterations)});
    case FitFailure::EccentricityOutOfRange:
        return text(
            TextId::FitEccentricityRange, l,
            {number(fit.eccentricityReached, 4, sep), number(MaximumFitEccentricity, 2, sep)});
    case FitFailure::SingularJacobian:
        return std::string(text(TextId::FitSingular, l));
    case FitFailure::NoMatch: {
        // Without errors there is no meaningful chi-square, so the scatter is quoted instead.
        const std::string measure =
            fit.unweighted
                ? text(TextId::FitMeasureRms, l, {number(fit.rms, 2, sep)})
                : text(TextId::FitMeasureChiSquare, l, {number(fit.reducedChiSquare, 1, sep)});
        return text(TextId::FitNoMatch, l, {measure});
    }
    }
    return {};
}

LeastSquaresDialogContent leastSquaresDialogContent(const OrbitFit& fit, Language l,
                                                    std::string_view sep) {
    auto say = [l](TextId id) { return std::string(text(id, l)); };
    LeastSquaresDialogContent content;
    // A failed fit returns here with no rows. The advice to start closer is added only for
    // failures where closerStartMayHelp says so.
    if (!fit.ok()) {
        content.heading = say(TextId::DialogFailed);
        content.message =
            fitFailureText(fit, l, sep) +
            (closerStartMayHelp(fit.failure) ? say(TextId::DialogCloserStart) : std::string()) +
            say(TextId::DialogNothingChanged);
        return content;
    }
    content.heading = text(TextId::DialogHeading, l, {std::to_string(fit.points)});
    content.message = say(fit.unweighted ? TextId::DialogUnweighted : TextId::DialogWeighted);
    // The warning is fetched once, and its being empty is the test for whether it applies.
    if (const std::string coverage = phaseCoverageWarning(fit, l); !coverage.empty()) {
        content.message += "\n" + coverage;
    }
    // What each row means, by its caption.
    static constexpr std::pair<TextId, TextId> tips[] = {
        {TextId::TablePeriod, TextId::DialogTipPeriod},
        {TextId::TableEccentricity, TextId::DialogTipEccentricity},
        {TextId::TableOmega, TextId::DialogTipOmega},
        {TextId::TableAmplitude, TextId::DialogTipAmplitude},
        {TextId::TablePeriastron, TextId::DialogTipPeriastron},
        {TextId::TableGamma, TextId::DialogTipGamma},
        {TextId::TableChiSquare, TextId::DialogTipChiSquare},
        {TextId::TableMassFunction, TextId::DialogTipMassFunction},
        {TextId::TableMinimumMass, TextId::DialogTipMinimumMass},
        {TextId::TablePhaseCoverage, TextId::DialogTipPhaseCoverage},
        {TextId::DialogIterations, TextId::DialogTipIterations},
    };
    // Looks up the explanation by the caption as displayed. This works because row and table both
    // take the caption from the same TextId in the same language. A name without a match keeps an
    // empty tip.
    auto add = [&](std::string name, std::string value) {
        std::string tip;
        for (const auto& [caption, meaning] : tips) {
            if (say(caption) == name) {
                tip = say(meaning);
            }
        }
        content.rows.push_back({std::move(name), std::move(value), std::move(tip)});
    };
    // The rows are a temporary that lives until the loop ends, and the non-const reference lets
    // their strings be moved out instead of copied.
    for (auto& [name, value] : leastSquaresRows(fit, l, sep)) {
        add(std::move(name), std::move(value));
    }
    // Added here and not in leastSquaresRows, so the plain table does not carry the iteration
    // count.
    add(say(TextId::DialogIterations), std::to_string(fit.iterations));
    return content;
}
