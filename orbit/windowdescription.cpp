#include "windowdescription.h"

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
}

void addOrbitPanel(Rows& r) {
    r.panel(ControlKind::Panel, "Panel1", "Form1", {10, 484, 529, 225}, PanelGrey, Bold);
    r.label("Label1", "Panel1", {17, 17, 8, 15}, "T", Bold);
    r.slider("ScrollBar1", {104, 20, 281, 12});
    r.field("Edit1", "Panel1", {392, 14, 65, 22});
    r.label("Label9", "Panel1", {464, 18, 30, 15}, "Tage", Bold);
    r.label("Label2", "Panel1", {16, 51, 8, 15}, "e", Bold);
    r.slider("ScrollBar2", {104, 54, 281, 12});
    r.field("Edit2", "Panel1", {392, 48, 65, 22});
    r.label("Label3", "Panel1", {16, 85, 43, 15}, "omega", Bold);
    r.slider("ScrollBar3", {104, 88, 281, 12});
    r.field("Edit3", "Panel1", {392, 82, 65, 22});
    r.label("Label4", "Panel1", {16, 119, 37, 15}, "M_BH", Bold);
    r.slider("ScrollBar4", {105, 122, 281, 12});
    r.field("Edit4", "Panel1", {392, 116, 65, 22});
    r.label("Label10", "Panel1", {464, 120, 11, 15}, "M", Bold);
    r.label("Label13", "Panel1", {477, 126, 32, 13}, "Sonne", Small);
    r.label("Label6", "Panel1", {16, 153, 65, 15}, "Inklination", Bold);
    r.slider("ScrollBar6", {104, 156, 281, 12});
    r.field("Edit5", "Panel1", {392, 150, 65, 22});
    r.button("Button8", "Panel1", {464, 153, 49, 19}, "edge on", Small);
    r.label("Label5", "Panel1", {16, 187, 73, 15}, "Offset (Zeit)", Bold);
    r.slider("ScrollBar5", {103, 190, 281, 12});
}

void addResultPanel(Rows& r) {
    r.panel(ControlKind::Panel, "Panel2", "Form1", {545, 560, 233, 149}, PanelGrey);
    r.label("Label7", "Panel2", {13, 17, 64, 15}, "Amplitude", Bold);
    // The narrow result fields (57 px) must show up to eight digits and a
    // separator ("89223.00", the largest amplitude).
    r.field("Edit6", "Panel2", {120, 14, 57, 22}).noPadding = true;
    r.label("Label11", "Panel2", {184, 17, 30, 15}, "km/s", Bold);
    r.label("Label8", "Panel2", {16, 54, 85, 15}, "gr. Halbachse", Bold);
    r.field("Edit7", "Panel2", {120, 51, 57, 22}).noPadding = true;
    r.label("Label12", "Panel2", {183, 54, 19, 15}, "AU", Bold);
    r.label("Label15", "Panel2", {16, 91, 81, 48}, "Masse des sichtbaren Sterns", Bold, Black)
        .wordWrap = true;
    r.field("Edit8", "Panel2", {121, 88, 57, 22}).noPadding = true;
    r.label("Label16", "Panel2", {184, 91, 11, 15}, "M", Bold, Black);
    r.label("Label17", "Panel2", {196, 96, 32, 13}, "Sonne", Small, Black);
}

void addCommandPanel(Rows& r) {
    r.panel(ControlKind::Panel, "Panel3", "Form1", {784, 484, 164, 225}, PanelGrey);
    r.button("Button1", "Panel3", {30, 14, 107, 22}, "Start", Bold);
    r.button("Button3", "Panel3", {30, 49, 107, 22}, "optimaler Fit", Bold);
    r.button("Button4", "Panel3", {32, 84, 105, 22}, "Löschen", Bold);
    r.button("Button5", "Panel3", {32, 119, 105, 22}, "Info", Bold);
    r.button("Button9", "Panel3", {32, 154, 107, 22}, "Daten", Bold);
    r.button("Button2", "Panel3", {30, 189, 107, 22}, "Ende", Bold);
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
        radio.toolTip = "Zeigt die gemessenen Radialgeschwindigkeiten von " +
                        std::string(system.Caption) + " im Diagramm";
    }
}

