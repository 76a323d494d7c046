// rvcurve: one redraw of the velocity curve without a window, for teachers
// who want a picture or the numbers, and for checks from the shell.

#include "assets/pictures.h"
#include "assets/qtext.h"
#include "assets/rasterimage.h"
#include "assets/results.h"
#include "orbit/constants.h"
#include "orbit/fittable.h"
#include "orbit/headlesswindow.h"
#include "orbit/leastsquares.h"
#include "orbit/texts.h"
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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int UsageError = 2;

// The language of the fit's messages and of the values; the keys of the
// output stay. The locale's unless --language says otherwise.
Language language = Language::German;

// The locale's decimal separator: the window's, for the same locale.
std::string decimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}
constexpr int FitFailed = 1;

// --- The options, each described once -----------------------------------------

enum class Option {
    System,
    BestFit,
    Period,
    Eccentricity,
    Omega,
    Mass,
    Inclination,
    Offset,
    Fit,
    Png,
    Sheet,
    Csv,
    ExportPictures,
    LeastSquares,
    Data,
    StarMass,
    Language,
    Help,
};

// Which kind of run an option belongs to.
enum class Use { Always, OnlyWithLeastSquares, NotWithLeastSquares };

struct OptionEntry {
    Option option;
    const char* name;
    const char* value; // the value's placeholder in the help; nullptr: none
    Use use;
    std::optional<Slider> slider; // the slider position it gives
    bool groupStart;              // a blank line before it in the help
    const char* help;             // lines after the first indented; nullptr: not listed
};

// The order of the help and of the list of allowed options.
const OptionEntry Options[] = {
    {Option::System, "--system", "NAME", Use::Always, std::nullopt, false,
     "\"Gaia BH1\" (Vorgabe), \"Gaia NS1\", \"Gaia BH2\", \"Gaia BH3\""},
    {Option::BestFit, "--best-fit", nullptr, Use::Always, std::nullopt, false,
     "von den gespeicherten Bestwerten des Systems ausgehen;\n"
     "zusätzlich angegebene Stellungen haben Vorrang"},
    {Option::Period, "--period", "N", Use::Always, Slider::Period, false,
     "ScrollBar1, 0,01 Tag, 1 .. Höchstwert des Systems"},
    {Option::Eccentricity, "--eccentricity", "N", Use::Always, Slider::Eccentricity, false,
     "ScrollBar2, 0,001, 0 .. 999"},
    {Option::Omega, "--omega", "N", Use::Always, Slider::Omega, false,
     "ScrollBar3, 0,01 Grad, 0 .. 36000"},
    {Option::Mass, "--mass", "N", Use::Always, Slider::Mass, false,
     "ScrollBar4, 0,01 Sonnenmasse, 1 .. 4000"},
    {Option::Inclination, "--inclination", "N", Use::Always, Slider::Inclination, false,
     "ScrollBar6, 0,1 Grad, 0 .. 1800"},
    {Option::Offset, "--offset", "N", Use::Always, Slider::Offset, false,
     "ScrollBar5, Pixel im Diagramm, -800 .. 200"},
    {Option::Fit, "--fit", nullptr, Use::NotWithLeastSquares, std::nullopt, false,
     "zusätzlich die Güte der Anpassung an die Punkte des\n"
     "Systems und was die Kurve über den Begleiter sagt\n"
     "(RMS, Chi2, f(M), Mmin, Urteil)"},
    {Option::Png, "--png", "DATEI", Use::Always, std::nullopt, false,
     "das Bild mit der Kurve als PNG schreiben"},
    {Option::Sheet, "--sheet", "DATEI", Use::Always, std::nullopt, false,
     "das Ergebnisblatt (eine A4-Seite) als PDF schreiben"},
    {Option::Csv, "--csv", "DATEI", Use::NotWithLeastSquares, std::nullopt, false,
     "die gezeigten Punkte mit der Geschwindigkeit der Kurve\n"
     "als CSV schreiben (';' und Dezimalkomma bei deutscher\n"
     "Spracheinstellung); --data liest die Datei wieder"},
    {Option::ExportPictures, "--export-pictures", "ORDNER", Use::NotWithLeastSquares, std::nullopt,
     false, "die vier Diagramme und die zwei Seiten als PNG schreiben"},
    {Option::LeastSquares, "--least-squares", nullptr, Use::Always, std::nullopt, true,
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
     "Bahnelemente und die Phasenabdeckung."},
    {Option::Data, "--data", "DATEI.csv", Use::OnlyWithLeastSquares, std::nullopt, false,
     "stattdessen die Zeilen dieser Datei anpassen, auf der\n"
     "Zeitachse des gewählten Systems: Epoche, rv[, Fehler\n"
     "[, Instrument]], getrennt durch ',' oder ';' (dann auch\n"
     "mit Dezimalkomma), '#'-Kommentare, eine Kopfzeile nach\n"
     "Wahl; auch die Tabelle, die --csv und \"Messwerte (CSV)\"\n"
     "schreiben. Ohne Fehlerspalte zählen alle Punkte gleich.\n"
     "Werte, die keine Messung sein können, werden abgewiesen."},
    {Option::StarMass, "--star-mass", "M", Use::OnlyWithLeastSquares, std::nullopt, false,
     "Masse des sichtbaren Sterns für Mmin [Sonnenmassen];\n"
     "Vorgabe: die des gewählten Systems"},
    {Option::Language, "--language", "de|en", Use::Always, std::nullopt, true,
     "Sprache der Meldungen und Werte (Vorgabe: die der\n"
     "Spracheinstellung, wo es sie gibt, sonst Deutsch); die\n"
     "Namen in der ersten Spalte bleiben"},
    {Option::Help, "--help", nullptr, Use::Always, std::nullopt, false, nullptr},
};

