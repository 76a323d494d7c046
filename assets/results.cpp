// SPDX-License-Identifier: GPL-3.0-or-later
#include "results.h"

#include "qtext.h"

#include "charts.h"
#include "lesson/task.h"
#include "orbit/tracer.h"
#include "resources.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSaveFile>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

using constants::ChartHeight;
using constants::ChartWidth;

// A task's stand-in where it hides the name, in file names too.
std::string caption(SystemId system, Language language) {
    return shownName(system, language);
}

// Runs the program's tracer for `positions` with the chart calibration of
// `system`, as DrawCurve does.
template <class Canvas>
void trace(SystemId system, const SliderPositions& positions, Canvas& canvas) {
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitQuantities q = computeOrbit(positions, s);
    OrbitState calibration;
    setCalibration(calibration, s);
    traceCurve(traceInput(q, calibration), canvas);
}

// Collects the drawn part of the curve: the off-screen picture's pen is clear
// left of the time origin, so those segments are left out here too.
struct PathCanvas {
    QPainterPath path;
    QPointF last;
    bool drawing = false;

    static QPointF centre(int x, int y) { return {x + 0.5, y + 0.5}; }
    void moveTo(int x, int y) {
        last = centre(x, y);
        drawing = false;
    }
    void lineTo(int x, int y, bool solid) {
        const QPointF p = centre(x, y);
        if (solid) {
            if (!drawing) {
                path.moveTo(last);
                drawing = true;
            }
            path.lineTo(p);
        } else {
            drawing = false;
        }
        last = p;
    }
};

QFont sans(int pixelSize, bool bold = false, bool italic = false) {
    QFont font(assetFonts().sans);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// --- Writing --------------------------------------------------------------

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Why a file cannot be created at `path`.
QString openFailureReason(const QString& path, Language l) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir()) {
        return qtext(TextId::SaveFolderInTheWay, l);
    }
    if (!folder.exists()) {
        return qtext(TextId::SaveFolderMissing, l).arg(nativePath(folder.absoluteFilePath()));
    }
    if (!folder.isDir()) {
        return qtext(TextId::SaveNotAFolder, l).arg(nativePath(folder.absoluteFilePath()));
    }
    if (!folder.isWritable() || (file.exists() && !file.isWritable())) {
        return qtext(TextId::SaveNoPermission, l);
    }
    return qtext(TextId::SaveCannotCreate, l);
}

QString failureMessage(const QString& path, const QString& reason, Language l) {
    return qtext(TextId::SaveFailed, l).arg(nativePath(path), reason);
}

// --- Caption strip --------------------------------------------------------

} // namespace

