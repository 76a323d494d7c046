// SPDX-License-Identifier: GPL-3.0-or-later
// The window's description on its own, as any front end reads it: unique
// names usable as element ids, parents before children, controls inside
// their parents and apart from their neighbours, one keyboard order per window.

#include "testsupport.h"

#include "lesson/windowdescription.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool overlap(const ControlPlace& a, const ControlPlace& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

bool inside(const ControlPlace& child, const ControlPlace& parent) {
    return child.left >= 0 && child.top >= 0 && child.right() <= parent.width &&
           child.bottom() <= parent.height;
}

bool isTopLevel(ControlKind kind) {
    return kind == ControlKind::Window || kind == ControlKind::Dialog;
}

// What the keyboard can reach: a label only to be read.
// (A canvas may: the view "Masse und Neigung" moves its point with the keys.)
bool takesKeys(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::Slider ||
           kind == ControlKind::Field || kind == ControlKind::RadioButton ||
           kind == ControlKind::Label || kind == ControlKind::Choice || kind == ControlKind::Canvas;
}

std::string described(const ControlDescription& d) {
    return d.name + " (" + std::to_string(d.place.left) + "," + std::to_string(d.place.top) + " " +
           std::to_string(d.place.width) + "x" + std::to_string(d.place.height) + ")";
}

} // namespace

// A web page uses the names as element ids: unique, letters and digits only.
TEST(WindowDescription, NamesAreUniqueElementIds) {
    std::set<std::string> names;
    for (const ControlDescription& d : windowDescription()) {
        ASSERT_FALSE(d.name.empty()) << described(d);
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(d.name.front()))) << described(d);
        EXPECT_TRUE(std::all_of(d.name.begin(), d.name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c));
        })) << described(d);
        EXPECT_TRUE(names.insert(d.name).second) << described(d);
    }
    // The described names stay, the labels of the fit panel and the dialog got theirs.
    for (const char* name :
         {"Form1", "Button11", "ScrollBar6", "Edit8", "RadioButton4", "Panel6", "Shape2", "Label14",
          "PaintBox1", "FitPanel", "RmsCaption", "MassFunctionUnitSun", "VerdictLabel",
          "HowToCloseButton", "LeastSquaresRow11Value", "AdoptButton"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

// Built in one pass from the top: every parent is described before its children.
TEST(WindowDescription, ParentsComeFirst) {
    std::set<std::string> seen;
    int windows = 0;
    for (const ControlDescription& d : windowDescription()) {
        if (isTopLevel(d.kind)) {
            EXPECT_TRUE(d.parent.empty()) << described(d);
            ++windows;
        } else {
            EXPECT_EQ(seen.count(d.parent), 1u) << described(d);
        }
        seen.insert(d.name);
    }
    EXPECT_EQ(windows, 2); // the program's window and the least-squares dialog
    EXPECT_EQ(windowDescription().front().name, std::string("Form1"));
}

// Except the charts that wait hidden below the client area for their turn,
// every control lies wholly on its parent. The intro page's "X" keeps its
// place of the original layout, one pixel beyond the page's right edge.
TEST(WindowDescription, ControlsLieInsideTheirParents) {
    for (const ControlDescription& d : windowDescription()) {
        if (isTopLevel(d.kind) || (d.kind == ControlKind::Picture && !d.shownAtStart)) {
            continue;
        }
        const ControlDescription& parent = describedControl(d.parent);
        ControlPlace place = d.place;
        if (d.name == "Button7") {
            EXPECT_EQ(place.right(), parent.place.width + 1);
            --place.width;
        }
        EXPECT_TRUE(inside(place, parent.place)) << described(d) << " outside " << parent.name;
        EXPECT_TRUE(d.place.width > 0 && d.place.height > 0) << described(d);
    }
}

// On the panels and in the dialog no two controls share a pixel (a fixed
// place too small for its text would push into the next one). The left
// radio buttons of the original layout reach one pixel under the right ones.
class NeighboursDoNotOverlap : public ::testing::TestWithParam<std::string> {};

TEST_P(NeighboursDoNotOverlap, OnTheirParent) {
    const auto children = describedChildren(GetParam());
    ASSERT_GT(children.size(), 3u);
    const std::set<std::pair<std::string, std::string>> sharedColumn = {
        {"RadioButton1", "RadioButton4"}, {"RadioButton2", "RadioButton3"}};
    for (std::size_t i = 0; i < children.size(); ++i) {
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            ControlPlace a = children[i]->place;
            ControlPlace b = children[j]->place;
            const auto pair = std::minmax(children[i]->name, children[j]->name);
            if (sharedColumn.count({pair.first, pair.second}) == 1) {
                --(a.left < b.left ? a : b).width; // that one column
            }
            EXPECT_FALSE(overlap(a, b))
                << described(*children[i]) << " and " << described(*children[j]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parents, NeighboursDoNotOverlap,
                         ::testing::Values("Panel1", "Panel2", "Panel3", "Panel5", "FitPanel",
                                           "LeastSquaresDialog"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return rowName(info.param);
                         });

// Positions 1, 2, 3 ... without gaps in each window, only on controls that
// take keys; the fit panel comes after every other control of the window.
TEST(WindowDescription, OneKeyboardOrderPerWindow) {
    std::map<std::string, std::vector<int>> positions;
    for (const ControlDescription& d : windowDescription()) {
        if (d.tabPosition > 0) {
            EXPECT_TRUE(takesKeys(d.kind)) << described(d);
            positions[std::string(describedWindowOf(d.name))].push_back(d.tabPosition);
        }
    }
    EXPECT_EQ(positions.size(), std::size_t(2));
    for (auto& [window, list] : positions) {
        std::sort(list.begin(), list.end());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i], int(i) + 1) << window;
        }
    }
    const auto order = describedTabOrder("Form1");
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front()->name, std::string("ScrollBar1"));
    EXPECT_EQ(order.back()->name, std::string("SaveTableButton"));
    bool inFitPanel = false;
    for (const ControlDescription* d : order) {
        const bool onPanel = d->parent == "FitPanel";
        EXPECT_TRUE(!inFitPanel || onPanel)
            << described(*d); // nothing else after the panel's first
        inFitPanel = inFitPanel || onPanel;
    }
    const auto dialog = describedTabOrder("LeastSquaresDialog");
    ASSERT_EQ(dialog.size(), std::size_t(2));
    EXPECT_EQ(dialog.front()->name, std::string("AdoptButton"));
}

