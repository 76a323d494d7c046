// SPDX-License-Identifier: GPL-3.0-or-later
// The core as the page sees it (embind): the window's description, texts of
// the catalogue, and a Lesson whose view is a plain JS object. Everything the
// lesson decides stays in C++; the page only shows what it is told.

#include "lesson/chartcontent.h"
#include "lesson/csvtable.h"
#include "lesson/datasystems.h"
#include "lesson/fittable.h"
#include "lesson/lesson.h"
#include "lesson/massview.h"
#include "lesson/pointsummary.h"
#include "lesson/resultcontent.h"
#include "lesson/systempage.h"
#include "lesson/task.h"
#include "lesson/windowdescription.h"
#include "orbit/fitreport.h"
#include "orbit/measuredpoints.h"
#include "systems/citations.h"
#include "systems/constants.h"
#include "systems/datafile.h"
#include "systems/measurements.h"
#include "texts/numberformat.h"
#include "texts/texts.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

using emscripten::val;

namespace {

// Joins the C++ core to the page's script. The free functions turn core values into plain JS
// objects and arrays; PageLesson passes the page's actions to a Lesson, and PageView carries the
// lesson's answers back as calls on the page's object. Sliders, systems, fields, commands, pages
// and file kinds cross as their integer values, so script and core must number them alike. The
// chart rasters and the page language are shared by the whole module: setChart fills the rasters,
// which the lesson then reads through the view.
const char* kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Window:
        return "Window";
    case ControlKind::Panel:
        return "Panel";
    case ControlKind::Page:
        return "Page";
    case ControlKind::Dialog:
        return "Dialog";
    case ControlKind::Shape:
        return "Shape";
    case ControlKind::Picture:
        return "Picture";
    case ControlKind::Canvas:
        return "Canvas";
    case ControlKind::Label:
        return "Label";
    case ControlKind::Note:
        return "Note";
    case ControlKind::Button:
        return "Button";
    case ControlKind::Slider:
        return "Slider";
    case ControlKind::Field:
        return "Field";
    case ControlKind::RadioButton:
        return "RadioButton";
    case ControlKind::Choice:
        return "Choice";
    }
    // The switch has no default, so a compiler can warn when a new kind is left out. A value that
    // matches no case ends here and is described as a label.
    return "Label";
}

// 0xAARRGGBB as a JS number (above 2^31: not an int), or null.
val colour(const std::optional<Colour>& c) {
    // Opaque white, 0xFFFFFFFF, crosses as 4294967295, where a signed int would make it -1; a
    // double holds each 32-bit value exactly. Null keeps "no colour given" apart from the number
    // 0, which is a fully transparent black.
    return c ? val(static_cast<double>(*c)) : val::null();
}

// The property names are the contract with the script. Nothing checks them when the program is
// built: a name changed here alone reads as undefined in the page.
val describedControlObject(const ControlDescription& d) {
    val o = val::object();
    o.set("kind", std::string(kindName(d.kind)));
    o.set("name", d.name);
    o.set("parent", d.parent);
    o.set("left", d.place.left);
    o.set("top", d.place.top);
    o.set("width", d.place.width);
    o.set("height", d.place.height);
    o.set("caption", d.caption);
    o.set("fontSize", d.font.pixelSize);
    o.set("bold", d.font.bold);
    o.set("textColour", colour(d.textColour));
    o.set("background", colour(d.background));
    o.set("outline", colour(d.outline));
    o.set("cornerRadius", d.cornerRadius);
    o.set("toolTip", d.toolTip);
    o.set("accessibleName", d.accessibleName);
    // Space-separated ids, as aria-labelledby takes them.
    std::string captionedBy;
    for (const std::string& label : d.captionedBy) {
        // The space goes in front of each id but the first, so "A" and "B" give "A B" with none at
        // either end, and an empty list gives an empty string.
        captionedBy += (captionedBy.empty() ? "" : " ") + label;
    }
    o.set("captionedBy", captionedBy);
    o.set("tabPosition", d.tabPosition);
    o.set("wordWrap", d.wordWrap);
    o.set("shownAtStart", d.shownAtStart);
    o.set("fillsParent", d.fillsParent);
    o.set("noPadding", d.noPadding);
    o.set("textAtTop", d.textAtTop);
    return o;
}

Language languageOf(const std::string& code) {
    // A code that parseLanguage does not accept becomes German, so the functions that take a code
    // from the page need no error path for it.
    return parseLanguage(code).value_or(Language::German);
}

// Every control, lowest first, as plain objects, with its texts in `language`.
val windowDescriptionObjects(const std::string& language) {
    val rows = val::array();
    for (const ControlDescription& d : windowDescription(languageOf(language))) {
        // push returns the array's new length, which call<void> drops. The order of the
        // description is kept, and with it which control lies above which.
        rows.call<void>("push", describedControlObject(d));
    }
    return rows;
}

val clientArea() {
    // Only the size is passed on; the position in the described place is left out.
    const ControlPlace area = describedClientArea();
    val o = val::object();
    o.set("width", area.width);
    o.set("height", area.height);
    return o;
}

std::string languageForLocaleName(const std::string& locale) {
    // The page gets a code rather than an enum number because the functions here take their
    // language as a code.
    return std::string(languageCode(languageForLocale(locale)));
}

// The codes of every language, the source's first: ["de", "en"].
val languageCodes() {
    val codes = val::array();
    for (const Language language : languages()) {
        codes.call<void>("push", std::string(languageCode(language)));
    }
    return codes;
}

