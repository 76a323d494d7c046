// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every sentence, caption and unit the program shows or writes, in German
// (the source: the classroom edition's texts as they have always been) and
// in English. Front ends ask for a text by its id; figures go into the
// "%1" .. "%9" places with `fillIn` (texts/numberformat.h). The texts live
// in translation files, one per language (texts/po/CODE.po, a context per
// TextId), from which the build writes the table and the Language enum
// (texts/catalogue.cmake, the languages in texts/languages.txt).

#include "texts/languages.h"

// The language's code, as --language takes it: "de", "en".
std::string_view languageCode(Language language);

// Every language, the source (German) first.
std::vector<Language> languages();

// The user's interface language where a catalogue for it exists: a locale
// name such as "en", "en_GB.UTF-8" or "en-US" means English; every other
// name, and "C", "C.UTF-8", "POSIX" or none at all, means German.
Language languageForLocale(std::string_view localeName);

// The language the environment asks for: the first of LC_ALL, LC_MESSAGES
// and LANG that is set, as the C library reads them.
Language languageFromEnvironment();

// "de" / "en" as `--language` takes them; nothing for any other word.
std::optional<Language> parseLanguage(std::string_view code);

// The codes of every language between `separator`s: "de, en", "de|en".
std::string languageCodeList(std::string_view separator);

enum class TextId {
    // --- The window: captions, tool tips and accessible names (lesson/windowdescription.*, ui/)
    CaptionDays,
    CaptionSun, // small, below right of "M"
    CaptionInclination,
    CaptionOffset,
    CaptionSemiMajorAxis,
    CaptionStarMass,
    CaptionBestFit,
    CaptionClear,
    CaptionData,
    CaptionExit,
    CaptionHowTo,
    CaptionSavePicture,
    CaptionSaveSheet,
    CaptionSaveTable,
    CaptionCopyright,
    CaptionToTheProgram,
    CaptionAdopt,
    CaptionClose,
    TipSystem, // %1 system
    TipPeriod,
    TipEccentricity,
    TipOmega,
    TipMass,
    TipInclination,
    TipOffset,
    TipEdgeOn,
    TipAmplitude,
    TipSemiMajorAxis,
    TipStarMass,
    TipStart,
    TipBestFit,
    TipClear,
    TipInfo,
    TipData,
    TipExit,
    TipCloseIntro,
    TipToTheProgram,
    TipCloseData,
    TipCloseHowTo,
    TipHowTo,
    TipNumberNotation, // appended to the figures' tips
    TipRms,
    TipChiSquare,
    TipMassFunction,
    TipMinimumMass,
    TipVerdict,
    TipLeastSquares,
    TipSavePicture,
    TipSaveSheet,
    TipSaveTable,
    TipSigma,
    TipAdopt,
    TipCloseDialog,
    AccessibleRms,
    AccessibleChiSquare,
    AccessibleMassFunction,
    AccessibleMinimumMass,
    AccessibleVerdict,
    DialogFailed,
    DialogCloserStart,
    DialogNothingChanged,
    DialogHeading, // %1 points
    DialogUnweighted,
    DialogWeighted,
    DialogIterations,
    DialogTipPeriod,
    DialogTipEccentricity,
    DialogTipOmega,
    DialogTipAmplitude,
    DialogTipPeriastron,
    DialogTipGamma,
    DialogTipChiSquare,
    DialogTipMassFunction,
    DialogTipMinimumMass,
    DialogTipPhaseCoverage,
    DialogTipIterations,
    WindowSaved, // %1 file name
    WindowPictureFilter,
    WindowSheetFilter,
    WindowTableFilter,
    WindowSaveFailedTitle,
    WindowPictureFile, // %1 system: the name the save dialog offers
    WindowSheetFile,   // %1 system
    WindowTableFile,   // %1 system
    NoteCurveCleared,  // the least-squares dialog's note (lesson/lesson.*)
    NoteAdoptedNearest,
    NoteAdoptedClamped, // followed by the sliders' names
    NoteNeedsHeavier,
    NoteNeedsLighter,
    WindowStyleNotFound, // %1 style name

