// SPDX-License-Identifier: GPL-3.0-or-later
// The orbit model and the tracer over the whole slider space of every system:
// all 64 corners of the six ranges (and the 32 with the inclination at 90
// degrees) plus a seeded random sample. Each position is computed and its
// seven texts are checked; the corners and a prefix of the random sample are
// also traced, part of them through the real off-screen picture, and every
// offset is traced once for the pass count. A failure names the system and the
// six positions as rvcurve options, so the case can be replayed from the shell.

#include "testsupport.h"

#include "orbit/companion.h"
#include "orbit/fitreport.h"
#include "orbit/measuredpoints.h"
#include "orbit/tracer.h"
#include "systems/constants.h"
#include "systems/measurements.h"
#include "texts/numberformat.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

namespace {

// Sample sizes per system. The random sample is the same sequence in both
// slots, so the traced positions are a part of the computed ones. Sized for
// well under a minute; under the sanitizers a trace costs about 20 times more
// and a text about 7 times, so that build computes a little over 100,000
// positions and traces fewer.
#ifdef RV_SWEEP_SANITIZED
constexpr int ComputedRandomPerSystem = 25'000;
constexpr int TracedRandomPerSystem = 120;
#else
constexpr int ComputedRandomPerSystem = 50'000;
constexpr int TracedRandomPerSystem = 2'000;
#endif
// Every DrawnEvery-th traced position (and every corner) also goes through
// DrawCurve and the off-screen picture.
constexpr int DrawnEvery = 4;
// Offsets tried for the pass count (every one in the normal build).
#ifdef RV_SWEEP_SANITIZED
constexpr int OffsetStep = 9;
#else
constexpr int OffsetStep = 1;
#endif

constexpr long double PiL = 3.141592653589793238462643383279502884L;

// What the tracer guarantees for every slider position.
constexpr int LeftmostColumn = -750;
constexpr int LastColumn = 941;
constexpr std::int64_t RowLimit = 1'400'000;
constexpr double VelocityLimit = 180'000; // [km/s]

constexpr Pixel Black = rgbPixel(0, 0, 0);

constexpr std::size_t CornerCount = 64 + 32;

struct Case {
    SystemId system;
    SliderPositions positions;
};

// A number for a message: "%g", or all 17 digits.
std::string num(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
std::string num17(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
std::string num(std::int64_t v) {
    return std::to_string(v);
}
std::string num(int v) {
    return std::to_string(v);
}
std::string num(std::size_t v) {
    return std::to_string(v);
}

// Collects the failures of one sweep row, so that one run shows several
// failing positions instead of the first only.
class Failures {
public:
    void add(const Case& c, const std::string& what) {
        if (++m_count <= MaxShown) {
            m_shown.push_back(what + "\n      rvcurve " + rvcurveArguments(c.system, c.positions));
        }
    }
    bool empty() const { return m_count == 0; }
    std::string report() const {
        std::string text = std::to_string(m_count) + " failure(s)";
        if (m_count > MaxShown) {
            text += ", the first " + std::to_string(MaxShown) + ":";
        }
        for (const std::string& s : m_shown) {
            text += "\n    " + s;
        }
        return text;
    }

private:
    static constexpr int MaxShown = 12;
    int m_count = 0;
    std::vector<std::string> m_shown;
};

// All corners of the six ranges, the corners at 90 degrees inclination
// (CornerCount positions together), then `randomCount` seeded random positions.
// Half of the random draws pick each slider near an end of its range with
// some probability (and the period and mass log-uniformly), because the
// extreme orbits live there and a uniform draw over 500,000 period units
// would almost never reach a period of a few hundredths of a day.
std::vector<SliderPositions> sample(SystemId system, int randomCount) {
    std::vector<SliderPositions> positions = sliderCorners(system);
    positions.reserve(static_cast<std::size_t>(CornerCount + randomCount));
    // A fixed seed per system; the draws use plain modulo so that the
    // sequence is the same with every standard library.
    std::mt19937_64 rng(0x5eed'0000u + static_cast<unsigned>(system));
    auto below = [&](std::int64_t n) {
        return static_cast<std::int64_t>(rng() % std::uint64_t(n));
    };
    auto unit = [&] { return static_cast<double>(rng() >> 11) * 0x1.0p-53; };
    for (int n = 0; n < randomCount; ++n) {
        const bool edgeHeavy = n % 2 == 1;
        SliderPositions p{};
        for (int i = 0; i < SliderCount; ++i) {
            const auto slider = static_cast<Slider>(i);
            const SliderRange r = sliderRange(slider, system);
            const std::int64_t span = std::int64_t{r.maximum} - r.minimum + 1;
            std::int64_t value = r.minimum + below(span);
            if (edgeHeavy) {
                switch (below(8)) {
                case 0:
                    value = r.minimum + below(std::min<std::int64_t>(span, 5));
                    break;
                case 1:
                    value = r.maximum - below(std::min<std::int64_t>(span, 5));
                    break;
                case 2:
                    if (slider == Slider::Inclination) {
                        value = 898 + below(5); // around the largest amplitude
                    } else if (slider == Slider::Period || slider == Slider::Mass) {
                        value = static_cast<std::int64_t>(
                            std::floor(std::pow(double(r.maximum), unit()))); // 1 .. max
                    }
                    break;
                default:
                    break;
                }
            }
            setPosition(p, slider, static_cast<std::int32_t>(value));
        }
        positions.push_back(p);
    }
    return positions;
}

// ---- The seven texts ------------------------------------------------------

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// `value` / 10^scale as a plain decimal without trailing zeros: the exact
// general-format text a slider quantity must show, from the position alone.
std::string scaledText(std::int32_t value, int scale, char sep) {
    int divisor = 1;
    for (int i = 0; i < scale; ++i) {
        divisor *= 10;
    }
    std::string text = std::to_string(value / divisor);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", scale, value % divisor);
    std::string fraction = digits;
    while (endsWith(fraction, "0")) {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += sep + fraction;
    }
    return text;
}

enum class Format { General, Fixed };

struct FieldRule {
    const char* name;
    Format format;
    int decimals; // fixed format only
    bool degree;
};

constexpr FieldRule Rules[ResultFieldCount] = {
    {"Edit1", Format::General, 0, false}, {"Edit2", Format::Fixed, 3, false},
    {"Edit3", Format::General, 0, true},  {"Edit4", Format::General, 0, false},
    {"Edit5", Format::General, 0, true},  {"Edit6", Format::Fixed, 2, false},
    {"Edit7", Format::Fixed, 2, false},
};

// The value each field shows, from the computed orbit.
double shownValue(ResultField field, const OrbitQuantities& q) {
    switch (field) {
    case ResultField::Period:
        return q.period / 86400.0;
    case ResultField::Eccentricity:
        return q.eccentricity;
    case ResultField::Omega:
        return q.omega * 180.0 / static_cast<double>(PiL);
    case ResultField::Mass:
        return q.blackHoleMass / 1.989e30;
    case ResultField::Inclination:
        return q.inclination;
    case ResultField::Amplitude:
        return 0.001 * q.amplitude;
    case ResultField::SemiMajorAxis:
        return q.semiMajorAxis / 1.495978707e11;
    }
    return 0;
}

double powerOfTen(int exponent) {
    return std::pow(10.0, exponent);
}

// Checks that `text` is a well-formed number text of its field that parses
// back to `value` within half a unit of the last digit the format keeps.
// Returns what is wrong, or an empty string.
std::string checkText(const std::string& text, double value, const FieldRule& rule, char sep) {
    const std::string degree = "\u00B0";
    std::string body = text;
    if (rule.degree) {
        if (!endsWith(body, degree)) {
            return "no degree sign at the end";
        }
        body.resize(body.size() - degree.size());
    }
    const bool negative = !body.empty() && body.front() == '-';
    if (negative) {
        body.erase(0, 1);
    }
    const std::size_t sepAt = body.find(sep);
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (!(c >= '0' && c <= '9') && !(c == sep && i == sepAt)) {
            // Another separator, a thousands separator, an exponent, a
            // second decimal separator, a misplaced degree sign, a space.
            return std::string("unexpected character '") + c + "'";
        }
    }
    const std::string integerPart = sepAt == std::string::npos ? body : body.substr(0, sepAt);
    const std::string fraction =
        sepAt == std::string::npos ? std::string() : body.substr(sepAt + 1);
    if (integerPart.empty()) {
        return "no digit before the separator";
    }
    if (sepAt != std::string::npos && fraction.empty()) {
        return "separator without decimals";
    }
    if (integerPart.size() > 1 && integerPart.front() == '0') {
        return "leading zero";
    }
    // Digits and a point only: read the same in every C locale.
    const std::string plain = integerPart + "." + (fraction.empty() ? std::string("0") : fraction);
    char* end = nullptr;
    const double magnitude = std::strtod(plain.c_str(), &end);
    if (end != plain.c_str() + plain.size()) {
        return "does not parse";
    }
    if (negative && magnitude == 0) {
        return "minus sign on zero";
    }
    const double parsed = negative ? -magnitude : magnitude;

    double tolerance = 0;
    if (rule.format == Format::General) {
        if (endsWith(fraction, "0")) {
            return "trailing zero";
        }
        std::string digits = integerPart + fraction;
        std::size_t firstNonZero = 0;
        while (firstNonZero < digits.size() && digits[firstNonZero] == '0') {
            ++firstNonZero;
        }
        if (firstNonZero == digits.size()) {
            // Fifteen significant digits of a nonzero value are never all zero.
            return value == 0 ? std::string() : std::string("shows 0 for a nonzero value");
        }
        while (endsWith(digits, "0")) {
            digits.pop_back();
        }
        if (digits.size() - firstNonZero > 15) {
            return "more than 15 significant digits";
        }
        // Rounded to 15 significant digits: half a unit of the 15th.
        const int leadingExponent = integerPart != "0"
                                        ? int(integerPart.size()) - 1
                                        : -int(firstNonZero - integerPart.size()) - 1;
        tolerance = 0.5 * powerOfTen(leadingExponent - 14);
    } else {
        if (int(fraction.size()) != rule.decimals) {
            return "not exactly " + std::to_string(rule.decimals) + " decimals";
        }
        const int integerDigits = integerPart == "0" ? 0 : int(integerPart.size());
        if (integerDigits > 5) {
            return "more than 5 integer digits";
        }
        // At most 5 significant digits: the decimals beyond them are filler.
        const int kept = std::min(rule.decimals, 5 - integerDigits);
        for (std::size_t i = std::size_t(kept); i < fraction.size(); ++i) {
            if (fraction[i] != '0') {
                return "a nonzero digit beyond the fifth significant one";
            }
        }
        tolerance = 0.5 * powerOfTen(-kept);
    }
    // The formats round the 18-digit expansion, hence the tiny extra margin.
    const double allowed = tolerance * (1 + 1e-9) + 1e-15 * std::fabs(value);
    if (!(std::fabs(parsed - value) <= allowed)) {
        char problem[160];
        std::snprintf(problem, sizeof problem,
                      "parses to %.17g, value %.17g, allowed difference %.3g", parsed, value,
                      allowed);
        return problem;
    }
    return {};
}

// ---- The orbit quantities -------------------------------------------------

bool nearRelative(double seen, long double expected, long double scale, long double relative) {
    return std::fabs(static_cast<long double>(seen) - expected) <= relative * std::fabs(scale);
}

// Every quantity finite and in its physical range, and equal (to far below
// any shown digit) to an evaluation of the same formulas in long double.
void checkQuantities(const Case& c, const OrbitQuantities& q, Failures& failures) {
    const ReferenceSystem& system = referenceSystem(c.system);
    const SliderPositions& p = c.positions;
    const double values[] = {q.period,          q.eccentricity, q.omega,         q.blackHoleMass,
                             q.starMass,        q.inclination,  q.semiMajorAxis, q.rootFactor,
                             q.rootFactorCubed, q.amplitude};
    for (double v : values) {
        if (!std::isfinite(v)) {
            failures.add(c, "a quantity is not finite");
            return;
        }
    }
    if (q.starMass != system.StarMass || q.timeOffset != p.offset) {
        failures.add(c, "star mass or time offset not taken over");
    }
    if (!(q.period >= 864 && q.eccentricity >= 0.0003 && q.eccentricity <= 0.9993 &&
          q.rootFactor > 0.03 && q.rootFactorCubed > 0 && q.semiMajorAxis > 0 &&
          q.blackHoleMass > 0)) {
        failures.add(c, "a quantity outside its physical range");
    }

    const long double period = p.period / 100.0L * 86400.0L;
    const long double e = p.eccentricity / 1000.0L + 0.0003L;
    const long double omega = p.omega / 100.0L * PiL / 180.0L;
    const long double companion = p.mass * 1.989e30L / 100.0L;
    const long double star = system.StarMass;
    const long double inclination = p.inclination / 10.0L;
    const long double a =
        std::cbrt(6.674e-11L * (star + companion) * period * period / (4.0L * PiL * PiL));
    const long double root = std::sqrt(1.0L - e * e);
    const long double unprojected =
        2.0L * PiL * a * companion / ((companion + star) * period * root);
    const long double amplitude = std::sin(PiL * inclination / 180.0L) * unprojected;
    const bool same =
        nearRelative(q.period, period, period, 1e-15L) &&
        nearRelative(q.eccentricity, e, e, 1e-15L) && nearRelative(q.omega, omega, omega, 1e-15L) &&
        nearRelative(q.blackHoleMass, companion, companion, 1e-15L) &&
        nearRelative(q.inclination, inclination, inclination, 1e-15L) &&
        nearRelative(q.semiMajorAxis, a, a, 1e-13L) &&
        nearRelative(q.rootFactor, root, root, 1e-13L) &&
        nearRelative(q.rootFactorCubed, root * root * root, root * root * root, 1e-12L) &&
        nearRelative(q.amplitude, amplitude, unprojected, 1e-12L);
    if (!same) {
        failures.add(c, "orbit differs from the formulas: a " + num17(q.semiMajorAxis) +
                            " m (expected " + num17(double(a)) + "), K " + num17(q.amplitude) +
                            " m/s (expected " + num17(double(amplitude)) + ")");
    }
    // The tracer's rows rely on this: |velocity| <= (1 + e) K.
    if (!((1.0 + q.eccentricity) * 0.001 * std::fabs(q.amplitude) <= VelocityLimit)) {
        failures.add(c, "velocity up to " + num((1.0 + q.eccentricity) * 0.001 * q.amplitude) +
                            " km/s exceeds " + num(VelocityLimit) + " km/s");
    }
}

void checkTexts(const Case& c, const OrbitQuantities& q,
                const std::array<std::string, ResultFieldCount>& texts, char sep,
                Failures& failures) {
    const SliderPositions& p = c.positions;
    const std::string degree = "\u00B0";
    char eccentricity[16];
    std::snprintf(eccentricity, sizeof eccentricity, "%03d", p.eccentricity);
    // The five parameter texts follow from the integer positions exactly.
    const std::string exact[5] = {
        scaledText(p.period, 2, sep),
        std::string("0") + sep + eccentricity,
        scaledText(p.omega, 2, sep) + degree,
        scaledText(p.mass, 2, sep),
        scaledText(p.inclination, 1, sep) + degree,
    };
    for (int i = 0; i < ResultFieldCount; ++i) {
        const auto field = static_cast<ResultField>(i);
        const std::string& text = texts[static_cast<std::size_t>(i)];
        const std::string problem = checkText(text, shownValue(field, q), Rules[i], sep);
        if (!problem.empty()) {
            failures.add(c, std::string(Rules[i].name) + " '" + text + "' (separator '" + sep +
                                "'): " + problem);
        } else if (i < 5 && text != exact[i]) {
            failures.add(c, std::string(Rules[i].name) + " '" + text + "', expected '" + exact[i] +
                                "'");
        }
    }
}

// ---- The trace ------------------------------------------------------------

// The chart scales as the exact fractions the catalogue's doubles stand for.
struct TimeScale {
    std::int64_t numerator;
    std::int64_t denominator; // pixels per day = numerator / denominator
};

TimeScale timeScale(SystemId system) {
    switch (system) {
    case SystemId::GaiaBH1:
        return {1736, 1000};
    case SystemId::GaiaNS1:
        return {789, 1000};
    case SystemId::GaiaBH2:
        return {58, 100};
    case SystemId::GaiaBH3:
        return {868, 4500};
    default: // the sweep covers the four described charts
        break;
    }
    return {0, 1};
}

// The pass counts a trace may end with, from the time axis alone: pass k
// (from 0) lies in column offset + 50 + round(k x 0.1 day x pixels per day),
// and the trace ends on the first pass whose column is 941 or more. Computed
// in exact integers; where the exact column falls on a half, the double
// arithmetic of the tracer may round it either way, so both counts are
// accepted there.
struct PassCount {
    std::int64_t passes;
    bool onHalf;
};

PassCount expectedPasses(SystemId system, std::int32_t offset) {
    const TimeScale s = timeScale(system);
    // round(N k / (10 D)) >= target  <=>  2 N k > (2 target - 1) 10 D, or equal
    // with an even target (halves round to even).
    const std::int64_t target = LastColumn - (offset + 50);
    const std::int64_t threshold = (2 * target - 1) * 10 * s.denominator;
    const std::int64_t step = 2 * s.numerator;
    if (threshold % step == 0) {
        const std::int64_t half = threshold / step;
        return {(target % 2 == 0 ? half : half + 1) + 1, true};
    }
    return {threshold / step + 1 + 1, false};
}

bool passCountMatches(const PassCount& expected, std::int64_t passes) {
    if (passes == expected.passes) {
        return true;
    }
    // On a half the other rounding ends one pass earlier or later.
    return expected.onHalf && std::abs(passes - expected.passes) == 1;
}

void checkTrace(const Case& c, const OrbitQuantities& q, const TraceSummary& summary,
                const Recorder& r, Failures& failures) {
    const ReferenceSystem& system = referenceSystem(c.system);
    const std::int32_t offset = c.positions.offset;
    auto fail = [&](const std::string& what) { failures.add(c, "trace: " + what); };

    if (!std::isfinite(summary.lastRadialVelocity)) {
        fail("last velocity not finite");
    }
    const PassCount expected = expectedPasses(c.system, offset);
    if (!passCountMatches(expected, summary.passes)) {
        fail(num(summary.passes) + " passes, expected " + num(expected.passes) +
             (expected.onHalf ? " (or one more or less)" : ""));
    }
    if (r.points.empty()) {
        fail("no point reported");
        return;
    }
    if (static_cast<std::int64_t>(r.points.size()) > summary.passes) {
        fail("more points than passes");
    }
    // Rows stay within the velocity envelope (1 + e) K around the zero line.
    const double envelope =
        (1.0 + q.eccentricity) * 0.001 * std::fabs(q.amplitude) * system.PixelsPerKmS + 1.0;
    const double startDepth = 0.00027376 * std::fabs(q.amplitude) * system.PixelsPerKmS + 1.0;
    if (r.start.x != offset + 50 || std::abs(std::int64_t{r.start.y}) > RowLimit ||
        std::fabs(double(r.start.y) - system.ZeroLineY) > startDepth) {
        fail("start point (" + num(r.start.x) + ", " + num(r.start.y) + ")");
    }
    if (r.points.front().x != offset + 50) {
        fail("first point in column " + num(r.points.front().x) + ", expected " + num(offset + 50));
    }
    if (r.points.back().x != LastColumn) {
        fail("last point in column " + num(r.points.back().x));
    }
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        const CanvasPoint& pt = r.points[i];
        std::string problem;
        if (pt.x < LeftmostColumn || pt.x > LastColumn) {
            problem = "column out of bounds";
        } else if (std::abs(std::int64_t{pt.y}) > RowLimit) {
            problem = "row out of bounds";
        } else if (std::fabs(double(pt.y) - system.ZeroLineY) > envelope) {
            problem = "row beyond the velocity envelope " + num(envelope) + " px";
        } else if (r.solid[i] != (pt.x >= 50)) {
            problem = "pen style wrong";
        } else if (i > 0 && (pt.x - r.points[i - 1].x < 0 || pt.x - r.points[i - 1].x > 1)) {
            problem = "column jumps from " + num(r.points[i - 1].x);
        } else if (i > 0 && pt == r.points[i - 1]) {
            problem = "repeated point";
        }
        if (!problem.empty()) {
            fail("point " + num(i) + " of " + num(r.points.size()) + " at (" + num(pt.x) + ", " +
                 num(pt.y) + "): " + problem);
            return;
        }
    }
}

// The picture DrawCurve showed: the chart with black curve pixels only, and
// the start pixel of every visible solid segment black (a line is drawn from
// its start up to but not including its end).
void checkPicture(const Case& c, const Raster& picture, const Raster& chart, const Recorder& r,
                  Failures& failures) {
    auto fail = [&](const std::string& what) { failures.add(c, "picture: " + what); };
    if (picture.width() != chart.width() || picture.height() != chart.height()) {
        fail("size " + num(picture.width()) + " x " + num(picture.height()));
        return;
    }
    for (int y = 0; y < picture.height(); ++y) {
        const Pixel* a = picture.row(y);
        const Pixel* b = chart.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (a[x] != b[x] && (a[x] & 0xffffff) != (Black & 0xffffff)) {
                char colour[8];
                std::snprintf(colour, sizeof colour, "%06x", unsigned(a[x] & 0xffffff));
                fail("pixel (" + num(x) + ", " + num(y) + ") changed to #" + colour +
                     ", not black");
                return;
            }
        }
    }
    CanvasPoint from = r.start;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        const CanvasPoint to = r.points[i];
        const bool visible =
            from.x >= 0 && from.x < picture.width() && from.y >= 0 && from.y < picture.height();
        if (r.solid[i] && to != from && visible &&
            (picture.pixel(from.x, from.y) & 0xffffff) != (Black & 0xffffff)) {
            fail("segment (" + num(from.x) + ", " + num(from.y) + ") - (" + num(to.x) + ", " +
                 num(to.y) + ") does not start black");
            return;
        }
        from = to;
    }
}