// The language of the page's lesson: a task's stand-in name is in it.
Language pageLanguage = Language::German;

// Every available system: the four, the prepared ones and a loaded file,
// each under the name the page shows (a task may hide one).
val systemObjects() {
    val rows = val::array();
    // The rows are a snapshot. A file loaded later, or a name that a task hides later, shows only
    // when the page asks again.
    for (const SystemId id : availableSystems()) {
        const ReferenceSystem& s = referenceSystem(id);
        val o = val::object();
        // This is the number the page hands back wherever a function here takes a system, such as
        // sliderRange, setChart and chooseSystem.
        o.set("id", static_cast<int>(s.id));
        o.set("caption", shownName(id, pageLanguage));
        o.set("radioButton", s.radioButton);
        o.set("starMassText", std::string(s.StarMassText));
        o.set("periodMax", s.PeriodMax);
        o.set("exportName", std::string(s.exportName));
        o.set("dataSystem", isDataSystem(id));
        rows.call<void>("push", o);
    }
    return rows;
}

val sliderRangeObject(int slider, int system) {
    // Both numbers are cast without a range check, so the page must pass a slider below
    // SliderCount and an id it got from the list of systems.
    const SliderRange r = sliderRange(static_cast<Slider>(slider), static_cast<SystemId>(system));
    val o = val::object();
    o.set("minimum", r.minimum);
    o.set("maximum", r.maximum);
    return o;
}

val startPositions() {
    val p = val::array();
    for (int s = 0; s < SliderCount; ++s) {
        // The index in the array is the slider's number, so the page can look a start position up
        // by the same number it uses in its other calls.
        p.call<void>("push", position(StartPositions, static_cast<Slider>(s)));
    }
    return p;
}

// R G B A bytes read as a little-endian word are 0xAABBGGRR; RGB32
// (0xAARRGGBB) lies in memory as B G R A. Either way round it is red and blue
// that change places.
constexpr std::uint32_t opaqueWithRedAndBlueSwapped(std::uint32_t word) {
    // For 0x00332211 the low byte 0x11 moves up to 0x110000, 0x2200 stays, and 0x33 comes down to
    // the low byte, which gives 0xFF112233. The incoming alpha is dropped and replaced by 0xFF.
    // Applied to an opaque pixel twice it gives the pixel back, so one function serves both
    // directions.
    return 0xFF000000u | ((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu);
}
// Ties the swap to the layout rgbPixel builds: if either changes alone, the build stops here
// instead of showing charts with red and blue exchanged.
static_assert(opaqueWithRedAndBlueSwapped(0x00332211u) == rgbPixel(0x11, 0x22, 0x33));

// The charts as the page decoded them from its pictures, or drew them for a
// data-file system: RGBA bytes in, 0xffRRGGBB rasters out, the format the
// tracer draws into.
std::array<Raster, CatalogueSize>& charts() {
    // Built at the first call and kept as long as the module runs, so a new PageLesson finds the
    // charts that were set for an earlier one.
    static std::array<Raster, CatalogueSize> rasters;
    return rasters;
}

// The pixels arrive as a std::string because embind fills one byte for byte from a Uint8Array. The
// string is a byte buffer here, not text, and may contain zeros.
void setChart(int system, int width, int height, const std::string& rgba) {
    // The id becomes an array index below, so a number outside the catalogue is ignored.
    if (system < 0 || system >= CatalogueSize) {
        return;
    }
    Raster raster(width, height, 0xff000000u);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Four bytes per pixel are needed: a chart of 2 by 3 pixels takes 24. With fewer, the chart
    // stored before stays in place; bytes beyond the count are not read.
    if (rgba.size() < count * 4) {
        return;
    }
    Pixel* out = raster.data();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t word = 0;
        // memcpy reads the word without asking for aligned data or breaking the aliasing rules,
        // which a cast of the char pointer could do. WebAssembly is little-endian, as the swap
        // expects.
        std::memcpy(&word, rgba.data() + 4 * i, sizeof word);
        out[i] = opaqueWithRedAndBlueSwapped(word);
    }
    // Stored only after all pixels are converted, so a refused call never leaves a half-filled
    // chart behind.
    charts()[static_cast<std::size_t>(system)] = std::move(raster);
}

MeasuredPoints measuredPoints() {
    MeasuredPoints points;
    for (const ReferenceSystem& system : referenceSystems()) {
        // The slot is chosen by the system's id, not by its place in the list, so the list may be
        // in a different order. PageLesson calls this once, while it builds its lesson.
        points[static_cast<std::size_t>(system.id)] = fitPoints(measurements(system.id));
    }
    return points;
}

// These are finished strings: fitReportTexts has already applied the language and the decimal
// separator, so the script has nothing to format.
val textsObject(const FitReportTexts& t) {
    val o = val::object();
    o.set("rms", t.rms);
    o.set("chiSquare", t.chiSquare);
    o.set("fitNote", t.fitNote);
    o.set("massFunction", t.massFunction);
    o.set("minimumMass", t.minimumMass);
    o.set("minimumNote", t.minimumNote);
    o.set("verdict", t.verdict);
    o.set("verdictNote", t.verdictNote);
    return o;
}