void drawCaptionStrip(QPainter& painter, const ResultContent& content, int top) {
    const CaptionStripContent& s = content.strip;
    const QColor text(0, 0, 0);
    const QColor muted(89, 89, 89);
    const QRect strip(0, top, ChartWidth, CaptionStripHeight);
    painter.fillRect(strip, QColor(255, 255, 255));
    painter.fillRect(QRect(0, top, ChartWidth, 1), QColor(191, 191, 191));

    constexpr int Left = 14;
    constexpr int ColumnWidth = 228;
    constexpr int LineHeight = 21;
    int baseline = top + 22;

    painter.setPen(text);
    painter.setFont(sans(15, true));
    painter.drawText(QPointF(Left, baseline), qtext(s.caption));
    if (!s.withoutErrorsNote.empty()) {
        const double width = QFontMetricsF(sans(15, true)).horizontalAdvance(qtext(s.caption));
        painter.setFont(sans(13, false, true));
        painter.setPen(muted);
        painter.drawText(QPointF(Left + width + 12, baseline), qtext(s.withoutErrorsNote));
    }

    // One figure: bold label, then the value with its unit.
    auto figure = [&](double x, const ResultRow& row) {
        const QFont bold = sans(13, true);
        const QString label = qtext(row.label);
        painter.setPen(muted);
        painter.setFont(bold);
        painter.drawText(QPointF(x, baseline), label);
        painter.setPen(text);
        painter.setFont(sans(13));
        painter.drawText(QPointF(x + QFontMetricsF(bold).horizontalAdvance(label) + 6, baseline),
                         qtext(row.value));
    };
    baseline += LineHeight + 2;
    for (std::size_t i = 0; i < s.fields.size(); ++i) {
        if (i == 4) {
            baseline += LineHeight;
        }
        figure(Left + static_cast<int>(i % 4) * ColumnWidth, s.fields[i]);
    }
    baseline += LineHeight;
    int column = 0;
    for (const ResultRow& row : s.fitFigures) {
        figure(Left + column++ * ColumnWidth, row);
    }

    // The verdict, wrapped: "Noch kein Urteil: ..." takes two lines.
    const QFont verdictFont = sans(13, true, true);
    const QFontMetricsF verdictMetrics(verdictFont);
    painter.setPen(text);
    painter.setFont(verdictFont);
    const QRectF verdictBox(Left, baseline + LineHeight - verdictMetrics.ascent(),
                            ChartWidth - 2 * Left, 3 * verdictMetrics.lineSpacing());
    QRectF used;
    painter.drawText(verdictBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, qtext(s.verdict),
                     &used);
    baseline = static_cast<int>(std::ceil(used.bottom() - verdictMetrics.descent()));

    // The least-squares orbit: its legend (the red curve over the chart) and
    // the fitted elements, three to a line.
    if (s.legend.empty()) {
        return;
    }
    baseline += LineHeight + 4;
    const double legendY = baseline - 4.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(FittedCurveColour, 2));
    painter.drawLine(QPointF(Left, legendY), QPointF(Left + 22, legendY));
    painter.restore();
    painter.setPen(text);
    painter.setFont(sans(13, true));
    painter.drawText(QPointF(Left + 28, baseline), qtext(s.legend));
    constexpr int FitLeft = Left + 196;
    constexpr int FitColumnWidth = 238;
    for (std::size_t i = 0; i < s.fittedFigures.size(); ++i) {
        if (i == 3) {
            baseline += LineHeight;
        }
        figure(FitLeft + static_cast<int>(i % 3) * FitColumnWidth, s.fittedFigures[i]);
    }
}

namespace {

// --- Result sheet ---------------------------------------------------------

// Sheet coordinates are PostScript points on A4 portrait (595 x 842).
constexpr double SheetWidth = 595.0;
constexpr double SheetHeight = 842.0;
constexpr double Margin = SheetMargin;
constexpr double ContentWidth = SheetWidth - 2 * Margin;
constexpr double ContentBottom = SheetHeight - Margin;
constexpr int SheetResolution = 600; // [dpi] of the PDF's device space
// The chart gives way to the text where a page would overflow, down to this
// width (it keeps its 2:1 shape).
constexpr double MinimumChartWidth = 280.0;

// Lays out `text` (plain or rich) in `width` and draws it with its top at
// `top`; returns the height it took.
double paragraph(QPainter& painter, double left, double top, double width, const QString& text,
                 const QFont& font, const QColor& colour, bool rich = false) {
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(colour.name()));
    document.setTextWidth(width);
    const QString escaped = rich ? text : text.toHtmlEscaped();
    document.setHtml(QStringLiteral("<body>") + escaped + QStringLiteral("</body>"));
    painter.save();
    painter.translate(left, top);
    document.drawContents(&painter);
    painter.restore();
    return document.size().height();
}

// How each kind of note is set.
struct NoteStyle {
    QFont font;
    QColor colour;
    bool rich;
};

