// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/windowdescription.h"

#include "lesson/massview.h"
#include "systems/referencesystem.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr ControlFont Small{11, false};
constexpr ControlFont Plain{13, false};
constexpr ControlFont Bold{13, true};
constexpr ControlFont Command{12, false};
constexpr ControlFont Heading{15, true};
constexpr ControlFont CloseCross{24, true};

// The fit panel sits right beside the chart and the command buttons (which
// end at column 948), so that the whole window fits a 1280 x 800 screen.
constexpr ControlPlace FitPanelPlace{956, 8, 262, 701};
constexpr ControlPlace ClientArea{0, 0, FitPanelPlace.left + FitPanelPlace.width + 8, 717};
constexpr ControlPlace PagePlace{8, 8, 1056, 701};
constexpr ControlPlace ChartPlace{8, 8, 940, 470};

// The fit panel's columns: caption, figure, unit [px on the panel].
constexpr int CaptionLeft = 12;
constexpr int CaptionWidth = 96;
constexpr int FigureLeft = 115;
// Wide enough for the widest figure, a chi-square like "9.9999E+13" (a curve
// far from points with errors of 0.02 km/s), with the style's padding.
constexpr int FigureWidth = 84;
constexpr int UnitLeft = 206;
constexpr int NoteWidth = 238;

// The least-squares dialog: one column of text, the table's two columns
// and the buttons at its bottom right [px on the dialog].
constexpr int DialogMargin = 11;
constexpr int DialogWidth = 420;
constexpr int DialogTextWidth = DialogWidth - 2 * DialogMargin;
constexpr int DialogColumnWidth = 192;
constexpr int DialogValueLeft = DialogMargin + DialogColumnWidth + 14;
constexpr int DialogRowTop = 158;
constexpr int DialogRowPitch = 21;
constexpr int DialogNoteTop = DialogRowTop + LeastSquaresRowCount * DialogRowPitch;
constexpr int DialogNoteHeight = 90;
constexpr int DialogButtonTop = DialogNoteTop + DialogNoteHeight + 6;
constexpr int DialogHeight = DialogButtonTop + 17 + DialogMargin;

class Rows {
public:
    explicit Rows(Language language) : m_language(language) {}
    Language language() const { return m_language; }
    // A caption, tool tip or accessible name in the window's language.
    std::string_view text(TextId id) const { return ::text(id, m_language); }

    ControlDescription& add(ControlKind kind, std::string_view name, std::string_view parent,
                            ControlPlace place, ControlFont font) {
        ControlDescription& d = m_rows.emplace_back();
        d.kind = kind;
        d.name = name;
        d.parent = parent;
        d.place = place;
        d.font = font;
        return d;
    }
    ControlDescription& panel(ControlKind kind, std::string_view name, std::string_view parent,
                              ControlPlace place, Colour background, ControlFont font = Small) {
        ControlDescription& d = add(kind, name, parent, place, font);
        d.background = background;
        return d;
    }
    ControlDescription& label(std::string_view name, std::string_view parent, ControlPlace place,
                              std::string_view caption, ControlFont font,
                              std::optional<Colour> colour = White) {
        ControlDescription& d = add(ControlKind::Label, name, parent, place, font);
        d.caption = caption;
        d.textColour = colour;
        return d;
    }
    // A wrapped text the program writes, kept at the top of its place.
    ControlDescription& note(std::string_view name, std::string_view parent, ControlPlace place,
                             ControlFont font, std::optional<Colour> colour = White) {
        ControlDescription& d = label(name, parent, place, {}, font, colour);
        d.wordWrap = true;
        d.textAtTop = true;
        return d;
    }
    ControlDescription& button(std::string_view name, std::string_view parent, ControlPlace place,
                               std::string_view caption, ControlFont font) {
        ControlDescription& d = add(ControlKind::Button, name, parent, place, font);
        d.caption = caption;
        return d;
    }
    ControlDescription& field(std::string_view name, std::string_view parent, ControlPlace place) {
        return add(ControlKind::Field, name, parent, place, Plain);
    }
    ControlDescription& slider(std::string_view name, ControlPlace place) {
        return add(ControlKind::Slider, name, "Panel1", place, Bold);
    }
    ControlDescription& picture(std::string_view name, std::string_view parent, ControlPlace place,
                                bool shown) {
        ControlDescription& d = add(ControlKind::Picture, name, parent, place, Small);
        d.shownAtStart = shown;
        return d;
    }