// The dialog's contents for `fit`: heading, message and the table's rows.
val leastSquaresObject(const OrbitFit& fit, Language language, const std::string& separator) {
    const LeastSquaresDialogContent content = leastSquaresDialogContent(fit, language, separator);
    val o = val::object();
    o.set("heading", content.heading);
    o.set("message", content.message);
    val rows = val::array();
    for (const LeastSquaresRow& r : content.rows) {
        // A row is an array, not an object, so its meaning lies in the order: name, value, tip. A
        // new entry belongs at the end, or the page reads the wrong column.
        val row = val::array();
        row.call<void>("push", r.name);
        row.call<void>("push", r.value);
        row.call<void>("push", r.tip);
        rows.call<void>("push", row);
    }
    o.set("rows", rows);
    return o;
}

std::string cssColour(std::uint32_t argb) {
    // Just large enough: "#", six hex digits and the closing zero make eight chars.
    char text[8];
    // The mask drops the alpha byte. 0xFF2F7FC1 becomes "#2f7fc1"; unmasked it would print eight
    // digits and be cut to "#ff2f7f". The width of 06 keeps leading zeros, so 0x0000FF gives
    // "#0000ff".
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(argb & 0xffffffu));
    return text;
}

// A box on a canvas: left, top, width, height.
val boxObject(const ChartBox& b) {
    val box = val::object();
    box.set("left", b.left);
    box.set("top", b.top);
    box.set("width", b.width);
    box.set("height", b.height);
    return box;
}

// Labelled ticks, a chart's or the mass view's, for the page's canvas.
template <class Label> val chartLabels(const std::vector<Label>& labels) {
    val list = val::array();
    // Works for any label type that has value, pixel and text. The pixel positions come ready from
    // the core, so the page does not work out the scale again.
    for (const Label& l : labels) {
        val o = val::object();
        o.set("value", l.value);
        o.set("pixel", l.pixel);
        o.set("text", l.text);
        list.call<void>("push", o);
    }
    return list;
}

// The view "Masse und Neigung" as the page draws it (web/page/massview.js).
val massViewObject(const MassViewContent& c) {
    // One shape for the line, the slider's point and the published ones: the two physical values
    // together with the place where they are drawn.
    auto point = [](const MassViewPoint& p) {
        val o = val::object();
        o.set("inclination", p.inclination);
        o.set("mass", p.mass);
        o.set("x", p.x);
        o.set("y", p.y);
        return o;
    };
    val o = val::object();
    o.set("width", c.width);
    o.set("height", c.height);
    o.set("plot", boxObject(c.plot));
    o.set("shown", c.shown);
    o.set("advice", c.advice);
    o.set("inclinationTicks", chartLabels(c.inclinationTicks));
    o.set("massTicks", chartLabels(c.massTicks));
    o.set("inclinationCaption", c.inclinationCaption);
    o.set("massCaption", c.massCaption);
    val bands = val::array();
    for (const MassViewBand& b : c.bands) {
        val band = val::object();
        band.set("top", b.top);
        band.set("bottom", b.bottom);
        band.set("colour", cssColour(b.colour));
        band.set("label", b.label);
        bands.call<void>("push", band);
    }
    o.set("bands", bands);
    val line = val::array();
    for (const MassViewPoint& p : c.line) {
        line.call<void>("push", point(p));
    }
    o.set("line", line);
    o.set("gridColour", cssColour(ChartGridColour));
    o.set("lineColour", cssColour(MassViewLineColour));
    o.set("sliderColour", cssColour(MassViewSliderColour));
    o.set("publishedColour", cssColour(MassViewPublishedColour));
    o.set("pointRadius", MassViewPointRadius);
    o.set("sliderPoint", point(c.sliderPoint));
    // The slider's point is sent in any case, with this flag beside it, while a published point
    // outside comes as null. The page has to test the two in different ways.
    o.set("sliderPointInside", c.sliderPointInside);
    // Null covers two cases, no published point and one that lies outside, so the page needs one
    // test before it draws. The optional is read only after it is known to hold a value.
    o.set("publishedPoint",
          c.publishedPoint && c.publishedInside ? point(*c.publishedPoint) : val::null());
    o.set("publishedMass",
          c.publishedMass && c.publishedInside ? point(*c.publishedMass) : val::null());
    o.set("publishedMassTop", c.publishedMassTop);
    o.set("publishedMassBottom", c.publishedMassBottom);
    // This depends on its own optional alone, not on publishedInside, so it can hold a value while
    // publishedPoint and publishedMass are null.
    o.set("publishedMassOnAxis", c.publishedMassOnAxis ? val(*c.publishedMassOnAxis) : val::null());
    o.set("explanation", c.explanation);
    o.set("sliderText", c.sliderText);
    o.set("publishedText", c.publishedText);
    o.set("note", c.note);
    return o;
}

// The lesson's view: every call goes to the page's object of the same name.
// The charts stay here, where the redraw reads them.
class PageView : public LessonView {
public:
    // Language and separator are set once and have no setter, so the page changes either of them
    // by creating a new lesson.
    PageView(val page, Language language, std::string separator)
        : m_page(std::move(page)), m_language(language), m_separator(std::move(separator)) {}

