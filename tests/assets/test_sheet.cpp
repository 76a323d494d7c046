// SPDX-License-Identifier: GPL-3.0-or-later
// The result sheet and the picture with a least-squares fit and with the
// longest texts: one A4 page with every line inside the margins, the
// German citations (the same as on the data page), the least-squares table
// and curve exactly while there is a fit, the offset in days, and the
// picture's legend and fitted elements.

#include "../fakewindow.h"
#include "assets/charts.h"
#include "assets/pictures.h"
#include "assets/resources.h"
#include "assets/results.h"
#include "lesson/fittable.h"
#include "orbit/leastsquares.h"
#include "orbit/measuredpoints.h"
#include "pdftext.h"
#include "systems/citations.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include "assets/qtext.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

const QRgb White = qRgb(255, 255, 255);
constexpr double PageWidth = 595;
constexpr double PageHeight = 842;

const PictureSet& pictures() {
    static const PictureSet set = renderPictures();
    return set;
}

// The least-squares orbit from the system's best fit, as the window starts it.
const OrbitFit& leastSquaresFit(SystemId system) {
    static std::map<SystemId, OrbitFit> fits;
    auto it = fits.find(system);
    if (it == fits.end()) {
        const ReferenceSystem& r = referenceSystem(system);
        it =
            fits.emplace(system, fitOrbit(fitPoints(measurements(system)),
                                          startElements(r.BestFit, system, r.StarMass), r.StarMass))
                .first;
    }
    return it->second;
}

// The longest texts the program writes into a summary: the fit note of a
// curve that reaches only some of the points (with errors: the chi-square
// sentence too), the longer "Noch kein Urteil" verdict and, with a fit, the
// phase coverage warning.
void useLongestTexts(PointSummary& s, std::optional<OrbitFit>& fit) {
    FitReport report = s.report;
    report.quality.used = report.quality.shown - 1;
    report.quality.uncertaintiesKnown = true;
    report.quality.systemicShift = -123.45;
    // The longest texts, by the characters they show.
    std::string verdict;
    std::string note;
    const auto longer = [](const std::string& a, const std::string& b) {
        return qtext(a).size() > qtext(b).size() ? a : b;
    };
    for (CurveMatch match :
         {CurveMatch::Fits, CurveMatch::MissesPoints, CurveMatch::NotMeasurable}) {
        report.match = match;
        const FitReportTexts t = fitReportTexts(report, s.language, s.decimalSeparator);
        verdict = longer(t.verdict, verdict);
        note = longer(t.verdictNote, note);
    }
    s.reportTexts = fitReportTexts(report, s.language, s.decimalSeparator);
    s.reportTexts.verdict = verdict;
    s.reportTexts.verdictNote = note;
    if (fit) {
        fit->phaseCoverage = 0.04;
    }
}

enum class Texts { BestFit, Longest };

// The summary of the shown points at the best fit and, with a fit, the
// least-squares orbit from there.
struct Results {
    PointSummary points;
    std::optional<OrbitFit> fit;
    ResultContent content() const { return resultContent(points, fit); }
};

Results results(SystemId system, bool withFit, Texts texts = Texts::BestFit,
                Language language = Language::German) {
    Results r{summarizePoints(system, referenceSystem(system).BestFit, ",", language),
              withFit ? std::optional<OrbitFit>(leastSquaresFit(system)) : std::nullopt};
    if (texts == Texts::Longest) {
        useLongestTexts(r.points, r.fit);
    }
    return r;
}

ResultContent summary(SystemId system, bool withFit, Texts texts = Texts::BestFit,
                      Language language = Language::German) {
    return results(system, withFit, texts, language).content();
}

QByteArray sheetPdf(const ResultContent& s) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    QString error;
    if (!saveResultSheet(path, s, QDate(2026, 3, 14), &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text compared without any white space: wrapped lines break anywhere,
// even inside a DOI after its slash.
QString squeezed(QString text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

QString sheetText(const ResultContent& s) {
    const std::vector<pdftext::Page> pages = pdftext::pages(sheetPdf(s));
    return pages.empty() ? QString() : pages.front().text;
}

// The strip alone on a PDF page of its own size (1 pt per pixel), to read
// back its text and where it stands.
pdftext::Page stripPage(const ResultContent& s) {
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(constants::ChartWidth, CaptionStripHeight), QPageSize::Point),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter(&writer);
        drawCaptionStrip(painter, s, 0);
    }
    const std::vector<pdftext::Page> pages = pdftext::pages(pdf);
    return pages.empty() ? pdftext::Page() : pages.front();
}

bool isFittedRed(QRgb c) {
    return qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 60;
}

int countIn(const QImage& image, const QRect& rect, bool (*test)(QRgb)) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            count += test(image.pixel(x, y));
        }
    }
    return count;
}

