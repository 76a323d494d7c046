// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/chartcontent.h"
#include "orbit/fitreport.h"
#include "orbit/orbitmodel.h"
#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The view "Masse und Neigung" as data: the companion's mass against the
// inclination for the curve the sliders draw. That curve fixes the mass
// function, so every point of the line draws the same curve; the sliders'
// own point lies on it by construction. Every front end draws the view from
// this content (a canvas of MassViewWidth x MassViewHeight pixels) and shows
// its texts; places are canvas pixels, colours 0xffRRGGBB.

inline constexpr int MassViewWidth = 250;
inline constexpr int MassViewHeight = 310;
// The inclination axis [degrees]: below 5 degrees the masses leave any
// sensible scale; above 90 the line repeats mirrored (i and 180 - i).
inline constexpr double MassViewLowestInclination = 5;
inline constexpr double MassViewHighestInclination = 90;

inline constexpr std::uint32_t MassViewLineColour = 0xff1f3f8f;
inline constexpr std::uint32_t MassViewSliderColour = 0xffc00000;
inline constexpr std::uint32_t MassViewPublishedColour = 0xff2e7d32;

// One labelled tick: its value, its pixel (column or row) and its label.
struct MassViewTick {
    double value = 0;
    double pixel = 0;
    std::string text;
};

// A mass range the line may cross: white dwarfs, known neutron stars, no
// neutron star. Rows from top to bottom, clipped to the plot.
struct MassViewBand {
    double lowest = 0;  // [solar masses]
    double highest = 0; // [solar masses]
    double top = 0;
    double bottom = 0;
    std::uint32_t colour = 0;
    std::string label; // drawn inside the band at its right end
};

// A point of the view: its inclination on the axis (5 .. 90 degrees), its
// mass and where it lies on the canvas.
struct MassViewPoint {
    double inclination = 0; // [degrees]
    double mass = 0;        // [solar masses]
    double x = 0;
    double y = 0;
};

struct MassViewContent {
    SystemId system = SystemId::GaiaBH1;
    int width = MassViewWidth;
    int height = MassViewHeight;
    ChartBox plot; // the plot's frame; the axes are its left and bottom edges

    // Whether the panel judges the curve to meet the points: only then are
    // the line, the points and their texts there; otherwise `advice` asks to
    // bring the curve onto the points first.
    bool shown = false;
    std::string advice;

    // The axes: inclination linear, mass logarithmic from lowestMass at the
    // bottom to highestMass at the top.
    double lowestMass = 0;  // [solar masses]
    double highestMass = 0; // [solar masses]
    std::vector<MassViewTick> inclinationTicks;
    std::vector<MassViewTick> massTicks;
    std::string inclinationCaption; // centred below the axis
    std::string massCaption;        // above the mass axis, left-aligned
    std::vector<MassViewBand> bands;

    // The line from the smallest inclination inside the plot to 90 degrees.
    std::vector<MassViewPoint> line;
    double massFunction = 0; // [solar masses]
    double minimumMass = 0;  // [solar masses], at 90 degrees
    // The sliders' own point (their inclination folded onto 0 .. 90).
    MassViewPoint sliderPoint;
    double sliderInclination = 0; // as the slider stands [degrees]
    bool sliderPointInside = false;
    // The published inclination (folded) with the mass the curve gives
    // there, and the published mass beside it at the same inclination.
    std::optional<MassViewPoint> publishedPoint;
    std::optional<MassViewPoint> publishedMass;
    // Whether they lie on the axis's inclinations (HD 114762's 2.8 degrees
    // do not): only the text names them then.
    bool publishedInside = false;
    double publishedMassSigma = 0; // [solar masses]
    double publishedMassTop = 0;   // its error bar's rows
    double publishedMassBottom = 0;
    // Only a published mass: marked on the mass axis at this row.
    std::optional<double> publishedMassOnAxis;

    // Below the canvas, in order: what the line says, the sliders' point,
    // what is published, and a note on the last move along the line.
    std::string explanation;
    std::string sliderText;
    std::string publishedText;
    std::string note;
};

// The view for `system` with the sliders at `positions`. `report` is the
// panel's report of the curve they draw; without one, or while the curve
// misses the points, the view is not shown.
MassViewContent massViewContent(SystemId system, const SliderPositions& positions,
                                const FitReport* report, Language language,
                                std::string_view decimalSeparator);

// A mass as the view writes it, with about three significant digits, and
// an error with its value's decimals [solar masses].
std::string massViewMassText(double mass, std::string_view decimalSeparator);
std::string massViewSigmaText(double sigma, double mass, std::string_view decimalSeparator);

// The canvas column of an inclination on the axis, and the row of a mass.
double massViewColumn(const MassViewContent& content, double inclination);
double massViewRow(const MassViewContent& content, double mass);
// The axis inclination under column `x`, kept to 5 .. 90 degrees: where a
// drag along the line goes.
double massViewInclinationAt(const MassViewContent& content, double x);
// Whether (x, y) is on the sliders' point, with room for a finger.
bool massViewHitsSliderPoint(const MassViewContent& content, double x, double y);
// Radius of the sliders' point as drawn, and the room around it a press
// still takes [px].
inline constexpr double MassViewPointRadius = 5;
inline constexpr double MassViewGrabRadius = 12;

// The slider positions that keep the curve whose mass function is
// `massFunction` while the inclination moves to `inclination` on the axis:
// the inclination stays on its side of 90 degrees, the mass follows the
// line and both are kept within their sliders' ranges.
struct AlongLine {
    SliderPositions positions;
    std::optional<Slider> stoppedAt; // the slider whose end stopped the move
};
AlongLine positionsAlongLine(SystemId system, const SliderPositions& from, double massFunction,
                             double inclination);