char separatorFor(std::size_t index) {
    return index % 2 == 0 ? '.' : ',';
}

// The fit measure of a redraw against the curve's own passes, and the mass
// figures against their defining equations.
void checkFitReport(const Case& c, const OrbitQuantities& q, const std::vector<FitPoint>& points,
                    const std::vector<double>& passes, const std::optional<FitReport>& report,
                    Failures& failures) {
    if (!report) {
        failures.add(c, "redraw reported no fit measure");
        return;
    }
    // The measure's own time shift and systemic velocity, checked by hand:
    // the shift within half an offset pixel, the velocity the (weighted)
    // mean residual, the RMS of what is left.
    const FitQuality& fq = report->quality;
    const double pixelsPerDay = referenceSystem(c.system).PixelsPerDay;
    if (!(std::abs(fq.timeShift) <= 0.5 / pixelsPerDay * (1 + 1e-12))) {
        failures.add(c, "time shift " + num(fq.timeShift) + " days beyond half a pixel");
        return;
    }
    double squares = 0;
    double weightedBalance = 0; // sum of w (r - gamma): zero at the best gamma
    double weightScale = 0;
    int used = 0;
    for (const FitPoint& p : points) {
        const double unshifted = (p.day - c.positions.offset / pixelsPerDay) * 10.0;
        if (unshifted < 0) {
            continue;
        }
        const double pass = unshifted + fq.timeShift * 10.0;
        const auto n = static_cast<std::size_t>(std::max(0.0, pass));
        if (pass < 0 || n + 1 >= passes.size()) {
            failures.add(c, "the shifted point at day " + num(p.day) + " is off the trace");
            return;
        }
        const double residual =
            p.v - (passes[n] + (pass - n) * (passes[n + 1] - passes[n])) - fq.systemicShift;
        squares += residual * residual;
        const double w = fq.uncertaintiesKnown ? 1 / (p.sigma * p.sigma) : 1.0;
        weightedBalance += w * residual;
        weightScale += w * (std::abs(residual) + std::abs(fq.systemicShift) + 1);
        ++used;
    }
    const double rms = used > 0 ? std::sqrt(squares / used) : NAN;
    if (fq.shown != static_cast<int>(points.size()) || fq.used != used ||
        std::isnan(fq.rms) != (used == 0) ||
        (used > 0 && (std::abs(fq.rms - rms) > 1e-9 * std::max(1.0, rms) ||
                      std::abs(weightedBalance) > 1e-9 * weightScale))) {
        failures.add(c, "fit measure: " + num(fq.used) + " of " + num(fq.shown) + " points, rms " +
                            num17(fq.rms) + "; by hand " + num(used) + ", " + num17(rms));
    }
    const double m1 = q.starMass / constants::SolarMass;
    const double f = report->massFunction;
    const double m = report->minimumMass;
    const bool massesSound =
        std::isfinite(f) && f >= 0 && std::isfinite(m) && m >= 0 &&
        (f == 0 ? m == 0 : std::abs(m * m * m / ((m1 + m) * (m1 + m)) - f) <= 1e-9 * f) &&
        m <= q.blackHoleMass / constants::SolarMass * (1 + 1e-9) &&
        report->verdict == verdictFor(m);
    if (!massesSound) {
        failures.add(c, "mass figures: f(M) " + num17(f) + ", minimum " + num17(m));
    }
}

} // namespace

