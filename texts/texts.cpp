// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/texts.h"

#include "texts/numberformat.h"

#include <array>
#include <cstdlib>

namespace {

// Turns a text id and a language into the words shown to the user, and picks that language from a
// locale name, the environment or a two-letter code. Each row of the constant table pairs one id
// with its German and English wording, and a compile-time check proves that row i holds id i, so a
// lookup is a plain array access. Patterns with %1 to %9 pass through fillIn after the lookup.
// Locale names that are not English lead to German, while an unknown two-letter code is reported
// as no value. Nothing here changes after compilation, so calls need no set-up or order.
struct Entry {
    // The id is stored although a lookup does not read it: text() goes straight to the row by
    // number. It is there so that inIdOrder can compare it with the row's position and so that a
    // reader can see which text a row belongs to. Dropping it would leave a misplaced row
    // unnoticed, and a caption would then appear where another one belongs.
    TextId id;
    // Both wordings are views of string literals, which live as long as the program, so a row owns
    // nothing and copying one copies no characters. This one is also the fallback: text() returns
    // it for a language value other than English. A row that leaves it out would still compile,
    // with an empty text, because the compile-time check looks at ids alone.
    std::string_view german;
    // Must use the same placeholder numbers with the same meaning as the German text, since both
    // receive the same argument list. Their order within the sentence is free: in the row for
    // FitEccentricityRange %2 stands before %1 in both languages, and fillIn goes by the number,
    // not by the place. No check compares the two wordings, so whoever changes a placeholder in
    // one has to change it in the other and at the callers.
    std::string_view english;
};

// Kept in the order of TextId (checked below), so that a lookup is an index.
constexpr Entry Catalogue[] = {
    // --- The window: captions, tool tips and accessible names -------------
    // Short enough for the described places in both languages (the window
    // tests measure them).
    {TextId::CaptionDays, "Tage", "days"},
    {TextId::CaptionSun, "Sonne", "sun"},
    {TextId::CaptionInclination, "Inklination", "Inclination"},
    {TextId::CaptionOffset, "Offset (Zeit)", "Time offset"},
    {TextId::CaptionSemiMajorAxis, "gr. Halbachse", "Semi-major a"},
    {TextId::CaptionStarMass, "Masse des sichtbaren Sterns", "Mass of the visible star"},
    {TextId::CaptionBestFit, "optimaler Fit", "Best fit"},
    {TextId::CaptionClear, "Löschen", "Clear"},
    {TextId::CaptionData, "Daten", "Data"},
    {TextId::CaptionExit, "Ende", "Exit"},
    {TextId::CaptionHowTo, "So geht's", "How to"},
    {TextId::CaptionSavePicture, "Bild speichern ...", "Save picture ..."},
    {TextId::CaptionSaveSheet, "Ergebnisblatt ...", "Result sheet ..."},
    {TextId::CaptionSaveTable, "Messwerte (CSV) ...", "Data (CSV) ..."},
    {TextId::CaptionCopyright, "© 2024 Lehrprogramm", "© 2024 Teaching tool"},
    {TextId::CaptionToTheProgram, "zum Programm", "To the program"},
    {TextId::CaptionAdopt, "Übernehmen", "Adopt"},
    {TextId::CaptionClose, "Schließen", "Close"},
    {TextId::TipSystem, "Zeigt die gemessenen Radialgeschwindigkeiten von %1 im Diagramm",
     "Shows the measured radial velocities of %1 on the chart"},
    {TextId::TipPeriod,
     "Umlaufzeit T: so lange braucht der Stern für einen Umlauf um den gemeinsamen "
     "Schwerpunkt, in Tagen",
     "Period T: the time the star takes for one orbit around the common centre of mass, in "
     "days"},
    {TextId::TipEccentricity,
     "Exzentrizität e der Bahnellipse, ohne Einheit: 0 ist ein Kreis, je näher an 1, desto "
     "gestreckter die Ellipse",
     "Eccentricity e of the orbital ellipse, without unit: 0 is a circle, the closer to 1, the "
     "more elongated the ellipse"},
    {TextId::TipOmega,
     "omega (\u03C9): Argument des Periastrons des sichtbaren Sterns, des Punkts der Bahn, an "
     "dem er dem Begleiter am nächsten ist, in der Bahnebene vom aufsteigenden Knoten aus "
     "gemessen, in Grad (°); das des Begleiters ist \u03C9 + 180°",
     "omega (\u03C9): argument of periastron of the visible star, the point of the orbit where "
     "it comes closest to the companion, measured in the orbital plane from the ascending node, "
     "in degrees (°); the companion's is \u03C9 + 180°"},
    {TextId::TipMass,
     "M_BH: Masse des unsichtbaren Begleiters (Schwarzes Loch oder Neutronenstern) in "
     "Sonnenmassen (M Sonne)",
     "M_BH: mass of the invisible companion (black hole or neutron star) in solar masses "
     "(M sun)"},
    {TextId::TipInclination,
     "Inklination i: Neigung der Bahnebene gegen die Himmelsebene, in Grad (°); bei 90° "
     "sehen wir genau auf die Kante der Bahn",
     "Inclination i: tilt of the orbital plane against the plane of the sky, in degrees (°); "
     "at 90° we look exactly at the edge of the orbit"},
    {TextId::TipOffset,
     "Offset (Zeit): verschiebt die Kurve auf der Zeitachse nach links oder rechts, also den "
     "Zeitpunkt, an dem der Umlauf beginnt",
     "Time offset: shifts the curve left or right along the time axis, that is the moment "
     "at which the orbit begins"},
    {TextId::TipEdgeOn,
     "\u201Eedge on\u201C (englisch: auf die Kante): setzt die Inklination auf 90°, wir "
     "blicken genau in die Bahnebene",
     "\u201Cedge on\u201D: sets the inclination to 90°, we look exactly into the orbital plane"},
    {TextId::TipAmplitude,
     "Amplitude K: die halbe Differenz zwischen der höchsten und der niedrigsten "
     "Radialgeschwindigkeit des sichtbaren Sterns, in km/s (Kilometer pro Sekunde); bei e > 0 "
     "reicht die Kurve bis K(1 + e cos \u03C9) über die Systemgeschwindigkeit",
     "Amplitude K: half the difference between the highest and the lowest radial velocity of "
     "the visible star, in km/s (kilometres per second); for e > 0 the curve reaches "
     "K(1 + e cos \u03C9) above the systemic velocity"},
    {TextId::TipSemiMajorAxis,
     "Große Halbachse a der relativen Bahn (des Sterns um den Begleiter) in AU (Astronomische "
     "Einheit, der mittlere Abstand Erde \u2013 Sonne, 1 AU = 149,6 Millionen km)",
     "Semi-major axis a of the relative orbit (of the star around the companion) in AU "
     "(astronomical unit, the mean distance Earth \u2013 Sun, 1 AU = 149.6 million km)"},
    {TextId::TipStarMass,
     "Masse m des sichtbaren Sterns in Sonnenmassen, aus seinem Spektrum und Sternmodellen "
     "bestimmt; fest für jedes System",
     "Mass m of the visible star in solar masses, determined from its spectrum and stellar "
     "models; fixed for each system"},
    {TextId::TipStart, "Zeichnet die Geschwindigkeitskurve, die zu den Reglern gehört",
     "Draws the velocity curve that belongs to the sliders"},
    {TextId::TipBestFit,
     "Stellt die Regler auf die gespeicherte beste Anpassung des gewählten Systems und "
     "zeichnet die Kurve",
     "Sets the sliders to the stored best fit of the chosen system and draws the curve"},
    {TextId::TipClear,
     "Nimmt die Kurve aus dem Diagramm und leert die Anzeige rechts; Regler und Werte bleiben",
     "Takes the curve off the chart and empties the panel on the right; sliders and values "
     "stay"},
    {TextId::TipInfo, "Zeigt die Einführung mit den Formeln der Bahnbewegung",
     "Shows the introduction with the formulas of the orbital motion"},
    {TextId::TipData, "Zeigt die Quellen der Messwerte und die Entfernungen der Systeme",
     "Shows the sources of the measurements and the distances of the systems"},
    {TextId::TipExit, "Beendet das Programm", "Ends the program"},
    {TextId::TipCloseIntro, "Schließt die Einführung (Esc)", "Closes the introduction (Esc)"},
    {TextId::TipToTheProgram, "Schließt die Einführung und geht zum Programm",
     "Closes the introduction and goes to the program"},
    {TextId::TipCloseData, "Schließt die Seite mit den Quellen (Esc)",
     "Closes the page with the sources (Esc)"},
    {TextId::TipCloseHowTo, "Schließt die Anleitung (Esc)", "Closes the guide (Esc)"},
    {TextId::TipHowTo, "Zeigt Schritt für Schritt, wie man mit dem Programm arbeitet (F1)",
     "Shows step by step how to work with the program (F1)"},
    {TextId::TipNumberNotation,
     " Große Zahlen stehen als 1,2E+5, das heißt 1,2 \u00B7 10\u2075 = 120000.",
     " Large numbers are written as 1.2E+5, that is 1.2 \u00B7 10\u2075 = 120000."},
    {TextId::TipRms,
     "RMS (\u201Eroot mean square\u201C, quadratisches Mittel): die quadratisch gemittelte "
     "Abweichung der Messpunkte von der Kurve, die Wurzel aus dem Mittel der quadrierten "
     "Abweichungen, in km/s. Je kleiner, desto besser.",
     "RMS (root mean square): the root-mean-square deviation of the measured points from the "
     "curve, the square root of the mean of the squared deviations, in km/s. The smaller, the "
     "better."},
    {TextId::TipChiSquare,
     "\u03C7\u00B2 (Chi-Quadrat), reduziert, ohne Einheit: jede Abweichung geteilt durch den "
     "Messfehler \u03C3 des Punkts, quadriert und summiert, geteilt durch N \u2212 6 (N "
     "Messpunkte weniger die 6 angepassten Größen). Um 1: Die Kurve passt im Rahmen der "
     "Messfehler; viel größer: Sie passt nicht.",
     "\u03C7\u00B2 (chi-square), reduced, without unit: each deviation divided by the "
     "measurement error \u03C3 of its point, squared and summed, divided by N \u2212 6 (N "
     "measured points minus the 6 fitted quantities). Around 1: the curve fits within the "
     "measurement errors; much larger: it does not fit."},
    {TextId::TipMassFunction,
     "Massenfunktion f(M) in Sonnenmassen, berechnet aus Umlaufzeit, Amplitude und "
     "Exzentrizität der Kurve: Der unsichtbare Begleiter ist mindestens so schwer.",
     "Mass function f(M) in solar masses, computed from the period, amplitude and eccentricity "
     "of the curve: the invisible companion is at least this heavy."},
    {TextId::TipMinimumMass,
     "Mindestmasse des Begleiters in Sonnenmassen: seine Masse, wenn wir genau auf die Kante "
     "der Bahn sehen (Inklination 90°); bei jeder anderen Neigung ist er schwerer.",
     "Minimum mass of the companion in solar masses: its mass if we look exactly at the edge of "
     "the orbit (inclination 90°); at any other tilt it is heavier."},
    {TextId::TipVerdict,
     "Was die Mindestmasse über den unsichtbaren Begleiter sagt: Weiße Zwerge sind höchstens "
     "etwa 1,4 Sonnenmassen schwer, die schwersten bekannten Neutronensterne etwa 2,3 "
     "(PSR J0952\u22120607: 2,35 \u00B1 0,17), und über etwa 3 lässt die Physik keinen "
     "Neutronenstern zu.",
     "What the minimum mass says about the invisible companion: white dwarfs have at most "
     "about 1.4 solar masses, the heaviest known neutron stars about 2.3 "
     "(PSR J0952\u22120607: 2.35 \u00B1 0.17), and physics allows no neutron star above "
     "about 3."},
    {TextId::TipLeastSquares,
     "Sucht, ausgehend von eurer Kurve, die Bahn mit dem kleinsten \u03C7\u00B2 (Methode der "
     "kleinsten Quadrate) und zeigt ihre Werte mit Unsicherheiten \u03C3; im Diagramm als "
     "rote Kurve",
     "Starting from your curve, searches for the orbit with the smallest \u03C7\u00B2 (method "
     "of least squares) and shows its values with uncertainties \u03C3; on the chart as a red "
     "curve"},
    {TextId::TipSavePicture,
     "Speichert das Diagramm mit der Kurve als PNG-Bild (geht, sobald eine Kurve gezeichnet "
     "ist)",
     "Saves the chart with the curve as a PNG picture (works as soon as a curve is drawn)"},
    {TextId::TipSaveSheet,
     "Speichert ein A4-Ergebnisblatt mit Diagramm und Werten als PDF (geht, sobald eine "
     "Kurve gezeichnet ist)",
     "Saves an A4 results sheet with chart and values as PDF (works as soon as a curve is "
     "drawn)"},
    {TextId::TipSaveTable,
     "Speichert die Messwerte und die Kurve an ihren Zeiten als CSV-Tabelle für die "
     "Tabellenkalkulation (geht, sobald eine Kurve gezeichnet ist)",
     "Saves the measurements and the curve at their times as a CSV table for a spreadsheet "
     "(works as soon as a curve is drawn)"},
    {TextId::TipSigma,
     "1\u03C3-Unsicherheit (\u03C3, sigma: die Standardabweichung): Der wahre Wert liegt "
     "mit etwa 68 % Wahrscheinlichkeit im Bereich Wert \u00B1 \u03C3.",
     "1\u03C3 uncertainty (\u03C3, sigma: the standard deviation): the true value lies within "
     "value \u00B1 \u03C3 with a probability of about 68 %."},
    {TextId::TipAdopt,
     "Stellt die Regler so nahe an diese Bahn, wie ihre Schritte es erlauben, und zeichnet "
     "die Kurve neu",
     "Sets the sliders as close to this orbit as their steps allow and draws the curve again"},
    {TextId::TipCloseDialog, "Schließt dieses Fenster (Esc)", "Closes this window (Esc)"},
    {TextId::AccessibleRms, "RMS-Abweichung in km/s", "RMS deviation in km/s"},
    {TextId::AccessibleChiSquare, "Chi-Quadrat, reduziert", "Chi-square, reduced"},
    {TextId::AccessibleMassFunction, "Massenfunktion f(M)", "Mass function f(M)"},
    {TextId::AccessibleMinimumMass, "Mindestmasse des Begleiters", "Minimum mass of the companion"},
    {TextId::AccessibleVerdict, "Urteil über den Begleiter", "Verdict on the companion"},
    {TextId::DialogFailed, "Die Ausgleichsrechnung ist gescheitert.",
     "The least-squares fit has failed."},
    {TextId::DialogCloserStart,
     " Bitte die Kurve mit den Reglern näher an die Messpunkte bringen und erneut versuchen.",
     " Please bring the curve closer to the measured points with the sliders and try again."},
    {TextId::DialogNothingChanged, " Regler und Kurve bleiben, wie sie sind.",
     " Sliders and curve stay as they are."},
    {TextId::DialogHeading,
     "Die Bahn, die am besten zu den %1 Punkten passt, mit ihren 1\u03C3-Unsicherheiten:",
     "The orbit that fits the %1 points best, with its 1\u03C3 uncertainties:"},
    {TextId::DialogUnweighted,
     "Ungewichtet: Diese Punkte haben keine Messfehler; jeder Punkt zählt gleich.",
     "Unweighted: these points have no measurement errors; every point counts the same."},
    {TextId::DialogWeighted,
     "Jeder Punkt zählt mit 1/\u03C3\u00B2 seines Messfehlers. Die rote Kurve im Diagramm "
     "zeigt diese Bahn.",
     "Each point counts with 1/\u03C3\u00B2 of its measurement error. The red curve on the "
     "chart shows this orbit."},
    {TextId::DialogIterations, "Iterationen", "Iterations"},
    {TextId::DialogTipPeriod, "Umlaufzeit P in Tagen, mit ihrer Unsicherheit \u00B1 \u03C3",
     "Period P in days, with its uncertainty \u00B1 \u03C3"},
    {TextId::DialogTipEccentricity, "Exzentrizität e der Bahnellipse, ohne Einheit (0: Kreis)",
     "Eccentricity e of the orbital ellipse, without unit (0: circle)"},
    {TextId::DialogTipOmega,
     "omega (\u03C9): Argument des Periastrons des sichtbaren Sterns, in der Bahnebene vom "
     "aufsteigenden Knoten aus gemessen, in Grad (das des Begleiters ist \u03C9 + 180°)",
     "omega (\u03C9): argument of periastron of the visible star, measured in the orbital plane "
     "from the ascending node, in degrees (the companion's is \u03C9 + 180°)"},
    {TextId::DialogTipAmplitude,
     "Amplitude K: die halbe Differenz zwischen höchster und niedrigster Radialgeschwindigkeit "
     "des Sterns, in km/s; bei e > 0 reicht die Kurve bis K(1 + e cos \u03C9) über \u03B3",
     "Amplitude K: half the difference between the star's highest and lowest radial velocity, "
     "in km/s; for e > 0 the curve reaches K(1 + e cos \u03C9) above \u03B3"},
    {TextId::DialogTipPeriastron,
     "T_p: der Tag auf der Zeitachse des Diagramms, an dem der Stern im Periastron steht, dem "
     "Punkt der Bahn, der dem Begleiter am nächsten ist",
     "T_p: the day on the chart's time axis when the star is at periastron, the point of the "
     "orbit closest to the companion"},
    {TextId::DialogTipGamma,
     "\u03B3 (gamma): Geschwindigkeit des ganzen Doppelsterns, um die der Stern schwingt, in "
     "km/s; im Diagramm die Nulllinie",
     "\u03B3 (gamma): velocity of the whole binary, around which the star swings, in km/s; "
     "on the chart the zero line"},
    {TextId::DialogTipChiSquare,
     "\u03C7\u00B2 (Chi-Quadrat), reduziert: die quadrierten Abweichungen in Einheiten der "
     "Messfehler, summiert und geteilt durch N \u2212 6, die Zahl der Messpunkte N weniger die "
     "6 angepassten Größen. Um 1: passt im Rahmen der Messfehler.",
     "\u03C7\u00B2 (chi-square), reduced: the squared deviations in units of the measurement "
     "errors, summed and divided by N \u2212 6, the number of measured points N minus the 6 "
     "fitted quantities. Around 1: fits within the measurement errors."},
    {TextId::DialogTipMassFunction,
     "Massenfunktion f(M) in Sonnenmassen: Der Begleiter ist mindestens so schwer",
     "Mass function f(M) in solar masses: the companion is at least this heavy"},
    {TextId::DialogTipMinimumMass,
     "Masse des Begleiters bei Inklination 90° (genau auf die Kante der Bahn gesehen), in "
     "Sonnenmassen",
     "Mass of the companion at inclination 90° (the orbit seen exactly edge-on), in solar "
     "masses"},
    {TextId::DialogTipPhaseCoverage,
     "Welcher Anteil einer Umlaufbahn von Messpunkten abgedeckt ist: 100 % weniger die größte "
     "Lücke zwischen den Punkten. Unter 50 % ist die Umlaufzeit nur ungenau bestimmt.",
     "The share of an orbit that measured points cover: 100 % minus the largest gap between "
     "the points. Below 50 % the period is only poorly determined."},
    {TextId::DialogTipIterations, "So viele Rechenschritte brauchte die Ausgleichsrechnung",
     "The number of steps the least-squares fit needed"},
    {TextId::WindowSaved, "Gespeichert: %1", "Saved: %1"},
    {TextId::WindowPictureFilter, "PNG-Bild (*.png)", "PNG picture (*.png)"},
    {TextId::WindowSheetFilter, "PDF-Dokument (*.pdf)", "PDF document (*.pdf)"},
    {TextId::WindowTableFilter, "CSV-Tabelle (*.csv)", "CSV table (*.csv)"},
    {TextId::WindowSaveFailedTitle, "Speichern fehlgeschlagen", "Saving failed"},
    {TextId::WindowPictureFile, "%1 Kurve.png", "%1 curve.png"},
    {TextId::WindowSheetFile, "%1 Ergebnis.pdf", "%1 results.pdf"},
    {TextId::WindowTableFile, "%1 Messwerte.csv", "%1 data.csv"},
    {TextId::NoteCurveCleared,
     "Die Kurve wurde gelöscht; \u201EAusgleichsrechnung\u201C rechnet neu.",
     "The curve was cleared; \u201CLeast squares\u201D computes anew."},
    {TextId::NoteAdoptedNearest,
     "Die Regler stehen jetzt so nahe an dieser Bahn, wie ihre Schritte es erlauben.",
     "The sliders are now as close to this orbit as their steps allow."},
    {TextId::NoteAdoptedClamped, "Außerhalb des Reglerbereichs, auf den Rand gesetzt: ",
     "Outside the sliders' range, set to their end: "},
    {TextId::NoteNeedsHeavier,
     " Die Amplitude dieser Bahn braucht bei dieser Inklination einen schwereren Begleiter, als "
     "der Regler M_BH erlaubt: Die Inklination näher an 90\u00B0 stellen (\u201Eedge on\u201C) "
     "und erneut \u201EÜbernehmen\u201C.",
     " At this inclination the amplitude of this orbit needs a heavier companion than the "
     "slider M_BH allows: set the inclination closer to 90\u00B0 (\u201Cedge on\u201D) and "
     "\u201CAdopt\u201D again."},
    {TextId::NoteNeedsLighter,
     " Die Amplitude dieser Bahn braucht bei dieser Inklination einen leichteren Begleiter, als "
     "der Regler M_BH erlaubt: Die Inklination weiter von 90\u00B0 weg stellen und erneut "
     "\u201EÜbernehmen\u201C.",
     " At this inclination the amplitude of this orbit needs a lighter companion than the "
     "slider M_BH allows: set the inclination further away from 90\u00B0 and \u201CAdopt\u201D "
     "again."},
    {TextId::WindowStyleNotFound, "Stil '%1' nicht gefunden", "Style '%1' not found"},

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
    {TextId::PanelNoChiNoErrors, " Kein \u03C7\u00B2: Diese Punkte haben keine Messfehler.",
     " No \u03C7\u00B2: these points have no measurement errors."},
    {TextId::PanelNoChiTooFew, " Kein \u03C7\u00B2: Dafür braucht es mehr als %1 Punkte.",
     " No \u03C7\u00B2: that needs more than %1 points."},
    {TextId::PanelChiNote,
     " \u03C7\u00B2 misst die Abweichungen in Einheiten der Messfehler, geteilt durch "
     "N \u2212 %1 (die Kurve formen Umlaufzeit, e, \u03C9, Amplitude und Offset, die sechste "
     "Größe ist die Systemgeschwindigkeit). Nahe 1: Die Kurve passt im Rahmen der "
     "Messgenauigkeit.",
     " \u03C7\u00B2 measures the deviations in units of the measurement errors, divided by "
     "N \u2212 %1 (period, e, \u03C9, amplitude and offset shape the curve, the sixth "
     "quantity is the systemic velocity). Near 1: the curve fits within the accuracy of the "
     "measurements."},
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
     "it onto the points: with the sliders, \u201CBest fit\u201D or \u201CLeast squares\u201D."},
    {TextId::PanelTooFewVerdict, "Noch kein Urteil: Zu wenige Messpunkte unter der Kurve.",
     "No verdict yet: too few measured points under the curve."},
    {TextId::PanelTooFewNote,
     "Ob die Kurve passt, lässt sich erst mit mehr als %1 Punkten unter ihr prüfen. Schiebe "
     "sie über die Punkte: mit den Reglern, \u201Eoptimaler Fit\u201C oder "
     "\u201EAusgleichsrechnung\u201C.",
     "Whether the curve fits can only be checked with more than %1 points under it. Move it "
     "over the points: with the sliders, \u201CBest fit\u201D or \u201CLeast squares\u201D."},
    // Each verdict states its condition: a luminous star or a close pair
    // could be as heavy without being one compact object.
    {TextId::VerdictBlackHole,
     "Falls der Begleiter ein einzelnes dunkles Objekt ist: Er muss ein Schwarzes Loch sein.",
     "If the companion is a single dark object: it must be a black hole."},
    {TextId::VerdictProbablyBlackHole,
     "Falls der Begleiter ein einzelnes dunkles Objekt ist: schwerer als jeder bekannte "
     "Neutronenstern, sehr wahrscheinlich ein Schwarzes Loch.",
     "If the companion is a single dark object: heavier than any known neutron star, very "
     "probably a black hole."},
    {TextId::VerdictNeutronStarOrBlackHole,
     "Falls der Begleiter ein einzelnes dunkles Objekt ist: ein Neutronenstern oder ein "
     "Schwarzes Loch.",
     "If the companion is a single dark object: a neutron star or a black hole."},
    {TextId::VerdictUndecided,
     "Aus den Radialgeschwindigkeiten allein nicht zu entscheiden, auch falls der Begleiter "
     "ein einzelnes dunkles Objekt ist.",
     "Cannot be decided from the radial velocities alone, even if the companion is a single "
     "dark object."},
    {TextId::PanelMassFunctionNote,
     "f(M) = P\u00B7K\u00B3\u00B7(1 \u2212 e\u00B2)<sup>3/2</sup> / (2\u03C0G) folgt allein aus "
     "der Geschwindigkeitskurve, ohne die Inklination zu kennen.",
     "f(M) = P\u00B7K\u00B3\u00B7(1 \u2212 e\u00B2)<sup>3/2</sup> / (2\u03C0G) follows from the "
     "velocity curve alone, without knowing the inclination."},
    {TextId::PanelVerdictNote,
     "Ein Weißer Zwerg hat höchstens etwa %1 Sonnenmassen (Chandrasekhar-Grenze). Der "
     "schwerste bekannte Neutronenstern hat etwa %2, und über etwa %3 lässt die Physik keinen "
     "zu. Das gilt für jede Inklination, denn die Mindestmasse ist die "
     "kleinste mögliche. Ein leuchtender Stern oder ein enges Paar kompakter Sterne könnte "
     "ebenso schwer sein.",
     "A white dwarf has at most about %1 solar masses (Chandrasekhar limit). The heaviest "
     "known neutron star has about %2, and physics allows no neutron star more than about %3. "
     "This holds for every inclination, because the minimum mass is the smallest possible one. "
     "A luminous star or a close pair of compact stars could be as heavy."},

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
     "Vorsicht: Die Punkte decken nur einen Teil einer Umlaufbahn ab, weniger als die Hälfte. "
     "Allein legen sie die Umlaufzeit nicht fest und damit auch nicht, was von ihr abhängt "
     "(f(M), Mindestmasse), auch wenn die Unsicherheit klein aussieht. Bei den Gaia-Systemen "
     "legt die veröffentlichte Bahn die Umlaufzeit mit Gaias Astrometrie fest.",
     "Caution: the points cover only part of an orbit, less than half. On their own they do "
     "not determine the period, nor what depends on it (f(M), minimum mass), even if the "
     "uncertainty looks small. For the Gaia systems the published orbit fixes the period with "
     "Gaia's astrometry."},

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
    {TextId::FitMeasureRms, "quadratisch gemittelte Abweichung %1 km/s",
     "root-mean-square deviation %1 km/s"},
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
    {TextId::NoErrorsNote, "Die Punkte haben keine Messfehler.",
     "The points have no measurement errors."},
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
    // Short: the sheet's meaning column leaves room for about 20 characters.
    {TextId::SheetRmsMeaning, "quadratisch gemittelt", "root-mean-square deviation"},
    {TextId::SheetMassFunctionHeading, "Massenfunktion", "Mass function"},
    {TextId::SheetMassFunctionMeaning, "aus der Kurve", "from the curve"},
    {TextId::SheetLeastSquaresHeading, "Ausgleichsrechnung (rote Kurve, Unsicherheiten 1\u03C3)",
     "Least squares (red curve, 1\u03C3 uncertainties)"},
    {TextId::SheetCompanionHeading, "Was ist der Begleiter?", "What is the companion?"},
    {TextId::SheetSourceHeading, "Datenquelle", "Data source"},

    // --- Reading data files ------------------------------------------------
    {TextId::DataOneColumn, "1 Spalte", "1 column"},
    {TextId::DataColumns, "%1 Spalten", "%1 columns"},
    {TextId::DataUnclosedQuote,
     "ein Anführungszeichen wird bis zum Ende der Datei nicht geschlossen",
     "a quotation mark is not closed before the end of the file"},
    {TextId::DataHeaderNamesTwice,
     "Die Kopfzeile nennt \u201E%1\u201C und \u201E%2\u201C für dieselbe Größe; nur eine Spalte "
     "ist erlaubt",
     "The header names \u201C%1\u201D and \u201C%2\u201D for the same quantity; only one column "
     "is allowed"},
    {TextId::DataPlainColumnsExpected,
     "\u201Eepoch%1rv[%1error[%1instrument]]\u201C erwartet, aber %2 gefunden",
     "\u201Cepoch%1rv[%1error[%1instrument]]\u201D expected, but %2 found"},
    {TextId::DataMoreColumnsThanHeader, "%1, die Kopfzeile hat nur %2",
     "%1, the header has only %2"},
    {TextId::DataTooFewColumns, "%1 sind zu wenige: Epoche und Radialgeschwindigkeit fehlen",
     "only %1: epoch and radial velocity are missing"},
    {TextId::DataEpoch, "Epoche", "Epoch"},
    {TextId::DataVelocity, "Radialgeschwindigkeit", "Radial velocity"},
    {TextId::DataError, "Messfehler", "Error"},
    {TextId::DataNotFinite, "%1 \u201E%2\u201C ist keine endliche Zahl",
     "%1 \u201C%2\u201D is not a finite number"},
    {TextId::DataEpochOutOfRange,
     "Epoche \u201E%1\u201C liegt nicht zwischen −10⁷ und 10⁷ Tagen: keine Messung",
     "Epoch \u201C%1\u201D is not between −10⁷ and 10⁷ days: no measurement"},
    {TextId::DataVelocityReachesLight,
     "Radialgeschwindigkeit \u201E%1\u201C km/s erreicht die Lichtgeschwindigkeit (299792,458 "
     "km/s)",
     "Radial velocity \u201C%1\u201D km/s reaches the speed of light (299792.458 km/s)"},
    {TextId::DataErrorTooSmall, "Messfehler \u201E%1\u201C km/s ist nicht größer als 10⁻⁶ km/s",
     "Error \u201C%1\u201D km/s is not above 10⁻⁶ km/s"},
    {TextId::DataErrorAboveLight,
     "Messfehler \u201E%1\u201C km/s ist größer als die Lichtgeschwindigkeit (299792,458 km/s)",
     "Error \u201C%1\u201D km/s is above the speed of light (299792.458 km/s)"},
    {TextId::DataErrorAfterRowsWithout,
     "Messfehler, aber die Zeilen davor haben keinen (alle Zeilen mit Messfehler oder keine)",
     "An error, but the rows before have none (every row with an error or none)"},
    {TextId::DataNoErrorAfterRowsWith,
     "kein Messfehler, aber die Zeilen davor haben einen (alle Zeilen mit Messfehler oder keine)",
     "No error, but the rows before have one (every row with an error or none)"},
    {TextId::DataNoRows, "\u201E%1\u201C enthält keine Datenzeilen",
     "\u201C%1\u201D contains no data rows"},
    {TextId::DataCannotRead, "\u201E%1\u201C lässt sich nicht lesen",
     "\u201C%1\u201D cannot be read"},
    {TextId::DataTooLarge, "\u201E%1\u201C ist größer als 1 MiB und damit keine Datendatei",
     "\u201C%1\u201D is larger than 1 MiB and so no data file"},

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
    {TextId::CsvNoErrors, "Die Punkte haben keine Messfehler: Die Tabelle hat keine Spalte dafür.",
     "The points have no measurement errors: the table has no column for them."},
    // The reader (data file) knows a column by its first word: "Epoch",
    // "Velocity", anything with "err"; "Chart ..." and "Curve" are skipped.
    {TextId::CsvEpochColumn, "Epoche (Tage)", "Epoch (days)"},
    {TextId::CsvVelocityColumn, "Radialgeschwindigkeit (km/s)", "Velocity (km/s)"},
    {TextId::CsvErrorColumn, "Messfehler (km/s)", "Measurement error (km/s)"},
    {TextId::CsvInstrumentColumn, "Instrument", "Instrument"},
    {TextId::CsvDayColumn, "Tag im Diagramm", "Chart day"},
    {TextId::CsvChartVelocityColumn, "Geschwindigkeit im Diagramm (km/s)", "Chart velocity (km/s)"},
    {TextId::CsvCurveColumn, "Kurve (km/s)", "Curve (km/s)"},

    // --- rvcurve -----------------------------------------------------------
    {TextId::CliCloserStart,
     " Startwerte näher an den Messpunkten angeben (--best-fit oder --period, --eccentricity, "
     "--omega, --mass, --offset).",
     " Give starting values closer to the measured points (--best-fit or --period, "
     "--eccentricity, --omega, --mass, --offset)."},
    {TextId::CliUnknownLanguage, "--language: \u201E%1\u201C ist keine der Sprachen de, en",
     "--language: \u201C%1\u201D is not one of the languages de, en"},

    // rvcurve's help (lines after an option's first one are indented by the
    // tool) and its option errors.
    {TextId::CliSynopsis,
     "Aufruf: rvcurve [--system NAME] [--best-fit] [--period N] [--eccentricity N]\n"
     "                [--omega N] [--mass N] [--inclination N] [--offset N]\n"
     "                [--fit] [--png DATEI] [--sheet DATEI] [--csv DATEI]\n"
     "                [--export-pictures ORDNER]\n"
     "        rvcurve --least-squares [--system NAME] [--data DATEI.csv] [--star-mass M]\n"
     "                [--png DATEI] [--sheet DATEI] [Positionsoptionen wie oben]\n"
     "\n"
     "Zeichnet die Radialgeschwindigkeitskurve einmal und gibt die sieben\n"
     "Ergebnisfelder als 'EditN<TAB>Text' aus, mit dem Dezimaltrennzeichen der\n"
     "Spracheinstellung in LC_ALL / LC_NUMERIC / LANG.\n"
     "\n",
     "Usage: rvcurve [--system NAME] [--best-fit] [--period N] [--eccentricity N]\n"
     "               [--omega N] [--mass N] [--inclination N] [--offset N]\n"
     "               [--fit] [--png FILE] [--sheet FILE] [--csv FILE]\n"
     "               [--export-pictures FOLDER]\n"
     "       rvcurve --least-squares [--system NAME] [--data FILE.csv] [--star-mass M]\n"
     "               [--png FILE] [--sheet FILE] [position options as above]\n"
     "\n"
     "Draws the radial velocity curve once and prints the seven result fields\n"
     "as 'EditN<TAB>text', with the decimal separator of the locale in\n"
     "LC_ALL / LC_NUMERIC / LANG.\n"
     "\n"},
    {TextId::CliClosing, "\nFehlerhafte Eingaben: eine Zeile auf stderr, Rückgabewert 2.\n",
     "\nBad input: one line on stderr, exit status 2.\n"},
    {TextId::CliValueFile, "DATEI", "FILE"},
    {TextId::CliValueFolder, "ORDNER", "FOLDER"},
    {TextId::CliHelpSystem, "\"Gaia BH1\" (Vorgabe), \"Gaia NS1\", \"Gaia BH2\", \"Gaia BH3\"",
     "\"Gaia BH1\" (default), \"Gaia NS1\", \"Gaia BH2\", \"Gaia BH3\""},
    {TextId::CliHelpBestFit,
     "von den gespeicherten Bestwerten des Systems ausgehen;\n"
     "zusätzlich angegebene Stellungen haben Vorrang",
     "start from the system's stored best values;\n"
     "positions given as well take precedence"},
    {TextId::CliHelpPeriod, "ScrollBar1, 0,01 Tag, 1 .. Höchstwert des Systems",
     "ScrollBar1, 0.01 day, 1 .. the system's maximum"},
    {TextId::CliHelpEccentricity, "ScrollBar2, 0,001, 0 .. 999", "ScrollBar2, 0.001, 0 .. 999"},
    {TextId::CliHelpOmega, "ScrollBar3, 0,01 Grad, 0 .. 36000",
     "ScrollBar3, 0.01 degree, 0 .. 36000"},
    {TextId::CliHelpMass, "ScrollBar4, 0,01 Sonnenmasse, 1 .. 4000",
     "ScrollBar4, 0.01 solar mass, 1 .. 4000"},
    {TextId::CliHelpInclination, "ScrollBar6, 0,1 Grad, 0 .. 1800",
     "ScrollBar6, 0.1 degree, 0 .. 1800"},
    {TextId::CliHelpOffset, "ScrollBar5, Pixel im Diagramm, -800 .. 200",
     "ScrollBar5, pixels in the chart, -800 .. 200"},
    {TextId::CliHelpFit,
     "zusätzlich die Güte der Anpassung an die Punkte des\n"
     "Systems und was die Kurve über den Begleiter sagt\n"
     "(RMS, Chi2, f(M), Mmin, Urteil)",
     "also the goodness of fit to the system's points\n"
     "and what the curve says about the companion\n"
     "(RMS, Chi2, f(M), Mmin, Urteil)"},
    {TextId::CliHelpPng, "das Bild mit der Kurve als PNG schreiben",
     "write the picture with the curve as PNG"},
    {TextId::CliHelpSheet, "das Ergebnisblatt (eine A4-Seite) als PDF schreiben",
     "write the result sheet (one A4 page) as PDF"},
    {TextId::CliHelpCsv,
     "die gezeigten Punkte mit der Geschwindigkeit der Kurve\n"
     "als CSV schreiben (';' und Dezimalkomma bei deutscher\n"
     "Spracheinstellung); --data liest die Datei wieder",
     "write the points shown with the curve's velocity\n"
     "as CSV (';' and a decimal comma in a German\n"
     "locale); --data reads the file back"},
    {TextId::CliHelpExportPictures,
     "die vier Diagramme und die vier Seiten (in der Sprache\n"
     "von --language) als PNG in den Ordner schreiben:\n"
     "%1\n"
     "(je 940 x 470), intro_page.png (1028 x 686),\n"
     "data_page.png, howto_page.png und about_page.png\n"
     "(je 987 x 620)",
     "write the four charts and the four pages (in the\n"
     "language of --language) as PNG into the folder:\n"
     "%1\n"
     "(940 x 470 each), intro_page.png (1028 x 686),\n"
     "data_page.png, howto_page.png and about_page.png\n"
     "(987 x 620 each)"},
    {TextId::CliHelpLeastSquares,
     "eine Kepler-Bahn nach der Methode der kleinsten Quadrate\n"
     "(gewichtet mit den Messfehlern) an die Punkte des Systems\n"
     "anpassen, ausgehend von seinen Bestwerten (oder den\n"
     "angegebenen Stellungen), und 'NAME<TAB>Wert<TAB>Sigma' für\n"
     "P_d, e, omega_deg, K_kms, Tp, gamma_kms, fM_msun, Mmin_msun\n"
     "ausgeben, dann chi2red, points und phase_coverage (immer\n"
     "mit Dezimalpunkt); Tp und gamma in den Einheiten der Daten.\n"
     "Scheitert die Anpassung, steht der Grund auf stderr und\n"
     "der Rückgabewert ist 1. Mit --png oder --sheet entstehen\n"
     "dazu Bild und Ergebnisblatt wie im Fenster, solange dort\n"
     "eine Ausgleichsrechnung besteht: die rote Kurve, ihre\n"
     "Bahnelemente und die Phasenabdeckung.",
     "fit a Kepler orbit by least squares (weighted with\n"
     "the measurement errors) to the system's points,\n"
     "starting from its best values (or the positions\n"
     "given), and print 'NAME<TAB>value<TAB>sigma' for\n"
     "P_d, e, omega_deg, K_kms, Tp, gamma_kms, fM_msun, Mmin_msun,\n"
     "then chi2red, points and phase_coverage (always\n"
     "with a decimal point); Tp and gamma in the data's units.\n"
     "If the fit fails, the reason goes to stderr and the\n"
     "exit status is 1. With --png or --sheet the picture\n"
     "and the result sheet are written as the window writes\n"
     "them while a least-squares fit exists: the red curve,\n"
     "its orbital elements and the phase coverage."},
    {TextId::CliHelpData,
     "stattdessen die Zeilen dieser Datei anpassen, auf der\n"
     "Zeitachse des gewählten Systems: Epoche, rv[, Fehler\n"
     "[, Instrument]], getrennt durch ',' oder ';' (dann auch\n"
     "mit Dezimalkomma), '#'-Kommentare, eine Kopfzeile nach\n"
     "Wahl; auch die Tabelle, die --csv und \"Messwerte (CSV)\"\n"
     "schreiben. Ohne Fehlerspalte zählen alle Punkte gleich.\n"
     "Werte, die keine Messung sein können, werden abgewiesen.",
     "fit the rows of this file instead, on the time axis\n"
     "of the chosen system: epoch, rv[, error[, instrument]],\n"
     "separated by ',' or ';' (then also with decimal\n"
     "commas), '#' comments, an optional header line; also\n"
     "the table that --csv and \"Data (CSV) ...\" write.\n"
     "Without an error column all points weigh the same.\n"
     "Values that cannot be a measurement are rejected."},
    {TextId::CliHelpStarMass,
     "Masse des sichtbaren Sterns für Mmin [Sonnenmassen];\n"
     "Vorgabe: die des gewählten Systems",
     "mass of the visible star for Mmin [solar masses];\n"
     "default: that of the chosen system"},
    {TextId::CliHelpLanguage,
     "Sprache der Meldungen und Werte (Vorgabe: die der\n"
     "Spracheinstellung, wo es sie gibt, sonst Deutsch); die\n"
     "Namen in der ersten Spalte bleiben",
     "language of the messages, values and this help\n"
     "(default: the locale's where there is one, else\n"
     "German); the names in the first column stay"},
    {TextId::CliUnknownOption, "unbekannte Option \u201E%1\u201C (erlaubt: %2)",
     "unknown option \u201C%1\u201D (allowed: %2)"},
    {TextId::CliNeedsValue, "%1 braucht einen Wert", "%1 needs a value"},
    {TextId::CliNotAnInteger, "%1: \u201E%2\u201C ist keine ganze Zahl",
     "%1: \u201C%2\u201D is not a whole number"},
    {TextId::CliNotAPositiveNumber, "%1: \u201E%2\u201C ist keine positive Zahl",
     "%1: \u201C%2\u201D is not a positive number"},
    {TextId::CliUnknownSystem, "unbekanntes System \u201E%1\u201C (erlaubt: %2)",
     "unknown system \u201C%1\u201D (allowed: %2)"},
    {TextId::CliOnlyWithLeastSquares, "%1 geht nur mit --least-squares",
     "%1 works only with --least-squares"},
    {TextId::CliNotWithLeastSquares, "--least-squares geht nicht zusammen mit %1",
     "--least-squares cannot be combined with %1"},
    {TextId::CliOutOfRange, "%1 %2 liegt außerhalb des Bereichs %3 .. %4",
     "%1 %2 is outside the range %3 .. %4"},
    {TextId::CliOutOfRangeFor, "%1 %2 liegt außerhalb des Bereichs %3 .. %4 für %5",
     "%1 %2 is outside the range %3 .. %4 for %5"},
    {TextId::CliFolderNotWritable,
     "%1: \u201E%2\u201C lässt sich nicht schreiben (Ordner fehlt oder ist "
     "schreibgeschützt)",
     "%1: \u201C%2\u201D cannot be written (the folder is missing or write-protected)"},
    {TextId::CliNoSuchFolder, "--export-pictures: den Ordner \u201E%1\u201C gibt es nicht",
     "--export-pictures: the folder \u201C%1\u201D does not exist"},
    {TextId::CliCannotWrite, "%1: \u201E%2\u201C lässt sich nicht schreiben",
     "%1: \u201C%2\u201D cannot be written"},
    {TextId::ChartTitleLead, "Radialgeschwindigkeiten des sichtbaren Sterns im Doppelsternsystem ",
     "Radial velocities of the visible star in the binary system "},
    {TextId::ChartTimeCaption, "Zeit / Tage", "Time / days"},

    // schwarze-loecher's help; the options keep their English names.
    {TextId::AppHelp,
     "Aufruf: schwarze-loecher [--language de|en]\n"
     "        schwarze-loecher --help | --version\n"
     "\n"
     "Lehrprogramm \u201ESchwarze L\u00F6cher in Doppelsternsystemen\u201C: ein Fenster mit den\n"
     "gemessenen Radialgeschwindigkeiten des sichtbaren Sterns in Gaia BH1, NS1,\n"
     "BH2 und BH3, an die mit sechs Schiebereglern eine Bahnkurve angepasst wird.\n"
     "\n"
     "  --language de|en      die Sprache des Fensters (ohne die Option die der\n"
     "                        Umgebung: Englisch bei englischer Locale, sonst Deutsch)\n"
     "  --quit-after-show     beenden, sobald das Fenster gezeigt ist, nach dem\n"
     "                        Ausgeben seines Titels (zum Pr\u00FCfen einer Installation)\n"
     "  -h, --help            diese Hilfe ausgeben und beenden\n"
     "  --version             Version und Lizenz ausgeben und beenden\n"
     "\n"
     "Fehlerhafte Eingaben: eine Zeile auf stderr, R\u00FCckgabewert 2.\n",
     "Usage: schwarze-loecher [--language de|en]\n"
     "       schwarze-loecher --help | --version\n"
     "\n"
     "Teaching program \u201CBlack holes in binary star systems\u201D: one window with the\n"
     "measured radial velocities of the visible star in Gaia BH1, NS1, BH2 and\n"
     "BH3, to which an orbit's velocity curve is fitted with six sliders.\n"
     "\n"
     "  --language de|en      the window's language (without the option the\n"
     "                        environment's: English under an English locale,\n"
     "                        German otherwise)\n"
     "  --quit-after-show     quit as soon as the window is shown, after printing\n"
     "                        its title (for checking an installation)\n"
     "  -h, --help            print this help and exit\n"
     "  --version             print the version and licence and exit\n"
     "\n"
     "Bad input: one line on stderr, exit status 2.\n"},
    {TextId::VersionText,
     "%1 %2\n"
     "Lizenz: GPL-3.0 oder neuer (GNU General Public License, Version 3 oder jede sp\u00E4tere)\n"
     "Dies ist freie Software: Sie d\u00FCrfen sie ver\u00E4ndern und weitergeben.\n"
     "Es gibt keine Gew\u00E4hrleistung, soweit das Gesetz es zul\u00E4sst.\n",
     "%1 %2\n"
     "Licence: GPL-3.0 or later (GNU General Public License, version 3 or any later version)\n"
     "This is free software: you are free to change and redistribute it.\n"
     "There is NO WARRANTY, to the extent permitted by law.\n"},
    {TextId::CaptionAbout, "\u00DCber ...", "About ..."},
    {TextId::TipAbout, "Version, Lizenz, enthaltene Teile und die Quellen der Daten",
     "Version, licence, the parts it contains and the sources of the data"},
    {TextId::TipCloseAbout, "Schlie\u00DFt die Seite \u201E\u00DCber dieses Programm\u201C",
     "Closes the page \u201CAbout this program\u201D"},
    {TextId::AboutHeading, "\u00DCber dieses Programm", "About this program"},
    {TextId::AboutProgram, "Schwarze L\u00F6cher in Doppelsternsystemen, Version %1",
     "Black holes in binary star systems, version %1"},
    {TextId::AboutLicence,
     "Dieses Programm ist freie Software: Sie d\u00FCrfen es unter den Bedingungen der GNU "
     "General Public License, Version 3 oder (nach Ihrer Wahl) jeder sp\u00E4teren Version, "
     "weitergeben und ver\u00E4ndern (GPL-3.0-or-later). Es wird in der Hoffnung verbreitet, "
     "dass es n\u00FCtzlich ist, aber OHNE JEDE GEW\u00C4HRLEISTUNG. Der vollst\u00E4ndige "
     "Lizenztext liegt dem Programm als Datei LICENSE bei (im Paket unter "
     "/usr/share/common-licenses/GPL-3) und steht unter https://www.gnu.org/licenses/.",
     "This program is free software: you can redistribute it and/or modify it under the "
     "terms of the GNU General Public License, version 3 or (at your option) any later "
     "version (GPL-3.0-or-later). It is distributed in the hope that it will be useful, but "
     "WITHOUT ANY WARRANTY. The full licence text comes with the program as the file "
     "LICENSE (in the package as /usr/share/common-licenses/GPL-3) and is at "
     "https://www.gnu.org/licenses/."},
    {TextId::AboutPartsHeading, "Enthaltene Teile und ihre Lizenzen",
     "Parts it contains and their licences"},
    {TextId::AboutPartMath,
     "Die Funktionen cos, sin, pow, cbrt und log10 aus musl 1.2.2: MIT-Lizenz, Copyright "
     "\u00A9 2005\u20132020 Rich Felker u. a.; Teile Copyright \u00A9 1993 Sun Microsystems "
     "(fdlibm, frei verwendbar, wenn dieser Hinweis erhalten bleibt) und \u00A9 2018 Arm "
     "Limited (MIT).",
     "The functions cos, sin, pow, cbrt and log10 from musl 1.2.2: MIT licence, copyright "
     "\u00A9 2005\u20132020 Rich Felker et al.; parts copyright \u00A9 1993 Sun Microsystems "
     "(fdlibm, free to use provided this notice is kept) and \u00A9 2018 Arm Limited (MIT)."},
    {TextId::AboutPartFonts,
     "Die Schriften Liberation Sans und Liberation Serif: SIL Open Font License 1.1, "
     "Copyright \u00A9 2012 Red Hat, Inc., \u00A9 2010 Google Corporation.",
     "The fonts Liberation Sans and Liberation Serif: SIL Open Font License 1.1, copyright "
     "\u00A9 2012 Red Hat, Inc., \u00A9 2010 Google Corporation."},
    {TextId::AboutPartEigen, "Eigen 3 (Ausgleichsrechnung): Mozilla Public License 2.0.",
     "Eigen 3 (least squares): Mozilla Public License 2.0."},
    {TextId::AboutPartQt,
     "Qt 6 (nur das Desktop-Programm, als Bibliothek des Systems gebunden): GNU Lesser "
     "General Public License 3.0.",
     "Qt 6 (the desktop program only, linked as the system's library): GNU Lesser General "
     "Public License 3.0."},
    {TextId::AboutPartWebRuntime,
     "Die Laufzeit von Emscripten mit musl und libc++ (nur die Webseite): MIT-Lizenz und "
     "University of Illinois/NCSA Open Source License; libc++: Apache-2.0 mit "
     "LLVM-Ausnahme.",
     "The Emscripten runtime with musl and libc++ (the web page only): MIT licence and "
     "University of Illinois/NCSA Open Source License; libc++: Apache-2.0 with LLVM "
     "exception."},
    {TextId::AboutDataHeading, "Die Daten", "The data"},
    {TextId::AboutData,
     "Die Messwerte sind Tatsachen aus diesen Ver\u00F6ffentlichungen (jede Datendatei nennt "
     "ihre Quelle); die Punkte von Gaia BH2 sind aus der dort ver\u00F6ffentlichten Bahn "
     "berechnet:",
     "The measurements are facts from these publications (every data file names its "
     "source); the points of Gaia BH2 are computed from the orbit published there:"},
    {TextId::AboutReport,
     "Fehler und W\u00FCnsche bitte dort melden, woher das Programm kommt (Lehrkraft oder "
     "Schul-IT); die Datei README.md des Quellcodes nennt den Weg zu den Entwicklern.",
     "Please report problems and wishes where the program came from (the teacher or the "
     "school's IT); the source code's README.md names the way to its developers."},
    {TextId::CliHelpVersion, "Version und Lizenz ausgeben und beenden",
     "print the version and licence and exit"},
    // Added by the result description (lesson/resultcontent.*).
    {TextId::CliHelpResultText,
     "statt der Felder ausgeben, was Bildleiste und Ergebnisblatt\n"
     "sagen, der Reihe nach (ROW<TAB>Name<TAB>Wert je Zahl)",
     "instead of the fields, print what the picture's strip and\n"
     "the result sheet say, in order (ROW<TAB>name<TAB>value per figure)"},
};

