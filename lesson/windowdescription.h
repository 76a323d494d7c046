// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/texts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's window as data: every control with its kind, name, parent,
// place, caption, font, colours, tool tip and keyboard position. The Qt
// window is built from it, and so can any other front end (a web page uses
// the names as element ids). Captions, tool tips and accessible names are
// UTF-8 and come from the text catalogue: the description is built once per
// language, and only its texts differ between languages.

enum class ControlKind {
    Window,      // the program's one window: its place is the client area
    Panel,       // a filled rectangle that holds controls
    Page,        // a panel over everything else that opens and closes
    Dialog,      // a window of its own beside the program's window
    Shape,       // a filled rectangle with a one-pixel outline
    Picture,     // shows a picture at natural size from its top-left corner
    Canvas,      // the chart area's paint surface, over the chart picture
    Label,       // text; empty caption: the program writes it
    Note,        // a label shown for a while, sized to its text when shown
    Button,      // a push button
    Slider,      // a horizontal orbit slider
    Field,       // a read-only text field
    RadioButton, // one choice of reference system
    Choice,      // a drop-down list (the further systems); its caption is its name
};

// Relative to the parent's top-left corner [px at scale 1].
struct ControlPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

struct ControlFont {
    int pixelSize = 11;
    bool bold = false;
    friend bool operator==(const ControlFont&, const ControlFont&) = default;
};

// 0xAARRGGBB: alpha 0xff is opaque.
using Colour = std::uint32_t;

inline constexpr Colour PanelGrey = 0xff5c5c5c;
inline constexpr Colour WindowGrey = 0xff4a4a4a;
inline constexpr Colour FrameGrey = 0xffb1b1b1;
inline constexpr Colour White = 0xffffffff;
inline constexpr Colour Black = 0xff000000;
// The visible star's mass, which the system gives and no slider sets: a grey
// apart from the white captions, the darkest with 4.5:1 on PanelGrey (black
// had 3.1:1).
inline constexpr Colour StarMassGrey = 0xffd4d4d4;

struct ControlDescription {
    ControlKind kind = ControlKind::Label;
    std::string name;   // unique: the Qt object name and a web page's element id
    std::string parent; // the control it lies on; empty for the window and dialogs
    ControlPlace place;
    std::string caption; // window title, button, label or radio button text
    ControlFont font;
    std::optional<Colour> textColour;
    std::optional<Colour> background; // panels, pages, shapes, opaque labels
    std::optional<Colour> outline;    // shapes
    int cornerRadius = 0;             // shapes
    std::string toolTip;
    std::string accessibleName; // for screen readers, where the caption is not enough
    // A field's captions beside it, caption first, then its unit: what names
    // it where a front end links a field to the labels on screen.
    std::vector<std::string> captionedBy;
    // Position in its window's keyboard order, 1 first; 0: not a tab stop of
    // its own. A label with a position can be read and selected with the keys.
    int tabPosition = 0;
    bool wordWrap = false;
    bool shownAtStart = true;
    bool fillsParent = false; // grows with its parent (the window's background)
    bool noPadding = false;   // a field whose digits need every pixel inside its border
    bool textAtTop = false;   // a label taller than its text keeps the text at its top
};

// Rows of the least-squares dialog's table: the fit's ten figures and its
// number of iterations (LeastSquaresRow1Name, LeastSquaresRow1Value, ...).
inline constexpr int LeastSquaresRowCount = 11;

// Every control, lowest first: where controls overlap, a later one covers an
// earlier one, and children follow their parent. Its texts in `language`.
const std::vector<ControlDescription>& windowDescription(Language language = Language::German);

// The control of that name; throws std::out_of_range for an unknown name.
const ControlDescription& describedControl(std::string_view name,
                                           Language language = Language::German);

// The controls that lie on `parent`, in description order.
std::vector<const ControlDescription*> describedChildren(std::string_view parent,
                                                         Language language = Language::German);

// The keyboard order of one window (the program's or a dialog's): the
// controls inside it with a tab position, in that order.
std::vector<const ControlDescription*> describedTabOrder(std::string_view window);

// The window (kind Window or Dialog) a control belongs to.
std::string_view describedWindowOf(std::string_view name);

// The client area the layout needs [px at scale 1].
ControlPlace describedClientArea();