    std::int32_t sliderPosition(Slider slider) const override {
        // Slider positions are not kept on this side. Each question goes to the page and has to be
        // answered at once with a number.
        return m_page.call<std::int32_t>("sliderPosition", static_cast<int>(slider));
    }
    bool isRadioChecked(SystemId system) const override {
        return m_page.call<bool>("isRadioChecked", static_cast<int>(system));
    }
    void setFieldText(ResultField field, const std::string& text) override {
        m_page.call<void>("setFieldText", static_cast<int>(field), text);
    }
    RasterView chartPicture() const override {
        // Reads the chart named by the last showChart, so showChart has to come before a redraw
        // for a new system, and the page must have handed that chart over through setChart.
        return charts()[static_cast<std::size_t>(m_chart)].view();
    }
    // Nothing waits in a page: each action runs to its end by itself.
    void processPendingEvents() override {}
    // The page copies the pixels at once. The canvas takes R G B A bytes:
    // turned here, word by word, rather than byte by byte in script.
    void paintChartArea(const Raster& picture) override {
        // The buffer is a member so that its memory is reused: a picture of the same size as the
        // last one needs no new allocation.
        m_rgba.resize(static_cast<std::size_t>(picture.width()) *
                      static_cast<std::size_t>(picture.height()));
        std::uint32_t* out = m_rgba.data();
        // Each row is fetched by its own pointer while the output runs on without gaps, because
        // the canvas takes the rows packed one after another.
        for (int y = 0; y < picture.height(); ++y) {
            for (const Pixel p :
                 std::span(picture.row(y), static_cast<std::size_t>(picture.width()))) {
                *out++ = opaqueWithRedAndBlueSwapped(p);
            }
        }
        // The view is a window onto the module's memory, not a copy. It holds only until that
        // memory grows or m_rgba changes, so the page must not keep it after the call. Its length
        // counts bytes: 500 by 300 pixels are 150000 words and 600000 bytes.
        m_page.call<void>(
            "paintChartArea",
            val(emscripten::typed_memory_view(
                m_rgba.size() * 4, reinterpret_cast<const unsigned char*>(m_rgba.data()))),
            picture.width(), picture.height());
    }
    void showFitReport(const FitReport& report) override {
        m_page.call<void>("showFitReport",
                          textsObject(fitReportTexts(report, m_language, m_separator)));
    }

    // The page's answer goes back to the lesson unchanged, here and in setSliderMaximum, so its
    // object has to return a boolean from both.
    bool moveSlider(Slider slider, std::int32_t position) override {
        return m_page.call<bool>("moveSlider", static_cast<int>(slider), position);
    }
    bool setSliderMaximum(Slider slider, std::int32_t maximum) override {
        return m_page.call<bool>("setSliderMaximum", static_cast<int>(slider), maximum);
    }
    void setCommandEnabled(Command command, bool enabled) override {
        m_page.call<void>("setCommandEnabled", static_cast<int>(command), enabled);
    }
    // A chart whose name a task hides is drawn from its description, never
    // from the picture that names the system.
    void showChart(SystemId system) override {
        // Set before the page is told, so that a redraw started from within that call already
        // reads the new chart.
        m_chart = system;
        // The last argument is true when the name shown differs from the system's own caption; the
        // page then has to draw the chart itself.
        m_page.call<void>("showChart", static_cast<int>(system),
                          shownName(system, m_language) != referenceSystem(system).Caption);
    }
    void showTaskText(const std::string& text) override {
        // Empty text goes through without the label, so the page can tell "no task" by an empty
        // string. The parameter hides the function of the same name, hence the leading colons.
        m_page.call<void>(
            "showTaskText",
            text.empty() ? text : std::string(::text(TextId::TaskLabel, m_language)) + " " + text);
    }
    void offerOnlySystem(std::optional<SystemId> system, const std::string& caption) override {
        // The radio button's tool tip names the system too.
        m_page.call<void>("offerOnlySystem", system ? static_cast<int>(*system) : -1, caption,
                          text(TextId::TipSystem, m_language, {caption}));
    }
    void showSystemChoice(SystemId system) override {
        m_page.call<void>("showSystemChoice", static_cast<int>(system));
    }
    void showStarMass(const std::string& text) override { m_page.call<void>("showStarMass", text); }
    void clearFitReport() override {
        // The verdict note needs no fit, only language and separator, so it is sent along and can
        // stay on show while the figures are cleared.
        m_page.call<void>("clearFitReport", verdictNote(m_language, m_separator));
    }
    void showPage(Page page) override { m_page.call<void>("showPage", static_cast<int>(page)); }
    void hidePage(Page page) override { m_page.call<void>("hidePage", static_cast<int>(page)); }
    void showMassView(const MassViewContent& content) override {
        m_page.call<void>("showMassView", massViewObject(content));
    }
    void showLeastSquaresFit(const OrbitFit& fit) override {
        m_page.call<void>("showLeastSquaresFit", leastSquaresObject(fit, m_language, m_separator));
    }
    void openLeastSquares() override { m_page.call<void>("openLeastSquares"); }
    void closeLeastSquares() override { m_page.call<void>("closeLeastSquares"); }
    void setLeastSquaresNote(const std::string& note) override {
        m_page.call<void>("setLeastSquaresNote", note);
    }
    void showFittedCurve(const std::vector<CurvePoint>& curve) override {
        // The points are flattened to x, y, x, y: point i lies at 2i and 2i + 1, and three points
        // make six numbers. An empty curve gives an empty array.
        std::vector<double> xy;
        xy.reserve(curve.size() * 2);
        for (const CurvePoint& p : curve) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
        // The view points into the local vector, which is gone when this method returns. The page
        // has to copy the numbers during the call.
        m_page.call<void>("showFittedCurve",
                          val(emscripten::typed_memory_view(xy.size(), xy.data())));
    }
    std::string askSavePath(ResultFile kind, SystemId system) override {
        // The string is needed as the direct result of the call. A promise would not convert, so
        // the page cannot wait for a dialog inside this method.
        return m_page.call<std::string>("askSavePath", static_cast<int>(kind),
                                        static_cast<int>(system));
    }
    WriteOutcome writeResult(const ResultRequest& request) override {
        val r = val::object();
        r.set("kind", static_cast<int>(request.kind));
        r.set("path", request.path); // the rest the page takes from the lesson's summary
        // The page must return an object with both properties, and error must be a string even
        // after a successful write, since it is converted in either case.
        const val outcome = m_page.call<val>("writeResult", r);
        return {outcome["written"].as<bool>(), outcome["error"].as<std::string>()};
    }
    void resultSaved(const std::string& path) override { m_page.call<void>("resultSaved", path); }
    void reportFailure(const std::string& message) override {
        m_page.call<void>("reportFailure", message);
    }
    // The page copied every picture it was handed.
    void keepChartAreaCopy() override {}
    void closeWindow() override { m_page.call<void>("closeWindow"); }