    ControlDescription& find(std::string_view name) {
        for (ControlDescription& d : m_rows) {
            if (d.name == name) {
                return d;
            }
        }
        throw std::logic_error("no described control " + std::string(name));
    }
    std::vector<ControlDescription> take() { return std::move(m_rows); }

private:
    Language m_language;
    std::vector<ControlDescription> m_rows;
};

void addChartArea(Rows& r) {
    ControlDescription& background =
        r.panel(ControlKind::Shape, "Shape1", "Form1", ClientArea, PanelGrey);
    background.outline = Black;
    background.fillsParent = true;
    // The charts of the four systems, hidden: the chart area shows one of them.
    r.picture("Image1", "Form1", {128, 736, 940, 470}, false);
    r.picture("Image3", "Form1", {32, 736, 940, 470}, false);
    r.picture("Image", "Form1", ChartPlace, true);
    r.add(ControlKind::Canvas, "PaintBox1", "Form1", ChartPlace, Small);
    r.picture("Image4", "Form1", {21, 812, 940, 470}, false);
    r.picture("Image5", "Form1", {25, 752, 940, 105}, false);
    // "Gespeichert: ...": sized to its text in the chart area's bottom right
    // corner when a result is saved.
    ControlDescription& saved = r.add(ControlKind::Note, "SaveNote", "Form1", ChartPlace, Bold);
    saved.textColour = White;
    saved.background = 0xd7282828;
    saved.shownAtStart = false;
    // A task's words, over the chart's top edge while the task runs (the
    // window has no free row; the chart's title lies beneath).
    ControlDescription& task = r.add(ControlKind::Note, "TaskStrip", "Form1",
                                     {ChartPlace.left, ChartPlace.top, ChartPlace.width, 40}, Bold);
    task.textColour = White;
    task.background = 0xff203a5a; // opaque: the chart title beneath does not show through
    task.wordWrap = true;
    task.shownAtStart = false;
}

// Symbols, units and the words both languages share ("T", "km/s", "AU",
// "Start", "edge on") stand here as they are; every other text comes from
// the catalogue in the window's language.
// A screen reader's name for a slider or field: its row's caption and what
// it stands for ("T (Umlaufzeit)"), with the unit for a field.
std::string rowName(Rows& r, std::string_view caption, TextId meaning) {
    return std::string(caption) + " (" + std::string(r.text(meaning)) + ")";
}

std::string withUnit(const std::string& name, std::string_view unit) {
    return name + ", " + std::string(unit);
}