// The pass-count model uses exact fractions; they must be the scales the
// catalogue holds, or every expected count would be off.
TEST(Sweep, TimeAxisModelMatchesCatalogue) {
    for (const ReferenceSystem& s : referenceSystems()) {
        const TimeScale t = timeScale(s.id);
        ASSERT_SAME_DOUBLE(double(t.numerator) / double(t.denominator), s.PixelsPerDay);
    }
}

class EveryOffsetEndsOnTime : public ::testing::TestWithParam<SystemRow> {};

// The pass count depends on the offset and the chart alone, so every offset
// can be tried, each with the system's best-fit orbit (the corners and the
// random sample vary the orbit in the traces test).
TEST_P(EveryOffsetEndsOnTime, WithTheBestFitOrbit) {
    const SystemId system = GetParam().system;
    const ReferenceSystem& chosen = referenceSystem(system);
    OrbitState calibration;
    setCalibration(calibration, chosen);
    struct LastColumnCanvas {
        int first = 0;
        int last = 0;
        bool started = false;
        void moveTo(int, int) {}
        void lineTo(int x, int, bool) {
            first = started ? first : x;
            started = true;
            last = x;
        }
    };
    Failures failures;
    int onHalf = 0;
    int onHalfRoundedToEven = 0;
    const SliderRange range = sliderRange(Slider::Offset, system);
    for (std::int32_t offset = range.minimum; offset <= range.maximum; offset += OffsetStep) {
        Case c{system, chosen.BestFit};
        c.positions.offset = offset;
        LastColumnCanvas canvas;
        const TraceSummary summary =
            traceCurve(traceInput(computeOrbit(c.positions, chosen.StarMass), calibration), canvas);
        const PassCount expected = expectedPasses(system, offset);
        if (!passCountMatches(expected, summary.passes) || canvas.first != offset + 50 ||
            canvas.last != LastColumn) {
            failures.add(c, num(summary.passes) + " passes (expected " + num(expected.passes) +
                                "), columns " + num(canvas.first) + " .. " + num(canvas.last));
        }
        onHalf += expected.onHalf;
        onHalfRoundedToEven += expected.onHalf && summary.passes == expected.passes;
    }
    std::printf("%s: %d offsets end on a column that is exactly a half, %d of them rounded to "
                "even\n",
                chosen.Caption.data(), onHalf, onHalfRoundedToEven);
    ASSERT_TRUE(failures.empty()) << failures.report();
}

