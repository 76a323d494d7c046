// The orbit model and the tracer over the whole slider space of every system:
// all 64 corners of the six ranges (and the 32 with the inclination at 90
// degrees) plus a seeded random sample. Each position is computed and its
// seven texts are checked; the corners and a prefix of the random sample are
// also traced, part of them through the real off-screen picture, and every
// offset is traced once for the pass count. A failure names the system and the
// six positions as rvcurve options, so the case can be replayed from the shell.

#include "fakewindow.h"

#include "orbit/tracer.h"
#include "systems/measurements.h"

#include "assets/qtext.h"

#include <QTest>

#include <cmath>
#include <cstdint>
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

const QRgb Black = qRgb(0, 0, 0);

constexpr std::size_t CornerCount = 64 + 32;

struct Case {
    SystemId system;
    SliderPositions positions;
};

// The position as rvcurve options, to replay a failure from the shell.
QString replay(const Case& c) {
    return QString::fromStdString(rvcurveArguments(c.system, c.positions));
}

// Collects the failures of one sweep row, so that one run shows several
// failing positions instead of the first only.
class Failures {
public:
    void add(const Case& c, const QString& what) {
        if (++m_count <= MaxShown) {
            m_shown << what + QStringLiteral("\n      rvcurve ") + replay(c);
        }
    }
    bool empty() const { return m_count == 0; }
    QByteArray report() const {
        QString text = QStringLiteral("%1 failure(s)").arg(m_count);
        if (m_count > MaxShown) {
            text += QStringLiteral(", the first %1:").arg(MaxShown);
        }
        for (const QString& s : m_shown) {
            text += QStringLiteral("\n    ") + s;
        }
        return text.toUtf8();
    }

private:
    static constexpr int MaxShown = 12;
    int m_count = 0;
    QStringList m_shown;
};