    // --- The fit panel: notes and verdicts (orbit/fitreport.*) -----------
    PanelAllPoints,      // "der %1 Punkte"
    PanelSomePoints,     // used %1 of shown %2
    PanelNoPointReached, // %1 shown
    PanelRmsNote,        // %1 points phrase, %2 systemic shift
    PanelNoChiNoErrors,  // points without measurement errors
    PanelNoChiTooFew,    // %1 fitted parameters
    PanelChiNote,        // %1 fitted parameters
    PanelMinimumNote,    // %1 star mass
    PanelMissesVerdict,  //
    PanelMissesNote,     //
    PanelTooFewVerdict,  //
    PanelTooFewNote,     // %1 fitted parameters
    VerdictBlackHole,    //
    VerdictProbablyBlackHole,
    VerdictNeutronStarOrBlackHole,
    VerdictUndecided,      //
    PanelMassFunctionNote, // rich text
    PanelVerdictNote,      // %1 white dwarf, %2 neutron star, %3 causal limit

    // --- The least-squares table (lesson/fittable.*) ----------------------
    TablePeriod,
    TableEccentricity,
    TableOmega,
    TableAmplitude,
    TablePeriastron,
    TableGamma,
    TableChiSquare,
    TableMassFunction,
    TableMinimumMass,
    TablePhaseCoverage,
    UnitDays,        // "%1 Tage"
    UnitDayNumber,   // "Tag %1"
    UnitSolarMasses, // "%1 Sonnenmassen"
    UnitOfAnOrbit,   // "%1 einer Umlaufbahn"
    PhaseCoverageWarning,

    // --- Why a least-squares fit failed (orbit/leastsquares.*) -----------
    FitTooFewPoints,      // %1 counted, %2 needed
    FitInvalidStart,      //
    FitEccentricityRange, // %1 e reached, %2 the largest e allowed
    FitNoConvergence,     // %1 iterations
    FitSingular,          //
    FitNoMatch,           // %1 the measure
    FitMeasureRms,        // %1 km/s
    FitMeasureChiSquare,  // %1

    // --- Result fields as the sheet, the caption strip and the CSV name them
    FieldPeriod, // label, unit and meaning of each of Edit1 .. Edit7
    FieldPeriodUnit,
    FieldPeriodMeaning,
    FieldEccentricity,
    FieldEccentricityMeaning,
    FieldOmega,
    FieldOmegaMeaning,
    FieldMass,
    FieldMassMeaning,
    FieldInclination,
    FieldInclinationMeaning,
    FieldAmplitude,
    FieldAmplitudeMeaning,
    FieldSemiMajorAxis,
    FieldSemiMajorAxisMeaning,
    UnitSolarMassShort, // "M Sonne"
    FigureChiSquare,    // "χ² (reduziert)"

    // --- The caption strip and the result sheet (assets/results.*) -------
    NoErrorsNote,
    ProgramTitle,
    SheetTitle,    // %1 system
    SheetPdfTitle, // %1 system
    SheetName,
    SheetDate,
    SheetDateFormat, // Qt date format
    LegendSliderCurve,
    LegendLeastSquares,
    SheetOrbitHeading,
    SheetStarMass,
    SheetStarMassMeaning,
    SheetOffset,
    SheetOffsetValue, // %1 days, %2 pixels
    SheetFitHeading,
    SheetRmsMeaning,
    SheetMassFunctionHeading,
    SheetMassFunctionMeaning,
    SheetLeastSquaresHeading,
    SheetCompanionHeading,
    SheetSourceHeading,

