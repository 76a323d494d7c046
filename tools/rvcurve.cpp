// rvcurve: one redraw of the velocity curve without a window, for teachers
// who want a picture or the numbers, and for checks from the shell.

#include "assets/pictures.h"
#include "assets/qtext.h"
#include "assets/rasterimage.h"
#include "assets/results.h"
#include "orbit/constants.h"
#include "orbit/headlesswindow.h"
#include "orbit/leastsquares.h"
#include "systems/datafile.h"
#include "systems/measurements.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int UsageError = 2;

const char* const Usage =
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
    "\n"
    "  --system NAME         \"Gaia BH1\" (Vorgabe), \"Gaia NS1\", \"Gaia BH2\", \"Gaia BH3\"\n"
    "  --best-fit            von den gespeicherten Bestwerten des Systems ausgehen;\n"
    "                        zusätzlich angegebene Stellungen haben Vorrang\n"
    "  --period N            ScrollBar1, 0,01 Tag, 1 .. Höchstwert des Systems\n"
    "  --eccentricity N      ScrollBar2, 0,001, 0 .. 999\n"
    "  --omega N             ScrollBar3, 0,01 Grad, 0 .. 36000\n"
    "  --mass N              ScrollBar4, 0,01 Sonnenmasse, 1 .. 4000\n"
    "  --inclination N       ScrollBar6, 0,1 Grad, 0 .. 1800\n"
    "  --offset N            ScrollBar5, Pixel im Diagramm, -800 .. 200\n"
    "  --fit                 zusätzlich die Güte der Anpassung an die Punkte des\n"
    "                        Systems und was die Kurve über den Begleiter sagt\n"
    "                        (RMS, Chi2, f(M), Mmin, Urteil)\n"
    "  --png DATEI           das Bild mit der Kurve als PNG schreiben\n"
    "  --sheet DATEI         das Ergebnisblatt (eine A4-Seite) als PDF schreiben\n"
    "  --csv DATEI           die gezeigten Punkte mit der Geschwindigkeit der Kurve\n"
    "                        als CSV schreiben (';' und Dezimalkomma bei deutscher\n"
    "                        Spracheinstellung); --data liest die Datei wieder\n"
    "  --export-pictures ORDNER\n"
    "                        die vier Diagramme und die zwei Seiten als PNG schreiben\n"
    "\n"
    "  --least-squares       eine Kepler-Bahn nach der Methode der kleinsten Quadrate\n"
    "                        (gewichtet mit den Messfehlern) an die Punkte des Systems\n"
    "                        anpassen, ausgehend von seinen Bestwerten (oder den\n"
    "                        angegebenen Stellungen), und 'NAME<TAB>Wert<TAB>Sigma' für\n"
    "                        P_d, e, omega_deg, K_kms, Tp, gamma_kms, fM_msun, Mmin_msun\n"
    "                        ausgeben, dann chi2red, points und phase_coverage (immer\n"
    "                        mit Dezimalpunkt); Tp und gamma in den Einheiten der Daten.\n"
    "                        Scheitert die Anpassung, steht der Grund auf stderr und\n"
    "                        der Rückgabewert ist 1. Mit --png oder --sheet entstehen\n"
    "                        dazu Bild und Ergebnisblatt wie im Fenster, solange dort\n"
    "                        eine Ausgleichsrechnung besteht: die rote Kurve, ihre\n"
    "                        Bahnelemente und die Phasenabdeckung.\n"
    "  --data DATEI.csv      stattdessen die Zeilen dieser Datei anpassen, auf der\n"
    "                        Zeitachse des gewählten Systems: Epoche, rv[, Fehler\n"
    "                        [, Instrument]], getrennt durch ',' oder ';' (dann auch\n"
    "                        mit Dezimalkomma), '#'-Kommentare, eine Kopfzeile nach\n"
    "                        Wahl; auch die Tabelle, die --csv und \"Messwerte (CSV)\"\n"
    "                        schreiben. Ohne Fehlerspalte zählen alle Punkte gleich.\n"
    "                        Werte, die keine Messung sein können, werden abgewiesen.\n"
    "  --star-mass M         Masse des sichtbaren Sterns für Mmin [Sonnenmassen];\n"
    "                        Vorgabe: die des gewählten Systems\n"
    "\n"
    "Fehlerhafte Eingaben: eine Zeile auf stderr, Rückgabewert 2.\n";