// All corners of the six ranges, the corners at 90 degrees inclination
// (CornerCount positions together), then `randomCount` seeded random positions.
// Half of the random draws pick each slider near an end of its range with
// some probability (and the period and mass log-uniformly), because the
// extreme orbits live there and a uniform draw over 500,000 period units
// would almost never reach a period of a few hundredths of a day.
std::vector<SliderPositions> sample(SystemId system, int randomCount) {
    std::vector<SliderPositions> positions = sliderCorners(system);
    QTEST_ASSERT(positions.size() == CornerCount);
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

// `value` / 10^scale as a plain decimal without trailing zeros: the exact
// general-format text a slider quantity must show, from the position alone.
QString scaledText(std::int32_t value, int scale, QChar sep) {
    int divisor = 1;
    for (int i = 0; i < scale; ++i) {
        divisor *= 10;
    }
    QString text = QString::number(value / divisor);
    QString fraction = QStringLiteral("%1").arg(value % divisor, scale, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    if (!fraction.isEmpty()) {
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
QString checkText(const QString& text, double value, const FieldRule& rule, QChar sep) {
    const QChar degree(0x00B0);
    QString body = text;
    if (rule.degree) {
        if (!body.endsWith(degree)) {
            return QStringLiteral("no degree sign at the end");
        }
        body.chop(1);
    }
    const bool negative = body.startsWith(QLatin1Char('-'));
    if (negative) {
        body.remove(0, 1);
    }
    const qsizetype sepAt = body.indexOf(sep);
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c == sep && i == sepAt)) {
            // Another separator, a thousands separator, an exponent, a
            // second decimal separator, a misplaced degree sign, a space.
            return QStringLiteral("unexpected character '%1'").arg(c);
        }
    }
    const QString integerPart = sepAt < 0 ? body : body.left(sepAt);
    const QString fraction = sepAt < 0 ? QString() : body.mid(sepAt + 1);
    if (integerPart.isEmpty()) {
        return QStringLiteral("no digit before the separator");
    }
    if (sepAt >= 0 && fraction.isEmpty()) {
        return QStringLiteral("separator without decimals");
    }
    if (integerPart.size() > 1 && integerPart.front() == QLatin1Char('0')) {
        return QStringLiteral("leading zero");
    }
    bool ok = false;
    const double magnitude =
        (integerPart + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction))
            .toDouble(&ok); // C locale: always '.'
    if (!ok) {
        return QStringLiteral("does not parse");
    }
    if (negative && magnitude == 0) {
        return QStringLiteral("minus sign on zero");
    }
    const double parsed = negative ? -magnitude : magnitude;

    double tolerance = 0;
    if (rule.format == Format::General) {
        if (fraction.endsWith(QLatin1Char('0'))) {
            return QStringLiteral("trailing zero");
        }
        QString digits = integerPart + fraction;
        qsizetype firstNonZero = 0;
        while (firstNonZero < digits.size() && digits.at(firstNonZero) == QLatin1Char('0')) {
            ++firstNonZero;
        }
        if (firstNonZero == digits.size()) {
            // Fifteen significant digits of a nonzero value are never all zero.
            return value == 0 ? QString() : QStringLiteral("shows 0 for a nonzero value");
        }
        while (digits.endsWith(QLatin1Char('0'))) {
            digits.chop(1);
        }
        if (digits.size() - firstNonZero > 15) {
            return QStringLiteral("more than 15 significant digits");
        }
        // Rounded to 15 significant digits: half a unit of the 15th.
        const int leadingExponent = integerPart != QLatin1String("0")
                                        ? int(integerPart.size()) - 1
                                        : -int(firstNonZero - integerPart.size()) - 1;
        tolerance = 0.5 * powerOfTen(leadingExponent - 14);
    } else {
        if (fraction.size() != rule.decimals) {
            return QStringLiteral("not exactly %1 decimals").arg(rule.decimals);
        }
        const int integerDigits = integerPart == QLatin1String("0") ? 0 : int(integerPart.size());
        if (integerDigits > 5) {
            return QStringLiteral("more than 5 integer digits");
        }
        // At most 5 significant digits: the decimals beyond them are filler.
        const int kept = std::min(rule.decimals, 5 - integerDigits);
        for (qsizetype i = kept; i < fraction.size(); ++i) {
            if (fraction.at(i) != QLatin1Char('0')) {
                return QStringLiteral("a nonzero digit beyond the fifth significant one");
            }
        }
        tolerance = 0.5 * powerOfTen(-kept);
    }
    // The formats round the 18-digit expansion, hence the tiny extra margin.
    const double allowed = tolerance * (1 + 1e-9) + 1e-15 * std::fabs(value);
    if (!(std::fabs(parsed - value) <= allowed)) {
        return QStringLiteral("parses to %1, value %2, allowed difference %3")
            .arg(parsed, 0, 'g', 17)
            .arg(value, 0, 'g', 17)
            .arg(allowed, 0, 'g', 3);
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
            failures.add(c, QStringLiteral("a quantity is not finite"));
            return;
        }
    }
    if (q.starMass != system.StarMass || q.timeOffset != p.offset) {
        failures.add(c, QStringLiteral("star mass or time offset not taken over"));
    }
    if (!(q.period >= 864 && q.eccentricity >= 0.0003 && q.eccentricity <= 0.9993 &&
          q.rootFactor > 0.03 && q.rootFactorCubed > 0 && q.semiMajorAxis > 0 &&
          q.blackHoleMass > 0)) {
        failures.add(c, QStringLiteral("a quantity outside its physical range"));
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
        failures.add(c, QStringLiteral("orbit differs from the formulas: a %1 m (expected %2), "
                                       "K %3 m/s (expected %4)")
                            .arg(q.semiMajorAxis, 0, 'g', 17)
                            .arg(double(a), 0, 'g', 17)
                            .arg(q.amplitude, 0, 'g', 17)
                            .arg(double(amplitude), 0, 'g', 17));
    }
    // The tracer's rows rely on this: |velocity| <= (1 + e) K.
    if (!((1.0 + q.eccentricity) * 0.001 * std::fabs(q.amplitude) <= VelocityLimit)) {
        failures.add(c, QStringLiteral("velocity up to %1 km/s exceeds %2 km/s")
                            .arg((1.0 + q.eccentricity) * 0.001 * q.amplitude)
                            .arg(VelocityLimit));
    }
}