INSTANTIATE_TEST_SUITE_P(Sweep, EveryOffsetEndsOnTime, ::testing::ValuesIn(systemRows()),
                         RowName());

class ComputationAndTexts : public ::testing::TestWithParam<SystemRow> {};

// Every position of the sample: quantities finite, in range and as the
// formulas give them; the seven texts well-formed and matching the values.
// The random positions alternate between '.' and ','; the corners get both.
TEST_P(ComputationAndTexts, OverTheSample) {
    const SystemId system = GetParam().system;
    const double starMass = referenceSystem(system).StarMass;
    const std::vector<SliderPositions> positions = sample(system, ComputedRandomPerSystem);
    ASSERT_EQ(sliderCorners(system).size(), CornerCount);
    Failures failures;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Case c{system, positions[i]};
        const OrbitQuantities q = computeOrbit(c.positions, starMass);
        checkQuantities(c, q, failures);
        const bool corner = i < CornerCount;
        for (const char sep : {'.', ','}) {
            if (corner || sep == separatorFor(i)) {
                checkTexts(c, q, resultTexts(q, std::string(1, sep)), sep, failures);
            }
        }
    }
    ASSERT_TRUE(failures.empty()) << failures.report();
}

INSTANTIATE_TEST_SUITE_P(Sweep, ComputationAndTexts, ::testing::ValuesIn(systemRows()), RowName());

