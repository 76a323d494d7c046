// SPDX-License-Identifier: GPL-3.0-or-later
#include "results.h"

#include "qtext.h"

#include "charts.h"
#include "citations.h"
#include "lesson/fittable.h"
#include "orbit/tracer.h"
#include "resources.h"
#include "systems/constants.h"
#include "systems/measurements.h"
#include "texts/numberformat.h"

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

QString caption(SystemId system) {
    const std::string_view c = referenceSystem(system).Caption;
    return QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size()));
}

// Runs the program's tracer for `positions` with the chart calibration of
// `system`, as DrawCurve does.
template <class Canvas>
void trace(SystemId system, const SliderPositions& positions, Canvas& canvas) {
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitQuantities q = computeOrbit(positions, s.StarMass);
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

// "12,8°" or "185,59 Tage": a value with its unit, if it has one.
QString withUnit(const QString& value, const QString& unit) {
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

QString solarMassUnit(Language l) {
    return qtext(TextId::UnitSolarMassShort, l);
}

// The figures of the fit panel as (label, value with unit) pairs.
std::vector<std::pair<QString, QString>> fitFigures(const ResultSummary& s) {
    const FitReportTexts& t = s.reportTexts;
    const Language l = s.language;
    return {{QStringLiteral("RMS"), withUnit(qtext(t.rms), QStringLiteral("km/s"))},
            {qtext(TextId::FigureChiSquare, l), qtext(t.chiSquare)},
            {QStringLiteral("f(M)"), withUnit(qtext(t.massFunction), solarMassUnit(l))},
            {qtext(TextId::TableMinimumMass, l), withUnit(qtext(t.minimumMass), solarMassUnit(l))}};
}

QString withoutErrorsNote(Language l) {
    return qtext(TextId::NoErrorsNote, l);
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

// The least-squares figures of the caption strip: short labels, so that three
// fit on a line next to the legend.
std::vector<std::pair<QString, QString>> fittedFigures(const OrbitFit& fit, QChar separator,
                                                       Language l) {
    const std::string sep = separatorText(separator);
    const auto uncertain = [&](double value, double sigma) {
        return qtext(withUncertainty(value, sigma, sep));
    };
    const OrbitElements& v = fit.elements;
    const OrbitElements& e = fit.sigma;
    const double degrees = 180.0 / constants::Pi;
    const QString days = QLatin1Char(' ') + qtext(TextId::FieldPeriodUnit, l);
    const QString solarMasses = QLatin1Char(' ') + solarMassUnit(l);
    return {
        {QStringLiteral("P"), uncertain(v.period, e.period) + days},
        {QStringLiteral("e"), uncertain(v.eccentricity, e.eccentricity)},
        {QStringLiteral("omega"),
         uncertain(v.omega * degrees, e.omega * degrees) + QStringLiteral("\u00B0")},
        {QStringLiteral("K"), uncertain(v.amplitude, e.amplitude) + QStringLiteral(" km/s")},
        {QStringLiteral("f(M)"), uncertain(fit.massFunction, fit.massFunctionSigma) + solarMasses},
        {qtext(TextId::TableMinimumMass, l),
         uncertain(fit.minimumMass, fit.minimumMassSigma) + solarMasses}};
}

const OrbitFit* successfulFit(const ResultSummary& s) {
    return s.leastSquares && s.leastSquares->ok() ? &*s.leastSquares : nullptr;
}

} // namespace

void drawCaptionStrip(QPainter& painter, const ResultSummary& s, int top) {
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
    painter.drawText(QPointF(Left, baseline), caption(s.system));
    if (s.withoutErrors) {
        const double width = QFontMetricsF(sans(15, true)).horizontalAdvance(caption(s.system));
        painter.setFont(sans(13, false, true));
        painter.setPen(muted);
        painter.drawText(QPointF(Left + width + 12, baseline), withoutErrorsNote(s.language));
    }

    // One figure: bold label, then the value with its unit.
    auto figure = [&](double x, const QString& label, const QString& value) {
        const QFont bold = sans(13, true);
        painter.setPen(muted);
        painter.setFont(bold);
        painter.drawText(QPointF(x, baseline), label);
        painter.setPen(text);
        painter.setFont(sans(13));
        painter.drawText(QPointF(x + QFontMetricsF(bold).horizontalAdvance(label) + 6, baseline),
                         value);
    };
    baseline += LineHeight + 2;
    for (int i = 0; i < ResultFieldCount; ++i) {
        if (i == 4) {
            baseline += LineHeight;
        }
        const FieldLabel l = resultFieldLabel(static_cast<ResultField>(i), s.language);
        figure(Left + (i % 4) * ColumnWidth, l.label,
               withUnit(s.fieldTexts[static_cast<std::size_t>(i)], l.unit));
    }
    baseline += LineHeight;
    int column = 0;
    for (const auto& [label, value] : fitFigures(s)) {
        figure(Left + column++ * ColumnWidth, label, value);
    }

    // The verdict, wrapped: "Noch kein Urteil: ..." takes two lines.
    const QFont verdictFont = sans(13, true, true);
    const QFontMetricsF verdictMetrics(verdictFont);
    painter.setPen(text);
    painter.setFont(verdictFont);
    const QRectF verdictBox(Left, baseline + LineHeight - verdictMetrics.ascent(),
                            ChartWidth - 2 * Left, 3 * verdictMetrics.lineSpacing());
    QRectF used;
    painter.drawText(verdictBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     qtext(s.reportTexts.verdict), &used);
    baseline = static_cast<int>(std::ceil(used.bottom() - verdictMetrics.descent()));

    // The least-squares orbit: its legend (the red curve over the chart) and
    // the fitted elements, three to a line.
    const OrbitFit* fit = successfulFit(s);
    if (fit == nullptr) {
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
    painter.drawText(QPointF(Left + 28, baseline), qtext(TextId::LegendLeastSquares, s.language));
    constexpr int FitLeft = Left + 196;
    constexpr int FitColumnWidth = 238;
    const std::vector<std::pair<QString, QString>> figures =
        fittedFigures(*fit, s.decimalSeparator, s.language);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (i == 3) {
            baseline += LineHeight;
        }
        figure(FitLeft + static_cast<int>(i % 3) * FitColumnWidth, figures[i].first,
               figures[i].second);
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
constexpr double MinimumChartWidth = 300.0;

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

// "−48,4 Tage (−84 Pixel)": the curve's time offset on the chart's day scale,
// with the slider's own figure after it.
QString offsetText(SystemId system, int offset, QChar sep, Language l) {
    const double days = offset / referenceSystem(system).PixelsPerDay;
    const QChar minus(0x2212);
    return qtext(TextId::SheetOffsetValue, l)
        .arg(qtext(formatFixed(days, 1, separatorText(sep))).replace(QLatin1Char('-'), minus),
             QString::number(offset).replace(QLatin1Char('-'), minus));
}

// Paints the result sheet part by part, top to bottom: each part starts at
// `y`, the top of what is still free [pt], and moves it below itself.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, const ResultSummary& summary)
        : m_painter(painter), m_s(summary), m_fit(successfulFit(summary)),
          m_language(summary.language) {}

    double y = Margin;

    // The program, and the title naming the system.
    void title() {
        m_painter.setPen(Muted);
        m_painter.setFont(sans(9));
        m_painter.drawText(QPointF(Margin, y + 9), say(TextId::ProgramTitle));
        y += 13;
        m_painter.setPen(Black);
        m_painter.setFont(sans(18, true));
        m_painter.drawText(QPointF(Margin, y + 18),
                           say(TextId::SheetTitle).arg(caption(m_s.system)));
        y += 28;
    }

    // A line to write the name on, and the date (the title names the system).
    void nameAndDate(const QDate& date) {
        const double dateX = Margin + ContentWidth - 110;
        labelled(Margin, say(TextId::SheetName), QString());
        labelled(dateX, say(TextId::SheetDate), date.toString(say(TextId::SheetDateFormat)));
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
        paintChart(m_painter, chartDescription(m_s.system), shownPoints(measurements(m_s.system)),
                   m_s.language);
        m_painter.setClipRect(chartRect);
        m_painter.setPen(QPen(Black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(curvePath(m_s.system, m_s.positions));
        if (m_fit != nullptr) {
            drawFittedCurve(m_painter, *m_fit, m_s.system);
        }
        m_painter.setClipping(false);
        m_painter.setPen(QPen(Rule, 1.0));
        m_painter.drawRect(chartRect);
        m_painter.restore();
        y += ChartHeight * scale + 4;
        if (m_fit != nullptr) {
            const double x = legendSample(chartLeft, Black, 0.7, say(TextId::LegendSliderCurve));
            legendSample(x, FittedCurveColour, 1.1, say(TextId::LegendLeastSquares));
            y += 11;
        }
        y += 8;
    }

    // Two columns: the results on the left, the fit measure on the right.
    void resultsAndFit() {
        double left = headingAt(Margin, y, say(TextId::SheetOrbitHeading));
        for (int i = 0; i < ResultFieldCount; ++i) {
            const FieldLabel l = resultFieldLabel(static_cast<ResultField>(i), m_language);
            left = row(Margin, left, l.label, l.meaning,
                       withUnit(m_s.fieldTexts[static_cast<std::size_t>(i)], l.unit));
        }
        left = row(Margin, left, say(TextId::SheetStarMass), say(TextId::SheetStarMassMeaning),
                   withUnit(qtext(formatFixed(m_s.report.starMass, 2,
                                              separatorText(m_s.decimalSeparator))),
                            solarMassUnit(m_language)));
        // The curve's phase: not among the results, but needed to draw it again.
        left = row(Margin, left, say(TextId::SheetOffset), QString(),
                   offsetText(m_s.system, m_s.positions.offset, m_s.decimalSeparator, m_language));

        const std::vector<std::pair<QString, QString>> figures = fitFigures(m_s);
        double right = headingAt(RightX, y, say(TextId::SheetFitHeading));
        right =
            row(RightX, right, figures[0].first, say(TextId::SheetRmsMeaning), figures[0].second);
        right = row(RightX, right, figures[1].first, QString(), figures[1].second);
        right += 2 + paragraph(m_painter, RightX, right + 1, ColumnWidth,
                               qtext(m_s.reportTexts.fitNote), small(), Muted);
        y = std::max(left, right) + 6;
    }

    // The mass function across the page: the fit note above makes the right
    // column the longer one already.
    void massFunction() {
        const std::vector<std::pair<QString, QString>> figures = fitFigures(m_s);
        y = ruled(Margin, y, ContentWidth, say(TextId::SheetMassFunctionHeading));
        row(Margin, y, figures[2].first, say(TextId::SheetMassFunctionMeaning), figures[2].second);
        y = row(RightX, y, figures[3].first, QString(), figures[3].second);
        y += 8 + paragraph(m_painter, Margin, y + 1, ContentWidth,
                           qtext(m_s.reportTexts.minimumNote), small(), Muted);
    }

    // The least-squares orbit, while there is one: its table in two columns,
    // and the warning where the points cover too little of an orbit.
    void leastSquares() {
        if (m_fit == nullptr) {
            return;
        }
        y = ruled(Margin, y, ContentWidth, say(TextId::SheetLeastSquaresHeading));
        const std::vector<std::pair<std::string, std::string>> rows =
            leastSquaresRows(*m_fit, m_language, separatorText(m_s.decimalSeparator));
        const std::size_t half = (rows.size() + 1) / 2;
        double bottom = y;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double x = i < half ? Margin : RightX;
            const double top = y + static_cast<double>(i < half ? i : i - half) * RowHeight;
            bottom = std::max(bottom,
                              row(x, top, qtext(rows[i].first), QString(), qtext(rows[i].second)));
        }
        y = bottom + 2;
        const QString warning = qtext(phaseCoverageWarning(*m_fit, m_language));
        if (!warning.isEmpty()) {
            y += 2 + paragraph(m_painter, Margin, y, ContentWidth, warning, sans(8, true), Black);
        }
        y += 6;
    }

    // The verdict across the page.
    void verdict() {
        heading(say(TextId::SheetCompanionHeading));
        y += paragraph(m_painter, Margin, y, ContentWidth, qtext(m_s.reportTexts.verdict),
                       sans(10, true), Black);
        y += 2;
        y += paragraph(m_painter, Margin, y, ContentWidth, qtext(massFunctionNote(m_language)),
                       small(), Muted, true);
        y += paragraph(m_painter, Margin, y, ContentWidth, qtext(m_s.reportTexts.verdictNote),
                       small(), Muted);
        y += 8;
    }

    // Where the points come from: one citation per paper.
    void sources() {
        heading(say(TextId::SheetSourceHeading));
        if (m_s.withoutErrors) {
            y += paragraph(m_painter, Margin, y, ContentWidth, withoutErrorsNote(m_language),
                           sans(8, true), Black);
        }
        for (const QString& source : dataSources(m_s.system, m_s.language)) {
            y += 1 + paragraph(m_painter, Margin, y, ContentWidth, source, small(), Muted);
        }
    }

private:
    static constexpr double LabelWidth = 40;
    static constexpr double ColumnGap = 20;
    static constexpr double ColumnWidth = (ContentWidth - ColumnGap) / 2;
    static constexpr double RightX = Margin + ColumnWidth + ColumnGap;
    static constexpr double RowHeight = 13;
    static inline const QColor Black{0, 0, 0};
    static inline const QColor Muted{89, 89, 89};
    static inline const QColor Rule{160, 160, 160};

    static QFont label() { return sans(10, true); }
    static QFont value() { return sans(10); }
    static QFont small() { return sans(8); }
    static QFont headingFont() { return sans(11, true); }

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

    // One row of a column: name, a few words of meaning, the figure flush
    // right; returns the top of the next row.
    double row(double x, double top, const QString& name, const QString& meaning,
               const QString& figure) {
        m_painter.setPen(Black);
        m_painter.setFont(label());
        m_painter.drawText(QPointF(x, top + 10), name);
        m_painter.setPen(Muted);
        m_painter.setFont(small());
        m_painter.drawText(QPointF(x + 74, top + 10), meaning);
        m_painter.setPen(Black);
        m_painter.setFont(value());
        const double w = QFontMetricsF(value()).horizontalAdvance(figure);
        m_painter.drawText(QPointF(x + ColumnWidth - w, top + 10), figure);
        return top + RowHeight;
    }

    QString say(TextId id) const { return qtext(id, m_language); }

    QPainter& m_painter;
    const ResultSummary& m_s;
    const OrbitFit* m_fit;
    Language m_language;
};

// Paints the sheet with the chart `chartWidth` wide; returns the bottom of
// the last text [pt].
double paintSheet(QPainter& painter, const ResultSummary& s, const QDate& date, double chartWidth) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    SheetPainter sheet(painter, s);
    sheet.title();
    sheet.nameAndDate(date);
    sheet.chart(chartWidth);
    sheet.resultsAndFit();
    sheet.massFunction();
    sheet.leastSquares();
    sheet.verdict();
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

ResultSummary summarizeResults(SystemId system, const SliderPositions& positions,
                               QChar decimalSeparator, std::optional<OrbitFit> leastSquares,
                               Language language) {
    const PointSummary core =
        summarizePoints(system, positions, separatorText(decimalSeparator), language);
    ResultSummary s;
    s.language = language;
    s.system = system;
    s.positions = positions;
    s.decimalSeparator = decimalSeparator;
    s.orbit = core.orbit;
    std::transform(core.fieldTexts.begin(), core.fieldTexts.end(), s.fieldTexts.begin(),
                   [](const std::string& t) { return qtext(t); });
    s.report = core.report;
    s.reportTexts = core.reportTexts;
    for (const ShownPoint& p : core.points) {
        s.points.push_back({p.day, p.v, p.sigma, qtext(p.instrument), p.curve});
    }
    s.withoutErrors = core.withoutErrors;
    if (leastSquares && leastSquares->ok()) {
        s.leastSquares = std::move(leastSquares); // a failed fit changes nothing
    }
    return s;
}

PointSummary pointSummary(const ResultSummary& s) {
    PointSummary core;
    core.system = s.system;
    core.positions = s.positions;
    core.decimalSeparator = separatorText(s.decimalSeparator);
    core.language = s.language;
    core.orbit = s.orbit;
    std::transform(s.fieldTexts.begin(), s.fieldTexts.end(), core.fieldTexts.begin(),
                   [](const QString& t) { return t.toStdString(); });
    core.report = s.report;
    core.reportTexts = s.reportTexts;
    for (const ResultPoint& p : s.points) {
        core.points.push_back({p.day, p.v, p.sigma, p.instrument.toStdString(), p.curve});
    }
    core.withoutErrors = s.withoutErrors;
    return core;
}

FieldLabel resultFieldLabel(ResultField field, Language l) {
    const FieldCaption c = fieldCaption(field, l);
    return {qtext(c.label), qtext(c.unit), qtext(c.meaning)};
}

QStringList dataSources(SystemId system, Language language) {
    QStringList sources;
    for (const Citation& c : citations(system)) {
        sources << citationText(c, language);
    }
    return sources;
}

QString defaultResultFileName(SystemId system, ResultFile kind, Language language) {
    const TextId name = kind == ResultFile::Picture ? TextId::WindowPictureFile
                        : kind == ResultFile::Sheet ? TextId::WindowSheetFile
                                                    : TextId::WindowTableFile;
    return qtext(text(name, language, {caption(system).toStdString()}));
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

QImage captionedChart(const QImage& chartArea, const ResultSummary& summary) {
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

bool saveCaptionedChart(const QString& path, const QImage& chartArea, const ResultSummary& summary,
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
double sheetChartWidth(const ResultSummary& summary, const QDate& date) {
    QPicture dryRun;
    QPainter painter(&dryRun);
    const double bottom = paintSheet(painter, summary, date, ContentWidth);
    painter.end();
    const double overflow = bottom - ContentBottom;
    return overflow <= 0 ? ContentWidth
                         : std::max(MinimumChartWidth, ContentWidth - 2 * std::ceil(overflow));
}

} // namespace

bool saveResultSheet(const QString& path, const ResultSummary& summary, const QDate& date,
                     QString* error) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(SheetResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setTitle(
            qtext(TextId::SheetPdfTitle, summary.language).arg(caption(summary.system)));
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