// Paints the result sheet part by part, top to bottom: each part starts at
// `y`, the top of what is still free [pt], and moves it below itself.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, const ResultContent& content)
        : m_painter(painter), m_c(content), m_s(content.sheet) {}

    double y = Margin;

    // The program, and the title naming the system.
    void title() {
        m_painter.setPen(Muted);
        m_painter.setFont(sans(9));
        m_painter.drawText(QPointF(Margin, y + 9), qtext(m_s.program));
        y += 13;
        m_painter.setPen(Black);
        m_painter.setFont(sans(18, true));
        m_painter.drawText(QPointF(Margin, y + 18), qtext(m_s.title));
        y += 28;
    }

    // A line to write the name on, and the date (the title names the system).
    void nameAndDate(const QDate& date) {
        const double dateX = Margin + ContentWidth - 110;
        labelled(Margin, qtext(m_s.nameLabel), QString());
        labelled(dateX, qtext(m_s.dateLabel),
                 date.toString(qtext(TextId::SheetDateFormat, m_c.language)));
        m_painter.setPen(QPen(Black, 0.6));
        m_painter.drawLine(QPointF(Margin + LabelWidth, y + 12), QPointF(dateX - 16, y + 12));
        y += 22;
    }

    // The chart, drawn again as vectors `chartWidth` wide, the curve over it
    // and, while there is one, the least-squares curve in red as in the
    // window, with a legend saying which curve is which.
    void chart(double chartWidth) {
        const double scale = chartWidth / ChartWidth;
        const double chartLeft = Margin + (ContentWidth - chartWidth) / 2;
        const QRectF chartRect(0, 0, ChartWidth, ChartHeight);
        m_painter.save();
        m_painter.translate(chartLeft, y);
        m_painter.scale(scale, scale);
        paintChart(m_painter, chartContent(m_c.system, m_c.language));
        m_painter.setClipRect(chartRect);
        m_painter.setPen(QPen(Black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(curvePath(m_c.system, m_c.positions));
        if (m_c.leastSquares) {
            drawFittedCurve(m_painter, *m_c.leastSquares, m_c.system);
        }
        m_painter.setClipping(false);
        m_painter.setPen(QPen(Rule, 1.0));
        m_painter.drawRect(chartRect);
        m_painter.restore();
        y += ChartHeight * scale + 4;
        if (m_s.legend.size() == 2) {
            const double x = legendSample(chartLeft, Black, 0.7, qtext(m_s.legend[0]));
            legendSample(x, FittedCurveColour, 1.1, qtext(m_s.legend[1]));
            y += 11;
        }
        y += 8;
    }

    // Two columns: the results on the left, the fit measure on the right.
    void resultsAndFit() {
        double left = headingAt(Margin, y, qtext(m_s.orbit.heading));
        const double meaningAt = meaningColumn(m_s.orbit.rows);
        for (const ResultRow& r : m_s.orbit.rows) {
            left = row(Margin, left, r, meaningAt);
        }
        double right = headingAt(RightX, y, qtext(m_s.fit.heading));
        const double fitMeaningAt = meaningColumn(m_s.fit.rows);
        for (const ResultRow& r : m_s.fit.rows) {
            right = row(RightX, right, r, fitMeaningAt);
        }
        right += notes(RightX, right, ColumnWidth, m_s.fit.notes, Spacing::UnderRows);
        y = std::max(left, right) + 6;
    }

    // The mass function across the page: the fit note above makes the right
    // column the longer one already.
    void massFunction() {
        const ResultSection& s = m_s.massFunction;
        y = ruled(Margin, y, ContentWidth, qtext(s.heading));
        const double meaningAt = meaningColumn(s.rows);
        double bottom = y;
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            bottom = row(i % 2 == 0 ? Margin : RightX, y, s.rows[i], meaningAt);
        }
        y = bottom + 6 + notes(Margin, bottom, ContentWidth, s.notes, Spacing::UnderRows);
    }

    // The least-squares orbit, while there is one: its table in two columns,
    // and the warning where the points cover too little of an orbit.
    void leastSquares() {
        if (!m_s.leastSquares) {
            return;
        }
        const ResultSection& s = *m_s.leastSquares;
        y = ruled(Margin, y, ContentWidth, qtext(s.heading));
        const std::size_t half = (s.rows.size() + 1) / 2;
        const double meaningAt = meaningColumn(s.rows);
        double bottom = y;
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            const double x = i < half ? Margin : RightX;
            const double top = y + static_cast<double>(i < half ? i : i - half) * RowHeight;
            bottom = std::max(bottom, row(x, top, s.rows[i], meaningAt));
        }
        y = bottom + 2;
        const double warning = notes(Margin, y, ContentWidth, s.notes);
        y += (s.notes.empty() ? 0 : 2 + warning) + 6;
    }

    // The task the sheet was made under, while one runs: its words and
    // whether the curve reached its goal.
    void task() {
        if (!m_s.task) {
            return;
        }
        y = ruled(Margin, y, ContentWidth, qtext(m_s.task->heading));
        y += notes(Margin, y, ContentWidth, m_s.task->notes) + 6;
    }

    // Any section across the page: its rows in two columns, then its notes.
    void section(const ResultSection& s) {
        y = ruled(Margin, y, ContentWidth, qtext(s.heading));
        const std::size_t half = (s.rows.size() + 1) / 2;
        const double meaningAt = meaningColumn(s.rows);
        double bottom = y;
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            const double x = i < half ? Margin : RightX;
            const double top = y + static_cast<double>(i < half ? i : i - half) * RowHeight;
            bottom = std::max(bottom, row(x, top, s.rows[i], meaningAt));
        }
        y = bottom + (s.rows.empty() ? 0 : 2);
        y += notes(Margin, y, ContentWidth, s.notes) + 8;
    }

    // The verdict across the page.
    void verdict() {
        heading(qtext(m_s.companion.heading));
        y += notes(Margin, y, ContentWidth, m_s.companion.notes) + 8;
    }

    // "Masse und Neigung", while the curve meets the points: its notes across.
    void massView() {
        if (!m_s.massView) {
            return;
        }
        y = ruled(Margin, y, ContentWidth, qtext(m_s.massView->heading));
        y += notes(Margin, y, ContentWidth, m_s.massView->notes) + 6;
    }

    // Where the points come from: one citation per paper.
    void sources() {
        heading(qtext(m_s.sources.heading));
        y += notes(Margin, y, ContentWidth, m_s.sources.notes, Spacing::Apart);
    }

