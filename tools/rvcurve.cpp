// SPDX-License-Identifier: GPL-3.0-or-later
// rvcurve: one redraw of the velocity curve without a window, for teachers
// who want a picture or the numbers, and for checks from the shell.

#include "assets/charts.h"
#include "assets/pages.h"
#include "assets/pictures.h"
#include "assets/qtext.h"
#include "assets/rasterimage.h"
#include "assets/results.h"
#include "lesson/about.h"
#include "lesson/datasystems.h"
#include "lesson/fittable.h"
#include "lesson/task.h"
#include "orbit/companion.h"
#include "orbit/headlesswindow.h"
#include "orbit/leastsquares.h"
#include "orbit/measuredpoints.h"
#include "systems/constants.h"
#include "systems/datafile.h"
#include "systems/measurements.h"
#include "systems/publishedorbits.h"
#include "texts/texts.h"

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
    ResultText,
    MassInclination,
    ExportPictures,
    LeastSquares,
    Data,
    StarMass,
    TaskLink,
    Task,
    TeacherSheet,
    Language,
    Help,
    Version,
};

// Which kind of run an option belongs to.
enum class Use { Always, OnlyWithLeastSquares, NotWithLeastSquares };

// The value an option takes, as the help shows it.
enum class Value { None, Name, Number, Mass, File, CsvFile, Folder, LanguageCode };

struct OptionEntry {
    Option option;
    const char* name;
    Value value;
    Use use;
    std::optional<Slider> slider; // the slider position it gives
    bool groupStart;              // a blank line before it in the help
    std::optional<TextId> help;   // lines after the first indented; none: not listed
};

// The order of the help and of the list of allowed options.
const OptionEntry Options[] = {
    {Option::System, "--system", Value::Name, Use::Always, std::nullopt, false,
     TextId::CliHelpSystem},
    {Option::BestFit, "--best-fit", Value::None, Use::Always, std::nullopt, false,
     TextId::CliHelpBestFit},
    {Option::Period, "--period", Value::Number, Use::Always, Slider::Period, false,
     TextId::CliHelpPeriod},
    {Option::Eccentricity, "--eccentricity", Value::Number, Use::Always, Slider::Eccentricity,
     false, TextId::CliHelpEccentricity},
    {Option::Omega, "--omega", Value::Number, Use::Always, Slider::Omega, false,
     TextId::CliHelpOmega},
    {Option::Mass, "--mass", Value::Number, Use::Always, Slider::Mass, false, TextId::CliHelpMass},
    {Option::Inclination, "--inclination", Value::Number, Use::Always, Slider::Inclination, false,
     TextId::CliHelpInclination},
    {Option::Offset, "--offset", Value::Number, Use::Always, Slider::Offset, false,
     TextId::CliHelpOffset},
    {Option::Fit, "--fit", Value::None, Use::NotWithLeastSquares, std::nullopt, false,
     TextId::CliHelpFit},
    {Option::Png, "--png", Value::File, Use::Always, std::nullopt, false, TextId::CliHelpPng},
    {Option::Sheet, "--sheet", Value::File, Use::Always, std::nullopt, false, TextId::CliHelpSheet},
    {Option::Csv, "--csv", Value::File, Use::NotWithLeastSquares, std::nullopt, false,
     TextId::CliHelpCsv},
    {Option::ResultText, "--result-text", Value::None, Use::Always, std::nullopt, false,
     TextId::CliHelpResultText},
    {Option::MassInclination, "--mass-inclination", Value::None, Use::NotWithLeastSquares,
     std::nullopt, false, TextId::CliHelpMassInclination},
    {Option::ExportPictures, "--export-pictures", Value::Folder, Use::NotWithLeastSquares,
     std::nullopt, false, TextId::CliHelpExportPictures},
    {Option::LeastSquares, "--least-squares", Value::None, Use::Always, std::nullopt, true,
     TextId::CliHelpLeastSquares},
    {Option::Data, "--data", Value::CsvFile, Use::Always, std::nullopt, false, TextId::CliHelpData},
    {Option::StarMass, "--star-mass", Value::Mass, Use::Always, std::nullopt, false,
     TextId::CliHelpStarMass},
    {Option::TaskLink, "--aufgabe-link", Value::File, Use::Always, std::nullopt, true,
     TextId::CliHelpTaskLink},
    {Option::Task, "--aufgabe", Value::File, Use::Always, std::nullopt, false, TextId::CliHelpTask},
    {Option::TeacherSheet, "--lehrerblatt", Value::File, Use::Always, std::nullopt, false,
     TextId::CliHelpTeacherSheet},
    {Option::Language, "--language", Value::LanguageCode, Use::Always, std::nullopt, true,
     TextId::CliHelpLanguage},
    {Option::Help, "--help", Value::None, Use::Always, std::nullopt, false, std::nullopt},
    {Option::Version, "--version", Value::None, Use::Always, std::nullopt, false,
     TextId::CliHelpVersion},
};