bool isInk(QRgb c) {
    return c != White;
}

// "−48,4 Tage (−84 Pixel)" worked out here from the chart's scale.
QString expectedOffset(SystemId system, int offset, QChar sep) {
    const double days = offset / referenceSystem(system).PixelsPerDay;
    QString text = QStringLiteral("%1 Tage (%2 Pixel)")
                       .arg(QString::number(days, 'f', 1), QString::number(offset));
    text.replace(QLatin1Char('.'), sep);
    return text.replace(QLatin1Char('-'), QChar(0x2212));
}

void addRowPerSystemAndFit() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<bool>("withFit");
    for (const ReferenceSystem& r : referenceSystems()) {
        for (bool fit : {false, true}) {
            QTest::addRow("%s, %s", r.Caption.data(), fit ? "least-squares fit" : "no fit")
                << r.id << fit;
        }
    }
}

// The texts of `content` in the order the sheet (or the strip) draws them,
// each run of a row in its own entry: name, meaning, value. Rich text
// without its tags.
QStringList drawnOrder(const std::vector<ResultRow>& rows) {
    QStringList texts;
    for (const ResultRow& r : rows) {
        texts << qtext(r.label);
        if (!r.meaning.empty()) {
            texts << qtext(r.meaning);
        }
        texts << qtext(r.value);
    }
    return texts;
}

QStringList drawnOrder(const ResultSection& s) {
    QStringList texts{qtext(s.heading)};
    texts << drawnOrder(s.rows);
    for (const ResultNote& n : s.notes) {
        QString note = qtext(n.text);
        if (n.kind == NoteKind::Rich) {
            note.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        }
        texts << note;
    }
    return texts;
}

QStringList sheetOrder(const SheetContent& s) {
    QStringList texts{qtext(s.program), qtext(s.title), qtext(s.nameLabel), qtext(s.dateLabel)};
    for (const std::string& legend : s.legend) {
        texts << qtext(legend);
    }
    texts << drawnOrder(s.orbit) << drawnOrder(s.fit) << drawnOrder(s.massFunction);
    if (s.leastSquares) {
        texts << drawnOrder(*s.leastSquares);
    }
    texts << drawnOrder(s.companion) << drawnOrder(s.sources);
    return texts;
}

QStringList stripOrder(const CaptionStripContent& s) {
    QStringList texts{qtext(s.caption)};
    if (!s.withoutErrorsNote.empty()) {
        texts << qtext(s.withoutErrorsNote);
    }
    texts << drawnOrder(s.fields) << drawnOrder(s.fitFigures) << qtext(s.verdict);
    if (!s.legend.empty()) {
        texts << qtext(s.legend) << drawnOrder(s.fittedFigures);
    }
    return texts;
}

// Where `texts` are not found in `page`'s text one after the other (white
// space aside): the first one missing, else empty.
QString missingInOrder(const QStringList& texts, const QString& page) {
    const QString squeezedPage = squeezed(page);
    qsizetype at = 0;
    for (const QString& t : texts) {
        const qsizetype found = squeezedPage.indexOf(squeezed(t), at);
        if (found < 0) {
            return t;
        }
        at = found + squeezed(t).size();
    }
    return {};
}

// The sheet's columns as it lays them out [pt].
constexpr double ColumnGap = 20;
constexpr double ColumnWidth = (PageWidth - 2 * SheetMargin - ColumnGap) / 2;
constexpr double RightColumnX = SheetMargin + ColumnWidth + ColumnGap;

struct Column {
    double left;
    double right;
};
constexpr Column LeftColumn{SheetMargin, SheetMargin + ColumnWidth};
constexpr Column RightColumn{RightColumnX, PageWidth - SheetMargin};

// The box of `text` among `runs` from `next` on: one run, or several one
// after the other where the writer split it (at a glyph of another font);
// `next` moves past them. White space aside.
std::optional<QRectF> drawnText(const QString& text, const std::vector<pdftext::TextRun>& runs,
                                std::size_t& next) {
    const QString wanted = squeezed(text);
    for (std::size_t i = next; i < runs.size(); ++i) {
        QString joined;
        QRectF box;
        for (std::size_t j = i; j < runs.size(); ++j) {
            joined += squeezed(runs[j].text);
            box = box.isNull() ? runs[j].box : box.united(runs[j].box);
            if (joined == wanted) {
                next = j + 1;
                return box;
            }
            if (joined.isEmpty() || !wanted.startsWith(joined)) {
                break;
            }
        }
    }
    return std::nullopt;
}