private:
    static constexpr double LabelWidth = 40;
    static constexpr double ColumnGap = 20;
    static constexpr double ColumnWidth = (ContentWidth - ColumnGap) / 2;
    static constexpr double RightX = Margin + ColumnWidth + ColumnGap;
    static constexpr double RowHeight = 13;
    // Where a row's meaning starts, unless a longer name needs more room.
    static constexpr double MeaningAt = 74;
    static constexpr double MeaningGap = 6;
    static inline const QColor Black{0, 0, 0};
    static inline const QColor Muted{89, 89, 89};
    static inline const QColor Rule{160, 160, 160};

    static QFont label() { return sans(10, true); }
    static QFont value() { return sans(10); }
    static QFont small() { return sans(8); }
    static QFont headingFont() { return sans(11, true); }

    static NoteStyle style(NoteKind kind) {
        switch (kind) {
        case NoteKind::Plain:
            return {small(), Muted, false};
        case NoteKind::Rich:
            return {small(), Muted, true};
        case NoteKind::Caution:
            return {sans(8, true), Black, false};
        case NoteKind::Verdict:
            return {sans(10, true), Black, false};
        }
        return {small(), Muted, false};
    }

    // How notes stand: close together; a point below rows above them, with
    // two points more under each; or a point apart, as the citations.
    enum class Spacing { Close, UnderRows, Apart };

    // The notes one below the other from `top`; returns the height they took.
    // A note after the verdict keeps a little distance from it.
    double notes(double left, double top, double width, const std::vector<ResultNote>& list,
                 Spacing spacing = Spacing::Close) {
        const double lead = spacing == Spacing::UnderRows ? 1 : 0;
        const double after = spacing == Spacing::UnderRows ? 2 : 0;
        double at = top;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ResultNote& n = list[i];
            const NoteStyle st = style(n.kind);
            if (i > 0 && list[i - 1].kind == NoteKind::Verdict) {
                at += 2;
            }
            const double h = paragraph(m_painter, left, at + lead, width, qtext(n.text), st.font,
                                       st.colour, st.rich);
            // The note on points without errors stands close above the first citation.
            at += h + after + (spacing == Spacing::Apart && n.kind == NoteKind::Plain ? 1 : 0);
        }
        return at - top;
    }

    // The meaning column of a section's rows: at `MeaningAt`, or right of
    // the longest name that has a meaning beside it, so that no name runs
    // into its meaning.
    static double meaningColumn(const std::vector<ResultRow>& rows) {
        double at = MeaningAt;
        const QFontMetricsF metrics(label());
        for (const ResultRow& r : rows) {
            if (!r.meaning.empty()) {
                at = std::max(at, metrics.horizontalAdvance(qtext(r.label)) + MeaningGap);
            }
        }
        return at;
    }

    // "Name:" and what follows it, on the line at `y`.
    void labelled(double x, const QString& name, const QString& text) {
        m_painter.setPen(Black);
        m_painter.setFont(label());
        m_painter.drawText(QPointF(x, y + 10), name);
        m_painter.setFont(value());
        m_painter.drawText(QPointF(x + LabelWidth, y + 10), text);
    }

    // A short line of the curve's colour and its name; returns where the next starts.
    double legendSample(double x, const QColor& colour, double width, const QString& name) {
        m_painter.setPen(QPen(colour, width));
        m_painter.drawLine(QPointF(x, y + 5.5), QPointF(x + 16, y + 5.5));
        m_painter.setPen(Black);
        m_painter.setFont(small());
        m_painter.drawText(QPointF(x + 20, y + 8), name);
        return x + 20 + QFontMetricsF(small()).horizontalAdvance(name) + 14;
    }

    // A heading with a rule under it, `width` wide; returns the top below it.
    double ruled(double x, double top, double width, const QString& text) {
        m_painter.setPen(Black);
        m_painter.setFont(headingFont());
        m_painter.drawText(QPointF(x, top + 11), text);
        m_painter.setPen(QPen(Rule, 0.5));
        m_painter.drawLine(QPointF(x, top + 14.5), QPointF(x + width, top + 14.5));
        return top + 19;
    }

    double headingAt(double x, double top, const QString& text) {
        return ruled(x, top, ColumnWidth, text);
    }

    // A heading without a rule, across the page at `y`.
    void heading(const QString& text) {
        m_painter.setPen(Black);
        m_painter.setFont(headingFont());
        m_painter.drawText(QPointF(Margin, y + 11), text);
        y += 16;
    }

    // One row of a column: name, a few words of meaning from `meaningAt`,
    // the figure flush right; returns the top of the next row.
    double row(double x, double top, const ResultRow& r, double meaningAt) {
        m_painter.setPen(Black);
        m_painter.setFont(label());
        m_painter.drawText(QPointF(x, top + 10), qtext(r.label));
        m_painter.setPen(Muted);
        m_painter.setFont(small());
        m_painter.drawText(QPointF(x + meaningAt, top + 10), qtext(r.meaning));
        m_painter.setPen(Black);
        m_painter.setFont(value());
        const QString figure = qtext(r.value);
        const double w = QFontMetricsF(value()).horizontalAdvance(figure);
        m_painter.drawText(QPointF(x + ColumnWidth - w, top + 10), figure);
        return top + RowHeight;
    }

    QPainter& m_painter;
    const ResultContent& m_c;
    const SheetContent& m_s;
};