// Right of the chart: figures in rows of caption, figure and unit, each
// with its note below; every note has the height its longest text needs.
void addFitPanel(Rows& r) {
    r.panel(ControlKind::Panel, "FitPanel", "Form1", FitPanelPlace, PanelGrey);
    // The first heading shares its row with "So geht's", the program's own help.
    r.label("FitHeading", "FitPanel", {CaptionLeft, 14, 147, 22}, "Güte der Anpassung", Heading);
    r.button("HowToButton", "FitPanel", {190, 14, 60, 22}, "So geht's", Command);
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
                "Sonne", Small);
    };
    figureRow("RMS", "RmsCaption", "RmsEdit", "RMS-Abweichung in km/s", 42);
    r.label("RmsUnit", "FitPanel", {UnitLeft, 42, 30, 22}, "km/s", Bold);
    figureRow("\u03C7\u00B2 (reduziert)", "ChiSquareCaption", "ChiSquareEdit",
              "Chi-Quadrat, reduziert", 70);
    r.note("FitNote", "FitPanel", {CaptionLeft, 98, NoteWidth, 143}, Small);

    r.label("MassHeading", "FitPanel", {CaptionLeft, 247, NoteWidth, 17}, "Massenfunktion", Heading)
        .wordWrap = true;
    figureRow("f(M)", "MassFunctionCaption", "MassFunctionEdit", "Massenfunktion f(M)", 268);
    solarMass("MassFunction", 268);
    r.note("MassFunctionNote", "FitPanel", {CaptionLeft, 294, NoteWidth, 39}, Small);
    figureRow("Mindestmasse", "MinimumMassCaption", "MinimumMassEdit",
              "Mindestmasse des Begleiters", 337);
    solarMass("MinimumMass", 337);
    r.note("MinimumMassNote", "FitPanel", {CaptionLeft, 363, NoteWidth, 65}, Small);

    r.label("VerdictHeading", "FitPanel", {CaptionLeft, 434, NoteWidth, 17},
            "Was ist der Begleiter?", Heading)
        .wordWrap = true;
    ControlDescription& verdict =
        r.note("VerdictLabel", "FitPanel", {CaptionLeft, 455, NoteWidth, 45}, Bold);
    verdict.accessibleName = "Urteil über den Begleiter";
    r.note("VerdictNote", "FitPanel", {CaptionLeft, 503, NoteWidth, 130}, Small);

    // Two by two, so that they fit below the notes.
    r.button("LeastSquaresButton", "FitPanel", {12, 637, 116, 24}, "Ausgleichsrechnung", Command);
    r.button("SavePictureButton", "FitPanel", {134, 637, 116, 24}, "Bild speichern ...", Command);
    r.button("SaveSheetButton", "FitPanel", {12, 667, 116, 24}, "Ergebnisblatt ...", Command);
    r.button("SaveTableButton", "FitPanel", {134, 667, 116, 24}, "Messwerte (CSV) ...", Command);
}

void addPages(Rows& r) {
    // The intro page, on top at start.
    r.panel(ControlKind::Page, "Panel4", "Form1", PagePlace, PanelGrey);
    r.picture("Image2", "Panel4", {13, 8, 1028, 686}, true);
    // Opaque: it lies on the page's white margin.
    r.label("Label14", "Panel4", {880, 675, 145, 16}, "© 2024 Lehrprogramm", Plain).background =
        PanelGrey;
    ControlDescription& frame =
        r.panel(ControlKind::Shape, "Shape2", "Panel4", {688, 608, 185, 33}, FrameGrey);
    frame.outline = Black;
    frame.cornerRadius = 6;
    r.button("Button7", "Panel4", {1024, 0, 33, 33}, "X", CloseCross);
    r.button("Button6", "Panel4", {696, 612, 170, 25}, "zum Programm", Bold);

    // The data page, hidden at start.
    r.panel(ControlKind::Page, "Panel6", "Form1", PagePlace, WindowGrey).shownAtStart = false;
    r.picture("Image6", "Panel6", {34, 40, 987, 620}, true);
    r.button("Button11", "Panel6", {1023, 1, 33, 33}, "X", CloseCross);

    // The how-to page ("So geht's"): built like the data page, above it.
    r.panel(ControlKind::Page, "HowToPage", "Form1", PagePlace, WindowGrey).shownAtStart = false;
    r.picture("HowToImage", "HowToPage", {34, 40, 987, 620}, true);
    r.button("HowToCloseButton", "HowToPage", {1023, 1, 33, 33}, "X", CloseCross);
}

// The least-squares result beside the window: heading, message, the table
// of elements, a note and its two buttons, each with the room its longest
// text needs.
void addLeastSquaresDialog(Rows& r) {
    ControlDescription& dialog = r.add(ControlKind::Dialog, "LeastSquaresDialog", "",
                                       {0, 0, DialogWidth, DialogHeight}, Plain);
    dialog.caption = "Ausgleichsrechnung";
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
    r.button("AdoptButton", in, {249, DialogButtonTop, 86, 17}, "Übernehmen", Plain);
    r.button("CloseLeastSquaresButton", in, {341, DialogButtonTop, 68, 17}, "Schließen", Plain);
}