// Finds the runs of each row of `rows` among `runs` from `next` on, in the
// order they are drawn, and says where one leaves its column (`columnOf` gives
// the column of row i) or runs into the one before it; empty if none does.
QString rowsOutsideColumns(const std::vector<ResultRow>& rows,
                           const std::vector<pdftext::TextRun>& runs, std::size_t& next,
                           Column (*columnOf)(std::size_t i, std::size_t count)) {
    constexpr double Rounding = 0.05;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Column column = columnOf(i, rows.size());
        double previousRight = column.left - Rounding;
        for (const QString& t : drawnOrder({rows[i]})) {
            const std::optional<QRectF> found = drawnText(t, runs, next);
            if (!found) {
                return QStringLiteral("\"%1\" not drawn").arg(t);
            }
            const QRectF& b = *found;
            if (b.left() < previousRight || b.right() > column.right + Rounding) {
                return QStringLiteral("\"%1\" at %2 - %3, column %4 - %5, previous word ends at %6")
                    .arg(t)
                    .arg(b.left())
                    .arg(b.right())
                    .arg(column.left)
                    .arg(column.right)
                    .arg(previousRight);
            }
            previousRight = b.right();
        }
    }
    return {};
}

Column leftColumn(std::size_t, std::size_t) {
    return LeftColumn;
}
Column rightColumn(std::size_t, std::size_t) {
    return RightColumn;
}
Column alternating(std::size_t i, std::size_t) {
    return i % 2 == 0 ? LeftColumn : RightColumn;
}
Column halves(std::size_t i, std::size_t count) {
    return i < (count + 1) / 2 ? LeftColumn : RightColumn;
}

void addRowPerSystemFitAndLanguage() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<bool>("withFit");
    QTest::addColumn<Language>("language");
    for (Language language : {Language::German, Language::English}) {
        for (const ReferenceSystem& r : referenceSystems()) {
            for (bool fit : {false, true}) {
                QTest::addRow("%s, %s, %s", r.Caption.data(), fit ? "least-squares fit" : "no fit",
                              language == Language::English ? "English" : "German")
                    << r.id << fit << language;
            }
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(Language)

class TestSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void sheetFitsOnePage_data();
    void sheetFitsOnePage();
    void sheetCitesThePapersInGerman_data() { addRowPerSystem(); }
    void sheetCitesThePapersInGerman();
    void dataPageGivesTheSameCitations();
    void leastSquaresTableWhileThereIsAFit_data() { addRowPerSystemAndFit(); }
    void leastSquaresTableWhileThereIsAFit();
    void failedFitLeavesTheSheetAsWithout();
    void englishSheetCarriesTheCaution();
    void offsetInDays_data();
    void offsetInDays();

    void pictureShowsTheFit_data() { addRowPerSystemAndFit(); }
    void pictureShowsTheFit();
    void sheetSaysItsContentInOrder_data() { addRowPerSystemFitAndLanguage(); }
    void sheetSaysItsContentInOrder();
    void noTwoWordsOverlapAndRowsKeepTheirColumns_data() { addRowPerSystemFitAndLanguage(); }
    void noTwoWordsOverlapAndRowsKeepTheirColumns();
    void stripTextStaysInTheStrip_data();
    void stripTextStaysInTheStrip();
    void fittedCurveOverAChart_data() { addRowPerSystem(); }
    void fittedCurveOverAChart();
};

void TestSheet::initTestCase() {
    pictures();
    for (const ReferenceSystem& r : referenceSystems()) {
        QVERIFY2(leastSquaresFit(r.id).ok(),
                 fitFailureText(leastSquaresFit(r.id), Language::German, ",").c_str());
    }
}

void TestSheet::sheetFitsOnePage_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<bool>("withFit");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<Language>("language");
    for (Language language : {Language::German, Language::English}) {
        for (const ReferenceSystem& r : referenceSystems()) {
            for (bool fit : {false, true}) {
                for (Texts texts : {Texts::BestFit, Texts::Longest}) {
                    QTest::addRow("%s, %s, %s%s", r.Caption.data(),
                                  fit ? "least-squares fit" : "no fit",
                                  texts == Texts::Longest ? "longest texts" : "best-fit texts",
                                  language == Language::English ? ", in English" : "")
                        << r.id << fit << texts << language;
                }
            }
        }
    }
}