class Traces : public ::testing::TestWithParam<SystemRow> {};

// Corners and the first part of the random sample traced: bounds, first and
// last column, pass count. Every corner and every DrawnEvery-th random
// position also runs the whole redraw through the off-screen picture, which
// is kept from one redraw to the next as in the program.
TEST_P(Traces, CornersAndSample) {
    const SystemId system = GetParam().system;
    const ReferenceSystem& chosen = referenceSystem(system);
    const std::vector<SliderPositions> positions = sample(system, TracedRandomPerSystem);
    ASSERT_EQ(sliderCorners(system).size(), CornerCount);
    const Raster chart = patternRaster(static_cast<int>(system));
    OrbitState calibration;
    setCalibration(calibration, chosen);
    OrbitProgram program;
    chooseSystem(program, system);
    program.createCurveBitmap(chart.view());
    RecordingWindow window(system, StartPositions, chart);

    Failures failures;
    Recorder recorder;
    AllPasses passes;
    int drawn = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Case c{system, positions[i]};
        const OrbitQuantities q = computeOrbit(c.positions, chosen.StarMass);
        recorder.clear();
        passes.v.clear();
        const TraceSummary summary = traceCurve(traceInput(q, calibration), recorder, passes);
        checkTrace(c, q, summary, recorder, failures);

        if (i < CornerCount || i % DrawnEvery == 0) {
            ++drawn;
            const int paintsBefore = window.paints;
            program.decimalSeparator = std::string(1, separatorFor(i));
            window.positions = c.positions;
            DrawCurve(program, window);
            if (window.paints != paintsBefore + 1 || !program.curveBitmap() ||
                program.curveBitmap()->width() != 940 || program.curveBitmap()->height() != 470) {
                failures.add(c, "redraw did not paint a 940 x 470 picture");
                continue;
            }
            if (window.fields != resultTexts(q, program.decimalSeparator)) {
                std::string written;
                for (const std::string& t : window.fields) {
                    written += (written.empty() ? "" : " ") + t;
                }
                failures.add(c, "redraw wrote other texts than the model: " + written);
            }
            if (program.state.RadialVelocity != summary.lastRadialVelocity) {
                failures.add(c, "redraw ended on velocity " + num17(program.state.RadialVelocity) +
                                    ", the trace on " + num17(summary.lastRadialVelocity));
            }
            checkPicture(c, window.shown, chart, recorder, failures);
            checkFitReport(c, q, program.fitPoints(), passes.v, window.report, failures);
        }
    }
    std::printf("%s: %zu positions traced, %d of them redrawn\n", chosen.Caption.data(),
                positions.size(), drawn);
    ASSERT_TRUE(failures.empty()) << failures.report();
}

INSTANTIATE_TEST_SUITE_P(Sweep, Traces, ::testing::ValuesIn(systemRows()), RowName());