void addOrbitPanel(Rows& r) {
    r.panel(ControlKind::Panel, "Panel1", "Form1", {10, 484, 529, 225}, PanelGrey, Bold);
    const std::string days(r.text(TextId::CaptionDays));
    const std::string sun = "M " + std::string(r.text(TextId::CaptionSun));
    const std::string period = rowName(r, "T", TextId::FieldPeriodMeaning);
    const std::string eccentricity = rowName(r, "e", TextId::FieldEccentricityMeaning);
    const std::string omega = rowName(r, "omega", TextId::FieldOmegaMeaning);
    const std::string mass = rowName(r, "M_BH", TextId::FieldMassMeaning);
    const std::string inclination =
        rowName(r, r.text(TextId::CaptionInclination), TextId::FieldInclinationMeaning);
    r.label("Label1", "Panel1", {17, 17, 8, 15}, "T", Bold);
    r.slider("ScrollBar1", {104, 20, 281, 12}).accessibleName = period;
    r.field("Edit1", "Panel1", {392, 14, 65, 22}).accessibleName = withUnit(period, days);
    r.label("Label9", "Panel1", {464, 18, 30, 15}, days, Bold);
    r.label("Label2", "Panel1", {16, 51, 8, 15}, "e", Bold);
    r.slider("ScrollBar2", {104, 54, 281, 12}).accessibleName = eccentricity;
    r.field("Edit2", "Panel1", {392, 48, 65, 22}).accessibleName = eccentricity;
    r.label("Label3", "Panel1", {16, 85, 43, 15}, "omega", Bold);
    r.slider("ScrollBar3", {104, 88, 281, 12}).accessibleName = omega;
    r.field("Edit3", "Panel1", {392, 82, 65, 22}).accessibleName = omega;
    r.label("Label4", "Panel1", {16, 119, 37, 15}, "M_BH", Bold);
    r.slider("ScrollBar4", {105, 122, 281, 12}).accessibleName = mass;
    r.field("Edit4", "Panel1", {392, 116, 65, 22}).accessibleName = withUnit(mass, sun);
    r.label("Label10", "Panel1", {464, 120, 11, 15}, "M", Bold);
    r.label("Label13", "Panel1", {477, 126, 32, 13}, r.text(TextId::CaptionSun), Small);
    r.label("Label6", "Panel1", {16, 153, 65, 15}, r.text(TextId::CaptionInclination), Bold);
    r.slider("ScrollBar6", {104, 156, 281, 12}).accessibleName = inclination;
    r.field("Edit5", "Panel1", {392, 150, 65, 22}).accessibleName = inclination;
    r.button("Button8", "Panel1", {464, 153, 49, 19}, "edge on", Small);
    r.label("Label5", "Panel1", {16, 187, 73, 15}, r.text(TextId::CaptionOffset), Bold);
    r.slider("ScrollBar5", {103, 190, 281, 12}).accessibleName = r.text(TextId::CaptionOffset);
}

void addResultPanel(Rows& r) {
    r.panel(ControlKind::Panel, "Panel2", "Form1", {545, 560, 233, 149}, PanelGrey);
    r.label("Label7", "Panel2", {13, 17, 64, 15}, "Amplitude", Bold);
    // The narrow result fields (57 px) must show up to eight digits and a
    // separator ("89223.00", the largest amplitude).
    ControlDescription& amplitude = r.field("Edit6", "Panel2", {120, 14, 57, 22});
    amplitude.noPadding = true;
    amplitude.accessibleName =
        withUnit(rowName(r, "Amplitude", TextId::FieldAmplitudeMeaning), "km/s");
    r.label("Label11", "Panel2", {184, 17, 30, 15}, "km/s", Bold);
    r.label("Label8", "Panel2", {16, 54, 85, 15}, r.text(TextId::CaptionSemiMajorAxis), Bold);
    ControlDescription& axis = r.field("Edit7", "Panel2", {120, 51, 57, 22});
    axis.noPadding = true;
    axis.accessibleName = withUnit(
        rowName(r, r.text(TextId::CaptionSemiMajorAxis), TextId::FieldSemiMajorAxisMeaning), "AU");
    r.label("Label12", "Panel2", {183, 54, 19, 15}, "AU", Bold);
    r.label("Label15", "Panel2", {16, 91, 81, 48}, r.text(TextId::CaptionStarMass), Bold,
            StarMassGrey)
        .wordWrap = true;
    ControlDescription& star = r.field("Edit8", "Panel2", {121, 88, 57, 22});
    star.noPadding = true;
    star.accessibleName = withUnit(std::string(r.text(TextId::CaptionStarMass)),
                                   "M " + std::string(r.text(TextId::CaptionSun)));
    r.label("Label16", "Panel2", {184, 91, 11, 15}, "M", Bold, StarMassGrey);
    r.label("Label17", "Panel2", {196, 96, 32, 13}, r.text(TextId::CaptionSun), Small,
            StarMassGrey);
}

void addCommandPanel(Rows& r) {
    r.panel(ControlKind::Panel, "Panel3", "Form1", {784, 484, 164, 225}, PanelGrey);
    r.button("Button1", "Panel3", {30, 14, 107, 22}, "Start", Bold);
    r.button("Button3", "Panel3", {30, 49, 107, 22}, r.text(TextId::CaptionBestFit), Bold);
    r.button("Button4", "Panel3", {32, 84, 105, 22}, r.text(TextId::CaptionClear), Bold);
    r.button("Button5", "Panel3", {32, 119, 105, 22}, "Info", Bold);
    r.button("Button9", "Panel3", {32, 154, 107, 22}, r.text(TextId::CaptionData), Bold);
    r.button("Button2", "Panel3", {30, 189, 107, 22}, r.text(TextId::CaptionExit), Bold);
}