// What each control does or means, with its unit; the jargon explained
// where it stands. Captions explain as their fields do.
void addToolTips(Rows& r) {
    const std::string numberNotation =
        " Große Zahlen stehen als 1,2E+5, das heißt 1,2 \u00B7 10\u2075 = 120000.";
    // Vectors: an initializer list handed to a pair's constructor would not
    // outlive that call.
    const std::pair<std::vector<std::string_view>, std::string> tips[] = {
        {{"Label1", "ScrollBar1", "Edit1", "Label9"},
         "Umlaufzeit T: so lange braucht der Stern für einen Umlauf um den gemeinsamen "
         "Schwerpunkt, in Tagen"},
        {{"Label2", "ScrollBar2", "Edit2"},
         "Exzentrizität e der Bahnellipse, ohne Einheit: 0 ist ein Kreis, je näher an 1, desto "
         "gestreckter die Ellipse"},
        {{"Label3", "ScrollBar3", "Edit3"},
         "omega (\u03C9): Winkel des Periastrons, des Punkts der Bahn, an dem der Stern dem "
         "Begleiter am nächsten ist, in der Bahnebene gemessen, in Grad (°)"},
        {{"Label4", "ScrollBar4", "Edit4", "Label10", "Label13"},
         "M_BH: Masse des unsichtbaren Begleiters (Schwarzes Loch oder Neutronenstern) in "
         "Sonnenmassen (M Sonne)"},
        {{"Label6", "ScrollBar6", "Edit5"},
         "Inklination i: Neigung der Bahnebene gegen die Himmelsebene, in Grad (°); bei 90° "
         "sehen wir genau auf die Kante der Bahn"},
        {{"Label5", "ScrollBar5"},
         "Offset (Zeit): verschiebt die Kurve auf der Zeitachse nach links oder rechts, also den "
         "Zeitpunkt, an dem der Umlauf beginnt"},
        {{"Button8"},
         "\u201Eedge on\u201C (englisch: auf die Kante): setzt die Inklination auf 90°, wir "
         "blicken genau in die Bahnebene"},
        {{"Label7", "Edit6", "Label11"},
         "Amplitude K: die größte Radialgeschwindigkeit des sichtbaren Sterns, gemessen vom "
         "Mittelwert aus, in km/s (Kilometer pro Sekunde)"},
        {{"Label8", "Edit7", "Label12"},
         "Große Halbachse a der Bahn in AU (Astronomische Einheit, der mittlere Abstand Erde "
         "\u2013 Sonne, 1 AU = 149,6 Millionen km)"},
        {{"Label15", "Edit8", "Label16", "Label17"},
         "Masse m des sichtbaren Sterns in Sonnenmassen, aus seinem Spektrum bestimmt; fest für "
         "jedes System"},
        {{"Button1"}, "Zeichnet die Geschwindigkeitskurve, die zu den Reglern gehört"},
        {{"Button3"},
         "Stellt die Regler auf die gespeicherte beste Anpassung des gewählten Systems und "
         "zeichnet die Kurve"},
        {{"Button4"},
         "Nimmt die Kurve aus dem Diagramm und leert die Anzeige rechts; Regler und Werte "
         "bleiben"},
        {{"Button5"}, "Zeigt die Einführung mit den Formeln der Bahnbewegung"},
        {{"Button9"}, "Zeigt die Quellen der Messwerte und die Entfernungen der Systeme"},
        {{"Button2"}, "Beendet das Programm"},
        {{"Button7"}, "Schließt die Einführung (Esc)"},
        {{"Button6"}, "Schließt die Einführung und geht zum Programm"},
        {{"Button11"}, "Schließt die Seite mit den Quellen (Esc)"},
        {{"HowToCloseButton"}, "Schließt die Anleitung (Esc)"},
        {{"HowToButton"}, "Zeigt Schritt für Schritt, wie man mit dem Programm arbeitet (F1)"},
        {{"RmsCaption", "RmsEdit", "RmsUnit"},
         "RMS (\u201Eroot mean square\u201C, quadratisches Mittel): die mittlere Abweichung der "
         "Messpunkte von der Kurve, in km/s. Je kleiner, desto besser." +
             numberNotation},
        {{"ChiSquareCaption", "ChiSquareEdit"},
         "\u03C7\u00B2 (Chi-Quadrat), reduziert, ohne Einheit: jede Abweichung geteilt durch den "
         "Messfehler \u03C3 des Punkts, quadriert und summiert, geteilt durch N \u2212 6 (N "
         "Messpunkte weniger die 6 angepassten Größen). Um 1: Die Kurve passt im Rahmen der "
         "Messfehler; viel größer: Sie passt nicht." +
             numberNotation},
        {{"MassFunctionCaption", "MassFunctionEdit", "MassFunctionUnit", "MassFunctionUnitSun"},
         "Massenfunktion f(M) in Sonnenmassen, berechnet aus Umlaufzeit, Amplitude und "
         "Exzentrizität der Kurve: Der unsichtbare Begleiter ist mindestens so schwer." +
             numberNotation},
        {{"MinimumMassCaption", "MinimumMassEdit", "MinimumMassUnit", "MinimumMassUnitSun"},
         "Mindestmasse des Begleiters in Sonnenmassen: seine Masse, wenn wir genau auf die Kante "
         "der Bahn sehen (Inklination 90°); bei jeder anderen Neigung ist er schwerer." +
             numberNotation},
        {{"VerdictLabel"},
         "Was die Mindestmasse über den unsichtbaren Begleiter sagt: Weiße Zwerge sind höchstens "
         "etwa 1,4, Neutronensterne höchstens etwa 2,3 Sonnenmassen schwer."},
        {{"LeastSquaresButton"},
         "Sucht, ausgehend von eurer Kurve, die Bahn mit dem kleinsten \u03C7\u00B2 (Methode der "
         "kleinsten Quadrate) und zeigt ihre Werte mit Unsicherheiten \u03C3; im Diagramm als "
         "rote Kurve"},
        {{"SavePictureButton"},
         "Speichert das Diagramm mit der Kurve als PNG-Bild (geht, sobald eine Kurve gezeichnet "
         "ist)"},
        {{"SaveSheetButton"},
         "Speichert ein A4-Ergebnisblatt mit Diagramm und Werten als PDF (geht, sobald eine "
         "Kurve gezeichnet ist)"},
        {{"SaveTableButton"},
         "Speichert die Messwerte und die Kurve an ihren Zeiten als CSV-Tabelle für die "
         "Tabellenkalkulation (geht, sobald eine Kurve gezeichnet ist)"},
        {{"LeastSquaresHeading"},
         "1\u03C3-Unsicherheit (\u03C3, sigma: die Standardabweichung): Der wahre Wert liegt "
         "mit etwa 68 % Wahrscheinlichkeit im Bereich Wert \u00B1 \u03C3."},
        {{"AdoptButton"},
         "Stellt die Regler so nahe an diese Bahn, wie ihre Schritte es erlauben, und zeichnet "
         "die Kurve neu"},
        {{"CloseLeastSquaresButton"}, "Schließt dieses Fenster (Esc)"},
    };
    for (const auto& [names, tip] : tips) {
        for (std::string_view name : names) {
            r.find(name).toolTip = tip;
        }
    }
}