    // --- Reading data files (systems/datafile.*) ----------------------------
    DataOneColumn,
    DataColumns, // %1 count
    DataUnclosedQuote,
    DataHeaderNamesTwice,      // %1, %2 the two names
    DataPlainColumnsExpected,  // %1 field separator, %2 columns found
    DataMoreColumnsThanHeader, // %1 columns found, %2 the header's
    DataTooFewColumns,         // %1 columns found
    DataEpoch,
    DataVelocity,
    DataError,
    DataNotFinite,            // %1 which value, %2 the field
    DataEpochOutOfRange,      // %1 the field
    DataVelocityReachesLight, // %1 the field
    DataErrorTooSmall,        // %1 the field
    DataErrorAboveLight,      // %1 the field
    DataErrorAfterRowsWithout,
    DataNoErrorAfterRowsWith,
    DataNoRows,     // %1 file
    DataCannotRead, // %1 file
    DataTooLarge,   // %1 file

    // --- Saving files -----------------------------------------------------
    SaveFolderInTheWay,
    SaveFolderMissing, // %1 folder
    SaveNotAFolder,    // %1 path
    SaveNoPermission,
    SaveCannotCreate,
    SaveFailed, // %1 file, %2 reason
    SavePictureNotMade,
    SaveSheetNotMade,
    SaveNoFileName,
    SaveWriteError,
    SaveNotFinished,

    // --- The measurements table (assets/csvtable.*) ------------------------
    CsvTitle, // %1 system
    CsvSliders,
    CsvOffset, // %1 pixels, %2 days
    CsvT0,     // %1 days
    CsvGamma,  // %1 km/s
    CsvDayRule,
    CsvVelocityRule,
    CsvCurveRule,
    CsvNoErrors,
    CsvEpochColumn,
    CsvVelocityColumn,
    CsvErrorColumn,
    CsvInstrumentColumn,
    CsvDayColumn,
    CsvChartVelocityColumn,
    CsvCurveColumn,

    // --- rvcurve (tools/rvcurve.cpp) ----------------------------------------
    CliCloserStart,
    CliUnknownLanguage, // %1 the word given