void addSystemPanel(Rows& r) {
    r.panel(ControlKind::Panel, "Panel5", "Form1", {545, 484, 233, 70}, PanelGrey, Bold);
    for (const ReferenceSystem& system : referenceSystems()) {
        const RadioPlace& p = system.radioPlace;
        ControlDescription& radio =
            r.add(ControlKind::RadioButton, "RadioButton" + std::to_string(system.radioButton),
                  "Panel5", {p.left, p.top, p.width, p.height}, Bold);
        radio.caption = system.Caption;
        radio.textColour = White;
        radio.toolTip = ::text(TextId::TipSystem, r.language(), {std::string(system.Caption)});
    }
}

// Beside the four systems, in the room the described panels leave: the list
// of further systems (the prepared ones and a loaded file) below the star
// mass, and the command that loads a file right of the offset slider, which
// has no field.
void addDataSystemControls(Rows& r) {
    ControlDescription& list =
        r.add(ControlKind::Choice, "SystemList", "Panel2", {100, 116, 128, 24}, Command);
    list.caption = r.text(TextId::LabelMoreSystems);
    list.accessibleName = r.text(TextId::LabelMoreSystems);
    list.toolTip = r.text(TextId::TipMoreSystems);
    r.button("LoadDataButton", "Panel1", {397, 185, 124, 24}, r.text(TextId::CommandLoadData),
             Command)
        .toolTip = r.text(TextId::TipLoadData);
}

// Right of the chart: figures in rows of caption, figure and unit, each
// with its note below; every note has the height its longest text needs.
void addFitPanel(Rows& r) {
    r.panel(ControlKind::Panel, "FitPanel", "Form1", FitPanelPlace, PanelGrey);
    // The first heading shares its row with "So geht's", the program's own help.
    r.label("FitHeading", "FitPanel", {CaptionLeft, 14, 147, 22}, r.text(TextId::SheetFitHeading),
            Heading);
    r.button("HowToButton", "FitPanel", {190, 14, 60, 22}, r.text(TextId::CaptionHowTo), Command);
    auto figureRow = [&](std::string_view caption, std::string_view captionName,
                         std::string_view figureName, std::string_view accessibleName, int top) {
        r.label(captionName, "FitPanel", {CaptionLeft, top, CaptionWidth, 22}, caption, Bold);
        r.field(figureName, "FitPanel", {FigureLeft, top, FigureWidth, 22}).accessibleName =
            accessibleName;
    };
    // "M" with a small "Sonne" below right, as beside the mass fields.
    auto solarMass = [&](std::string_view name, int top) {
        r.label(std::string(name) + "Unit", "FitPanel", {UnitLeft, top + 2, 11, 15}, "M", Bold);
        r.label(std::string(name) + "UnitSun", "FitPanel", {UnitLeft + 13, top + 8, 32, 13},
                r.text(TextId::CaptionSun), Small);
    };
    figureRow("RMS", "RmsCaption", "RmsEdit", r.text(TextId::AccessibleRms), 42);
    r.label("RmsUnit", "FitPanel", {UnitLeft, 42, 30, 22}, "km/s", Bold);
    figureRow(r.text(TextId::FigureChiSquare), "ChiSquareCaption", "ChiSquareEdit",
              r.text(TextId::AccessibleChiSquare), 70);
    r.note("FitNote", "FitPanel", {CaptionLeft, 98, NoteWidth, 143}, Small);

    // The heading shares its row with the view of mass against inclination.
    r.label("MassHeading", "FitPanel", {CaptionLeft, 247, 118, 17},
            r.text(TextId::SheetMassFunctionHeading), Heading)
        .wordWrap = true;
    r.button("MassViewButton", "FitPanel", {136, 245, 114, 22}, r.text(TextId::CaptionMassView),
             Command)
        .toolTip = r.text(TextId::TipMassView);
    figureRow("f(M)", "MassFunctionCaption", "MassFunctionEdit",
              r.text(TextId::AccessibleMassFunction), 268);
    solarMass("MassFunction", 268);
    r.note("MassFunctionNote", "FitPanel", {CaptionLeft, 294, NoteWidth, 39}, Small);
    figureRow(r.text(TextId::TableMinimumMass), "MinimumMassCaption", "MinimumMassEdit",
              r.text(TextId::AccessibleMinimumMass), 337);
    solarMass("MinimumMass", 337);
    r.note("MinimumMassNote", "FitPanel", {CaptionLeft, 363, NoteWidth, 65}, Small);

    r.label("VerdictHeading", "FitPanel", {CaptionLeft, 434, NoteWidth, 17},
            r.text(TextId::SheetCompanionHeading), Heading)
        .wordWrap = true;
    // Four bold lines: each verdict names its condition (a single dark object).
    ControlDescription& verdict =
        r.note("VerdictLabel", "FitPanel", {CaptionLeft, 455, NoteWidth, 60}, Bold);
    verdict.accessibleName = r.text(TextId::AccessibleVerdict);
    r.note("VerdictNote", "FitPanel", {CaptionLeft, 518, NoteWidth, 115}, Small);

    // Two by two, so that they fit below the notes.
    r.button("LeastSquaresButton", "FitPanel", {12, 637, 116, 24},
             r.text(TextId::LegendLeastSquares), Command);
    r.button("SavePictureButton", "FitPanel", {134, 637, 116, 24},
             r.text(TextId::CaptionSavePicture), Command);
    r.button("SaveSheetButton", "FitPanel", {12, 667, 116, 24}, r.text(TextId::CaptionSaveSheet),
             Command);
    r.button("SaveTableButton", "FitPanel", {134, 667, 116, 24}, r.text(TextId::CaptionSaveTable),
             Command);
}