// The value's placeholder in the help and the synopsis.
std::string placeholder(Value value) {
    switch (value) {
    case Value::None:
        return {};
    case Value::Name:
        return "NAME";
    case Value::Number:
        return "N";
    case Value::Mass:
        return "M";
    case Value::File:
        return std::string(text(TextId::CliValueFile, language));
    case Value::CsvFile:
        return std::string(text(TextId::CliValueFile, language)) + ".csv";
    case Value::Folder:
        return std::string(text(TextId::CliValueFolder, language));
    case Value::LanguageCode:
        return languageCodeList("|");
    }
    return {};
}

// The chart's file --export-pictures writes for a system: "gaia_bh1.png".
std::string chartFileName(const ReferenceSystem& system) {
    return std::string(system.exportName) + ".png";
}

// The help: the synopsis, then each option with its explanation from column 24.
std::string usage() {
    std::string charts;
    for (const ReferenceSystem& system : referenceSystems()) {
        charts += (charts.empty() ? "" : ", ") + chartFileName(system);
    }
    constexpr std::size_t HelpColumn = 24;
    std::string help(text(TextId::CliSynopsis, language));
    for (const OptionEntry& entry : Options) {
        if (!entry.help) {
            continue;
        }
        if (entry.groupStart) {
            help += '\n';
        }
        std::string left = std::string("  ") + entry.name;
        if (entry.value != Value::None) {
            left += " " + placeholder(entry.value);
        }
        help += left;
        help += left.size() < HelpColumn ? std::string(HelpColumn - left.size(), ' ')
                                         : "\n" + std::string(HelpColumn, ' ');
        for (const char c : text(*entry.help, language, {charts})) {
            help += c;
            if (c == '\n') {
                help += std::string(HelpColumn, ' ');
            }
        }
        help += '\n';
    }
    return help + std::string(text(TextId::CliClosing, language));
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
    for (SystemId id : availableSystems()) {
        if (id != SystemId::Loaded) {
            list +=
                (list.empty() ? "\"" : ", \"") + std::string(referenceSystem(id).Caption) + "\"";
        }
    }
    return list;
}

Problem parseInteger(const char* option, std::string_view word, std::int32_t& value) {
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    if (word.empty() || error != std::errc() || end != last) {
        return text(TextId::CliNotAnInteger, language, {option, std::string(word)});
    }
    return std::nullopt;
}

Problem parseStarMass(std::string_view word, double& value) {
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    if (word.empty() || error != std::errc() || end != last || !std::isfinite(value) ||
        !(value > 0)) {
        return text(TextId::CliNotAPositiveNumber, language, {"--star-mass", std::string(word)});
    }
    return std::nullopt;
}

// The language a valid --language asks for, wherever it stands: an error in
// an option before it and the help speak it too. A bad word is reported in
// the order of the arguments.
std::optional<Language> languageOption(int argc, char* argv[]) {
    std::optional<Language> chosen;
    for (int i = 1; i < argc; ++i) {
        const OptionEntry* entry = findOption(argv[i]);
        if (entry == nullptr || entry->value == Value::None || i + 1 >= argc) {
            continue;
        }
        ++i; // the value, never an option of its own
        const std::optional<Language> word = parseLanguage(argv[i]);
        if (entry->option == Option::Language && word) {
            chosen = word;
        }
    }
    return chosen;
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

// Reads the arguments in order; the first bad one stops. "--help" and
// "--version" stop too, with the arguments after them unread.
Problem readArguments(int argc, char* argv[], Request& request) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const OptionEntry* entry = findOption(arg);
        if (entry == nullptr) {
            return text(TextId::CliUnknownOption, language, {std::string(arg), allowedOptions()});
        }
        if (entry->option == Option::Help || entry->option == Option::Version) {
            request.given[entry->option];
            return std::nullopt;
        }
        std::string value;
        if (entry->value != Value::None) {
            if (i + 1 >= argc) {
                return text(TextId::CliNeedsValue, language, {std::string(arg)});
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
                problem =
                    text(TextId::CliUnknownLanguage, language, {value, languageCodeList(", ")});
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
            return text(TextId::CliOnlyWithLeastSquares, language, {entry.name});
        }
    }
    for (const OptionEntry& entry : Options) {
        if (request.has(entry.option) && entry.use == Use::NotWithLeastSquares && leastSquares) {
            return text(TextId::CliNotWithLeastSquares, language, {entry.name});
        }
    }
    return std::nullopt;
}