// One A4 page, and every line of text inside the margins: nothing cut off
// at the bottom, nothing past the right edge.
void TestSheet::sheetFitsOnePage() {
    QFETCH(SystemId, system);
    QFETCH(bool, withFit);
    QFETCH(Texts, texts);
    QFETCH(Language, language);
    const ResultContent s = summary(system, withFit, texts, language);
    const QByteArray pdf = sheetPdf(s);
    const std::vector<pdftext::Page> pages = pdftext::pages(pdf);
    QCOMPARE(pages.size(), std::size_t(1));
    const pdftext::Page& page = pages.front();
    QCOMPARE(page.mediaBox.size().toSize(), QSize(595, 842));

    const QRectF printable(QPointF(SheetMargin, SheetMargin),
                           QPointF(PageWidth - SheetMargin, PageHeight - SheetMargin));
    QVERIFY(page.runs.size() > 60);
    // The file's advances are whole thousandths of an em: a right-aligned
    // figure may end a few hundredths of a point off.
    constexpr double Rounding = 0.05;
    double lowest = 0;
    for (const pdftext::TextRun& run : page.runs) {
        const QRectF& b = run.box;
        QVERIFY2(b.left() >= printable.left() - Rounding &&
                     b.right() <= printable.right() + Rounding &&
                     b.top() >= printable.top() - Rounding &&
                     b.bottom() <= printable.bottom() + Rounding,
                 qPrintable(QStringLiteral("\"%1\" at (%2, %3) - (%4, %5)")
                                .arg(run.text)
                                .arg(b.left())
                                .arg(b.top())
                                .arg(b.right())
                                .arg(b.bottom())));
        lowest = std::max(lowest, b.bottom());
    }
    // Everything is there, down to the last citation and the long texts.
    const QString text = squeezed(page.text);
    QVERIFY(text.contains(squeezed(qtext(citationTexts(system, language).back()))));
    QVERIFY(text.contains(squeezed(qtext(s.strip.verdict))));
    QVERIFY(text.contains(squeezed(qtext(s.sheet.fit.notes.at(0).text))));
    QVERIFY(text.contains(squeezed(qtext(TextId::SheetCompanionHeading, language))));
    QVERIFY(text.contains(squeezed(chartTitle(system, language)))); // the chart's own title
    qInfo("lowest line ends at %.1f pt of %.1f", lowest, printable.bottom());
}

void TestSheet::sheetCitesThePapersInGerman() {
    QFETCH(SystemId, system);
    const QString text = sheetText(summary(system, false));
    const QString plain = squeezed(text);
    QVERIFY(!publications(system).empty());
    for (const Publication& p : publications(system)) {
        const QString cited = qtext(citationText(p, Language::German));
        QVERIFY2(plain.contains(squeezed(cited)), qPrintable(cited));
        QCOMPARE(plain.count(squeezed(qtext(p.doi))), 1);   // each paper once
        QCOMPARE(plain.count(squeezed(qtext(p.title))), 1); // BH3's two files: still one entry
        QVERIFY(cited.contains(QStringLiteral("\u201E") + qtext(p.title) + "\u201C"));
        QVERIFY(qtext(citationAuthors(p, Language::German))
                    .endsWith(QStringLiteral("u. a."))); // German "et al."
    }
    // Nothing of the data files' English comments.
    for (const char* english :
         {"RV table", "MODEL POINTS", "Source:", "et al.", "arXiv:", "must say", "Any program"}) {
        QVERIFY2(!text.contains(QLatin1String(english)), english);
    }
    // Measured points with their errors: no note that they lack them; points
    // without any error get that note before the sources.
    const QString noErrors = squeezed(qtext(TextId::NoErrorsNote, Language::German));
    QVERIFY(!plain.contains(noErrors));
    Results withoutErrors = results(system, false);
    withoutErrors.points.withoutErrors = true;
    QVERIFY(squeezed(sheetText(withoutErrors.content())).contains(noErrors));
}