void addPages(Rows& r) {
    // The intro page, on top at start.
    r.panel(ControlKind::Page, "Panel4", "Form1", PagePlace, PanelGrey);
    r.picture("Image2", "Panel4", {13, 8, 1028, 686}, true);
    // Opaque: it lies on the page's white margin.
    r.label("Label14", "Panel4", {880, 675, 145, 16}, r.text(TextId::CaptionCopyright), Plain)
        .background = PanelGrey;
    ControlDescription& frame =
        r.panel(ControlKind::Shape, "Shape2", "Panel4", {688, 608, 185, 33}, FrameGrey);
    frame.outline = Black;
    frame.cornerRadius = 6;
    r.button("Button7", "Panel4", {1024, 0, 33, 33}, "X", CloseCross);
    r.button("Button6", "Panel4", {696, 612, 170, 25}, r.text(TextId::CaptionToTheProgram), Bold);

    // The data page, hidden at start.
    r.panel(ControlKind::Page, "Panel6", "Form1", PagePlace, WindowGrey).shownAtStart = false;
    r.picture("Image6", "Panel6", {34, 40, 987, 620}, true);
    r.button("Button11", "Panel6", {1023, 1, 33, 33}, "X", CloseCross);

    // "Masse und Neigung": over the fit panel only, so that the chart and
    // the sliders stay in sight while the point moves along the line; under
    // the how-to and About pages.
    r.panel(ControlKind::Page, "MassPage", "Form1", FitPanelPlace, PanelGrey).shownAtStart = false;
    r.label("MassPageHeading", "MassPage", {CaptionLeft, 14, 200, 22},
            r.text(TextId::MassViewHeading), Heading);
    r.button("MassPageCloseButton", "MassPage", {229, 1, 33, 33}, "X", CloseCross).toolTip =
        r.text(TextId::TipCloseMassView);
    // The view itself, drawn by each front end.
    ControlDescription& view = r.add(ControlKind::Canvas, "MassView", "MassPage",
                                     {6, 42, MassViewWidth, MassViewHeight}, Small);
    view.accessibleName = r.text(TextId::AccessibleMassView);
    // What the line says, the sliders' point and what is published, or
    // what to do first; then the note on the last move.
    r.note("MassViewText", "MassPage", {CaptionLeft, 356, NoteWidth, 272}, Small);
    r.note("MassViewNote", "MassPage", {CaptionLeft, 632, NoteWidth, 62}, Bold);

    // The how-to page ("So geht's"): built like the data page, above it.
    r.panel(ControlKind::Page, "HowToPage", "Form1", PagePlace, WindowGrey).shownAtStart = false;
    r.picture("HowToImage", "HowToPage", {34, 40, 987, 620}, true);
    r.button("HowToCloseButton", "HowToPage", {1023, 1, 33, 33}, "X", CloseCross);
    // Beside the X, on the page's grey margin above the picture.
    r.button("HowToAboutButton", "HowToPage", {903, 6, 110, 25}, r.text(TextId::CaptionAbout),
             Command);
    // Left of it, the teacher's: a task for the class.
    r.button("HowToTaskButton", "HowToPage", {787, 6, 110, 25}, r.text(TextId::CaptionMakeTask),
             Command);

    // The About page, above the how-to page that opens it.
    r.panel(ControlKind::Page, "AboutPage", "Form1", PagePlace, WindowGrey).shownAtStart = false;
    r.picture("AboutImage", "AboutPage", {34, 40, 987, 620}, true);
    r.button("AboutCloseButton", "AboutPage", {1023, 1, 33, 33}, "X", CloseCross);
}