void checkTexts(const Case& c, const OrbitQuantities& q,
                const std::array<std::string, ResultFieldCount>& texts, QChar sep,
                Failures& failures) {
    const SliderPositions& p = c.positions;
    const QString degree(QChar(0x00B0));
    // The five parameter texts follow from the integer positions exactly.
    const QString exact[5] = {
        scaledText(p.period, 2, sep),
        QStringLiteral("0") + sep +
            QStringLiteral("%1").arg(p.eccentricity, 3, 10, QLatin1Char('0')),
        scaledText(p.omega, 2, sep) + degree,
        scaledText(p.mass, 2, sep),
        scaledText(p.inclination, 1, sep) + degree,
    };
    for (int i = 0; i < ResultFieldCount; ++i) {
        const auto field = static_cast<ResultField>(i);
        const QString text = qtext(texts[static_cast<std::size_t>(i)]);
        const QString problem = checkText(text, shownValue(field, q), Rules[i], sep);
        if (!problem.isEmpty()) {
            failures.add(c, QStringLiteral("%1 '%2' (separator '%3'): %4")
                                .arg(QLatin1String(Rules[i].name), text, sep, problem));
        } else if (i < 5 && text != exact[i]) {
            failures.add(c, QStringLiteral("%1 '%2', expected '%3'")
                                .arg(QLatin1String(Rules[i].name), text, exact[i]));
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
    auto fail = [&](const QString& what) { failures.add(c, QStringLiteral("trace: ") + what); };

    if (!std::isfinite(summary.lastRadialVelocity)) {
        fail(QStringLiteral("last velocity not finite"));
    }
    const PassCount expected = expectedPasses(c.system, offset);
    if (!passCountMatches(expected, summary.passes)) {
        fail(QStringLiteral("%1 passes, expected %2%3")
                 .arg(summary.passes)
                 .arg(expected.passes)
                 .arg(expected.onHalf ? QStringLiteral(" (or one more or less)") : QString()));
    }
    if (r.points.empty()) {
        fail(QStringLiteral("no point reported"));
        return;
    }
    if (static_cast<std::int64_t>(r.points.size()) > summary.passes) {
        fail(QStringLiteral("more points than passes"));
    }
    // Rows stay within the velocity envelope (1 + e) K around the zero line.
    const double envelope =
        (1.0 + q.eccentricity) * 0.001 * std::fabs(q.amplitude) * system.PixelsPerKmS + 1.0;
    const double startDepth = 0.00027376 * std::fabs(q.amplitude) * system.PixelsPerKmS + 1.0;
    if (r.start.x != offset + 50 || std::abs(std::int64_t{r.start.y}) > RowLimit ||
        std::fabs(double(r.start.y) - system.ZeroLineY) > startDepth) {
        fail(QStringLiteral("start point (%1, %2)").arg(r.start.x).arg(r.start.y));
    }
    if (r.points.front().x != offset + 50) {
        fail(QStringLiteral("first point in column %1, expected %2")
                 .arg(r.points.front().x)
                 .arg(offset + 50));
    }
    if (r.points.back().x != LastColumn) {
        fail(QStringLiteral("last point in column %1").arg(r.points.back().x));
    }
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        const CanvasPoint& pt = r.points[i];
        QString problem;
        if (pt.x < LeftmostColumn || pt.x > LastColumn) {
            problem = QStringLiteral("column out of bounds");
        } else if (std::abs(std::int64_t{pt.y}) > RowLimit) {
            problem = QStringLiteral("row out of bounds");
        } else if (std::fabs(double(pt.y) - system.ZeroLineY) > envelope) {
            problem = QStringLiteral("row beyond the velocity envelope %1 px").arg(envelope);
        } else if (r.solid[i] != (pt.x >= 50)) {
            problem = QStringLiteral("pen style wrong");
        } else if (i > 0 && (pt.x - r.points[i - 1].x < 0 || pt.x - r.points[i - 1].x > 1)) {
            problem = QStringLiteral("column jumps from %1").arg(r.points[i - 1].x);
        } else if (i > 0 && pt == r.points[i - 1]) {
            problem = QStringLiteral("repeated point");
        }
        if (!problem.isEmpty()) {
            fail(QStringLiteral("point %1 of %2 at (%3, %4): %5")
                     .arg(i)
                     .arg(r.points.size())
                     .arg(pt.x)
                     .arg(pt.y)
                     .arg(problem));
            return;
        }
    }
}

// The picture DrawCurve showed: the chart with black curve pixels only, and
// the start pixel of every visible solid segment black (a line is drawn from
// its start up to but not including its end).
void checkPicture(const Case& c, const QImage& shown, const QImage& chart, const Recorder& r,
                  Failures& failures) {
    auto fail = [&](const QString& what) { failures.add(c, QStringLiteral("picture: ") + what); };
    if (shown.size() != chart.size()) {
        fail(QStringLiteral("size %1 x %2").arg(shown.width()).arg(shown.height()));
        return;
    }
    const QImage picture = shown.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(chart.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (a[x] != b[x] && (a[x] & 0xffffff) != (Black & 0xffffff)) {
                fail(QStringLiteral("pixel (%1, %2) changed to #%3, not black")
                         .arg(x)
                         .arg(y)
                         .arg(a[x] & 0xffffff, 6, 16, QLatin1Char('0')));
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
            fail(QStringLiteral("segment (%1, %2) - (%3, %4) does not start black")
                     .arg(from.x)
                     .arg(from.y)
                     .arg(to.x)
                     .arg(to.y));
            return;
        }
        from = to;
    }
}

QChar separatorFor(std::size_t index) {
    return index % 2 == 0 ? QLatin1Char('.') : QLatin1Char(',');
}

// The fit measure of a redraw against the curve's own passes, and the mass
// figures against their defining equations.
void checkFitReport(const Case& c, const OrbitQuantities& q, const std::vector<FitPoint>& points,
                    const std::vector<double>& passes, const std::optional<FitReport>& report,
                    Failures& failures) {
    if (!report) {
        failures.add(c, QStringLiteral("redraw reported no fit measure"));
        return;
    }
    // The measure's own time shift and systemic velocity, checked by hand:
    // the shift within half an offset pixel, the velocity the (weighted)
    // mean residual, the RMS of what is left.
    const FitQuality& fq = report->quality;
    const double pixelsPerDay = referenceSystem(c.system).PixelsPerDay;
    if (!(std::abs(fq.timeShift) <= 0.5 / pixelsPerDay * (1 + 1e-12))) {
        failures.add(c, QStringLiteral("time shift %1 days beyond half a pixel").arg(fq.timeShift));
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
            failures.add(c,
                         QStringLiteral("the shifted point at day %1 is off the trace").arg(p.day));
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
        failures.add(c, QStringLiteral("fit measure: %1 of %2 points, rms %3; by hand %4, %5")
                            .arg(fq.used)
                            .arg(fq.shown)
                            .arg(fq.rms, 0, 'g', 17)
                            .arg(used)
                            .arg(rms, 0, 'g', 17));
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
        failures.add(c, QStringLiteral("mass figures: f(M) %1, minimum %2")
                            .arg(f, 0, 'g', 17)
                            .arg(m, 0, 'g', 17));
    }
}

} // namespace