// Paints the sheet with the chart `chartWidth` wide; returns the bottom of
// the last text [pt].
double paintSheet(QPainter& painter, const ResultContent& s, const QDate& date, double chartWidth) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    SheetPainter sheet(painter, s);
    sheet.title();
    sheet.nameAndDate(date);
    sheet.task();
    sheet.chart(chartWidth);
    sheet.resultsAndFit();
    sheet.massFunction();
    sheet.leastSquares();
    sheet.verdict();
    sheet.massView();
    sheet.sources();
    return sheet.y;
}

} // namespace

std::vector<double> curveVelocitiesAt(SystemId system, const SliderPositions& positions,
                                      const std::vector<FitPoint>& points) {
    return sampledCurve(system, positions, points).curveVelocities();
}

QPainterPath curvePath(SystemId system, const SliderPositions& positions) {
    PathCanvas canvas;
    trace(system, positions, canvas);
    return canvas.path;
}

QString defaultResultFileName(SystemId system, ResultFile kind, Language language) {
    const TextId name = kind == ResultFile::Picture ? TextId::WindowPictureFile
                        : kind == ResultFile::Sheet ? TextId::WindowSheetFile
                                                    : TextId::WindowTableFile;
    return qtext(text(name, language, {caption(system, language)}));
}

void drawFittedCurve(QPainter& painter, const OrbitFit& fit, SystemId system) {
    if (!fit.ok()) {
        return;
    }
    QPolygonF curve;
    for (const CurvePoint& p : fittedCurve(fit.elements, system)) {
        curve << QPointF(p.x, p.y);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FittedCurveColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(curve);
    painter.restore();
}

QImage withFittedCurve(const QImage& chartArea, const OrbitFit& fit, SystemId system) {
    QImage image = chartArea.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    drawFittedCurve(painter, fit, system);
    painter.end();
    return image;
}

QImage captionedChart(const QImage& chartArea, const ResultContent& summary) {
    QImage image(ChartWidth, ChartHeight + CaptionStripHeight, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    QPainter painter(&image);
    const QImage area = chartArea.convertToFormat(QImage::Format_RGB32);
    if (area.size() == QSize(ChartWidth, ChartHeight)) {
        painter.drawImage(QPoint(0, 0), area); // pixel for pixel
    } else {
        painter.drawImage(QRect(0, 0, ChartWidth, ChartHeight), area); // e.g. a high-DPI grab
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    drawCaptionStrip(painter, summary, ChartHeight);
    painter.end();
    return image;
}

bool saveCaptionedChart(const QString& path, const QImage& chartArea, const ResultContent& summary,
                        QString* error) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!captionedChart(chartArea, summary).save(&buffer, "PNG")) {
        if (error) {
            *error = failureMessage(path, qtext(TextId::SavePictureNotMade, summary.language),
                                    summary.language);
        }
        return false;
    }
    return writeFileAtomically(path, png, error, summary.language);
}

namespace {

// The chart's width on the sheet: the full width where everything fits below
// it, else as much narrower as the text needs (a dry run measures it).
double sheetChartWidth(const ResultContent& summary, const QDate& date) {
    QPicture dryRun;
    QPainter painter(&dryRun);
    const double bottom = paintSheet(painter, summary, date, ContentWidth);
    painter.end();
    const double overflow = bottom - ContentBottom;
    return overflow <= 0 ? ContentWidth
                         : std::max(MinimumChartWidth, ContentWidth - 2 * std::ceil(overflow));
}

} // namespace

bool saveResultSheet(const QString& path, const ResultContent& summary, const QDate& date,
                     QString* error) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(SheetResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setTitle(qtext(summary.sheet.pdfTitle));
        writer.setCreator(qtext(TextId::ProgramTitle, summary.language));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error) {
                *error = failureMessage(path, qtext(TextId::SaveSheetNotMade, summary.language),
                                        summary.language);
            }
            return false;
        }
        painter.scale(SheetResolution / 72.0, SheetResolution / 72.0); // points
        paintSheet(painter, summary, date, sheetChartWidth(summary, date));
        painter.end();
    }
    return writeFileAtomically(path, pdf, error, summary.language);
}