// The least-squares result beside the window: heading, message, the table
// of elements, a note and its two buttons, each with the room its longest
// text needs.
void addLeastSquaresDialog(Rows& r) {
    ControlDescription& dialog = r.add(ControlKind::Dialog, "LeastSquaresDialog", "",
                                       {0, 0, DialogWidth, DialogHeight}, Plain);
    dialog.caption = r.text(TextId::LegendLeastSquares);
    // Its texts keep the dialog's own colour.
    const std::string_view in = "LeastSquaresDialog";
    r.note("LeastSquaresHeading", in, {DialogMargin, DialogMargin, DialogTextWidth, 30}, Bold,
           std::nullopt);
    r.note("LeastSquaresMessage", in, {DialogMargin, 47, DialogTextWidth, 105}, Plain,
           std::nullopt);
    for (int row = 1; row <= LeastSquaresRowCount; ++row) {
        const int top = DialogRowTop + (row - 1) * DialogRowPitch;
        const std::string name = "LeastSquaresRow" + std::to_string(row);
        r.label(name + "Name", in, {DialogMargin, top, DialogColumnWidth, 15}, {}, Bold,
                std::nullopt);
        r.label(name + "Value", in, {DialogValueLeft, top, DialogColumnWidth, 15}, {}, Plain,
                std::nullopt);
    }
    r.note("LeastSquaresNote", in, {DialogMargin, DialogNoteTop, DialogTextWidth, DialogNoteHeight},
           Plain, std::nullopt);
    r.button("AdoptButton", in, {249, DialogButtonTop, 86, 17}, r.text(TextId::CaptionAdopt),
             Plain);
    r.button("CloseLeastSquaresButton", in, {341, DialogButtonTop, 68, 17},
             r.text(TextId::CaptionClose), Plain);
}