const char* const Synopsis =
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
    "\n";

const char* const Closing = "\nFehlerhafte Eingaben: eine Zeile auf stderr, Rückgabewert 2.\n";

// The help: the synopsis, then each option with its explanation from column 24.
std::string usage() {
    constexpr std::size_t HelpColumn = 24;
    std::string text = Synopsis;
    for (const OptionEntry& entry : Options) {
        if (entry.help == nullptr) {
            continue;
        }
        if (entry.groupStart) {
            text += '\n';
        }
        std::string left = std::string("  ") + entry.name;
        if (entry.value != nullptr) {
            left += std::string(" ") + entry.value;
        }
        text += left;
        text += left.size() < HelpColumn ? std::string(HelpColumn - left.size(), ' ')
                                         : "\n" + std::string(HelpColumn, ' ');
        for (const char* c = entry.help; *c != '\0'; ++c) {
            text += *c;
            if (*c == '\n') {
                text += std::string(HelpColumn, ' ');
            }
        }
        text += '\n';
    }
    return text + Closing;
}

std::string allowedOptions() {
    std::string list;
    for (const OptionEntry& entry : Options) {
        list += (list.empty() ? "" : ", ") + std::string(entry.name);
    }
    return list;
}

const OptionEntry& entryOf(Option option) {
    for (const OptionEntry& entry : Options) {
        if (entry.option == option) {
            return entry;
        }
    }
    return Options[0]; // not reached: every option has its row
}

const OptionEntry* findOption(std::string_view name) {
    for (const OptionEntry& entry : Options) {
        if (name == entry.name || (entry.option == Option::Help && name == "-h")) {
            return &entry;
        }
    }
    return nullptr;
}

// --- Reading the command line ------------------------------------------------

// The one line rvcurve prints when it stops; empty: nothing went wrong.
using Problem = std::optional<std::string>;

// In the shell's quotes, ready to be typed.
std::string allowedSystems() {
    std::string list;
    for (const ReferenceSystem& s : referenceSystems()) {
        list += (list.empty() ? "\"" : ", \"") + std::string(s.Caption) + "\"";
    }
    return list;
}

Problem parseInteger(const char* option, std::string_view text, std::int32_t& value) {
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last) {
        return std::string(option) + ": „" + std::string(text) + "“ ist keine ganze Zahl";
    }
    return std::nullopt;
}

