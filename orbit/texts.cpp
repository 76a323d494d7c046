#include "texts.h"

#include "numberformat.h"

#include <array>
#include <cstdlib>

namespace {

struct Entry {
    TextId id;
    std::string_view german;
    std::string_view english;
};

// Kept in the order of TextId (checked below), so that a lookup is an index.
constexpr Entry Catalogue[] = {
    // --- The fit panel ---------------------------------------------------
    {TextId::PanelAllPoints, "der %1 Punkte", "of the %1 points"},
    {TextId::PanelSomePoints, "von %1 der %2 Punkte (die übrigen liegen vor dem Anfang der Kurve)",
     "of %1 of the %2 points (the others lie before the start of the curve)"},
    {TextId::PanelNoPointReached,
     "Die Kurve erreicht keinen der %1 Punkte: Sie beginnt erst rechts von ihnen.",
     "The curve reaches none of the %1 points: it starts to their right."},
    {TextId::PanelRmsNote,
     "RMS: quadratisch gemittelte Abweichung %1 von der Kurve. Dafür ist die Kurve um %2 km/s "
     "verschoben (Systemgeschwindigkeit) und in der Zeit um höchstens einen halben "
     "Offset-Schritt.",
     "RMS: root-mean-square deviation %1 from the curve. For it the curve is shifted by %2 km/s "
     "(systemic velocity) and in time by at most half an offset step."},
    {TextId::PanelNoChiComputed,
     " Kein \u03C7\u00B2: Diese Punkte sind aus der veröffentlichten Bahn berechnet, nicht "
     "gemessen, und haben daher keine Messfehler.",
     " No \u03C7\u00B2: these points are computed from the published orbit, not measured, so "
     "they have no measurement errors."},
    {TextId::PanelNoChiTooFew, " Kein \u03C7\u00B2: Dafür braucht es mehr als %1 Punkte.",
     " No \u03C7\u00B2: that needs more than %1 points."},
    {TextId::PanelChiNote,
     " \u03C7\u00B2 misst die Abweichungen in Einheiten der Messfehler, geteilt durch "
     "N \u2212 %1 (die fünf Regler der Kurve und die Systemgeschwindigkeit): Werte nahe 1 "
     "heißen, die Kurve passt im Rahmen der Messgenauigkeit.",
     " \u03C7\u00B2 measures the deviations in units of the measurement errors, divided by "
     "N \u2212 %1 (the curve's five sliders and the systemic velocity): values near 1 mean "
     "the curve fits within the accuracy of the measurements."},
    {TextId::PanelMinimumNote,
     "So schwer ist der unsichtbare Begleiter, wenn wir genau auf die Kante der Bahn schauen "
     "(Inklination 90\u00B0); bei jeder anderen Inklination ist er schwerer. Der sichtbare "
     "Stern hat %1 Sonnenmassen.",
     "This is the mass of the invisible companion if we look exactly edge-on at the orbit "
     "(inclination 90\u00B0); at any other inclination it is heavier. The visible star has %1 "
     "solar masses."},
    {TextId::PanelMissesVerdict, "Noch kein Urteil: Die Kurve passt nicht zu den Messpunkten.",
     "No verdict yet: the curve does not fit the measured points."},
    {TextId::PanelMissesNote,
     "Solange die Kurve die Punkte verfehlt, lässt sich über den Begleiter nichts sagen. "
     "Bringe sie auf die Punkte: mit den Reglern, \u201Eoptimaler Fit\u201C oder "
     "\u201EAusgleichsrechnung\u201C.",
     "As long as the curve misses the points, nothing can be said about the companion. Bring "
     "it onto the points: with the sliders, \u201Cbest fit\u201D or \u201Cleast squares\u201D."},
    {TextId::PanelTooFewVerdict, "Noch kein Urteil: Zu wenige Messpunkte unter der Kurve.",
     "No verdict yet: too few measured points under the curve."},
    {TextId::PanelTooFewNote,
     "Ob die Kurve passt, lässt sich erst mit mehr als %1 Punkten unter ihr prüfen. Schiebe "
     "sie über die Punkte: mit den Reglern, \u201Eoptimaler Fit\u201C oder "
     "\u201EAusgleichsrechnung\u201C.",
     "Whether the curve fits can only be checked with more than %1 points under it. Move it "
     "over the points: with the sliders, \u201Cbest fit\u201D or \u201Cleast squares\u201D."},
    {TextId::VerdictBlackHole, "Der Begleiter muss ein Schwarzes Loch sein.",
     "The companion must be a black hole."},
    {TextId::VerdictProbablyBlackHole,
     "Schwerer als jeder bekannte Neutronenstern: sehr wahrscheinlich ein Schwarzes Loch.",
     "Heavier than any known neutron star: very probably a black hole."},
    {TextId::VerdictNeutronStarOrBlackHole,
     "Der Begleiter ist ein Neutronenstern oder ein Schwarzes Loch.",
     "The companion is a neutron star or a black hole."},
    {TextId::VerdictUndecided, "Aus den Radialgeschwindigkeiten allein nicht zu entscheiden.",
     "Cannot be decided from the radial velocities alone."},
    {TextId::PanelMassFunctionNote,
     "f(M) = P\u00B7K\u00B3\u00B7(1 \u2212 e\u00B2)<sup>3/2</sup> / (2\u03C0G) folgt allein aus "
     "der Geschwindigkeitskurve, ohne die Inklination zu kennen.",
     "f(M) = P\u00B7K\u00B3\u00B7(1 \u2212 e\u00B2)<sup>3/2</sup> / (2\u03C0G) follows from the "
     "velocity curve alone, without knowing the inclination."},
    {TextId::PanelVerdictNote,
     "Wenn der Begleiter ein einzelnes dunkles Objekt ist: Ein Weißer Zwerg hat höchstens etwa "
     "%1 Sonnenmassen (Chandrasekhar-Grenze). Der schwerste bekannte Neutronenstern hat etwa "
     "%2, und mehr als etwa %3 lässt die Physik für keinen Neutronenstern zu. Das gilt für "
     "jede Inklination, denn die Mindestmasse ist die kleinste mögliche. Ein enges Paar aus "
     "zwei Neutronensternen oder Weißen Zwergen könnte schwerer sein.",
     "If the companion is a single dark object: a white dwarf has at most about %1 solar "
     "masses (Chandrasekhar limit). The heaviest known neutron star has about %2, and physics "
     "allows no neutron star more than about %3. This holds for every inclination, because the "
     "minimum mass is the smallest possible one. A close pair of two neutron stars or white "
     "dwarfs could be heavier."},

    // --- The least-squares table ----------------------------------------
    {TextId::TablePeriod, "Umlaufzeit P", "Period P"},
    {TextId::TableEccentricity, "Exzentrizität e", "Eccentricity e"},
    {TextId::TableOmega, "omega", "omega"},
    {TextId::TableAmplitude, "Amplitude K", "Amplitude K"},
    {TextId::TablePeriastron, "Periastron T_p", "Periastron T_p"},
    {TextId::TableGamma, "Systemgeschw. \u03B3", "Systemic vel. \u03B3"},
    {TextId::TableChiSquare, "\u03C7\u00B2 (reduziert, N \u2212 6)",
     "\u03C7\u00B2 (reduced, N \u2212 6)"},
    {TextId::TableMassFunction, "f(M)", "f(M)"},
    {TextId::TableMinimumMass, "Mindestmasse", "Minimum mass"},
    {TextId::TablePhaseCoverage, "Phasenabdeckung", "Phase coverage"},
    {TextId::UnitDays, "%1 Tage", "%1 days"},
    {TextId::UnitDayNumber, "Tag %1", "day %1"},
    {TextId::UnitSolarMasses, "%1 Sonnenmassen", "%1 solar masses"},
    {TextId::UnitOfAnOrbit, "%1 einer Umlaufbahn", "%1 of an orbit"},
    {TextId::PhaseCoverageWarning,
     "Vorsicht: Die Punkte decken nur %1 einer Umlaufbahn ab. Die Umlaufzeit und alles, was "
     "von ihr abhängt (f(M), Mindestmasse), ist deshalb nur ungenau bestimmt, auch wenn die "
     "Unsicherheit klein aussieht.",
     "Caution: the points cover only %1 of an orbit. The period and everything that depends "
     "on it (f(M), minimum mass) is therefore poorly determined, even if the uncertainty looks "
     "small."},

    // --- Why a least-squares fit failed ---------------------------------
    {TextId::FitTooFewPoints,
     "Zu wenige Messpunkte: %1 gezählt, die Ausgleichsrechnung braucht mindestens %2 (sechs "
     "Bahnelemente und einen Freiheitsgrad).",
     "Too few measured points: %1 counted, the least-squares fit needs at least %2 (six "
     "orbital elements and one degree of freedom)."},
    {TextId::FitInvalidStart,
     "Ungültige Startwerte: Die Periode muss positiv und jeder Wert eine endliche Zahl sein.",
     "Invalid starting values: the period must be positive and every value a finite number."},
    {TextId::FitEccentricityRange,
     "Die Exzentrizität läuft aus dem Bereich 0 bis %2 hinaus (e = %1). Die Punkte legen die "
     "Spitze der Kurve nicht fest, oder die Startwerte liegen zu weit daneben.",
     "The eccentricity runs out of the range 0 to %2 (e = %1). The points do not pin down the "
     "peak of the curve, or the starting values are too far off."},
    {TextId::FitNoConvergence, "Die Ausgleichsrechnung konvergiert nicht (nach %1 Iterationen).",
     "The least-squares fit does not converge (after %1 iterations)."},
    {TextId::FitSingular,
     "Die Bahnelemente lassen sich aus diesen Punkten nicht bestimmen (die Jacobi-Matrix ist "
     "singulär). Vermutlich liegt die Periode so weit daneben, dass die Punkte nur eine "
     "Flanke der Kurve treffen.",
     "The orbital elements cannot be determined from these points (the Jacobian matrix is "
     "singular). Probably the period is so far off that the points meet only one flank of the "
     "curve."},
    {TextId::FitNoMatch,
     "Die Ausgleichsrechnung ist bei einer Bahn stehen geblieben, die die Messpunkte nicht "
     "trifft (%1): ein Nebenminimum.",
     "The least-squares fit has stopped at an orbit that misses the measured points (%1): a "
     "local minimum."},
    {TextId::FitMeasureRms, "mittlere Abweichung %1 km/s", "mean deviation %1 km/s"},
    {TextId::FitMeasureChiSquare, "reduziertes \u03C7\u00B2 = %1", "reduced \u03C7\u00B2 = %1"},

    // --- Result fields ------------------------------------------------------
    {TextId::FieldPeriod, "T", "T"},
    {TextId::FieldPeriodUnit, "Tage", "days"},
    {TextId::FieldPeriodMeaning, "Umlaufzeit", "period"},
    {TextId::FieldEccentricity, "e", "e"},
    {TextId::FieldEccentricityMeaning, "Exzentrizität", "eccentricity"},
    {TextId::FieldOmega, "omega", "omega"},
    {TextId::FieldOmegaMeaning, "Argument des Periastrons", "argument of periastron"},
    {TextId::FieldMass, "M_BH", "M_BH"},
    {TextId::FieldMassMeaning, "Begleiter", "companion"},
    {TextId::FieldInclination, "Inklination", "Inclination"},
    {TextId::FieldInclinationMeaning, "Neigung der Bahn", "tilt of the orbit"},
    {TextId::FieldAmplitude, "Amplitude", "Amplitude"},
    {TextId::FieldAmplitudeMeaning, "Geschwindigkeit", "velocity"},
    {TextId::FieldSemiMajorAxis, "gr. Halbachse", "Semi-major axis"},
    {TextId::FieldSemiMajorAxisMeaning, "relative Bahn", "relative orbit"},
    {TextId::UnitSolarMassShort, "M Sonne", "M sun"},
    {TextId::FigureChiSquare, "\u03C7\u00B2 (reduziert)", "\u03C7\u00B2 (reduced)"},

    // --- The caption strip and the result sheet --------------------------
    {TextId::ComputedPointsNote,
     "Die Punkte sind aus der veröffentlichten Bahn berechnet, es sind keine Messungen.",
     "The points are computed from the published orbit; they are not measurements."},
    {TextId::ComputedPointsSource, "Die Einzelwerte lagen nicht vor: %1 Die Bahn stammt aus:",
     "The single values were not available: %1 The orbit is taken from:"},
    {TextId::ProgramTitle, "Schwarze Löcher in Doppelsternsystemen",
     "Black holes in binary star systems"},
    {TextId::SheetTitle, "Ergebnisblatt: %1", "Result sheet: %1"},
    {TextId::SheetPdfTitle, "Ergebnisblatt %1", "Result sheet %1"},
    {TextId::SheetName, "Name:", "Name:"},
    {TextId::SheetDate, "Datum:", "Date:"},
    {TextId::SheetDateFormat, "dd.MM.yyyy", "yyyy-MM-dd"},
    {TextId::LegendSliderCurve, "Kurve der Regler", "Slider curve"},
    {TextId::LegendLeastSquares, "Ausgleichsrechnung", "Least squares"},
    {TextId::SheetOrbitHeading, "Bahn und Begleiter", "Orbit and companion"},
    {TextId::SheetStarMass, "M Stern", "M star"},
    {TextId::SheetStarMassMeaning, "sichtbarer Stern", "visible star"},
    {TextId::SheetOffset, "Offset (Zeit)", "Offset (time)"},
    {TextId::SheetOffsetValue, "%1 Tage (%2 Pixel)", "%1 days (%2 pixels)"},
    {TextId::SheetFitHeading, "Güte der Anpassung", "Goodness of fit"},
    {TextId::SheetRmsMeaning, "mittlere Abweichung", "mean deviation"},
    {TextId::SheetMassFunctionHeading, "Massenfunktion", "Mass function"},
    {TextId::SheetMassFunctionMeaning, "aus der Kurve", "from the curve"},
    {TextId::SheetLeastSquaresHeading, "Ausgleichsrechnung (rote Kurve, Unsicherheiten 1\u03C3)",
     "Least squares (red curve, 1\u03C3 uncertainties)"},
    {TextId::SheetCompanionHeading, "Was ist der Begleiter?", "What is the companion?"},
    {TextId::SheetSourceHeading, "Datenquelle", "Data source"},

    // --- Saving files ------------------------------------------------------
    {TextId::SaveFolderInTheWay, "Unter diesem Namen gibt es schon einen Ordner.",
     "A folder with this name exists already."},
    {TextId::SaveFolderMissing, "Den Ordner \u201E%1\u201C gibt es nicht.",
     "The folder \u201C%1\u201D does not exist."},
    {TextId::SaveNotAFolder, "\u201E%1\u201C ist kein Ordner.", "\u201C%1\u201D is not a folder."},
    {TextId::SaveNoPermission, "Keine Schreibberechtigung.", "No permission to write."},
    {TextId::SaveCannotCreate, "Die Datei lässt sich dort nicht anlegen.",
     "The file cannot be created there."},
    {TextId::SaveFailed, "Die Datei \u201E%1\u201C konnte nicht gespeichert werden. %2",
     "The file \u201C%1\u201D could not be saved. %2"},
    {TextId::SavePictureNotMade, "Das Bild ließ sich nicht erzeugen.",
     "The picture could not be made."},
    {TextId::SaveSheetNotMade, "Das Blatt ließ sich nicht erzeugen.",
     "The sheet could not be made."},
    {TextId::SaveNoFileName, "Es ist kein Dateiname angegeben.", "No file name is given."},
    {TextId::SaveWriteError,
     "Beim Schreiben ist ein Fehler aufgetreten (ist der Datenträger voll?).",
     "An error occurred while writing (is the disk full?)."},
    {TextId::SaveNotFinished,
     "Die Datei ließ sich nicht fertig schreiben (ist der Datenträger voll?).",
     "The file could not be written to the end (is the disk full?)."},

    // --- The measurements table -------------------------------------------
    {TextId::CsvTitle, "Messwerte und Kurve: %1", "Measurements and curve: %1"},
    {TextId::CsvSliders,
     "Reglerstellungen (Position = Wert):", "Slider settings (position = value):"},
    {TextId::CsvOffset, "Offset (Zeit): %1 = %1 Pixel = %2 Tage",
     "Offset (time): %1 = %1 pixels = %2 days"},
    {TextId::CsvT0, "t0 = %1 Tage (Epoche von Tag 0 im Diagramm)",
     "t0 = %1 days (epoch of day 0 on the chart)"},
    {TextId::CsvGamma, "gamma = %1 km/s (Systemgeschwindigkeit)",
     "gamma = %1 km/s (systemic velocity)"},
    {TextId::CsvDayRule, "Tag im Diagramm = Epoche - t0", "Chart day = epoch - t0"},
    {TextId::CsvVelocityRule, "Geschwindigkeit im Diagramm = Radialgeschwindigkeit - gamma",
     "Chart velocity = radial velocity - gamma"},
    {TextId::CsvCurveRule,
     "Kurve: die Geschwindigkeit der Kurve im Diagramm am Tag des Punktes (wie die Güte der "
     "Anpassung sie liest)",
     "Curve: the velocity of the curve on the chart at the day of the point (as the goodness "
     "of fit reads it)"},
    {TextId::CsvComputedPoints,
     "Die Punkte sind aus der veröffentlichten Bahn berechnet: keine Messungen und ohne "
     "Messfehler.",
     "The points are computed from the published orbit: not measurements, and without "
     "measurement errors."},
    // The reader (data file) knows a column by its first word: "Epoch",
    // "Velocity", anything with "err"; "Chart ..." and "Curve" are skipped.
    {TextId::CsvEpochColumn, "Epoche (Tage)", "Epoch (days)"},
    {TextId::CsvVelocityColumn, "Radialgeschwindigkeit (km/s)", "Velocity (km/s)"},
    {TextId::CsvErrorColumn, "Messfehler (km/s)", "Measurement error (km/s)"},
    {TextId::CsvInstrumentColumn, "Instrument", "Instrument"},
    {TextId::CsvDayColumn, "Tag im Diagramm", "Chart day"},
    {TextId::CsvChartVelocityColumn, "Geschwindigkeit im Diagramm (km/s)", "Chart velocity (km/s)"},
    {TextId::CsvCurveColumn, "Kurve (km/s)", "Curve (km/s)"},
    {TextId::CsvComputedInstrument, "berechnet, keine Messung", "computed, not measured"},

    // --- rvcurve -----------------------------------------------------------
    {TextId::CliCloserStart,
     " Startwerte näher an den Messpunkten angeben (--best-fit oder --period, --eccentricity, "
     "--omega, --mass, --offset).",
     " Give starting values closer to the measured points (--best-fit or --period, "
     "--eccentricity, --omega, --mass, --offset)."},
    {TextId::CliUnknownLanguage, "--language: \u201E%1\u201C ist keine der Sprachen de, en",
     "--language: \u201C%1\u201D is not one of the languages de, en"},
};

constexpr bool inIdOrder() {
    if (std::size(Catalogue) != static_cast<std::size_t>(TextIdCount)) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(Catalogue); ++i) {
        if (static_cast<std::size_t>(Catalogue[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inIdOrder(), "every TextId needs its row in the catalogue, in the enum's order");

// The language part of a locale name: "en_GB.UTF-8" -> "en".
std::string_view languagePart(std::string_view name) {
    const std::size_t end = name.find_first_of("_-.@");
    return end == std::string_view::npos ? name : name.substr(0, end);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

Language languageForLocale(std::string_view name) {
    // "C" and "POSIX" have no language of their own: the program's own, German.
    return equalsIgnoringCase(languagePart(name), "en") ? Language::English : Language::German;
}

Language languageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return languageForLocale(value);
        }
    }
    return Language::German;
}

std::optional<Language> parseLanguage(std::string_view code) {
    if (code == "de") {
        return Language::German;
    }
    if (code == "en") {
        return Language::English;
    }
    return std::nullopt;
}

std::string_view text(TextId id, Language language) {
    const Entry& entry = Catalogue[static_cast<std::size_t>(id)];
    return language == Language::English ? entry.english : entry.german;
}

std::string text(TextId id, Language language, const std::vector<std::string>& arguments) {
    return fillIn(text(id, language), arguments);
}