    Language language() const { return m_language; }
    const std::string& separator() const { return m_separator; }

private:
    val m_page;
    Language m_language;
    std::string m_separator;
    // A valid start value, so chartPicture has a proper index even before the first showChart.
    SystemId m_chart = SystemId::GaiaBH1;
    std::vector<std::uint32_t> m_rgba; // the last picture as the canvas takes it
};

// One lesson with its view, as the page creates it at start and after "Ende".
class PageLesson {
public:
    // The page's object is moved into the view, and the language code is resolved in the same way
    // for view and lesson, so both write in one language.
    PageLesson(val page, const std::string& language, const std::string& separator)
        : m_view(std::move(page), languageOf(language), separator),
          m_lesson(m_view, measuredPoints(), languageOf(language)) {
        // The program formats with its own copy of the separator and the view with another. They
        // are set from the same argument, or the fields and the fit report could show different
        // decimal signs.
        m_lesson.program().decimalSeparator = separator;
        // This is module-wide: the lesson created last decides the language of the names that
        // systemObjects returns.
        pageLanguage = languageOf(language);
    }

    // The task in the page's address ("?aufgabe=v1...."): started, or the
    // one line why not (the page shows it too).
    std::string startTaskLink(const std::string& link) {
        // The link is parsed first, and only a task that parsed is given to the lesson; a bad link
        // leaves the lesson untouched.
        const TaskOutcome task = parseTaskLink(link, m_view.language());
        if (!task.task) {
            m_view.reportFailure(task.error);
            return task.error;
        }
        // The page gets one of three answers: an empty string when the task was started, "-" when
        // the link was fine but the lesson did not start it, and the error text when the link
        // could not be read.
        return m_lesson.startTask(*task.task) ? std::string() : std::string("-");
    }
    // While the task hides the name the data page names no source: its heading and words.
    val concealedDataPage() const {
        const SystemPage page = systemPage(m_lesson.chosenSystem(), m_view.language());
        // Null means there is nothing to replace, either because no name is hidden or because the
        // system has no page text of its own.
        if (!::isHidden(Hide::Name) || page.heading.empty()) {
            return val::null();
        }
        val o = val::object();
        o.set("heading", page.heading);
        // Only the first paragraph is passed on and later ones are held back. A page without
        // paragraphs gives an empty text rather than an error.
        o.set("text", page.paragraphs.empty() ? std::string() : page.paragraphs.front());
        return o;
    }

    // The constructor does not call this, so the page has to. The view's calls reach the page's
    // object while a command is still running, so that object must be ready before this and the
    // commands below are used.
    void start() { m_lesson.start(); }
    void redraw() { m_lesson.redraw(); }
    void sliderMoved() { m_lesson.sliderMoved(); }
    void bestFit() { m_lesson.bestFit(); }
    void edgeOn() { m_lesson.edgeOn(); }
    void clearCurve() { m_lesson.clearCurve(); }
    void chooseSystem(int system) { m_lesson.chooseSystem(static_cast<SystemId>(system)); }
    void startLeastSquares() { m_lesson.startLeastSquares(); }
    void adoptFit() { m_lesson.adoptFit(); }
    void leastSquaresClosed() { m_lesson.leastSquaresClosed(); }
    void showIntro() { m_lesson.showIntro(); }
    void closeIntro() { m_lesson.closeIntro(); }
    void showDataPage() { m_lesson.showDataPage(); }
    void closeDataPage() { m_lesson.closeDataPage(); }
    void showHowTo() { m_lesson.showHowTo(); }
    void closeHowTo() { m_lesson.closeHowTo(); }
    void showAbout() { m_lesson.showAbout(); }
    void closeAbout() { m_lesson.closeAbout(); }
    void closeTopmost() { m_lesson.closeTopmost(); }
    void showMassView() { m_lesson.showMassView(); }
    void closeMassView() { m_lesson.closeMassView(); }
    void moveAlongLine(double inclination) { m_lesson.moveAlongLine(inclination); }
    void moveAlongLineBy(double degrees) { m_lesson.moveAlongLineBy(degrees); }
    // Where a press and a drag on the view's canvas go (canvas pixels).
    bool massViewHitsSliderPoint(double x, double y) const {
        // The leading colons pick the free function; without them the name would mean this method.
        // The test runs against the lesson's present view, so the page need not keep the point's
        // position itself.
        return ::massViewHitsSliderPoint(m_lesson.massView(), x, y);
    }
    double massViewInclinationAt(double x) const {
        // Only the horizontal position counts, so a drag may leave the line vertically. The result
        // is an inclination that the page can hand to moveAlongLine.
        return ::massViewInclinationAt(m_lesson.massView(), x);
    }
    void save(int kind) { m_lesson.save(static_cast<ResultFile>(kind)); }
    void quit() { m_lesson.quit(); }
    // A data file's bytes (a Uint8Array: the core tells UTF-8 from
    // Windows-1252 itself) and the star mass the user gave, or null. The page
    // hands at most one byte more than a data file may have, so that a huge
    // file is refused as the desktop refuses it, without being read whole.
    val loadData(const std::string& bytes, const std::string& fileName, val starMass) {
        std::optional<double> mass;
        // Anything but a number, null and undefined included, leaves the mass empty, and the
        // lesson decides whether the file can do without it.
        if (starMass.isNumber()) {
            mass = starMass.as<double>();
        }
        LoadOutcome outcome;
        // A file of exactly the maximum size passes, and one byte more is refused. That extra byte
        // is how this side recognises a file the page did not read to its end.
        if (bytes.size() > MaximumDataFileSize) {
            outcome.error = text(TextId::DataTooLarge, m_view.language(), {fileName});
            // The lesson is not called on this branch, so the failure is reported from here. Apart
            // from the error, the outcome keeps its initial values.
            m_view.reportFailure(outcome.error);
        } else {
            outcome = m_lesson.loadData(bytes, fileName, mass);
        }
        val o = val::object();
        o.set("loaded", outcome.loaded);
        o.set("needsStarMass", outcome.needsStarMass);
        o.set("error", outcome.error);
        o.set("note", outcome.note);
        o.set("orbitFound", outcome.orbitFound);
        // Sent whether or not the file was loaded, so the page should look at loaded before it
        // uses this number.
        o.set("system", static_cast<int>(outcome.system));
        return o;
    }