// The data page cites the same papers in the same words, so that the two
// cannot drift apart.
void TestSheet::dataPageGivesTheSameCitations() {
    initAssetResources();
    QFile file(QStringLiteral(":/assets/pages/data.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString page = QString::fromUtf8(file.readAll());
    page.remove(QRegularExpression(QStringLiteral("<!--.*?-->"),
                                   QRegularExpression::DotMatchesEverythingOption));
    page.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    page.remove(QStringLiteral("&shy;"));
    page.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    page = page.simplified();
    QStringList dois;
    for (const ReferenceSystem& r : referenceSystems()) {
        for (const Publication& p : publications(r.id)) {
            const QString cited = qtext(citationText(p, Language::German));
            QVERIFY2(page.contains(cited), qPrintable(cited));
            QVERIFY2(p.doi.starts_with("10."), p.doi.c_str());
            QVERIFY(p.year >= 2023);
            dois << qtext(p.doi);
        }
    }
    dois.removeDuplicates();
    QCOMPARE(dois.size(), 5); // BH1 two papers, the others one each
    QCOMPARE(publications(SystemId::GaiaBH1).size(), std::size_t(2));
}

void TestSheet::leastSquaresTableWhileThereIsAFit() {
    QFETCH(SystemId, system);
    QFETCH(bool, withFit);
    const ResultContent s = summary(system, withFit);
    QCOMPARE(s.leastSquares.has_value(), withFit);
    const QByteArray pdf = sheetPdf(s);
    const std::vector<pdftext::Page> pages = pdftext::pages(pdf);
    QCOMPARE(pages.size(), std::size_t(1));
    const QString text = squeezed(pages.front().text);

    const OrbitFit& fit = leastSquaresFit(system);
    const std::vector<std::pair<std::string, std::string>> rows =
        leastSquaresRows(fit, Language::German, ",");
    QCOMPARE(rows.size(), std::size_t(10));
    for (const auto& [label, value] : rows) { // each row: its caption, then its value
        const QString row = qtext(label + value);
        QVERIFY2(text.contains(squeezed(row)) == withFit, qPrintable(row));
    }
    QCOMPARE(text.contains(QStringLiteral("Ausgleichsrechnung")), withFit);
    // The warning where the points cover too little of the orbit (BH2: about an eighth
    // under the period least squares finds).
    const QString warning = qtext(phaseCoverageWarning(fit, Language::German));
    QCOMPARE(!warning.isEmpty(), system == SystemId::GaiaBH2);
    if (!warning.isEmpty()) {
        QCOMPARE(text.contains(squeezed(warning)), withFit);
    }
    // The fitted curve in the window's red over the chart (a line segment per
    // step of the fitted curve after the red stroke colour), and its legend.
    static const QRegularExpression stroke(QStringLiteral("([0-9.]+) ([0-9.]+) ([0-9.]+) SCN"));
    const QString content = QString::fromLatin1(pages.front().content);
    qsizetype redSegments = 0;
    auto it = stroke.globalMatch(content);
    QRegularExpressionMatch colour = it.hasNext() ? it.next() : QRegularExpressionMatch();
    while (colour.hasMatch()) {
        const QRegularExpressionMatch next = it.hasNext() ? it.next() : QRegularExpressionMatch();
        const QColor c =
            QColor::fromRgbF(colour.captured(1).toFloat(), colour.captured(2).toFloat(),
                             colour.captured(3).toFloat());
        if (c.toRgb() == FittedCurveColour) {
            const qsizetype end = next.hasMatch() ? next.capturedStart() : content.size();
            const QString drawn = content.mid(colour.capturedEnd(), end - colour.capturedEnd());
            redSegments = std::max(redSegments, drawn.count(QStringLiteral(" l\n")));
        }
        colour = next;
    }
    const auto curveSegments = qsizetype(fittedCurve(fit.elements, system).size()) - 1;
    QVERIFY2((redSegments >= curveSegments) == withFit,
             qPrintable(QStringLiteral("%1 red segments").arg(redSegments)));
    QCOMPARE(text.contains(QStringLiteral("KurvederRegler")), withFit);
}

// The English BH2 sheet with its least-squares fit warns in English that the
// points cover only part of the orbit (the words, not a percentage).
void TestSheet::englishSheetCarriesTheCaution() {
    const ResultContent s = summary(SystemId::GaiaBH2, true, Texts::BestFit, Language::English);
    const QString text = squeezed(sheetText(s));
    QVERIFY2(text.contains(squeezed(QStringLiteral("Caution: the points cover only"))),
             qPrintable(text.right(900)));
    QVERIFY(text.contains(squeezed(
        qtext(phaseCoverageWarning(leastSquaresFit(SystemId::GaiaBH2), Language::English)))));
    QVERIFY(!text.contains(squeezed(QStringLiteral("Vorsicht"))));
}

void TestSheet::failedFitLeavesTheSheetAsWithout() {
    const SystemId system = SystemId::GaiaNS1;
    const ReferenceSystem& r = referenceSystem(system);
    std::vector<FitPoint> three = fitPoints(measurements(system));
    three.resize(3);
    const OrbitFit failed =
        fitOrbit(three, startElements(r.BestFit, system, r.StarMass), r.StarMass);
    QVERIFY(!failed.ok());
    const ResultContent s =
        resultContent(summarizePoints(system, r.BestFit, ",", Language::German), failed);
    QVERIFY(!s.leastSquares.has_value());
    QCOMPARE(sheetText(s), sheetText(summary(system, false)));
}

void TestSheet::offsetInDays_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QString>("expected");
    // The issue's own example: BH1's best fit.
    QTest::newRow("Gaia BH1 best fit") << SystemId::GaiaBH1 << -84 << QChar(',')
                                       << QStringLiteral("\u221248,4 Tage (\u221284 Pixel)");
    QTest::newRow("Gaia BH1, decimal point") << SystemId::GaiaBH1 << -84 << QChar('.')
                                             << QStringLiteral("\u221248.4 Tage (\u221284 Pixel)");
    for (const ReferenceSystem& r : referenceSystems()) {
        QTest::addRow("%s best fit", r.Caption.data())
            << r.id << int(r.BestFit.offset) << QChar(',')
            << expectedOffset(r.id, r.BestFit.offset, ',');
    }
    QTest::newRow("Gaia BH3, positive offset")
        << SystemId::GaiaBH3 << 150 << QChar(',') << expectedOffset(SystemId::GaiaBH3, 150, ',');
    QTest::newRow("Gaia NS1, no offset")
        << SystemId::GaiaNS1 << 0 << QChar(',') << QStringLiteral("0,0 Tage (0 Pixel)");
}

void TestSheet::offsetInDays() {
    QFETCH(SystemId, system);
    QFETCH(int, offset);
    QFETCH(QChar, decimal);
    QFETCH(QString, expected);
    SliderPositions positions = referenceSystem(system).BestFit;
    positions.offset = offset;
    const QString text = squeezed(sheetText(resultContent(
        summarizePoints(system, positions, separatorText(decimal), Language::German))));
    QVERIFY2(text.contains(squeezed(QStringLiteral("Offset (Zeit)") + expected)),
             qPrintable(expected));
    QCOMPARE(text.count(QStringLiteral("Pixel")), 1); // no bare "−84 Pixel" elsewhere
}

// With a fit the strip adds the red curve's legend and the fitted elements;
// without one that part stays blank.
void TestSheet::pictureShowsTheFit() {
    QFETCH(SystemId, system);
    QFETCH(bool, withFit);
    const OrbitFit& fit = leastSquaresFit(system);
    QImage area = redrawPicture(system, referenceSystem(system).BestFit, pictures().chart(system));
    if (withFit) {
        area = withFittedCurve(area, fit, system);
    }
    const ResultContent s = summary(system, withFit);
    const QImage picture = captionedChart(area, s);
    QCOMPARE(picture.size(),
             QSize(constants::ChartWidth, constants::ChartHeight + CaptionStripHeight));
    QCOMPARE(picture.copy(0, 0, constants::ChartWidth, constants::ChartHeight),
             area.convertToFormat(QImage::Format_RGB32));

    const QRect strip(0, constants::ChartHeight, constants::ChartWidth, CaptionStripHeight);
    // The legend: a short red line at the strip's left, below the verdict.
    const QRect legend(10, constants::ChartHeight + 110, 30, CaptionStripHeight - 110);
    QCOMPARE(countIn(picture, legend, isFittedRed) > 20, withFit);
    QCOMPARE(countIn(picture, strip, isFittedRed) > 0, withFit);
    // The elements' two lines right of the legend.
    const QRect elements(200, constants::ChartHeight + 118, 730, CaptionStripHeight - 120);
    QCOMPARE(countIn(picture, elements, isInk) > 800, withFit);
    // Nothing in the strip's last rows or right margin.
    QCOMPARE(countIn(picture, QRect(0, picture.height() - 6, constants::ChartWidth, 6), isInk), 0);
    QCOMPARE(countIn(picture,
                     QRect(constants::ChartWidth - 8, strip.top() + 2, 8, strip.height() - 2),
                     isInk),
             0);

    // The same strip's text: legend and elements with their uncertainties.
    const QString text = stripPage(s).text.simplified();
    QCOMPARE(text.contains(QStringLiteral("Ausgleichsrechnung")), withFit);
    const double degrees = 180.0 / constants::Pi;
    const QStringList elementsText{
        qtext(withUncertainty(fit.elements.period, fit.sigma.period, ",")) +
            QStringLiteral(" Tage"),
        qtext(withUncertainty(fit.elements.eccentricity, fit.sigma.eccentricity, ",")),
        qtext(withUncertainty(fit.elements.omega * degrees, fit.sigma.omega * degrees, ",")) +
            QStringLiteral("\u00B0"),
        qtext(withUncertainty(fit.elements.amplitude, fit.sigma.amplitude, ",")) +
            QStringLiteral(" km/s"),
        qtext(withUncertainty(fit.massFunction, fit.massFunctionSigma, ",")) +
            QStringLiteral(" M Sonne"),
        qtext(withUncertainty(fit.minimumMass, fit.minimumMassSigma, ",")) +
            QStringLiteral(" M Sonne"),
    };
    for (const QString& e : elementsText) {
        QVERIFY2(e.contains(QStringLiteral(" \u00B1 ")), qPrintable(e));
        QVERIFY2(text.contains(e) == withFit, qPrintable(e));
    }
}

// The sheet and the strip draw every text of their content, in its order.
void TestSheet::sheetSaysItsContentInOrder() {
    QFETCH(SystemId, system);
    QFETCH(bool, withFit);
    QFETCH(Language, language);
    const ResultContent c = summary(system, withFit, Texts::BestFit, language);
    QCOMPARE(c.sheet.leastSquares.has_value(), withFit);
    const QString sheetMissing = missingInOrder(sheetOrder(c.sheet), sheetText(c));
    QVERIFY2(sheetMissing.isEmpty(), qPrintable(sheetMissing));
    const QString stripMissing = missingInOrder(stripOrder(c.strip), stripPage(c).text);
    QVERIFY2(stripMissing.isEmpty(), qPrintable(stripMissing));
    // The date is the sheet's own, in the language's form.
    QVERIFY(sheetText(c).contains(QDate(2026, 3, 14)
                                      .toString(language == Language::English
                                                    ? QStringLiteral("yyyy-MM-dd")
                                                    : QStringLiteral("dd.MM.yyyy"))));
}

// Measured from the PDF's text boxes: below the chart no two texts overlap,
// and every row of figures keeps to its column, its name, meaning and value
// one after the other.
void TestSheet::noTwoWordsOverlapAndRowsKeepTheirColumns() {
    QFETCH(SystemId, system);
    QFETCH(bool, withFit);
    QFETCH(Language, language);
    for (Texts texts : {Texts::BestFit, Texts::Longest}) {
        const ResultContent c = summary(system, withFit, texts, language);
        const std::vector<pdftext::Page> pages = pdftext::pages(sheetPdf(c));
        QCOMPARE(pages.size(), std::size_t(1));
        const std::vector<pdftext::TextRun>& runs = pages.front().runs;
        // The first text below the chart: the orbit's heading.
        const auto first = std::find_if(runs.begin(), runs.end(), [&](const pdftext::TextRun& r) {
            return squeezed(r.text) == squeezed(qtext(c.sheet.orbit.heading));
        });
        QVERIFY(first != runs.end());
        const std::vector<pdftext::TextRun> below(first, runs.end());
        QVERIFY(below.size() > 40);
        // Glyph boxes run from ascent to descent: lines of a paragraph touch,
        // so only an overlap of more than a few hundredths counts.
        constexpr double Touch = 0.05;
        for (std::size_t i = 0; i < below.size(); ++i) {
            for (std::size_t j = i + 1; j < below.size(); ++j) {
                const QRectF overlap = below[i].box.intersected(below[j].box);
                QVERIFY2(overlap.width() <= Touch || overlap.height() <= Touch,
                         qPrintable(QStringLiteral("\"%1\" (%2 - %3) and \"%4\" (%5 - %6)")
                                        .arg(below[i].text)
                                        .arg(below[i].box.left())
                                        .arg(below[i].box.right())
                                        .arg(below[j].text)
                                        .arg(below[j].box.left())
                                        .arg(below[j].box.right())));
            }
        }
        std::size_t next = 0;
        QString wrong = rowsOutsideColumns(c.sheet.orbit.rows, below, next, leftColumn);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        wrong = rowsOutsideColumns(c.sheet.fit.rows, below, next, rightColumn);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        wrong = rowsOutsideColumns(c.sheet.massFunction.rows, below, next, alternating);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        if (c.sheet.leastSquares) {
            wrong = rowsOutsideColumns(c.sheet.leastSquares->rows, below, next, halves);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
}

void TestSheet::stripTextStaysInTheStrip_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<bool>("withFit");
    for (const ReferenceSystem& r : referenceSystems()) {
        for (bool fit : {false, true}) {
            QTest::addRow("%s, %s, longest texts", r.Caption.data(),
                          fit ? "least-squares fit" : "no fit")
                << r.id << fit;
        }
    }
}

// The longest verdict wraps inside the strip, and the fit's lines follow it
// inside the strip too.
void TestSheet::stripTextStaysInTheStrip() {
    QFETCH(SystemId, system);
    QFETCH(bool, withFit);
    const ResultContent s = summary(system, withFit, Texts::Longest);
    const pdftext::Page page = stripPage(s);
    QVERIFY(page.runs.size() > 10);
    const QRectF inside(2, 2, constants::ChartWidth - 4, CaptionStripHeight - 4);
    for (const pdftext::TextRun& run : page.runs) {
        QVERIFY2(inside.contains(run.box),
                 qPrintable(QStringLiteral("\"%1\" at (%2, %3) - (%4, %5)")
                                .arg(run.text)
                                .arg(run.box.left())
                                .arg(run.box.top())
                                .arg(run.box.right())
                                .arg(run.box.bottom())));
    }
    QVERIFY(squeezed(page.text).contains(squeezed(qtext(s.strip.verdict))));
}

// The red curve as the window draws it over a chart: on the fitted curve's
// pixels, antialiased, in the overlay's colour; nothing elsewhere.
void TestSheet::fittedCurveOverAChart() {
    QFETCH(SystemId, system);
    const OrbitFit& fit = leastSquaresFit(system);
    QImage white(constants::ChartWidth, constants::ChartHeight, QImage::Format_RGB32);
    white.fill(White);
    const QImage drawn = withFittedCurve(white, fit, system);
    QCOMPARE(drawn.size(), white.size());
    std::vector<QPointF> curve;
    for (const CurvePoint& p : fittedCurve(fit.elements, system)) {
        curve.emplace_back(p.x, p.y);
    }
    QVERIFY(curve.size() > 1000);

    // Every changed pixel lies within the pen's reach of the curve's polyline.
    auto distance = [&](QPointF p) {
        double best = 1e9;
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
            const QPointF a = curve[i];
            const QPointF d = curve[i + 1] - a;
            const double length2 = QPointF::dotProduct(d, d);
            const double t =
                length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0;
            const QPointF q = a + t * d - p;
            best = std::min(best, std::hypot(q.x(), q.y()));
        }
        return best;
    };
    int changed = 0;
    int full = 0;
    int partial = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb c = drawn.pixel(x, y);
            if (c == White) {
                continue;
            }
            ++changed;
            full += c == FittedCurveColour.rgb();
            partial += c != FittedCurveColour.rgb();
            if (changed % 7 == 0) { // a sample keeps the polyline distances quick
                QVERIFY2(distance(QPointF(x + 0.5, y + 0.5)) < 2.0,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }
    QVERIFY2(changed > 2 * 800, qPrintable(QString::number(changed))); // 2 px over 890 columns
    QVERIFY(full > 300);    // the pen's own colour where it covers a pixel
    QVERIFY(partial > 300); // and blended at its edges: antialiased

    // Every fourth column: the pixel under the curve is red.
    int onCurve = 0;
    int checked = 0;
    for (std::size_t i = 0; i < curve.size(); i += 16) {
        const int x = static_cast<int>(std::floor(curve[i].x()));
        const int y = static_cast<int>(std::floor(curve[i].y()));
        if (x < 0 || x >= drawn.width() || y < 0 || y >= drawn.height()) {
            continue;
        }
        ++checked;
        onCurve += isFittedRed(drawn.pixel(x, y));
    }
    QVERIFY(checked > 100);
    QCOMPARE(onCurve, checked);

    // A failed fit draws nothing.
    OrbitFit failed = fit;
    failed.failure = FitFailure::NoConvergence;
    QCOMPARE(withFittedCurve(white, failed, system), white);
}

QTEST_MAIN(TestSheet)
#include "test_sheet.moc"