class TestSweep : public QObject {
    Q_OBJECT
private slots:
    void timeAxisModelMatchesCatalogue();
    void everyOffsetEndsOnTime_data();
    void everyOffsetEndsOnTime();
    void computationAndTexts_data();
    void computationAndTexts();
    void traces_data();
    void traces();
};

// The pass-count model uses exact fractions; they must be the scales the
// catalogue holds, or every expected count would be off.
void TestSweep::timeAxisModelMatchesCatalogue() {
    for (const ReferenceSystem& s : referenceSystems()) {
        const TimeScale t = timeScale(s.id);
        QCOMPARE(double(t.numerator) / double(t.denominator), s.PixelsPerDay);
    }
}

void TestSweep::everyOffsetEndsOnTime_data() {
    computationAndTexts_data();
}

// The pass count depends on the offset and the chart alone, so every offset
// can be tried, each with the system's best-fit orbit (the corners and the
// random sample vary the orbit in the traces slot).
void TestSweep::everyOffsetEndsOnTime() {
    QFETCH(SystemId, system);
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
            failures.add(c, QStringLiteral("%1 passes (expected %2), columns %3 .. %4")
                                .arg(summary.passes)
                                .arg(expected.passes)
                                .arg(canvas.first)
                                .arg(canvas.last));
        }
        onHalf += expected.onHalf;
        onHalfRoundedToEven += expected.onHalf && summary.passes == expected.passes;
    }
    qInfo("%s: %d offsets end on a column that is exactly a half, %d of them rounded to even",
          chosen.Caption.data(), onHalf, onHalfRoundedToEven);
    QVERIFY2(failures.empty(), failures.report().constData());
}