bool saveTeacherSheet(const QString& path, const TeacherSheet& sheet, Language language,
                      QString* error) {
    // The sheet's own painter: its title, the stored best fit over the chart,
    // then each section.
    ResultContent content;
    content.system = sheet.system;
    content.positions = sheet.bestFit;
    content.language = language;
    content.sheet.program = sheet.program;
    content.sheet.title = sheet.title;
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(SheetResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setTitle(qtext(sheet.title));
        writer.setCreator(qtext(TextId::ProgramTitle, language));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error) {
                *error = failureMessage(path, qtext(TextId::SaveSheetNotMade, language), language);
            }
            return false;
        }
        painter.scale(SheetResolution / 72.0, SheetResolution / 72.0); // points
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        SheetPainter page(painter, content);
        page.title();
        if (sheet.hasBestFit) {
            page.chart(ContentWidth * 0.8);
        }
        for (const ResultSection& s : sheet.sections) {
            page.section(s);
        }
        painter.end();
    }
    return writeFileAtomically(path, pdf, error, language);
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         Language language) {
    auto fail = [&](TextId reason) {
        if (error) {
            *error = failureMessage(path, qtext(reason, language), language);
        }
        return false;
    };
    if (path.isEmpty()) {
        return fail(TextId::SaveNoFileName);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = failureMessage(path, openFailureReason(path, language), language);
        }
        return false;
    }
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return fail(TextId::SaveWriteError);
    }
    if (!file.commit()) {
        return fail(TextId::SaveNotFinished);
    }
    return true;
}