// The positions to draw: the start or best-fit ones, then those given.
Problem sliderPositions(const Request& request, Run& run, const std::string& systemName) {
    const ReferenceSystem& chosen = referenceSystem(run.system);
    // A file whose orbit was not found has no best fit: the start positions.
    run.positions = (request.has(Option::BestFit) || run.leastSquares) && chosen.hasBestFit
                        ? chosen.BestFit
                        : StartPositions;
    for (const OptionEntry& entry : Options) {
        const auto it =
            entry.slider ? request.positions.find(*entry.slider) : request.positions.end();
        if (it == request.positions.end()) {
            continue;
        }
        const SliderRange range = sliderRange(*entry.slider, run.system);
        if (it->second < range.minimum || it->second > range.maximum) {
            // The period's maximum is the system's own.
            const bool perSystem = *entry.slider == Slider::Period;
            return text(perSystem ? TextId::CliOutOfRangeFor : TextId::CliOutOfRange, language,
                        {entry.name, std::to_string(it->second), std::to_string(range.minimum),
                         std::to_string(range.maximum), systemName});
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
            return text(TextId::CliFolderNotWritable, language,
                        {entryOf(option).name, path->toStdString()});
        }
    }
    const std::optional<QString> exportDir = request.path(Option::ExportPictures);
    if (exportDir && !QFileInfo(*exportDir).isDir()) {
        return text(TextId::CliNoSuchFolder, language, {exportDir->toStdString()});
    }
    return std::nullopt;
}

Problem checkRest(const Request& request, Run& run, const std::string& systemName);

// The task's system chosen as the window chooses it, and the task running,
// so that every file and text says what the student's window says.
Problem runUnderTask(const Request& request, Run& run, const std::string& path) {
    const TaskOutcome read = readTaskFile(path, language);
    if (!read.task) {
        return "--aufgabe: " + read.error;
    }
    const Task& task = *read.task;
    SystemId system = SystemId::Loaded;
    if (!task.data.empty()) {
        const LoadOutcome loaded = loadDataSystem(task.data, "data", language);
        if (!loaded.loaded) {
            return "--aufgabe: " + (loaded.needsStarMass
                                        ? std::string(text(TextId::TaskNoStarMass, language))
                                        : loaded.error);
        }
    } else {
        system = *systemByCaption(task.system); // parseTask knew it
    }
    for (const auto& [option, hide] : {std::pair{Option::BestFit, Hide::BestFit},
                                       std::pair{Option::LeastSquares, Hide::LeastSquares}}) {
        if (request.has(option) && task.hides(hide)) {
            return text(TextId::CliTaskHides, language, {entryOf(option).name});
        }
    }
    setRunningTask({task, system, false});
    run.system = system;
    Problem problem = checkRest(request, run, std::string(referenceSystem(system).Caption));
    // The window shows the verdict once a curve reaches the goal; here there is one curve.
    if (!problem && meetsGoal(task, summarizePoints(system, run.positions, ".", language).report)) {
        markGoalReached();
    }
    return problem;
}

Problem checkRequest(const Request& request, Run& run) {
    const auto given = request.given.find(Option::System);
    std::string systemName = given == request.given.end() ? "Gaia BH1" : given->second;
    // The prepared systems only when asked for (or to list them): each finds
    // its orbit from its points, which a run for one of the four need not wait for.
    if (given != request.given.end() && !systemByCaption(systemName)) {
        loadPreparedSystems();
    }
    if (const auto data = request.given.find(Option::Data); data != request.given.end()) {
        // The file is its own system: its chart, points and source everywhere.
        if (given != request.given.end()) {
            return std::string(text(TextId::CliDataWithSystem, language));
        }
        const LoadOutcome loaded =
            loadDataSystemFile(data->second, language, request.starMassSolar);
        if (!loaded.loaded) {
            return "--data: " + loaded.error + (loaded.needsStarMass ? " (--star-mass M)" : "");
        }
        systemName = std::string(referenceSystem(loaded.system).Caption);
    }
    if (request.has(Option::TeacherSheet) && !request.has(Option::Task)) {
        return std::string(text(TextId::CliTeacherSheetNeedsTask, language));
    }
    if (const auto task = request.given.find(Option::Task); task != request.given.end()) {
        if (given != request.given.end() || request.has(Option::Data)) {
            return std::string(text(TextId::CliTaskWithSystem, language));
        }
        return runUnderTask(request, run, task->second);
    }
    // A file's system goes by its slot: its name may be one of the four's.
    const std::optional<SystemId> system = request.has(Option::Data)
                                               ? std::optional<SystemId>(SystemId::Loaded)
                                               : systemByCaption(systemName);
    if (!system) {
        return text(TextId::CliUnknownSystem, language, {systemName, allowedSystems()});
    }
    run.system = *system;
    return checkRest(request, run, systemName);
}