// Every field is captioned by labels on screen: on its own panel, with a
// text, the caption left of the field and any unit right of it.
TEST(WindowDescription, FieldsAreCaptioned) {
    int fields = 0;
    for (const ControlDescription& d : windowDescription()) {
        if (d.kind != ControlKind::Field) {
            EXPECT_TRUE(d.captionedBy.empty()) << described(d);
            continue;
        }
        ++fields;
        ASSERT_FALSE(d.captionedBy.empty()) << described(d);
        for (std::size_t i = 0; i < d.captionedBy.size(); ++i) {
            const ControlDescription& label = describedControl(d.captionedBy[i]);
            EXPECT_EQ(label.kind, ControlKind::Label) << label.name;
            EXPECT_EQ(label.parent, d.parent) << label.name;
            EXPECT_FALSE(label.caption.empty()) << label.name;
            if (i == 0) {
                EXPECT_LE(label.place.right(), d.place.left) << label.name << " beside " << d.name;
            } else {
                EXPECT_GE(label.place.left, d.place.right()) << label.name << " beside " << d.name;
            }
        }
    }
    EXPECT_EQ(fields, 12);
}

namespace {

// WCAG's relative luminance of an opaque colour.
double luminance(Colour c) {
    auto channel = [](unsigned v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((c >> 16) & 0xff) + 0.7152 * channel((c >> 8) & 0xff) +
           0.0722 * channel(c & 0xff);
}

double contrast(Colour a, Colour b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A translucent background over white, the lightest it can lie on.
Colour overWhite(Colour c) {
    const unsigned alpha = c >> 24;
    Colour mixed = 0xff000000;
    for (int shift : {16, 8, 0}) {
        const unsigned v = (c >> shift) & 0xff;
        mixed |= ((v * alpha + 255 * (255 - alpha) + 127) / 255) << shift;
    }
    return mixed;
}

} // namespace

// Every described text colour against the background it lies on (its own,
// or its nearest parent's): at least 4.5:1, and 3:1 for large text
// (24 px, or 18.66 px bold).
TEST(WindowDescription, TextContrast) {
    EXPECT_NEAR(contrast(Black, PanelGrey), 3.14, 0.005); // the old star-mass captions
    int checked = 0;
    for (const ControlDescription& d : windowDescription()) {
        if (!d.textColour) {
            continue; // the dialog's texts keep the dialog's own colours
        }
        const ControlDescription* under = &d;
        while (!under->background && !under->parent.empty()) {
            under = &describedControl(under->parent);
        }
        ASSERT_TRUE(under->background) << described(d);
        const bool large = d.font.pixelSize >= 24 || (d.font.bold && d.font.pixelSize * 3 >= 56);
        EXPECT_GE(contrast(*d.textColour, overWhite(*under->background)), large ? 3.0 : 4.5)
            << described(d) << " on " << under->name;
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

TEST(WindowDescription, LookUpByName) {
    EXPECT_EQ(describedControl("Button4").caption, std::string("Löschen"));
    EXPECT_EQ(describedControl("Button4").parent, std::string("Panel3"));
    EXPECT_EQ(describedWindowOf("VerdictNote"), std::string_view("Form1"));
    EXPECT_EQ(describedWindowOf("LeastSquaresRow3Name"), std::string_view("LeastSquaresDialog"));
#ifndef __EMSCRIPTEN__
    // emscripten compiles this file without exception catching (its
    // default), so the unknown name is checked in the native builds only.
    EXPECT_THROW(describedControl("Button10"), std::out_of_range);
#endif
    const ControlPlace client = describedClientArea();
    EXPECT_TRUE(client == describedControl("Form1").place);
    // The fit panel ends 8 px before the client's right edge.
    EXPECT_EQ(describedControl("FitPanel").place.right() + 8, client.width);
}

// A front end builds the same window in either language: the same controls in
// the same places, looks and keyboard order; only captions, tool tips and
// accessible names change, and a text is either in both languages or in none.
TEST(WindowDescription, LanguagesDifferOnlyInTexts) {
    const auto& german = windowDescription(Language::German);
    const auto& english = windowDescription(Language::English);
    ASSERT_EQ(english.size(), german.size());
    int translated = 0;
    for (std::size_t i = 0; i < german.size(); ++i) {
        ControlDescription de = german[i];
        ControlDescription en = english[i];
        EXPECT_EQ(en.name, de.name);
        EXPECT_EQ(en.caption.empty(), de.caption.empty()) << described(de);
        EXPECT_EQ(en.toolTip.empty(), de.toolTip.empty()) << described(de);
        EXPECT_EQ(en.accessibleName.empty(), de.accessibleName.empty()) << described(de);
        translated += en.caption != de.caption;
        for (ControlDescription* d : {&de, &en}) {
            d->caption.clear();
            d->toolTip.clear();
            d->accessibleName.clear();
        }
        EXPECT_TRUE(de.place == en.place && de.kind == en.kind && de.parent == en.parent &&
                    de.font == en.font && de.textColour == en.textColour &&
                    de.background == en.background && de.outline == en.outline &&
                    de.cornerRadius == en.cornerRadius && de.tabPosition == en.tabPosition &&
                    de.wordWrap == en.wordWrap && de.shownAtStart == en.shownAtStart &&
                    de.fillsParent == en.fillsParent && de.noPadding == en.noPadding &&
                    de.textAtTop == en.textAtTop && de.captionedBy == en.captionedBy)
            << described(de);
    }
    EXPECT_GT(translated, 20);
}

// A few texts of each kind, as each language's classroom reads them.
struct TextRow {
    std::string name;
    std::string control;
    Language language;
    std::string caption;
    std::string toolTipStart;
    std::string accessibleName;
};

class TextsInEachLanguage : public ::testing::TestWithParam<TextRow> {};

TEST_P(TextsInEachLanguage, AsTheClassroomReadsThem) {
    const TextRow& row = GetParam();
    const ControlDescription& d = describedControl(row.control, row.language);
    EXPECT_EQ(d.caption, row.caption);
    EXPECT_TRUE(d.toolTip.starts_with(row.toolTipStart)) << d.toolTip;
    EXPECT_EQ(row.toolTipStart.empty(), d.toolTip.empty()) << d.toolTip;
    EXPECT_EQ(d.accessibleName, row.accessibleName);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, TextsInEachLanguage,
    ::testing::Values(
        TextRow{"German command", "Button4", Language::German, "Löschen",
                "Nimmt die Kurve aus dem Diagramm", ""},
        TextRow{"English command", "Button4", Language::English, "Clear",
                "Takes the curve off the chart", ""},
        TextRow{"German window title", "Form1", Language::German,
                "Schwarze Löcher in Doppelsternsystemen", "", ""},
        TextRow{"English window title", "Form1", Language::English,
                "Black holes in binary star systems", "", ""},
        TextRow{"German figure", "MinimumMassEdit", Language::German, "",
                "Mindestmasse des Begleiters in Sonnenmassen", "Mindestmasse des Begleiters"},
        TextRow{"English figure", "MinimumMassEdit", Language::English, "",
                "Minimum mass of the companion in solar masses", "Minimum mass of the companion"},
        TextRow{"system name kept, tip translated", "RadioButton3", Language::English, "Gaia BH2",
                "Shows the measured radial velocities of Gaia BH2 on the chart", ""},
        TextRow{"English dialog", "LeastSquaresDialog", Language::English, "Least squares", "", ""},
        TextRow{"English number notation", "RmsEdit", Language::English, "",
                "RMS (root mean square): the root-mean-square deviation of the measured points "
                "from the curve, the square root of the mean of the squared deviations, in km/s. "
                "The smaller, the better. Large numbers are written as 1.2E+5",
                "RMS deviation in km/s"}),
    RowName());

namespace {

// The described window's places, written out by hand: a wrong number in the
// description fails here, not only where the built window is compared with
// the description. Width and height 0: the place gives none.
struct DescribedPlace {
    const char* name;
    const char* parent;
    ControlPlace place;
};

const DescribedPlace DescribedPlaces[] = {
    {"Image", "Form1", {8, 8, 940, 470}},          {"PaintBox1", "Form1", {8, 8, 940, 470}},
    {"Panel1", "Form1", {10, 484, 529, 225}},      {"Panel2", "Form1", {545, 560, 233, 149}},
    {"Panel3", "Form1", {784, 484, 164, 225}},     {"Panel5", "Form1", {545, 484, 233, 70}},
    {"Panel4", "Form1", {8, 8, 1056, 701}},        {"Panel6", "Form1", {8, 8, 1056, 701}},
    {"Label1", "Panel1", {17, 17, 0, 0}},          {"ScrollBar1", "Panel1", {104, 20, 281, 12}},
    {"Edit1", "Panel1", {392, 14, 65, 22}},        {"Label9", "Panel1", {464, 18, 0, 0}},
    {"Label2", "Panel1", {16, 51, 0, 0}},          {"ScrollBar2", "Panel1", {104, 54, 281, 12}},
    {"Edit2", "Panel1", {392, 48, 65, 22}},        {"Label3", "Panel1", {16, 85, 0, 0}},
    {"ScrollBar3", "Panel1", {104, 88, 281, 12}},  {"Edit3", "Panel1", {392, 82, 65, 22}},
    {"Label4", "Panel1", {16, 119, 0, 0}},         {"ScrollBar4", "Panel1", {105, 122, 281, 12}},
    {"Edit4", "Panel1", {392, 116, 65, 22}},       {"Label10", "Panel1", {464, 120, 0, 0}},
    {"Label13", "Panel1", {477, 126, 0, 0}},       {"Label6", "Panel1", {16, 153, 0, 0}},
    {"ScrollBar6", "Panel1", {104, 156, 281, 12}}, {"Edit5", "Panel1", {392, 150, 65, 22}},
    {"Button8", "Panel1", {464, 153, 49, 19}},     {"Label5", "Panel1", {16, 187, 0, 0}},
    {"ScrollBar5", "Panel1", {103, 190, 281, 12}}, {"Label7", "Panel2", {13, 17, 0, 0}},
    {"Edit6", "Panel2", {120, 14, 57, 22}},        {"Label11", "Panel2", {184, 17, 0, 0}},
    {"Label8", "Panel2", {16, 54, 0, 0}},          {"Edit7", "Panel2", {120, 51, 57, 22}},
    {"Label12", "Panel2", {183, 54, 0, 0}},        {"Label15", "Panel2", {16, 91, 81, 48}},
    {"Edit8", "Panel2", {121, 88, 57, 22}},        {"Label16", "Panel2", {184, 91, 0, 0}},
    {"Label17", "Panel2", {196, 96, 0, 0}},        {"Button1", "Panel3", {30, 14, 107, 22}},
    {"Button3", "Panel3", {30, 49, 107, 22}},      {"Button4", "Panel3", {32, 84, 105, 22}},
    {"Button5", "Panel3", {32, 119, 105, 22}},     {"Button9", "Panel3", {32, 154, 107, 22}},
    {"Button2", "Panel3", {30, 189, 107, 22}},     {"RadioButton1", "Panel5", {16, 12, 113, 17}},
    {"RadioButton4", "Panel5", {128, 12, 89, 17}}, {"RadioButton3", "Panel5", {16, 41, 113, 17}},
    {"RadioButton2", "Panel5", {128, 41, 88, 17}}, {"Image2", "Panel4", {13, 8, 1028, 686}},
    {"Label14", "Panel4", {880, 675, 145, 16}},    {"Shape2", "Panel4", {688, 608, 185, 33}},
    {"Button7", "Panel4", {1024, 0, 33, 33}},      {"Button6", "Panel4", {696, 612, 170, 25}},
    {"Image6", "Panel6", {34, 40, 987, 620}},      {"Button11", "Panel6", {1023, 1, 33, 33}},
};

void PrintTo(const DescribedPlace& row, std::ostream* out) {
    *out << row.name;
}

class DescribedLayout : public ::testing::TestWithParam<DescribedPlace> {};

TEST_P(DescribedLayout, PlaceAndParent) {
    const DescribedPlace& row = GetParam();
    const ControlDescription& d = describedControl(row.name);
    EXPECT_EQ(d.parent, std::string(row.parent));
    EXPECT_EQ(d.place.left, row.place.left) << described(d);
    EXPECT_EQ(d.place.top, row.place.top) << described(d);
    if (row.place.width > 0) {
        EXPECT_EQ(d.place.width, row.place.width) << described(d);
        EXPECT_EQ(d.place.height, row.place.height) << described(d);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowDescription, DescribedLayout, ::testing::ValuesIn(DescribedPlaces),
                         [](const ::testing::TestParamInfo<DescribedPlace>& info) {
                             return std::string(info.param.name);
                         });

// The controls beside the described ones: the further systems and the
// command that loads a data file, in the room Panel1 and Panel2 leave.
bool isAddition(const std::string& name) {
    return name == "SystemList" || name == "LoadDataButton";
}

// The names of `panel`'s described controls in the window's keyboard order.
std::vector<std::string> keyboardOrderOn(const std::string& panel) {
    std::vector<std::string> names;
    for (const ControlDescription* d : describedTabOrder("Form1")) {
        if (d->parent == panel && !isAddition(d->name)) {
            names.push_back(d->name);
        }
    }
    return names;
}

} // namespace

// The keyboard order of each described panel, and of the panels among each
// other: the offset slider before the inclination slider, "Ende" third.
TEST(WindowDescription, DescribedKeyboardOrder) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(keyboardOrderOn("Panel1"),
              (Names{"ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4", "ScrollBar5",
                     "ScrollBar6", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Button8"}));
    EXPECT_EQ(keyboardOrderOn("Panel2"), (Names{"Edit6", "Edit7", "Edit8"}));
    EXPECT_EQ(keyboardOrderOn("Panel3"),
              (Names{"Button1", "Button3", "Button2", "Button4", "Button5", "Button9"}));
    EXPECT_EQ(keyboardOrderOn("Panel4"), (Names{"Button7", "Button6"}));
    // The panels follow each other: Panel1, Panel2, Panel3, Panel4, Panel5, Panel6.
    std::vector<std::string> panels;
    std::vector<std::string> all;
    for (const ControlDescription* d : describedTabOrder("Form1")) {
        all.push_back(d->name);
        if (isAddition(d->name)) {
            continue;
        }
        const std::string& p = d->parent;
        if (p.rfind("Panel", 0) == 0 && p.size() == 6 && (panels.empty() || panels.back() != p)) {
            panels.push_back(p);
        }
    }
    std::vector<std::string> sorted = panels;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(panels, sorted);
    // The additions come last on their panels: the page's document order
    // goes panel by panel.
    const auto after = [&](const char* name) {
        const auto at = std::find(all.begin(), all.end(), name);
        return at == all.end() || at + 1 == all.end() ? std::string() : *(at + 1);
    };
    EXPECT_EQ(after("Button8"), "LoadDataButton");
    EXPECT_EQ(after("LoadDataButton"), "Edit6");
    EXPECT_EQ(after("Edit8"), "SystemList");
    EXPECT_EQ(after("SystemList"), "Button1");
}