    // rvcurve's help and option errors: the option table names a text per
    // option; the synopsis and the closing line frame them.
    CliSynopsis,
    CliClosing,
    CliValueFile,   // the placeholder of a file name in the help
    CliValueFolder, // the placeholder of a folder
    CliHelpSystem,
    CliHelpBestFit,
    CliHelpPeriod,
    CliHelpEccentricity,
    CliHelpOmega,
    CliHelpMass,
    CliHelpInclination,
    CliHelpOffset,
    CliHelpFit,
    CliHelpPng,
    CliHelpSheet,
    CliHelpCsv,
    CliHelpExportPictures, // %1 the charts' file names
    CliHelpLeastSquares,
    CliHelpData,
    CliHelpStarMass,
    CliHelpLanguage,
    CliUnknownOption,        // %1 option, %2 the allowed ones
    CliNeedsValue,           // %1 option
    CliNotAnInteger,         // %1 option, %2 the word given
    CliNotAPositiveNumber,   // %1 option, %2 the word given
    CliUnknownSystem,        // %1 the name given, %2 the allowed ones
    CliOnlyWithLeastSquares, // %1 option
    CliNotWithLeastSquares,  // %1 option
    CliOutOfRange,           // %1 option, %2 position, %3 .. %4 the range
    CliOutOfRangeFor,        // as CliOutOfRange, %5 the system
    CliFolderNotWritable,    // %1 option, %2 path
    CliNoSuchFolder,         // %1 folder
    CliCannotWrite,          // %1 option, %2 path
    // The charts' captions (assets/charts.*), for the pictures rvcurve
    // exports per language.
    ChartTitleLead, // before the system's name
    ChartTimeCaption,
    // The program's own command line, the version text both programs print,
    // and the About page ("Über dieses Programm", lesson/about.*).
    AppHelp,      // schwarze-loecher --help
    VersionText,  // %1 program, %2 version
    CaptionAbout, // the button on the how-to page
    TipAbout,
    TipCloseAbout,
    AboutHeading,
    AboutProgram, // %1 version
    AboutLicence,
    AboutPartsHeading,
    AboutPartMath,
    AboutPartFonts,
    AboutPartEigen,
    AboutPartQt,
    AboutPartWebRuntime,
    AboutDataHeading,
    AboutData,
    AboutReport,
    CliHelpVersion, // rvcurve --version
    // The data-file reader, for the files teachers have (systems/datafile.*).
    DataHeaderLacksColumn,     // %1 which value (DataEpoch, DataVelocity), %2 names for it
    DataStatedValueInvalid,    // %1 key, %2 value, %3 examples
    DataStatedValueOutOfRange, // %1 key, %2 value, %3 lowest, %4 highest
    DataStatedTwice,           // %1 key, %2 line where it stands first
    // rvcurve --result-text (lesson/resultcontent.*).
    CliHelpResultText,      // rvcurve --result-text
    CliHelpMassInclination, // rvcurve --mass-inclination
    DataNeedsStarMass,      // %1 file
    DataTooFewPoints,       // %1 file
    DataInstrumentTooFew,   // %1 file, %2 instrument
    DataStarMassOutOfRange, // %1 the value as typed
    CommandLoadData,        // button beside the system choice: opens a data file
    LabelMoreSystems,       // the list of systems beyond the four radio buttons
    TipLoadData,
    TipMoreSystems,
    AskStarMassTitle,
    AskStarMass, // %1 file
    DataLoaded,  // %1 system name, %2 count, %3 epoch kind (EpochKind...)
    DataNoOrbitFound,
    EpochKindDays,
    EpochKindJD,
    EpochKindHJD,
    EpochKindBJD,
    EpochKindMJD,
    DataFileFilter,
    ZeroPointsPerInstrument, // %1 count of instruments
    JupiterMasses,           // %1 mass in Jupiter masses
    DataPageFileEntry,       // %1 name, %2 file, %3 count, %4 source
    DataPageNoSource,
    CliDataWithSystem,
    CliStarMassNeedsData,
    PanelChiNoteZeroPoints, // %1 degrees of freedom taken (5 + instruments), %2 instruments
    PanelJupiterNote, // %1 the minimum mass in Jupiter masses; replaces the minimum-mass note for a
                      // planet's mass
    SystemPageHeading, // %1 system name
    SystemPageFile,    // %1 count, %2 file, %3 epoch kind
    SystemPageSource,  // %1 source as the file states it
    SystemPageNoSource,
    SystemPageStarMass,      // %1 mass with its error, %2 where from
    SystemPageInclination,   // %1 value with error, %2 source
    SystemPageCompanionMass, // %1 value with error, %2 source
    SystemPageZeroPoints,    // %1 count, %2 instrument names
    SystemPageNoErrors,
    SystemPageLesson,
    LessonJ0553,
    LessonJ0639,
    LessonHD114762,
    LessonGaia4,
    EncodingWindows1252,
    SystemPagePeriod,      // %1 value with error, %2 source
    CommandCancel,         // closes a question without an answer
    FitTooFewPointsGroups, // %1 points counted, %2 needed, %3 instruments
    FitGroupTooSmall,      // %1 the instrument's number (1, 2, ...)
    CaptionMassView,       // button in the fit panel: opens the page "Masse und Neigung"
    TipMassView,
    TipCloseMassView,
    MassViewHeading,
    MassViewInclinationCaption,
    MassViewBandWhiteDwarf,
    MassViewBandNeutronStar,
    MassViewBandNoNeutronStar,
    MassViewExplanation,   // %1 system, %2 f(M), %3 minimum mass, %4 white dwarf limit, %5 neutron
                           // star limit, %6 causal limit
    MassViewSliderPoint,   // %1 inclination, %2 mass
    MassViewPublished,     // %1 inclination, %2 source, %3 the curve's mass there
    MassViewPublishedMass, // %1 mass, %2 its error, %3 source
    MassViewPublishedMassOnly, // %1 mass, %2 its error, %3 source
    MassViewNotFitting,
    MassViewStopped, // %1 the slider's caption, %2 its end
    AccessibleMassView,
    SheetMassViewLine,        // %1 .. %4 the masses at 90, 60, 45 and 30 degrees, with their unit
    SheetMassViewAtPublished, // %1 the published inclination with its error and source, %2 the
                              // curve's mass there with its unit
    SheetMassViewNote,
    SheetMassViewPublished, // %1 the published mass with its error, unit and source
    TaskNotJson,            // %1 the character's position in the file, counted from 1
    TaskNotObject,
    TaskUnknownKey, // %1 the entry's name as written
    TaskNotText,    // %1 the entry's name: system, data or text
    TaskHideNotList,
    TaskUnknownHide, // %1 the entry as written
    TaskBadGoal,
    TaskNoSystem,
    TaskUnknownSystem, // %1 the name as written, %2 the known names
    TaskBadData,       // %1 the data-file reader's own message
    TaskBadLink,
    TaskLinkVersion,      // %1 the link's version as written
    TaskLinkTooLong,      // %1 the link's length, %2 the most a link may have, in characters
    TaskFileUnreadable,   // %1 the file's path
    MysteryStarName,      // stands for a name the task hides, everywhere the name would stand
    TaskLabel,            // before the task's words at the top of the window
    VerdictConcealed,     // the panel's verdict line while the task hides it
    VerdictConcealedGoal, // %1 the task's goal, a reduced chi-square
    VerdictConcealedGoalNoErrors,
    VerdictConcealedNoGoal,
    SheetTaskHeading,
    SheetTaskGoalReached, // %1 the task's goal, a reduced chi-square
    SheetTaskGoalOpen,    // %1 the task's goal, a reduced chi-square
    SourcesConcealed,
    DataPageConcealed,
    TaskSystemFixed,
    TaskNoStarMass,
    CliHelpTaskLink, // rvcurve's help for --aufgabe-link; the option keeps its name
    CliHelpTask,     // rvcurve's help for --aufgabe; the option keeps its name
    CliTaskWithSystem,
    CliTaskHides,      // %1 the option the task hides
    TeacherSheetTitle, // %1 the system's own name, also where the task hides it
    TeacherTaskHeading,
    TeacherHidden, // %1 the list of what the task hides
    TeacherHiddenNothing,
    HideBestFitName,
    HideLeastSquaresName,
    HideVerdictName,
    HideInclinationName,
    HideNameName,
    TeacherGoal, // %1 the task's goal, a reduced chi-square
    TeacherNoGoal,
    TeacherPublishedHeading,
    TeacherInclination,
    TeacherCompanionMass,
    TeacherNotPublished,
    TeacherBestFitHeading,
    TeacherNoBestFit,
    TeacherExpectedHeading,
    TeacherTrueMass,
    CliHelpTeacherSheet, // rvcurve's help for --lehrerblatt; the option keeps its name
    CliTeacherSheetNeedsTask,
    CaptionMakeTask, // the how-to page's button that opens the teacher's task dialog
    TipMakeTask,
    TaskDialogTitle,
    TaskDialogSystem,
    TaskDialogHide,
    TaskDialogGoal,
    TaskDialogText,
    TaskDialogSave,
    TaskDialogTeacherSheet,
    TaskDialogCopyLink,
    TaskDialogLinkCopied, // %1 the link part's length in characters
    TaskDialogSaved,      // %1 the file's path
    TaskFileFilter,
    TaskFileName,         // the offered file name of a task
    TeacherSheetFileName, // %1 the system's name

    TextCount
};

inline constexpr int TextIdCount = static_cast<int>(TextId::TextCount);

// The text of `id` in `language`, UTF-8; never empty. A text where a count
// precedes a noun has plural forms: without a count it is the language's
// last form, the one for most numbers (in German and English the plural).
std::string_view text(TextId id, Language language);

// Whether `id` has plural forms.
bool hasPluralForms(TextId id);

// The form of `id` the language's plural rule gives for `count`.
std::string_view pluralText(TextId id, Language language, unsigned long count);
std::string pluralText(TextId id, Language language, unsigned long count,
                       const std::vector<std::string>& arguments);

// The text of `id` with its places filled.
std::string text(TextId id, Language language, const std::vector<std::string>& arguments);