    bool isPageOpen(int page) const { return m_lesson.isPageOpen(static_cast<Page>(page)); }
    // -1 when no page is open.
    int topmostPage() const {
        const std::optional<Page> page = m_lesson.topmostPage();
        return page ? static_cast<int>(*page) : -1;
    }
    bool isLeastSquaresOpen() const { return m_lesson.isLeastSquaresOpen(); }
    bool isCurveShown() const { return m_lesson.isCurveShown(); }
    bool hasFit() const { return m_lesson.lastFit().has_value(); }
    int chosenSystem() const { return static_cast<int>(m_lesson.chosenSystem()); }

    // What the caption strip and the sheet say about the curve shown: the
    // desktop's texts for the chosen system and the sliders as they stand.
    val summary() const;

    // "Messwerte (CSV) ...": the desktop's table, the same bytes.
    std::string measurementsTable() const {
        // The slider positions are read through the view at each call, so the table matches the
        // sliders as they stand at that moment.
        return measurementsCsv(summarizePoints(m_lesson.chosenSystem(), sliderPositions(m_view),
                                               m_view.separator(), m_view.language()));
    }

private:
    // The order of these two members matters. The lesson is built with the view, so the view must
    // be constructed first, and it is then destroyed last.
    PageView m_view;
    Lesson m_lesson;
};

// A catalogue text by the name of its id, for the texts the page itself
// lays out (the caption strip, the sheet).
struct NamedText {
    // The name is written out because C++ offers no enumerator names at run time. It becomes the
    // property under which the page finds the text.
    const char* name;
    TextId id;
};

constexpr NamedText PageTexts[] = {
    {"WindowSaved", TextId::WindowSaved},
    {"WindowSaveFailedTitle", TextId::WindowSaveFailedTitle},
    {"WindowPictureFile", TextId::WindowPictureFile},
    {"WindowSheetFile", TextId::WindowSheetFile},
    {"WindowTableFile", TextId::WindowTableFile},
    {"AskStarMassTitle", TextId::AskStarMassTitle},
    {"AskStarMass", TextId::AskStarMass},
    {"CommandCancel", TextId::CommandCancel},
    {"DataFileFilter", TextId::DataFileFilter},
};

val pageTexts(Language language) {
    val o = val::object();
    // Only the texts listed in PageTexts are passed on. A text the page newly needs has to be
    // added there, or the property is undefined.
    for (const NamedText& t : PageTexts) {
        o.set(t.name, std::string(text(t.id, language)));
    }
    return o;
}

// The result content (lesson/resultcontent.h) as the page's objects.
val rowObject(const ResultRow& r) {
    val o = val::object();
    o.set("label", r.label);
    o.set("meaning", r.meaning);
    o.set("value", r.value);
    return o;
}

val rowObjects(const std::vector<ResultRow>& rows) {
    val list = val::array();
    // The order of the rows is kept, and an empty list becomes an empty array, so the page can
    // loop over it without a test for null.
    for (const ResultRow& r : rows) {
        list.call<void>("push", rowObject(r));
    }
    return list;
}

val sectionObject(const ResultSection& s) {
    val o = val::object();
    o.set("heading", s.heading);
    o.set("rows", rowObjects(s.rows));
    val notes = val::array();
    for (const ResultNote& n : s.notes) {
        val note = val::object();
        // A note's kind crosses as a name, unlike the enums that cross as numbers, so reordering
        // the kinds does not disturb the page.
        note.set("kind", std::string(noteKindName(n.kind)));
        note.set("text", n.text);
        notes.call<void>("push", note);
    }
    o.set("notes", notes);
    return o;
}