// Proves the two facts that text() relies on: the table has as many rows as TextIdCount, and each
// row's id equals its index. It has to be constexpr because the static_assert below evaluates it
// during compilation; at run time it costs nothing. Together the two tests also exclude
// duplicates, because two rows with the same id cannot both sit at the index that this id names.
constexpr bool inIdOrder() {
    // The count is compared first because the loop alone cannot notice a missing tail. If an id
    // were added at the end of the enum without a row, all the existing rows would still match
    // their positions and the loop would pass, yet a lookup of the new id would read one past the
    // last row. Adding a text therefore means adding the id and its row in the same change.
    if (std::size(Catalogue) != static_cast<std::size_t>(TextIdCount)) {
        // Reached when a row is missing or there is one too many. The assertion message is the
        // same as for a row out of order, so when it fires, compare the end of the enum with the
        // end of the table as well as the places last edited.
        return false;
    }
    // Runs over the rows that exist rather than up to TextIdCount, so the index stays inside the
    // array whatever the enum says. The index starts at 0, which ties the table to an enum whose
    // values begin at 0 and have no gaps; giving an enumerator an explicit number would make this
    // check fail.
    for (std::size_t i = 0; i < std::size(Catalogue); ++i) {
        // The position is the expected id. CaptionDays is row 0, CaptionSun row 1 and
        // CaptionInclination row 2, so their ids must have the values 0, 1 and 2. If the first two
        // rows were swapped, row 0 would carry the value 1, the comparison 1 != 0 would hold and
        // compilation would stop, instead of the window showing "sun" where "days" belongs.
        if (static_cast<std::size_t>(Catalogue[i].id) != i) {
            // One displaced row is enough to reject the table. A row inserted too early usually
            // shifts the ones after it too, so the first mismatch marks where the enum and the
            // table part ways; the rows behind it may well be in the right order among themselves.
            return false;
        }
    }
    // Here the number of rows is right and row i holds id i for each index, so an id's value can
    // be used directly as an array index. This is what lets text() do without a search and without
    // a "not found" result.
    return true;
}
// Stops the build rather than letting a wrong text reach the window, the result sheet or the
// command line. Its place after the table matters, because both the table and inIdOrder must be
// complete before the compiler can evaluate the call. It covers ids and order alone: an empty
// wording, a mistyped placeholder or a translation that says something else still compiles.
static_assert(inIdOrder(), "every TextId needs its row in the catalogue, in the enum's order");