struct SliderOption {
    const char* name;
    Slider slider;
};

constexpr SliderOption SliderOptions[] = {
    {"--period", Slider::Period},
    {"--eccentricity", Slider::Eccentricity},
    {"--omega", Slider::Omega},
    {"--mass", Slider::Mass},
    {"--inclination", Slider::Inclination},
    {"--offset", Slider::Offset},
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "rvcurve: %s\n", message.c_str());
    std::exit(UsageError);
}

// In the shell's quotes, ready to be typed.
std::string allowedSystems() {
    std::string list;
    for (const ReferenceSystem& s : referenceSystems()) {
        list += (list.empty() ? "\"" : ", \"") + std::string(s.Caption) + "\"";
    }
    return list;
}

std::int32_t parseInteger(const char* option, std::string_view text) {
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last) {
        fail(std::string(option) + ": „" + std::string(text) + "“ ist keine ganze Zahl");
    }
    return value;
}

double parseStarMass(std::string_view text) {
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last || !std::isfinite(value) ||
        !(value > 0)) {
        fail("--star-mass: „" + std::string(text) + "“ ist keine positive Zahl");
    }
    return value;
}

// The rows of a data file for --data, as chart points of the chosen system
// (day = epoch - t0, v = rv - gamma).
std::vector<FitPoint> dataFilePoints(const std::string& path, double t0, double gamma) {
    const DataFile file = readDataFile(path);
    if (!file.ok()) {
        fail("--data: " + file.error);
    }
    std::vector<FitPoint> points;
    for (const Measurement& m : file.rows) {
        points.push_back({m.epoch - t0, m.rv - gamma, m.rvError});
    }
    return points;
}

std::string formatNumber(double value, int precision) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return error == std::errc() ? std::string(buffer, end) : std::string("nan");
}

// Prints the fit in the C locale; Tp and gamma go back to the data's scales.
void printFit(const OrbitFit& fit, double t0, double gamma) {
    const OrbitElements& o = fit.elements;
    const OrbitElements& s = fit.sigma;
    const double degrees = 180.0 / constants::Pi;
    const struct {
        const char* name;
        double value;
        double sigma;
    } lines[] = {{"P_d", o.period, s.period},
                 {"e", o.eccentricity, s.eccentricity},
                 {"omega_deg", o.omega * degrees, s.omega * degrees},
                 {"K_kms", o.amplitude, s.amplitude},
                 {"Tp", o.periastronDay + t0, s.periastronDay},
                 {"gamma_kms", o.gamma + gamma, s.gamma},
                 {"fM_msun", fit.massFunction, fit.massFunctionSigma},
                 {"Mmin_msun", fit.minimumMass, fit.minimumMassSigma}};
    for (const auto& line : lines) {
        std::printf("%s\t%s\t%s\n", line.name, formatNumber(line.value, 10).c_str(),
                    formatNumber(line.sigma, 4).c_str());
    }
    std::printf("chi2red\t%s\n", formatNumber(fit.reducedChiSquare, 4).c_str());
    std::printf("points\t%d\n", fit.points);
    std::printf("phase_coverage\t%s\n", formatNumber(fit.phaseCoverage, 4).c_str());
    if (fit.unweighted) {
        std::printf("weights\tnone (points without errors weigh the same)\n");
    }
}