Problem checkRest(const Request& request, Run& run, const std::string& systemName) {
    run.leastSquares = request.has(Option::LeastSquares);
    if (Problem problem = checkCombinations(request, run.leastSquares)) {
        return problem;
    }
    if (request.has(Option::StarMass) && !request.has(Option::Data) && !run.leastSquares) {
        return std::string(text(TextId::CliStarMassNeedsData, language));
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

// Fits the orbit and prints it; the exit status when the run ends here.
std::optional<int> fitLeastSquares(const Request& request, const Run& run,
                                   std::optional<OrbitFit>& fit) {
    // The shown points of the system, a data file's included.
    const MeasurementSet& set = measurements(run.system);
    const std::vector<FitPoint> points = fitPoints(set);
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
    if (!request.has(Option::ResultText)) {
        printFit(result, set.t0, set.gamma);
    }
    if (!request.has(Option::Png) && !request.has(Option::Sheet) &&
        !request.has(Option::ResultText)) {
        return 0;
    }
    fit = result;
    return std::nullopt;
}

// --- Pictures and files --------------------------------------------------------

// The file names are part of the interface: the web edition's build reads
// them (once per language), and the help lists them.
Problem exportPictures(const PictureSet& pictures, const QString& directory) {
    const QDir dir(directory);
    const QImage howTo = renderHowToPage(language);
    const QImage about = renderAboutPage(language);
    std::map<QString, const QImage*> files;
    for (const ReferenceSystem& system : referenceSystems()) {
        files[QString::fromStdString(chartFileName(system))] = &pictures.chart(system.id);
    }
    files[QStringLiteral("intro_page.png")] = &pictures.introPage;
    files[QStringLiteral("data_page.png")] = &pictures.dataPage;
    files[QStringLiteral("howto_page.png")] = &howTo;
    files[QStringLiteral("about_page.png")] = &about;
    for (const auto& [name, image] : files) {
        const QString path = dir.filePath(name);
        if (!image->save(path, "PNG")) {
            return text(TextId::CliCannotWrite, language,
                        {"--export-pictures", path.toStdString()});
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
        return text(TextId::CliCannotWrite, language, {"--png", png->toStdString()});
    }
    const bool printContent = request.has(Option::ResultText);
    if (!sheet && !csv && !fit && !printContent) {
        return std::nullopt;
    }
    const PointSummary points =
        summarizePoints(run.system, run.positions, program.decimalSeparator, language);
    const ResultContent content = resultContent(points, fit);
    QString error;
    const char* failed = nullptr;
    if (png && fit &&
        !saveCaptionedChart(*png, withFittedCurve(shown, *fit, run.system), content, &error)) {
        failed = "--png";
    } else if (sheet && !saveResultSheet(*sheet, content, QDate::currentDate(), &error)) {
        failed = "--sheet";
    } else if (csv && !saveMeasurementsCsv(*csv, points, &error)) {
        failed = "--csv";
    }
    if (failed) {
        return std::string(failed) + ": " + error.toStdString();
    }
    if (printContent) {
        std::fputs(resultText(content).c_str(), stdout);
    }
    return std::nullopt;
}

// The companion's mass along the inclinations the drawn curve allows, in the
// C locale as the least-squares lines: from 5 to 90 degrees in steps of 5,
// the edge-on minimum, and where published the inclination with the mass the
// curve gives there.
void printMassInclination(const Run& run) {
    const ReferenceSystem& s = referenceSystem(run.system);
    const OrbitQuantities q = computeOrbit(run.positions, s);
    const double f = massFunction(q);
    const double star = s.StarMass / constants::SolarMass;
    for (int degrees = 5; degrees <= 90; degrees += 5) {
        std::printf("M2_at_i\t%d\t%s\n", degrees,
                    formatNumber(companionMassAtInclination(f, star, degrees), 10).c_str());
    }
    std::printf("Mmin_msun\t%s\n", formatNumber(minimumCompanionMass(f, star), 10).c_str());
    const PublishedValue& i = publishedInclination(run.system);
    if (!i.given) {
        return; // nothing published to compare with
    }
    std::printf("i_published_deg\t%s\t%s\n", formatNumber(i.value, 10).c_str(),
                formatNumber(i.sigma, 10).c_str());
    std::printf("M2_published_msun\t%s\n",
                formatNumber(companionMassAtInclination(f, star, i.value), 10).c_str());
}

// The seven fields, and with --fit the panel's figures.
void printFields(const HeadlessWindow& window, const OrbitProgram& program, bool fit) {
    for (int i = 0; i < ResultFieldCount; ++i) {
        std::printf("Edit%d\t%s\n", i + 1, window.fields[static_cast<std::size_t>(i)].c_str());
    }
    if (!fit || !window.report) {
        return;
    }
    // As the window shows it: a task may hide the verdict.
    const FitReportTexts t =
        fitReportTexts(concealed(*window.report), language, program.decimalSeparator);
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
    const bool writesPictures = !run.leastSquares || request.has(Option::Png) ||
                                request.has(Option::Sheet) || request.has(Option::ResultText);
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
    if (const std::optional<QString> path = request.path(Option::TeacherSheet)) {
        // The teacher's: the system under its own name, the verdict said.
        const RunningTask running = *runningTask();
        endRunningTask();
        const TeacherSheet sheet =
            teacherSheet(running.task, running.system, language, decimalSeparator());
        QString error;
        const bool saved = saveTeacherSheet(*path, sheet, language, &error);
        if (saved && request.has(Option::ResultText)) {
            std::fputs(teacherSheetText(sheet).c_str(), stdout);
        }
        setRunningTask(running);
        return saved ? 0 : usageError(error.toStdString());
    }
    // The least-squares orbit; with --sheet or --png also the files the
    // window writes while such a fit exists, over the curve it started from.
    std::optional<OrbitFit> fit;
    if (run.leastSquares) {
        if (const std::optional<int> status = fitLeastSquares(request, run, fit)) {
            return *status;
        }
    }

    const PictureSet pictures = renderPictures(language);
    if (const std::optional<QString> dir = request.path(Option::ExportPictures)) {
        if (Problem problem = exportPictures(pictures, *dir)) {
            return usageError(*problem);
        }
    }

    // A data file's chart is made from its points, as the window does.
    QImage chart =
        isDataSystem(run.system) ? renderChart(run.system, language) : pictures.chart(run.system);
    chart.convertTo(QImage::Format_RGB32);
    OrbitProgram program;
    program.decimalSeparator = decimalSeparator();
    chooseSystem(program, run.system);
    program.createCurveBitmap(rasterView(chart));
    HeadlessWindow window(run.system, run.positions, rasterCopy(chart));
    DrawCurve(program, window);

    if (Problem problem = writeFiles(request, run, program, imageCopy(window.shown), fit)) {
        return usageError(*problem);
    }
    if (request.has(Option::MassInclination)) {
        printMassInclination(run);
        return 0;
    }
    if (!fit && !request.has(Option::ResultText)) {
        // With a fit its lines are printed; the fields would mix two outputs.
        printFields(window, program, request.has(Option::Fit));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    language = languageFromEnvironment();
    language = languageOption(argc, argv).value_or(language);
    Request request;
    if (Problem problem = readArguments(argc, argv, request)) {
        return usageError(*problem);
    }
    if (request.has(Option::Help)) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (request.has(Option::Version)) {
        std::fputs(versionText("rvcurve", language).c_str(), stdout);
        return 0;
    }
    if (const auto it = request.given.find(Option::TaskLink); it != request.given.end()) {
        // A teacher's task as the page's address carries it.
        const TaskOutcome task = readTaskFile(it->second, language);
        std::string error = task.error;
        const std::string link = task.task ? taskLink(*task.task, language, &error) : "";
        if (link.empty()) {
            return usageError(error);
        }
        std::printf("?aufgabe=%s\n", link.c_str());
        return 0;
    }
    Run run;
    if (Problem problem = checkRequest(request, run)) {
        return usageError(*problem);
    }
    const std::unique_ptr<QCoreApplication> app = startApplication(request, run, argv[0]);
    return runWithApplication(request, run);
}
