#include "fitreport.h"

#include "constants.h"
#include "numberformat.h"

#include <string>

namespace {

const std::string NotAvailable = "\u2013";

std::string fixed(double value, int decimals, std::string_view sep) {
    return std::isnan(value) ? NotAvailable : formatFixed(value, decimals, sep);
}

std::string count(int n) {
    return std::to_string(n);
}

std::string pointsPhrase(const FitQuality& q) {
    if (q.used == q.shown) {
        return fillIn("der %1 Punkte", {count(q.shown)});
    }
    return fillIn("von %1 der %2 Punkte (die übrigen liegen vor dem Anfang der Kurve)",
                  {count(q.used), count(q.shown)});
}

std::string fitNoteFor(const FitQuality& q, std::string_view sep) {
    if (q.used == 0) {
        return fillIn("Die Kurve erreicht keinen der %1 Punkte: Sie beginnt erst rechts "
                      "von ihnen.",
                      {count(q.shown)});
    }
    const std::string rms =
        fillIn("RMS: quadratisch gemittelte Abweichung %1 von der Kurve. Dafür ist die "
               "Kurve um %2 km/s verschoben (Systemgeschwindigkeit) und in der Zeit um "
               "höchstens einen halben Offset-Schritt.",
               {pointsPhrase(q), formatFixed(q.systemicShift, 2, sep)});
    if (!q.uncertaintiesKnown) {
        return rms + " Kein \u03C7\u00B2: Diese Punkte sind aus der veröffentlichten "
                     "Bahn berechnet, nicht gemessen, und haben daher keine "
                     "Messfehler.";
    }
    if (q.used <= FittedParameterCount) {
        return rms + fillIn(" Kein \u03C7\u00B2: Dafür braucht es mehr als %1 Punkte.",
                            {count(FittedParameterCount)});
    }
    return rms + fillIn(" \u03C7\u00B2 misst die Abweichungen in Einheiten der "
                        "Messfehler, geteilt durch N \u2212 %1 (die fünf Regler der "
                        "Kurve und die Systemgeschwindigkeit): Werte nahe 1 heißen, die "
                        "Kurve passt im Rahmen der Messgenauigkeit.",
                        {count(FittedParameterCount)});
}

} // namespace

CurveMatch curveMatch(const FitQuality& q, double amplitude) {
    // Chi-square and a fair RMS both need more points than fitted parameters.
    if (q.used <= FittedParameterCount || !std::isfinite(q.rms)) {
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

FitReportTexts fitReportTexts(const FitReport& report, std::string_view sep) {
    FitReportTexts t;
    t.rms = fixed(report.quality.rms, 2, sep);
    t.chiSquare = fixed(report.quality.chiSquare, 2, sep);
    t.fitNote = fitNoteFor(report.quality, sep);
    t.massFunction = fixed(report.massFunction, 2, sep);
    t.minimumMass = fixed(report.minimumMass, 2, sep);
    t.minimumNote = fillIn("So schwer ist der unsichtbare Begleiter, wenn wir genau auf "
                           "die Kante der Bahn schauen (Inklination 90\u00B0); bei jeder "
                           "anderen Inklination ist er schwerer. Der sichtbare Stern hat "
                           "%1 Sonnenmassen.",
                           {formatFixed(report.starMass, 2, sep)});
    switch (report.match) {
    case CurveMatch::Fits:
        break;
    case CurveMatch::MissesPoints:
        t.verdict = std::string("Noch kein Urteil: Die Kurve passt nicht zu den Messpunkten.");
        t.verdictNote = std::string(
            "Solange die Kurve die Punkte verfehlt, lässt sich über den Begleiter nichts sagen. "
            "Bringe sie auf die Punkte: mit den Reglern, \u201Eoptimaler Fit\u201C oder "
            "\u201EAusgleichsrechnung\u201C.");
        return t;
    case CurveMatch::NotMeasurable:
        t.verdict = std::string("Noch kein Urteil: Zu wenige Messpunkte unter der Kurve.");
        t.verdictNote =
            fillIn("Ob die Kurve passt, lässt sich erst mit mehr als %1 Punkten unter ihr "
                   "prüfen. Schiebe sie über die Punkte: mit den Reglern, \u201Eoptimaler "
                   "Fit\u201C oder \u201EAusgleichsrechnung\u201C.",
                   {count(FittedParameterCount)});
        return t;
    }
    t.verdictNote = verdictNote(sep);
    switch (report.verdict) {
    case Verdict::BlackHole:
        t.verdict = std::string("Der Begleiter muss ein Schwarzes Loch sein.");
        break;
    case Verdict::ProbablyBlackHole:
        t.verdict = std::string("Schwerer als jeder bekannte Neutronenstern: sehr "
                                "wahrscheinlich ein Schwarzes Loch.");
        break;
    case Verdict::NeutronStarOrBlackHole:
        t.verdict = std::string("Der Begleiter ist ein Neutronenstern oder ein Schwarzes Loch.");
        break;
    case Verdict::Undecided:
        t.verdict = std::string("Aus den Radialgeschwindigkeiten allein nicht zu entscheiden.");
        break;
    }
    return t;
}

std::string massFunctionNote() {
    return std::string(
        "f(M) = P\u00B7K\u00B3\u00B7(1 \u2212 e\u00B2)<sup>3/2</sup> / (2\u03C0G) folgt "
        "allein aus der Geschwindigkeitskurve, ohne die Inklination zu kennen.");
}

std::string verdictNote(std::string_view sep) {
    return fillIn("Wenn der Begleiter ein einzelnes dunkles Objekt ist: Ein Weißer Zwerg hat "
                  "höchstens etwa %1 Sonnenmassen (Chandrasekhar-Grenze). Der schwerste bekannte "
                  "Neutronenstern hat etwa %2, und mehr als etwa %3 lässt die Physik für keinen "
                  "Neutronenstern zu. Das gilt für jede Inklination, denn die Mindestmasse ist die "
                  "kleinste mögliche. Ein enges Paar aus zwei Neutronensternen oder Weißen Zwergen "
                  "könnte schwerer sein.",
                  {formatFixed(WhiteDwarfMassLimit, 1, sep),
                   formatFixed(NeutronStarMassLimit, 1, sep),
                   formatFixed(NeutronStarCausalLimit, 0, sep)});
}