// The language part of a locale name: "en_GB.UTF-8" -> "en".
std::string_view languagePart(std::string_view name) {
    // Finds the earliest of the four separators, whichever it is, because the parts of a locale
    // name are optional. "en_GB.UTF-8" ends at the underscore, index 2; "C.UTF-8" has no territory
    // and ends at the dot, index 1; "sr@latin" ends at the at sign, index 2. The hyphen also
    // admits the spelling "en-US". Looking for the underscore alone would leave "en.UTF-8" whole,
    // and it would then not be recognised as English.
    const std::size_t end = name.find_first_of("_-.@");
    // Without a separator the whole name is the language part, as in "en" or "POSIX"; an empty
    // name stays empty, and a name that begins with a separator gives an empty part. The result is
    // a view into the caller's characters, not a copy, so it must not outlive the string that was
    // passed in. languageForLocale uses it within a single expression and keeps nothing of it.
    return end == std::string_view::npos ? name : name.substr(0, end);
}

// Compares two texts while treating the ASCII letters A to Z like a to z, so that "EN_US" counts
// as English just as "en_US" does. Other bytes, among them those of non-ASCII letters, have to
// match exactly. That is enough for language codes, but it makes this function unsuitable for
// comparing German words: an upper-case and a lower-case umlaut would count as different.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The lengths must agree before any character is compared, because the loop below takes its
    // bound from a and uses the same index for b. Without this test a longer a would read past the
    // end of b. It also rules out prefixes: "eng" has three characters and "en" two, so "eng" is
    // not taken for "en".
    if (a.size() != b.size()) {
        // Texts of different length cannot be equal here, since lowering a letter replaces one
        // byte by one byte and does not change the length.
        return false;
    }
    // One index serves both texts, which the equal lengths allow. For two empty texts the body
    // does not run and the result is true; languageForLocale does not meet that case, because it
    // compares with "en", and an empty name already fails on length.
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Lowers by arithmetic instead of calling std::tolower, whose result depends on the
        // current C locale and whose argument must not be a negative char. 'E' is 69 in ASCII, so
        // 69 - 65 + 97 gives 101, which is 'e'. The subtraction and addition are done in int, and
        // the conversion back to char keeps both branches of the conditional the same type.
        // Characters outside A to Z come back unchanged.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        // Both sides are lowered, so neither argument has to be in lower case already and swapping
        // the two does not change the result. For "En" and "en" the pairs are e with e and n with
        // n; for "es" and "en" the second pair differs.
        if (lower(a[i]) != lower(b[i])) {
            // The first difference settles the answer, so the remaining characters are not looked
            // at.
            return false;
        }
    }
    // Reached when the lengths agree and no pair of characters differs once lowered.
    return true;
}

} // namespace