// What each control does or means, with its unit; the jargon explained
// where it stands. Captions explain as their fields do.
void addToolTips(Rows& r) {
    const std::string numberNotation(r.text(TextId::TipNumberNotation));
    // Vectors: an initializer list handed to a pair's constructor would not
    // outlive that call.
    const std::pair<std::vector<std::string_view>, std::string> tips[] = {
        {{"Label1", "ScrollBar1", "Edit1", "Label9"}, std::string(r.text(TextId::TipPeriod))},
        {{"Label2", "ScrollBar2", "Edit2"}, std::string(r.text(TextId::TipEccentricity))},
        {{"Label3", "ScrollBar3", "Edit3"}, std::string(r.text(TextId::TipOmega))},
        {{"Label4", "ScrollBar4", "Edit4", "Label10", "Label13"},
         std::string(r.text(TextId::TipMass))},
        {{"Label6", "ScrollBar6", "Edit5"}, std::string(r.text(TextId::TipInclination))},
        {{"Label5", "ScrollBar5"}, std::string(r.text(TextId::TipOffset))},
        {{"Button8"}, std::string(r.text(TextId::TipEdgeOn))},
        {{"Label7", "Edit6", "Label11"}, std::string(r.text(TextId::TipAmplitude))},
        {{"Label8", "Edit7", "Label12"}, std::string(r.text(TextId::TipSemiMajorAxis))},
        {{"Label15", "Edit8", "Label16", "Label17"}, std::string(r.text(TextId::TipStarMass))},
        {{"Button1"}, std::string(r.text(TextId::TipStart))},
        {{"Button3"}, std::string(r.text(TextId::TipBestFit))},
        {{"Button4"}, std::string(r.text(TextId::TipClear))},
        {{"Button5"}, std::string(r.text(TextId::TipInfo))},
        {{"Button9"}, std::string(r.text(TextId::TipData))},
        {{"Button2"}, std::string(r.text(TextId::TipExit))},
        {{"Button7"}, std::string(r.text(TextId::TipCloseIntro))},
        {{"Button6"}, std::string(r.text(TextId::TipToTheProgram))},
        {{"Button11"}, std::string(r.text(TextId::TipCloseData))},
        {{"HowToCloseButton"}, std::string(r.text(TextId::TipCloseHowTo))},
        {{"HowToButton"}, std::string(r.text(TextId::TipHowTo))},
        {{"HowToAboutButton"}, std::string(r.text(TextId::TipAbout))},
        {{"HowToTaskButton"}, std::string(r.text(TextId::TipMakeTask))},
        {{"AboutCloseButton"}, std::string(r.text(TextId::TipCloseAbout))},
        {{"RmsCaption", "RmsEdit", "RmsUnit"},
         std::string(r.text(TextId::TipRms)) + numberNotation},
        {{"ChiSquareCaption", "ChiSquareEdit"},
         std::string(r.text(TextId::TipChiSquare)) + numberNotation},
        {{"MassFunctionCaption", "MassFunctionEdit", "MassFunctionUnit", "MassFunctionUnitSun"},
         std::string(r.text(TextId::TipMassFunction)) + numberNotation},
        {{"MinimumMassCaption", "MinimumMassEdit", "MinimumMassUnit", "MinimumMassUnitSun"},
         std::string(r.text(TextId::TipMinimumMass)) + numberNotation},
        {{"VerdictLabel"}, std::string(r.text(TextId::TipVerdict))},
        {{"LeastSquaresButton"}, std::string(r.text(TextId::TipLeastSquares))},
        {{"SavePictureButton"}, std::string(r.text(TextId::TipSavePicture))},
        {{"SaveSheetButton"}, std::string(r.text(TextId::TipSaveSheet))},
        {{"SaveTableButton"}, std::string(r.text(TextId::TipSaveTable))},
        {{"LeastSquaresHeading"}, std::string(r.text(TextId::TipSigma))},
        {{"AdoptButton"}, std::string(r.text(TextId::TipAdopt))},
        {{"CloseLeastSquaresButton"}, std::string(r.text(TextId::TipCloseDialog))},
    };
    for (const auto& [names, tip] : tips) {
        for (std::string_view name : names) {
            r.find(name).toolTip = tip;
        }
    }
}

// The labels that stand beside each field: its caption and its unit.
void addFieldCaptions(Rows& r) {
    const std::pair<std::string_view, std::vector<std::string>> captions[] = {
        {"Edit1", {"Label1", "Label9"}},
        {"Edit2", {"Label2"}},
        {"Edit3", {"Label3"}},
        {"Edit4", {"Label4", "Label10", "Label13"}},
        {"Edit5", {"Label6"}},
        {"Edit6", {"Label7", "Label11"}},
        {"Edit7", {"Label8", "Label12"}},
        {"Edit8", {"Label15", "Label16", "Label17"}},
        {"RmsEdit", {"RmsCaption", "RmsUnit"}},
        {"ChiSquareEdit", {"ChiSquareCaption"}},
        {"MassFunctionEdit", {"MassFunctionCaption", "MassFunctionUnit", "MassFunctionUnitSun"}},
        {"MinimumMassEdit", {"MinimumMassCaption", "MinimumMassUnit", "MinimumMassUnitSun"}},
    };
    for (const auto& [field, labels] : captions) {
        r.find(field).captionedBy = labels;
    }
}