val stripObject(const CaptionStripContent& c) {
    val o = val::object();
    o.set("caption", c.caption);
    o.set("withoutErrorsNote", c.withoutErrorsNote);
    o.set("fields", rowObjects(c.fields));
    o.set("fitFigures", rowObjects(c.fitFigures));
    o.set("verdict", c.verdict);
    o.set("legend", c.legend);
    o.set("fittedFigures", rowObjects(c.fittedFigures));
    return o;
}

val sheetObject(const SheetContent& c) {
    val o = val::object();
    o.set("program", c.program);
    o.set("title", c.title);
    o.set("nameLabel", c.nameLabel);
    o.set("dateLabel", c.dateLabel);
    val legend = val::array();
    for (const std::string& l : c.legend) {
        legend.call<void>("push", l);
    }
    o.set("legend", legend);
    o.set("orbit", sectionObject(c.orbit));
    o.set("fit", sectionObject(c.fit));
    o.set("massFunction", sectionObject(c.massFunction));
    // The least-squares, mass view and task sections may be missing and are then null. The other
    // sections are objects in any case, so only these three need a test in the page.
    o.set("leastSquares", c.leastSquares ? sectionObject(*c.leastSquares) : val::null());
    o.set("companion", sectionObject(c.companion));
    o.set("massView", c.massView ? sectionObject(*c.massView) : val::null());
    o.set("sources", sectionObject(c.sources));
    o.set("task", c.task ? sectionObject(*c.task) : val::null());
    return o;
}

// A data-file system's data page (lesson/systempage.h).
val systemPageObject(int system, const std::string& language) {
    const SystemPage page = systemPage(static_cast<SystemId>(system), languageOf(language));
    // Copies a list of paragraphs into a JS array in the same order. All paragraphs are passed
    // here, while concealedDataPage gives out just the first.
    const auto array = [](const std::vector<std::string>& texts) {
        val a = val::array();
        for (const std::string& t : texts) {
            a.call<void>("push", t);
        }
        return a;
    };
    val o = val::object();
    o.set("heading", page.heading);
    o.set("paragraphs", array(page.paragraphs));
    o.set("lessonHeading", page.lessonHeading);
    o.set("lessonText", array(page.lessonText));
    return o;
}

val pageTextsFor(const std::string& language) {
    // The page knows its language only as a code, so the exported function takes the code and
    // resolves it before it asks for the texts.
    return pageTexts(languageOf(language));
}

std::string massFunctionNoteText(const std::string& language) {
    return massFunctionNote(languageOf(language));
}

// A star mass as the user typed it: {mass, error}, mass null when refused.
val parseStarMassText(const std::string& typed, const std::string& language) {
    std::string error;
    const std::optional<double> mass = parseStarMass(typed, languageOf(language), &error);
    val o = val::object();
    // The result fits loadData, which takes a number or null for the mass. Null keeps a refused
    // entry apart from any number, and error is a string in both cases.
    o.set("mass", mass ? val(*mass) : val::null());
    o.set("error", error);
    return o;
}

std::string verdictNoteText(const std::string& language, const std::string& separator) {
    // The same note that clearFitReport sends, but available without a lesson.
    return verdictNote(languageOf(language), separator);
}

// A chart's content (lesson/chartcontent.h) for the page's canvas.

val chartContentObject(int system, const std::string& language) {
    // The page draws a chart from these values when it has no picture for it, and the drawn pixels
    // then come back through setChart. That is why width and height are part of the content.
    const ChartContent c = chartContent(static_cast<SystemId>(system), languageOf(language));
    val o = val::object();
    o.set("width", c.width);
    o.set("height", c.height);
    o.set("originColumn", c.originColumn);
    o.set("zeroRow", c.zeroRow);
    o.set("pixelsPerDay", c.pixelsPerDay);
    o.set("pixelsPerKmS", c.pixelsPerKmS);
    o.set("velocityTopRow", c.velocityTopRow);
    o.set("velocityBottomRow", c.velocityBottomRow);
    o.set("velocityTicksLeft", c.velocityTicksLeft);
    // cssColour leaves out the alpha byte, so the colours given here are drawn opaque.
    o.set("velocityLabelColour", cssColour(c.velocityLabelColour));
    o.set("labelRightEdge", c.labelRightEdge);
    o.set("velocityLabels", chartLabels(c.velocityLabels));
    o.set("velocityCaption", c.velocityCaption);
    o.set("velocityCaptionTop", c.velocityCaptionTop);
    o.set("timeAxisEnd", c.timeAxisEnd);
    o.set("dayTicksBelow", c.dayTicksBelow);
    o.set("dayLabelTop", c.dayLabelTop);
    o.set("dayLabels", chartLabels(c.dayLabels));
    o.set("timeCaption", c.timeCaption);
    o.set("timeCaptionBox", boxObject(c.timeCaptionBox));
    o.set("timeCaptionPixelSize", c.timeCaptionPixelSize);
    o.set("titleLead", c.titleLead);
    o.set("titleName", c.titleName);
    o.set("boldTitle", c.boldTitle);
    o.set("titleCentre", c.titleCentre);
    o.set("titleBaseline", c.titleBaseline);
    o.set("grid", c.grid);
    o.set("gridColour", cssColour(c.gridColour));
    o.set("markerDiameter", c.markerDiameter);
    o.set("markerColour", cssColour(c.markerColour));
    // One flag for the whole chart, while each point below carries its own sigma. The page has to
    // look at both.
    o.set("errorBars", c.errorBars);
    val points = val::array();
    // A marker carries its measured values and its place on the canvas side by side, so the page
    // can draw it without converting days and velocities to pixels.
    for (const ChartMarker& m : c.points) {
        val p = val::object();
        p.set("day", m.day);
        p.set("v", m.v);
        p.set("x", m.x);
        p.set("y", m.y);
        p.set("sigma", m.sigma);
        p.set("instrument", m.instrument);
        points.call<void>("push", p);
    }
    o.set("points", points);
    return o;
}

