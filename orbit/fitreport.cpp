// SPDX-License-Identifier: GPL-3.0-or-later
#include "fitreport.h"

#include "systems/constants.h"
#include "systems/datasystem.h"
#include "texts/numberformat.h"
#include "texts/texts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const std::string NotAvailable = "\u2013";

std::string fixed(double value, int decimals, std::string_view sep) {
    return std::isnan(value) ? NotAvailable : formatFixed(value, decimals, sep);
}

// `value` rounded to `digits` significant digits.
double significant(double value, int digits) {
    if (!(value > 0) || !std::isfinite(value)) {
        return value;
    }
    const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(value)));
    return std::round(value * scale) / scale;
}

std::string count(int n) {
    return std::to_string(n);
}

std::string pointsPhrase(const FitQuality& q, Language l) {
    if (q.used == q.shown) {
        return text(TextId::PanelAllPoints, l, {count(q.shown)});
    }
    return text(TextId::PanelSomePoints, l, {count(q.used), count(q.shown)});
}

std::string fitNoteFor(const FitQuality& q, Language l, std::string_view sep) {
    if (q.used == 0) {
        return text(TextId::PanelNoPointReached, l, {count(q.shown)});
    }
    const std::string rms =
        text(TextId::PanelRmsNote, l, {pointsPhrase(q, l), formatFixed(q.systemicShift, 2, sep)});
    if (!q.uncertaintiesKnown) {
        return rms + std::string(text(TextId::PanelNoChiNoErrors, l));
    }
    const int parameters = FittedParameterCount - 1 + std::max(1, q.zeroPoints);
    if (q.used <= parameters) {
        // The count is the parameters' (six): its plural form, as always shown.
        return rms + pluralText(TextId::PanelNoChiTooFew, l, static_cast<unsigned long>(parameters),
                                {count(parameters)});
    }
    if (q.zeroPoints > 1) {
        return rms +
               text(TextId::PanelChiNoteZeroPoints, l, {count(parameters), count(q.zeroPoints)});
    }
    return rms + text(TextId::PanelChiNote, l, {count(FittedParameterCount)});
}

} // namespace

CurveMatch curveMatch(const FitQuality& q, double amplitude) {
    // Chi-square and a fair RMS both need more points than fitted parameters.
    if (q.used <= FittedParameterCount - 1 + std::max(1, q.zeroPoints) || !std::isfinite(q.rms)) {
        return CurveMatch::NotMeasurable;
    }
    if (q.uncertaintiesKnown) {
        if (!std::isfinite(q.chiSquare)) {
            return CurveMatch::NotMeasurable;
        }
        return q.chiSquare <= MaximumVerdictChiSquare ? CurveMatch::Fits : CurveMatch::MissesPoints;
    }
    return q.rms <= MaximumVerdictScatter * std::abs(amplitude) ? CurveMatch::Fits
                                                                : CurveMatch::MissesPoints;
}

FitReport makeFitReport(const OrbitQuantities& q, const FitQuality& quality) {
    FitReport report;
    report.quality = quality;
    report.amplitude = constants::KilometresPerMetre * q.amplitude;
    report.match = curveMatch(quality, report.amplitude);
    report.starMass = q.starMass / constants::SolarMass;
    report.massFunction = massFunction(q);
    report.minimumMass = minimumCompanionMass(report.massFunction, report.starMass);
    report.verdict = verdictFor(report.minimumMass);
    return report;
}

FitReportTexts fitReportTexts(const FitReport& report, Language l, std::string_view sep) {
    FitReportTexts t;
    t.rms = fixed(report.quality.rms, 2, sep);
    t.chiSquare = fixed(report.quality.chiSquare, 2, sep);
    t.fitNote = fitNoteFor(report.quality, l, sep);
    t.massFunction = fixed(report.massFunction, 2, sep);
    t.minimumMass = fixed(report.minimumMass, 2, sep);
    t.minimumNote = text(TextId::PanelMinimumNote, l, {formatFixed(report.starMass, 2, sep)});
    // A planet's figures would all read 0,00 in hundredths of a solar mass.
    if (report.massFunction < 0.005) {
        t.massFunction = formatGeneral(significant(report.massFunction, 3), sep);
    }
    if (report.minimumMass < PlanetMassLimit) {
        t.minimumMass = formatGeneral(significant(report.minimumMass, 3), sep);
        t.minimumNote = text(TextId::PanelJupiterNote, l,
                             {formatFixed(report.minimumMass / JupiterMassInSolarMasses, 1, sep)});
    }
    if (report.verdictConcealed) {
        t.verdict = text(TextId::VerdictConcealed, l);
        if (!report.concealedUntilChiSquare) {
            t.verdictNote = text(TextId::VerdictConcealedNoGoal, l);
        } else if (report.quality.uncertaintiesKnown) {
            t.verdictNote = text(TextId::VerdictConcealedGoal, l,
                                 {formatGeneral(*report.concealedUntilChiSquare, sep)});
        } else {
            t.verdictNote = text(TextId::VerdictConcealedGoalNoErrors, l);
        }
        return t;
    }
    switch (report.match) {
    case CurveMatch::Fits:
        break;
    case CurveMatch::MissesPoints:
        t.verdict = text(TextId::PanelMissesVerdict, l);
        t.verdictNote = text(TextId::PanelMissesNote, l);
        return t;
    case CurveMatch::NotMeasurable:
        t.verdict = text(TextId::PanelTooFewVerdict, l);
        // The curve's five and a systemic velocity per zero point.
        const int parameters = FittedParameterCount - 1 + std::max(1, report.quality.zeroPoints);
        t.verdictNote = pluralText(TextId::PanelTooFewNote, l,
                                   static_cast<unsigned long>(parameters), {count(parameters)});
        return t;
    }
    t.verdictNote = verdictNote(l, sep);
    t.verdict = verdictText(report.verdict, l);
    return t;
}

std::string verdictText(Verdict verdict, Language l) {
    switch (verdict) {
    case Verdict::BlackHole:
        return std::string(text(TextId::VerdictBlackHole, l));
    case Verdict::ProbablyBlackHole:
        return std::string(text(TextId::VerdictProbablyBlackHole, l));
    case Verdict::NeutronStarOrBlackHole:
        return std::string(text(TextId::VerdictNeutronStarOrBlackHole, l));
    case Verdict::Undecided:
        break;
    }
    return std::string(text(TextId::VerdictUndecided, l));
}

std::string massFunctionNote(Language l) {
    return std::string(text(TextId::PanelMassFunctionNote, l));
}

std::string verdictNote(Language l, std::string_view sep) {
    return text(TextId::PanelVerdictNote, l,
                {formatFixed(WhiteDwarfMassLimit, 1, sep),
                 formatFixed(NeutronStarMassLimit, 1, sep),
                 formatFixed(NeutronStarCausalLimit, 0, sep)});
}