// The keyboard order: the sliders, the fields, the commands, the pages'
// buttons and the systems, then the fit panel after every other control.
void addTabOrder(Rows& r) {
    // clang-format off
    const std::string_view window[] = {
        "ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4", "ScrollBar5", "ScrollBar6",
        "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Button8", "Edit6", "Edit7", "Edit8",
        "Button1", "Button3", "Button2", "Button4", "Button5", "Button9", "Button7", "Button6",
        "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "Button11",
        "HowToCloseButton",
        "HowToButton", "RmsEdit", "ChiSquareEdit", "MassFunctionEdit", "MinimumMassEdit",
        "VerdictLabel", "LeastSquaresButton", "SavePictureButton", "SaveSheetButton",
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

std::vector<ControlDescription> describeWindow() {
    Rows r;
    ControlDescription& window = r.add(ControlKind::Window, "Form1", "", ClientArea, Small);
    window.caption = "Schwarze Löcher in Doppelsternsystemen";
    window.background = WindowGrey;
    // Lowest first: later panels cover earlier ones where they overlap.
    addChartArea(r);
    addOrbitPanel(r);
    addResultPanel(r);
    addCommandPanel(r);
    addSystemPanel(r);
    addFitPanel(r);
    addPages(r);
    addLeastSquaresDialog(r);
    addToolTips(r);
    addTabOrder(r);
    return r.take();
}

} // namespace

const std::vector<ControlDescription>& windowDescription() {
    static const std::vector<ControlDescription> rows = describeWindow();
    return rows;
}

const ControlDescription& describedControl(std::string_view name) {
    for (const ControlDescription& d : windowDescription()) {
        if (d.name == name) {
            return d;
        }
    }
    throw std::out_of_range("no described control " + std::string(name));
}

std::vector<const ControlDescription*> describedChildren(std::string_view parent) {
    std::vector<const ControlDescription*> children;
    for (const ControlDescription& d : windowDescription()) {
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