// Defined down here because it needs stripObject and sheetObject, which come after the class.
val PageLesson::summary() const {
    const SystemId system = m_lesson.chosenSystem();
    // The same content the desktop's files are written from.
    const ResultContent content = resultContent(
        summarizePoints(system, sliderPositions(m_view), m_view.separator(), m_view.language()),
        m_lesson.lastFit());
    val o = val::object();
    o.set("caption", shownName(system, m_view.language()));
    o.set("strip", stripObject(content.strip));
    o.set("sheet", sheetObject(content.sheet));
    o.set("resultText", resultText(content));
    // Without a fit the property is not set at all, so the page sees undefined here, where the
    // sheet's leastSquares section would be null.
    if (content.leastSquares) {
        std::vector<double> xy;
        for (const CurvePoint& p : fittedCurve(content.leastSquares->elements, system)) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
        // A real JS array, filled number by number, because the object outlives this method. A
        // memory view as in showFittedCurve would point into a vector that is gone by the time the
        // page reads it.
        val curve = val::global("Float64Array").new_(xy.size());
        for (std::size_t i = 0; i < xy.size(); ++i) {
            curve.set(i, xy[i]);
        }
        o.set("fittedCurve", curve);
    }
    return o;
}

} // namespace

EMSCRIPTEN_BINDINGS(schwarze_loecher) {
    // The name in quotes is what the script calls and often differs from the C++ name, so a C++
    // function can be renamed without touching the page, but not the string.
    emscripten::function("windowDescription", &windowDescriptionObjects);
    emscripten::function("clientArea", &clientArea);
    emscripten::function("languageForLocale", &languageForLocaleName);
    emscripten::function("languageCodes", &languageCodes);
    emscripten::function("systems", &systemObjects);
    emscripten::function("sliderRange", &sliderRangeObject);
    emscripten::function("startPositions", &startPositions);
    emscripten::function("setChart", &setChart);
    emscripten::function("massFunctionNote", &massFunctionNoteText);
    emscripten::function("chartContent", &chartContentObject);
    emscripten::function("pageTexts", &pageTextsFor);
    emscripten::function("systemPage", &systemPageObject);
    emscripten::function("verdictNote", &verdictNoteText);
    emscripten::function("parseStarMass", &parseStarMassText);
    // Given to the page so that both sides use one limit: it reads this many bytes plus one and
    // leaves the refusal to loadData.
    emscripten::constant("maximumDataFileSize", static_cast<double>(MaximumDataFileSize));
    // An object the script makes from this class lives in the module's memory until the script
    // calls delete() on it, so the page should free the old lesson when it creates a new one. A
    // method added to PageLesson can be called from the page only once it is listed here.
    emscripten::class_<PageLesson>("Lesson")
        .constructor<val, std::string, std::string>()
        .function("start", &PageLesson::start)
        .function("redraw", &PageLesson::redraw)
        .function("sliderMoved", &PageLesson::sliderMoved)
        .function("bestFit", &PageLesson::bestFit)
        .function("edgeOn", &PageLesson::edgeOn)
        .function("clearCurve", &PageLesson::clearCurve)
        .function("chooseSystem", &PageLesson::chooseSystem)
        .function("startLeastSquares", &PageLesson::startLeastSquares)
        .function("adoptFit", &PageLesson::adoptFit)
        .function("leastSquaresClosed", &PageLesson::leastSquaresClosed)
        .function("showIntro", &PageLesson::showIntro)
        .function("closeIntro", &PageLesson::closeIntro)
        .function("showDataPage", &PageLesson::showDataPage)
        .function("closeDataPage", &PageLesson::closeDataPage)
        .function("showHowTo", &PageLesson::showHowTo)
        .function("closeHowTo", &PageLesson::closeHowTo)
        .function("showAbout", &PageLesson::showAbout)
        .function("closeAbout", &PageLesson::closeAbout)
        .function("closeTopmost", &PageLesson::closeTopmost)
        .function("showMassView", &PageLesson::showMassView)
        .function("closeMassView", &PageLesson::closeMassView)
        .function("moveAlongLine", &PageLesson::moveAlongLine)
        .function("moveAlongLineBy", &PageLesson::moveAlongLineBy)
        .function("massViewHitsSliderPoint", &PageLesson::massViewHitsSliderPoint)
        .function("massViewInclinationAt", &PageLesson::massViewInclinationAt)
        .function("save", &PageLesson::save)
        .function("quit", &PageLesson::quit)
        .function("loadData", &PageLesson::loadData)
        .function("isPageOpen", &PageLesson::isPageOpen)
        .function("topmostPage", &PageLesson::topmostPage)
        .function("isLeastSquaresOpen", &PageLesson::isLeastSquaresOpen)
        .function("isCurveShown", &PageLesson::isCurveShown)
        .function("hasFit", &PageLesson::hasFit)
        .function("chosenSystem", &PageLesson::chosenSystem)
        .function("summary", &PageLesson::summary)
        .function("measurementsTable", &PageLesson::measurementsTable)
        .function("startTaskLink", &PageLesson::startTaskLink)
        .function("concealedDataPage", &PageLesson::concealedDataPage);
}