Problem parseStarMass(std::string_view text, double& value) {
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last || !std::isfinite(value) ||
        !(value > 0)) {
        return "--star-mass: „" + std::string(text) + "“ ist keine positive Zahl";
    }
    return std::nullopt;
}

// What the command line asks for.
struct Request {
    std::map<Option, std::string> given; // options given with their values ("" for switches)
    std::map<Slider, std::int32_t> positions;
    std::optional<double> starMassSolar;

    bool has(Option option) const { return given.count(option) != 0; }
    std::optional<QString> path(Option option) const {
        const auto it = given.find(option);
        return it == given.end() ? std::nullopt
                                 : std::optional<QString>(QString::fromLocal8Bit(it->second));
    }
};

// Reads the arguments in order; the first bad one stops. "--help" stops too,
// with the arguments after it unread.
Problem readArguments(int argc, char* argv[], Request& request) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const OptionEntry* entry = findOption(arg);
        if (entry == nullptr) {
            return "unbekannte Option „" + std::string(arg) + "“ (erlaubt: " + allowedOptions() +
                   ")";
        }
        if (entry->option == Option::Help) {
            request.given[Option::Help];
            return std::nullopt;
        }
        std::string value;
        if (entry->value != nullptr) {
            if (i + 1 >= argc) {
                return std::string(arg) + " braucht einen Wert";
            }
            value = argv[++i];
        }
        Problem problem;
        if (entry->slider) {
            problem = parseInteger(entry->name, value, request.positions[*entry->slider]);
        } else if (entry->option == Option::StarMass) {
            problem = parseStarMass(value, request.starMassSolar.emplace());
        } else if (entry->option == Option::Language) {
            if (const std::optional<Language> chosen = parseLanguage(value)) {
                language = *chosen;
            } else {
                problem = text(TextId::CliUnknownLanguage, language, {value});
            }
        }
        if (problem) {
            return problem;
        }
        request.given[entry->option] = value;
    }
    return std::nullopt;
}

// The run the request describes, its options checked against each other.
struct Run {
    SystemId system = SystemId::GaiaBH1;
    SliderPositions positions = StartPositions;
    bool leastSquares = false;
};

Problem checkCombinations(const Request& request, bool leastSquares) {
    for (const OptionEntry& entry : Options) {
        if (!request.has(entry.option)) {
            continue;
        }
        if (entry.use == Use::OnlyWithLeastSquares && !leastSquares) {
            return std::string(entry.name) + " geht nur mit --least-squares";
        }
    }
    for (const OptionEntry& entry : Options) {
        if (request.has(entry.option) && entry.use == Use::NotWithLeastSquares && leastSquares) {
            return std::string("--least-squares geht nicht zusammen mit ") + entry.name;
        }
    }
    return std::nullopt;
}

// The positions to draw: the start or best-fit ones, then those given.
Problem sliderPositions(const Request& request, Run& run, const std::string& systemName) {
    const ReferenceSystem& chosen = referenceSystem(run.system);
    run.positions =
        request.has(Option::BestFit) || run.leastSquares ? chosen.BestFit : StartPositions;
    for (const OptionEntry& entry : Options) {
        const auto it =
            entry.slider ? request.positions.find(*entry.slider) : request.positions.end();
        if (it == request.positions.end()) {
            continue;
        }
        const SliderRange range = sliderRange(*entry.slider, run.system);
        if (it->second < range.minimum || it->second > range.maximum) {
            return std::string(entry.name) + " " + std::to_string(it->second) +
                   " liegt außerhalb des Bereichs " + std::to_string(range.minimum) + " .. " +
                   std::to_string(range.maximum) +
                   (*entry.slider == Slider::Period ? " für " + systemName : std::string());
        }
        setPosition(run.positions, *entry.slider, it->second);
    }
    return std::nullopt;
}