// Reduces a locale name to one of the two languages and has no failure result: what is not English
// becomes German. "en_GB.UTF-8" is cut to "en" and gives English, as do "EN" and "en-US".
// "de_DE.UTF-8", "fr_FR", "C.UTF-8" and an empty name give German. The language part must be
// exactly two letters long to match, so the spelled-out name "english" also leads to German. Use
// parseLanguage instead where an unknown entry has to be reported.
Language languageForLocale(std::string_view name) {
    // "C" and "POSIX" have no language of their own: the program's own, German.
    return equalsIgnoringCase(languagePart(name), "en") ? Language::English : Language::German;
}

// Chooses the language from the first locale variable that is set and not empty, and hands its
// value to languageForLocale. The environment is read afresh on each call and nothing is
// remembered, so a caller that needs one language throughout should keep the result. An option
// such as --language does not enter here; a caller that has one must give it precedence itself.
Language languageFromEnvironment() {
    // The order is the one POSIX defines for the message language: LC_ALL overrides LC_MESSAGES,
    // and LANG is the general default. Changing it would make the program disagree with other
    // programs in the same session. The catalogue's help for rvcurve names LC_NUMERIC, not
    // LC_MESSAGES, for the decimal separator, so the language of the words and the notation of the
    // numbers may come from different variables: with LC_MESSAGES=en_GB and LC_NUMERIC=de_DE they
    // differ.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The pointer belongs to the environment: it must not be freed, and a later change of the
        // environment may invalidate it. Here it is read at once and what leaves the function is a
        // Language value, so no pointer or view into the environment is kept.
        const char* value = std::getenv(variable);
        // The null test has to come first, since the second test dereferences the pointer. An
        // empty variable counts as not set, as POSIX prescribes, so LC_ALL="" together with
        // LANG=en_US.UTF-8 still gives English. Without the second test the empty LC_ALL would end
        // the search and yield German.
        if (value != nullptr && *value != '\0') {
            // The first variable with a value decides, even when it names a language the catalogue
            // does not have. With LC_ALL=fr_FR.UTF-8 and LANG=en_US.UTF-8 the answer is German:
            // languageForLocale maps French to German, and LANG is not consulted. Going on to the
            // next variable in that case would break the rule that LC_ALL overrides the others.
            return languageForLocale(value);
        }
    }
    // None of the three variables has a value, as can happen for a process started with a bare
    // environment. The result agrees with what languageForLocale gives for "C", so an unset locale
    // and an explicit "C" behave alike.
    return Language::German;
}