// The keyboard order: the sliders, the fields, the commands, the pages'
// buttons and the systems, then the fit panel after every other control.
// The controls beside the described ones come last on their panel, so that
// the page's document order (panel by panel) is the same.
void addTabOrder(Rows& r) {
    // clang-format off
    const std::string_view window[] = {
        "ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4", "ScrollBar5", "ScrollBar6",
        "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Button8", "LoadDataButton",
        "Edit6", "Edit7", "Edit8", "SystemList",
        "Button1", "Button3", "Button2", "Button4", "Button5", "Button9", "Button7", "Button6",
        "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "Button11",
        "HowToCloseButton", "HowToAboutButton", "HowToTaskButton", "AboutCloseButton",
        "MassView", "MassPageCloseButton",
        "HowToButton", "RmsEdit", "ChiSquareEdit", "MassViewButton", "MassFunctionEdit",
        "MinimumMassEdit", "VerdictLabel", "LeastSquaresButton", "SavePictureButton", "SaveSheetButton",
        "SaveTableButton"};
    // clang-format on
    int position = 0;
    for (std::string_view name : window) {
        r.find(name).tabPosition = ++position;
    }
    position = 0;
    for (std::string_view name : {"AdoptButton", "CloseLeastSquaresButton"}) {
        r.find(name).tabPosition = ++position;
    }
}

std::vector<ControlDescription> describeWindow(Language language) {
    Rows r(language);
    ControlDescription& window = r.add(ControlKind::Window, "Form1", "", ClientArea, Small);
    window.caption = r.text(TextId::ProgramTitle);
    window.background = WindowGrey;
    // Lowest first: later panels cover earlier ones where they overlap.
    addChartArea(r);
    addOrbitPanel(r);
    addResultPanel(r);
    addCommandPanel(r);
    addSystemPanel(r);
    addDataSystemControls(r);
    addFitPanel(r);
    addPages(r);
    addLeastSquaresDialog(r);
    addToolTips(r);
    addFieldCaptions(r);
    addTabOrder(r);
    return r.take();
}

} // namespace

const std::vector<ControlDescription>& windowDescription(Language language) {
    static const std::vector<std::vector<ControlDescription>> rows = [] {
        std::vector<std::vector<ControlDescription>> each;
        for (const Language l : languages()) {
            each.push_back(describeWindow(l));
        }
        return each;
    }();
    return rows[static_cast<std::size_t>(language)];
}

const ControlDescription& describedControl(std::string_view name, Language language) {
    for (const ControlDescription& d : windowDescription(language)) {
        if (d.name == name) {
            return d;
        }
    }
    throw std::out_of_range("no described control " + std::string(name));
}

std::vector<const ControlDescription*> describedChildren(std::string_view parent,
                                                         Language language) {
    std::vector<const ControlDescription*> children;
    for (const ControlDescription& d : windowDescription(language)) {
        if (d.parent == parent) {
            children.push_back(&d);
        }
    }
    return children;
}

std::string_view describedWindowOf(std::string_view name) {
    const ControlDescription* d = &describedControl(name);
    while (!d->parent.empty()) {
        d = &describedControl(d->parent);
    }
    return d->name;
}

std::vector<const ControlDescription*> describedTabOrder(std::string_view window) {
    std::vector<const ControlDescription*> order;
    for (const ControlDescription& d : windowDescription()) {
        if (d.tabPosition > 0 && describedWindowOf(d.name) == window) {
            order.push_back(&d);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const ControlDescription* a, const ControlDescription* b) {
                         return a->tabPosition < b->tabPosition;
                     });
    return order;
}

ControlPlace describedClientArea() {
    return ClientArea;
}