void exportPictures(const PictureSet& pictures, const QString& directory) {
    const QDir dir(directory);
    std::map<QString, const QImage*> files;
    for (const ReferenceSystem& system : referenceSystems()) {
        const std::string_view name = system.exportName;
        files[QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
              QStringLiteral(".png")] = &pictures.chart(system.id);
    }
    files[QStringLiteral("intro_page.png")] = &pictures.introPage;
    files[QStringLiteral("data_page.png")] = &pictures.dataPage;
    for (const auto& [name, image] : files) {
        const QString path = dir.filePath(name);
        if (!image->save(path, "PNG")) {
            fail("--export-pictures: „" + path.toStdString() + "“ lässt sich nicht schreiben");
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    std::string systemName = "Gaia BH1";
    bool bestFit = false;
    bool fit = false;
    bool leastSquares = false;
    std::optional<std::string> dataPath;
    std::optional<double> starMassSolar;
    std::map<Slider, std::int32_t> given;
    std::optional<QString> pngPath;
    std::optional<QString> sheetPath;
    std::optional<QString> csvPath;
    std::optional<QString> exportDir;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                fail(std::string(arg) + " braucht einen Wert");
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (arg == "--system") {
            systemName = value();
        } else if (arg == "--best-fit") {
            bestFit = true;
        } else if (arg == "--fit") {
            fit = true;
        } else if (arg == "--least-squares") {
            leastSquares = true;
        } else if (arg == "--data") {
            dataPath = std::string(value());
        } else if (arg == "--star-mass") {
            starMassSolar = parseStarMass(value());
        } else if (arg == "--png") {
            pngPath = QString::fromLocal8Bit(value());
        } else if (arg == "--sheet") {
            sheetPath = QString::fromLocal8Bit(value());
        } else if (arg == "--csv") {
            csvPath = QString::fromLocal8Bit(value());
        } else if (arg == "--export-pictures") {
            exportDir = QString::fromLocal8Bit(value());
        } else {
            bool known = false;
            for (const SliderOption& option : SliderOptions) {
                if (arg == option.name) {
                    given[option.slider] = parseInteger(option.name, value());
                    known = true;
                }
            }
            if (!known) {
                fail("unbekannte Option „" + std::string(arg) +
                     "“ (erlaubt: --system, --best-fit, --period, --eccentricity, --omega, "
                     "--mass, --inclination, --offset, --fit, --png, --sheet, --csv, "
                     "--export-pictures, --least-squares, --data, --star-mass, --help)");
            }
        }
    }

    const std::optional<SystemId> system = systemByCaption(systemName);
    if (!system) {
        fail("unbekanntes System „" + systemName + "“ (erlaubt: " + allowedSystems() + ")");
    }
    const ReferenceSystem& chosen = referenceSystem(*system);
    if (!leastSquares && (dataPath || starMassSolar)) {
        fail(std::string(dataPath ? "--data" : "--star-mass") + " geht nur mit --least-squares");
    }
    if (leastSquares) {
        const std::pair<bool, const char*> others[] = {
            {fit, "--fit"},
            {csvPath.has_value(), "--csv"},
            {exportDir.has_value(), "--export-pictures"}};
        for (const auto& [given, name] : others) {
            if (given) {
                fail(std::string("--least-squares geht nicht zusammen mit ") + name);
            }
        }
    }
    SliderPositions positions = bestFit || leastSquares ? chosen.BestFit : StartPositions;
    for (const SliderOption& option : SliderOptions) {
        const auto it = given.find(option.slider);
        if (it == given.end()) {
            continue;
        }
        const SliderRange range = sliderRange(option.slider, *system);
        if (it->second < range.minimum || it->second > range.maximum) {
            fail(std::string(option.name) + " " + std::to_string(it->second) +
                 " liegt außerhalb des Bereichs " + std::to_string(range.minimum) + " .. " +
                 std::to_string(range.maximum) +
                 (option.slider == Slider::Period ? " für " + systemName : std::string()));
        }
        setPosition(positions, option.slider, it->second);
    }

    // Check the output places before any work, so that an error leaves no file.
    for (const auto& [option, path] :
         {std::pair{"--png", pngPath}, {"--sheet", sheetPath}, {"--csv", csvPath}}) {
        const QFileInfo folder(QFileInfo(path.value_or(QString())).absolutePath());
        if (path && (!folder.isDir() || !folder.isWritable())) {
            fail(std::string(option) + ": „" + path->toStdString() +
                 "“ lässt sich nicht schreiben (Ordner fehlt oder ist schreibgeschützt)");
        }
    }
    if (exportDir && !QFileInfo(*exportDir).isDir()) {
        fail("--export-pictures: den Ordner „" + exportDir->toStdString() + "“ gibt es nicht");
    }

    // Pictures with text need a GUI application; no screen is needed. A
    // least-squares fit alone needs none.
    const bool writesPictures = !leastSquares || pngPath || sheetPath;
    if (writesPictures && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    std::unique_ptr<QCoreApplication> app = writesPictures
                                                ? std::make_unique<QGuiApplication>(qtArgc, argv)
                                                : std::make_unique<QCoreApplication>(qtArgc, argv);

    // The least-squares orbit; with --sheet or --png also the files the
    // window writes while such a fit exists, over the curve it started from.
    std::optional<OrbitFit> leastSquaresFit;
    if (leastSquares) {
        const MeasurementSet& set = measurements(*system);
        const std::vector<FitPoint> points =
            dataPath ? dataFilePoints(*dataPath, set.t0, set.gamma) : fitPoints(set);
        const double starMass =
            starMassSolar ? *starMassSolar * constants::SolarMass : chosen.StarMass;
        const OrbitFit result =
            fitOrbit(points, startElements(positions, *system, starMass), starMass);
        if (!result.ok()) {
            const std::string advice =
                closerStartMayHelp(result.failure)
                    ? " Startwerte näher an den Messpunkten angeben (--best-fit "
                      "oder --period, --eccentricity, --omega, --mass, --offset)."
                    : "";
            std::fprintf(stderr, "rvcurve: %s\n", (result.message + advice).c_str());
            return 1;
        }
        printFit(result, set.t0, set.gamma);
        if (!pngPath && !sheetPath) {
            return 0;
        }
        leastSquaresFit = result;
    }

    const PictureSet pictures = renderPictures();
    if (exportDir) {
        exportPictures(pictures, *exportDir);
    }

    OrbitProgram program;
    program.decimalSeparator = QLocale::system().decimalPoint().toStdString();
    chooseSystem(program, *system);
    program.createCurveBitmap(rasterView(pictures.chart(*system)));
    HeadlessWindow window(*system, positions, rasterCopy(pictures.chart(*system)));
    DrawCurve(program, window);
    const QImage shown = imageCopy(window.shown);

    if (pngPath && !leastSquaresFit && !shown.save(*pngPath, "PNG")) {
        fail("--png: „" + pngPath->toStdString() + "“ lässt sich nicht schreiben");
    }
    if (sheetPath || csvPath || leastSquaresFit) {
        // The files the window's buttons write, from the same positions. A
        // failure returns (not exit()) so that the application is torn down.
        const ResultSummary summary = summarizeResults(
            *system, positions, separatorChar(program.decimalSeparator), leastSquaresFit);
        QString error;
        const char* failed = nullptr;
        if (pngPath && leastSquaresFit &&
            !saveCaptionedChart(*pngPath, withFittedCurve(shown, *leastSquaresFit, *system),
                                summary, &error)) {
            failed = "--png";
        } else if (sheetPath &&
                   !saveResultSheet(*sheetPath, summary, QDate::currentDate(), &error)) {
            failed = "--sheet";
        } else if (csvPath && !saveMeasurementsCsv(*csvPath, summary, &error)) {
            failed = "--csv";
        }
        if (failed) {
            std::fprintf(stderr, "rvcurve: %s: %s\n", failed, error.toUtf8().constData());
            return UsageError;
        }
    }
    if (leastSquaresFit) {
        return 0; // its lines are printed; the fields would mix two outputs
    }
    for (int i = 0; i < ResultFieldCount; ++i) {
        std::printf("Edit%d\t%s\n", i + 1, window.fields[static_cast<std::size_t>(i)].c_str());
    }
    if (fit && window.report) {
        const FitReportTexts t = fitReportTexts(*window.report, program.decimalSeparator);
        const std::pair<const char*, const std::string*> lines[] = {{"RMS", &t.rms},
                                                                    {"Chi2", &t.chiSquare},
                                                                    {"f(M)", &t.massFunction},
                                                                    {"Mmin", &t.minimumMass},
                                                                    {"Urteil", &t.verdict}};
        for (const auto& [name, text] : lines) {
            std::printf("%s\t%s\n", name, text->c_str());
        }
    }
    return 0;
}