// Reads a language code given on purpose, so it is strict where languageForLocale is lenient. Just
// the two lower-case codes are accepted; "EN", "en_GB", "english" and an empty text give no value,
// which lets the caller report a mistyped code instead of silently continuing in German. The
// result must be tested before it is used. The codes also stand in catalogue texts, such as those
// for CliUnknownLanguage and AppHelp, so a further language has to be added in those places too.
std::optional<Language> parseLanguage(std::string_view code) {
    // An exact comparison of length and bytes: "DE" and "de_DE" do not match, although
    // languageForLocale would turn both into German.
    if (code == "de") {
        // German is returned as a found value, not as a fallback. The optional therefore tells a
        // caller who asked for "de" apart from one whose code was not understood.
        return Language::German;
    }
    // The same strictness as for "de": "en-US" would be English as a locale name but is refused as
    // a code, because no part is cut off before the comparison.
    if (code == "en") {
        // The value is wrapped in the optional on return, so for both accepted codes has_value()
        // is true and the caller can take the language out directly.
        return Language::English;
    }
    // No code matched. Returning a default here would hide a typing error such as "--language ne":
    // the program would run in German and the user would not learn why. What happens next, an
    // error message or a fallback, is left to the caller.
    return std::nullopt;
}

// Looks up one wording in constant time. The returned view refers to a string literal, so it stays
// valid until the program ends and may be stored without copying. Placeholders are still in it:
// for WindowSaved the English result is "Saved: %1", ready for the overload below, whereas a plain
// caption such as CaptionDays, "days" in English, can be shown as it is. The table is
// constant-initialised, so the function can also be called while other static objects are being
// constructed.
std::string_view text(TextId id, Language language) {
    // The id's value is the row number, which holds because the static_assert has accepted the
    // table. There is no range check at run time, so the id must be one of the enumerators that
    // have a row; a number cast to TextId from elsewhere has to be checked against TextIdCount
    // first. Binding by reference avoids copying the row.
    const Entry& entry = Catalogue[static_cast<std::size_t>(id)];
    // English is the one language tested for and German covers the rest. If Language gained a
    // third value, this line would still compile and answer in German, so a new language needs a
    // field in Entry, its texts in the table and a branch here.
    return language == Language::English ? entry.english : entry.german;
}

// Fetches a pattern and fills in its placeholders, giving a new string that the caller owns. The
// arguments are numbered from 1: %1 takes arguments[0]. They are inserted as they stand, so
// numbers must already be formatted with the decimal separator that suits the reader. For UnitDays
// in English, the argument "185.39" gives "185.39 days"; for CsvOffset the first argument appears
// twice, because its pattern contains %1 twice.
std::string text(TextId id, Language language, const std::vector<std::string>& arguments) {
    // The inner call has two arguments and so picks the overload above; it does not call itself.
    // Its view refers to static characters and remains valid while fillIn builds the result. With
    // too few arguments the unmatched placeholder stays visible, so PanelSomePoints given one
    // value still shows %2; surplus arguments are ignored. fillIn passes over the pattern once, so
    // a file name that contains "%2" is shown unchanged. It reads one digit after the percent
    // sign, so a "%10" in a catalogue text would become the first argument followed by 0.
    return fillIn(text(id, language), arguments);
}