// Checks the output places before any work, so that an error leaves no file.
Problem checkOutputPlaces(const Request& request) {
    for (const Option option : {Option::Png, Option::Sheet, Option::Csv}) {
        const std::optional<QString> path = request.path(option);
        if (!path) {
            continue;
        }
        const QFileInfo folder(QFileInfo(*path).absolutePath());
        if (!folder.isDir() || !folder.isWritable()) {
            return std::string(entryOf(option).name) + ": „" + path->toStdString() +
                   "“ lässt sich nicht schreiben (Ordner fehlt oder ist schreibgeschützt)";
        }
    }
    const std::optional<QString> exportDir = request.path(Option::ExportPictures);
    if (exportDir && !QFileInfo(*exportDir).isDir()) {
        return "--export-pictures: den Ordner „" + exportDir->toStdString() + "“ gibt es nicht";
    }
    return std::nullopt;
}

Problem checkRequest(const Request& request, Run& run) {
    const auto given = request.given.find(Option::System);
    const std::string systemName = given == request.given.end() ? "Gaia BH1" : given->second;
    const std::optional<SystemId> system = systemByCaption(systemName);
    if (!system) {
        return "unbekanntes System „" + systemName + "“ (erlaubt: " + allowedSystems() + ")";
    }
    run.system = *system;
    run.leastSquares = request.has(Option::LeastSquares);
    if (Problem problem = checkCombinations(request, run.leastSquares)) {
        return problem;
    }
    if (Problem problem = sliderPositions(request, run, systemName)) {
        return problem;
    }
    return checkOutputPlaces(request);
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "rvcurve: %s\n", message.c_str());
    return UsageError;
}

// --- The least-squares orbit -------------------------------------------------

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

// The points to fit: the system's shown ones, or the rows of --data as chart
// points of the chosen system (day = epoch - t0, v = rv - gamma).
Problem pointsToFit(const Request& request, const MeasurementSet& set,
                    std::vector<FitPoint>& points) {
    const auto data = request.given.find(Option::Data);
    if (data == request.given.end()) {
        points = fitPoints(set);
        return std::nullopt;
    }
    const DataFile file = readDataFile(data->second);
    if (!file.ok()) {
        return "--data: " + file.error;
    }
    for (const Measurement& m : file.rows) {
        points.push_back({m.epoch - set.t0, m.rv - set.gamma, m.rvError});
    }
    return std::nullopt;
}

// Fits the orbit and prints it; the exit status when the run ends here.
std::optional<int> fitLeastSquares(const Request& request, const Run& run,
                                   std::optional<OrbitFit>& fit) {
    const MeasurementSet& set = measurements(run.system);
    std::vector<FitPoint> points;
    if (Problem problem = pointsToFit(request, set, points)) {
        return usageError(*problem);
    }
    const double starMass = request.starMassSolar ? *request.starMassSolar * constants::SolarMass
                                                  : referenceSystem(run.system).StarMass;
    const OrbitFit result =
        fitOrbit(points, startElements(run.positions, run.system, starMass), starMass);
    if (!result.ok()) {
        const std::string advice = closerStartMayHelp(result.failure)
                                       ? std::string(text(TextId::CliCloserStart, language))
                                       : std::string();
        std::fprintf(stderr, "rvcurve: %s\n",
                     (fitFailureText(result, language, decimalSeparator()) + advice).c_str());
        return FitFailed;
    }
    printFit(result, set.t0, set.gamma);
    if (!request.has(Option::Png) && !request.has(Option::Sheet)) {
        return 0;
    }
    fit = result;
    return std::nullopt;
}

// --- Pictures and files --------------------------------------------------------

Problem exportPictures(const PictureSet& pictures, const QString& directory) {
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
            return "--export-pictures: „" + path.toStdString() + "“ lässt sich nicht schreiben";
        }
    }
    return std::nullopt;
}

