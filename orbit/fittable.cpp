#include "fittable.h"

#include "constants.h"
#include "portablemath.h"

#include <algorithm>
#include <cmath>

#include "numberformat.h"

namespace {

const std::string NotAvailable = "\u2013";

std::string number(double value, int decimals, std::string_view sep) {
    return formatDecimals(value, decimals, sep);
}

} // namespace

std::string withUncertainty(double value, double sigma, std::string_view sep) {
    if (!std::isfinite(value)) {
        return NotAvailable;
    }
    if (!(sigma > 0) || !std::isfinite(sigma)) {
        const int magnitude = value == 0 ? 0 : int(std::floor(portable::log10(std::abs(value))));
        return number(value, std::clamp(3 - magnitude, 0, 6), sep);
    }
    // Two significant digits of the uncertainty fix the decimals of both.
    const int decimals = std::clamp(1 - int(std::floor(portable::log10(sigma))), 0, 6);
    return number(value, decimals, sep) + " \u00B1 " + number(sigma, decimals, sep);
}

std::string phaseCoverageText(double coverage) {
    if (!std::isfinite(coverage)) {
        return NotAvailable;
    }
    return std::to_string(std::lround(100.0 * coverage)) + " %";
}

std::vector<std::pair<std::string, std::string>> leastSquaresRows(const OrbitFit& fit,
                                                                  std::string_view sep) {
    if (!fit.ok()) {
        return {};
    }
    const OrbitElements& v = fit.elements;
    const OrbitElements& s = fit.sigma;
    const double degrees = 180.0 / constants::Pi;
    return {
        {std::string("Umlaufzeit P"), withUncertainty(v.period, s.period, sep) + " Tage"},
        {std::string("Exzentrizität e"), withUncertainty(v.eccentricity, s.eccentricity, sep)},
        {std::string("omega"),
         withUncertainty(v.omega * degrees, s.omega * degrees, sep) + std::string("\u00B0")},
        {std::string("Amplitude K"), withUncertainty(v.amplitude, s.amplitude, sep) + " km/s"},
        {std::string("Periastron T_p"),
         std::string("Tag ") + withUncertainty(v.periastronDay, s.periastronDay, sep)},
        {std::string("Systemgeschw. \u03B3"), withUncertainty(v.gamma, s.gamma, sep) + " km/s"},
        {std::string("\u03C7\u00B2 (reduziert, N \u2212 6)"),
         fit.unweighted ? NotAvailable : number(fit.reducedChiSquare, 2, sep)},
        {std::string("f(M)"),
         withUncertainty(fit.massFunction, fit.massFunctionSigma, sep) + " Sonnenmassen"},
        {std::string("Mindestmasse"),
         withUncertainty(fit.minimumMass, fit.minimumMassSigma, sep) + " Sonnenmassen"},
        {std::string("Phasenabdeckung"),
         phaseCoverageText(fit.phaseCoverage) + std::string(" einer Umlaufbahn")},
    };
}

std::string phaseCoverageWarning(const OrbitFit& fit) {
    if (!fit.ok() || !(fit.phaseCoverage < MinimumPhaseCoverage)) {
        return {};
    }
    return fillIn("Vorsicht: Die Punkte decken nur %1 einer Umlaufbahn ab. Die Umlaufzeit "
                  "und alles, was von ihr abhängt (f(M), Mindestmasse), ist deshalb nur "
                  "ungenau bestimmt, auch wenn die Unsicherheit klein aussieht.",
                  {phaseCoverageText(fit.phaseCoverage)});
}