void TestSweep::computationAndTexts_data() {
    addRowPerSystem();
}

// Every position of the sample: quantities finite, in range and as the
// formulas give them; the seven texts well-formed and matching the values.
// The random positions alternate between '.' and ','; the corners get both.
void TestSweep::computationAndTexts() {
    QFETCH(SystemId, system);
    const double starMass = referenceSystem(system).StarMass;
    const std::vector<SliderPositions> positions = sample(system, ComputedRandomPerSystem);
    Failures failures;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Case c{system, positions[i]};
        const OrbitQuantities q = computeOrbit(c.positions, starMass);
        checkQuantities(c, q, failures);
        const bool corner = i < CornerCount;
        for (const QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
            if (corner || sep == separatorFor(i)) {
                checkTexts(c, q, resultTexts(q, separatorText(sep)), sep, failures);
            }
        }
    }
    QVERIFY2(failures.empty(), failures.report().constData());
}

void TestSweep::traces_data() {
    computationAndTexts_data();
}

// Corners and the first part of the random sample traced: bounds, first and
// last column, pass count. Every corner and every DrawnEvery-th random
// position also runs the whole redraw through the off-screen picture, which
// is kept from one redraw to the next as in the program.
void TestSweep::traces() {
    QFETCH(SystemId, system);
    const ReferenceSystem& chosen = referenceSystem(system);
    const std::vector<SliderPositions> positions = sample(system, TracedRandomPerSystem);
    const QImage chart = patternChart(static_cast<int>(system));
    OrbitState calibration;
    setCalibration(calibration, chosen);
    OrbitProgram program;
    chooseSystem(program, system);
    program.createCurveBitmap(rasterView(chart));
    FakeWindow window(system, StartPositions, chart);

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
            program.decimalSeparator = separatorText(separatorFor(i));
            window.positions = c.positions;
            DrawCurve(program, window);
            if (window.paints != paintsBefore + 1 || !program.curveBitmap() ||
                program.curveBitmap()->width() != 940 || program.curveBitmap()->height() != 470) {
                failures.add(c, QStringLiteral("redraw did not paint a 940 x 470 picture"));
                continue;
            }
            if (window.fields != resultTexts(q, program.decimalSeparator)) {
                QStringList written;
                for (const std::string& t : window.fields) {
                    written << qtext(t);
                }
                failures.add(c, QStringLiteral("redraw wrote other texts than the model: %1")
                                    .arg(written.join(QLatin1Char(' '))));
            }
            if (program.state.RadialVelocity != summary.lastRadialVelocity) {
                failures.add(c, QStringLiteral("redraw ended on velocity %1, the trace on %2")
                                    .arg(program.state.RadialVelocity, 0, 'g', 17)
                                    .arg(summary.lastRadialVelocity, 0, 'g', 17));
            }
            checkPicture(c, window.shown, chart, recorder, failures);
            checkFitReport(c, q, program.fitPoints(), passes.v, window.report, failures);
        }
    }
    qInfo("%s: %zu positions traced, %d of them redrawn", chosen.Caption.data(), positions.size(),
          drawn);
    QVERIFY2(failures.empty(), failures.report().constData());
}

QTEST_APPLESS_MAIN(TestSweep)
#include "test_sweep.moc"