// The files the window's buttons write, from the same positions.
Problem writeFiles(const Request& request, const Run& run, const OrbitProgram& program,
                   const QImage& shown, const std::optional<OrbitFit>& fit) {
    const std::optional<QString> png = request.path(Option::Png);
    const std::optional<QString> sheet = request.path(Option::Sheet);
    const std::optional<QString> csv = request.path(Option::Csv);
    if (png && !fit && !shown.save(*png, "PNG")) {
        return "--png: „" + png->toStdString() + "“ lässt sich nicht schreiben";
    }
    if (!sheet && !csv && !fit) {
        return std::nullopt;
    }
    const ResultSummary summary = summarizeResults(
        run.system, run.positions, separatorChar(program.decimalSeparator), fit, language);
    QString error;
    const char* failed = nullptr;
    if (png && fit &&
        !saveCaptionedChart(*png, withFittedCurve(shown, *fit, run.system), summary, &error)) {
        failed = "--png";
    } else if (sheet && !saveResultSheet(*sheet, summary, QDate::currentDate(), &error)) {
        failed = "--sheet";
    } else if (csv && !saveMeasurementsCsv(*csv, summary, &error)) {
        failed = "--csv";
    }
    if (failed) {
        return std::string(failed) + ": " + error.toStdString();
    }
    return std::nullopt;
}

// The seven fields, and with --fit the panel's figures.
void printFields(const HeadlessWindow& window, const OrbitProgram& program, bool fit) {
    for (int i = 0; i < ResultFieldCount; ++i) {
        std::printf("Edit%d\t%s\n", i + 1, window.fields[static_cast<std::size_t>(i)].c_str());
    }
    if (!fit || !window.report) {
        return;
    }
    const FitReportTexts t = fitReportTexts(*window.report, language, program.decimalSeparator);
    const std::pair<const char*, const std::string*> lines[] = {{"RMS", &t.rms},
                                                                {"Chi2", &t.chiSquare},
                                                                {"f(M)", &t.massFunction},
                                                                {"Mmin", &t.minimumMass},
                                                                {"Urteil", &t.verdict}};
    for (const auto& [name, text] : lines) {
        std::printf("%s\t%s\n", name, text->c_str());
    }
}

// Pictures with text need a GUI application; no screen is needed. A
// least-squares fit alone needs none.
std::unique_ptr<QCoreApplication> startApplication(const Request& request, const Run& run,
                                                   char* program) {
    const bool writesPictures =
        !run.leastSquares || request.has(Option::Png) || request.has(Option::Sheet);
    if (writesPictures && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char* argv[] = {program, nullptr};
    if (writesPictures) {
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Everything after the checks, while the application lives: every way out
// returns its status, so that the application is torn down.
int runWithApplication(const Request& request, const Run& run) {
    // The least-squares orbit; with --sheet or --png also the files the
    // window writes while such a fit exists, over the curve it started from.
    std::optional<OrbitFit> fit;
    if (run.leastSquares) {
        if (const std::optional<int> status = fitLeastSquares(request, run, fit)) {
            return *status;
        }
    }

    const PictureSet pictures = renderPictures();
    if (const std::optional<QString> dir = request.path(Option::ExportPictures)) {
        if (Problem problem = exportPictures(pictures, *dir)) {
            return usageError(*problem);
        }
    }

    OrbitProgram program;
    program.decimalSeparator = decimalSeparator();
    chooseSystem(program, run.system);
    program.createCurveBitmap(rasterView(pictures.chart(run.system)));
    HeadlessWindow window(run.system, run.positions, rasterCopy(pictures.chart(run.system)));
    DrawCurve(program, window);

    if (Problem problem = writeFiles(request, run, program, imageCopy(window.shown), fit)) {
        return usageError(*problem);
    }
    if (!fit) {
        // With a fit its lines are printed; the fields would mix two outputs.
        printFields(window, program, request.has(Option::Fit));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    language = languageFromEnvironment();
    Request request;
    if (Problem problem = readArguments(argc, argv, request)) {
        return usageError(*problem);
    }
    if (request.has(Option::Help)) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    Run run;
    if (Problem problem = checkRequest(request, run)) {
        return usageError(*problem);
    }
    const std::unique_ptr<QCoreApplication> app = startApplication(request, run, argv[0]);
    return runWithApplication(request, run);
}
