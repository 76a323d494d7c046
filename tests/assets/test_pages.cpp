// SPDX-License-Identifier: GPL-3.0-or-later
// The intro, data and how-to pages in German and English: size, the blank
// places the overlay panels use, the rules and frame, text that stays inside
// its area, justified columns, blue formulas, the content the pages must
// state, and an English page that says what the German one says.

#include "assets/pages.h"
#include "assets/pictures.h"
#include "assets/qtext.h"
#include "assets/resources.h"
#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <array>

Q_DECLARE_METATYPE(Language)

namespace {

const QRgb White = qRgb(255, 255, 255);

bool isInk(QRgb c) {
    return c != White;
}

bool isFormulaBlue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 120 && qGreen(c) < 120;
}

int inkPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += isInk(image.pixel(x, y));
        }
    }
    return count;
}

// Rows with ink in `area`: first and last.
std::pair<int, int> inkRows(const QImage& image, const QRect& area) {
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y))) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

QString readResource(const QString& path) {
    initAssetResources();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString pageSource(const QString& name) {
    return readResource(":/assets/pages/" + name);
}

const char* languageName(Language language) {
    return language == Language::English ? "English" : "German";
}

constexpr std::array<Language, LanguageCount> Languages{Language::German, Language::English};

// The parts of a page source, name and text, in their order, split as the
// renderer splits them.
std::vector<std::pair<QString, QString>> parts(const QString& source) {
    static const QRegularExpression marker(QStringLiteral("<!--\\s*part:\\s*([a-z]+)\\s*-->"));
    std::vector<QRegularExpressionMatch> markers;
    for (QRegularExpressionMatchIterator it = marker.globalMatch(source); it.hasNext();) {
        markers.push_back(it.next());
    }
    std::vector<std::pair<QString, QString>> list;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const qsizetype end =
            i + 1 < markers.size() ? markers[i + 1].capturedStart() : source.size();
        list.emplace_back(markers[i].captured(1),
                          source.mid(markers[i].capturedEnd(), end - markers[i].capturedEnd()));
    }
    return list;
}

// Every match of `pattern` in `text`, in order.
QStringList matches(const QRegularExpression& pattern, const QString& text) {
    QStringList list;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        list << it.next().captured(0);
    }
    return list;
}

// A column "language" with one row per language.
void addLanguageRows() {
    QTest::addColumn<Language>("language");
    for (const Language language : Languages) {
        QTest::newRow(languageName(language)) << language;
    }
}

} // namespace

class TestPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sizesAndFormat_data();
    void sizesAndFormat();
    void everySystemOnTheDataPage_data();
    void everySystemOnTheDataPage();
    void blankWherePanelsPutControls_data();
    void blankWherePanelsPutControls();
    void rulesUnderTheHeadings_data();
    void rulesUnderTheHeadings();
    void textStaysInItsArea_data();
    void textStaysInItsArea();
    void columnsAreJustified_data();
    void columnsAreJustified();
    void formulasInBlueOnlyOnTheIntroPage_data();
    void formulasInBlueOnlyOnTheIntroPage();
    void sourcesSayWhatTheyMust_data();
    void sourcesSayWhatTheyMust();
    void howToPageLaidOut_data();
    void howToPageLaidOut();
    void aboutPageLaidOut_data();
    void aboutPageLaidOut();
    void howToPageNamesEachStep_data();
    void howToPageNamesEachStep();
    void englishPageSaysWhatTheGermanSays_data();
    void englishPageSaysWhatTheGermanSays();
    void languageChoosesThePages();

private:
    // Indexed by Language.
    std::array<QImage, LanguageCount> m_intro;
    std::array<QImage, LanguageCount> m_data;
    std::array<PageLayout, LanguageCount> m_introLayout;
    std::array<PageLayout, LanguageCount> m_dataLayout;
};

void TestPages::initTestCase() {
    for (const Language language : Languages) {
        const auto i = static_cast<std::size_t>(language);
        m_intro[i] = renderIntroPage(language, &m_introLayout[i]);
        m_data[i] = renderDataPage(language, &m_dataLayout[i]);
    }
}

void TestPages::sizesAndFormat_data() {
    addLanguageRows();
}

void TestPages::sizesAndFormat() {
    QFETCH(Language, language);
    const auto i = static_cast<std::size_t>(language);
    // The window's picture controls have these sizes.
    QCOMPARE(m_intro[i].size(), QSize(1028, 686));
    QCOMPARE(m_data[i].size(), QSize(987, 620));
    QCOMPARE(m_intro[i].format(), QImage::Format_RGB32);
    QCOMPARE(m_data[i].format(), QImage::Format_RGB32);
}

void TestPages::everySystemOnTheDataPage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("lightYears");
    QTest::newRow("German") << "data.html"
                            << "Lichtjahre";
    QTest::newRow("English") << "data.en.html"
                             << "light years";
}

// Each catalogue row has its entry on the data page: the source headed by
// the system's name in capitals, and its distance.
void TestPages::everySystemOnTheDataPage() {
    QFETCH(QString, file);
    QFETCH(QString, lightYears);
    const QString page = pageSource(file);
    QVERIFY(!page.isEmpty());
    for (const ReferenceSystem& system : referenceSystems()) {
        const QString caption =
            QString::fromUtf8(system.Caption.data(), static_cast<qsizetype>(system.Caption.size()));
        QVERIFY2(page.contains("<b>" + caption.toUpper()),
                 qPrintable(caption + ": no source entry on the data page"));
        const QString shortName = caption.section(QLatin1Char(' '), 1); // "BH1"
        QVERIFY2(page.contains(QRegularExpression(shortName + ":(\\s|&nbsp;)+\\d+ " + lightYears)),
                 qPrintable(caption + ": no distance on the data page"));
    }
}

void TestPages::blankWherePanelsPutControls_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("intro");
    QTest::addColumn<QRect>("area");
    const QRect right = page::IntroRightColumn;
    for (const Language l : Languages) {
        const char* name = languageName(l);
        QTest::addRow("%s intro: frame with \"zum Programm\"", name)
            << l << true << page::IntroProgramButton;
        QTest::addRow("%s intro: credit label", name) << l << true << page::IntroCredit;
        QTest::addRow("%s intro: close button", name) << l << true << page::IntroCloseButton;
        QTest::addRow("%s intro: below the right column", name)
            << l << true << QRect(QPoint(right.left(), right.bottom() + 1), QPoint(1027, 685));
        QTest::addRow("%s data: right of the frame below the distances", name)
            << l << false
            << QRect(QPoint(page::DataFrame.right() + 4, page::DataDistances.bottom() + 1),
                     QPoint(986, 619));
        QTest::addRow("%s data: between frame and paragraph", name)
            << l << false
            << QRect(QPoint(page::DataFrame.left(), page::DataParagraph.bottom() + 1),
                     QPoint(page::DataFrame.right(), page::DataFrame.top() - 1));
    }
}

void TestPages::blankWherePanelsPutControls() {
    QFETCH(Language, language);
    QFETCH(bool, intro);
    QFETCH(QRect, area);
    const auto i = static_cast<std::size_t>(language);
    QCOMPARE(inkPixels(intro ? m_intro[i] : m_data[i], area), 0);
}

void TestPages::rulesUnderTheHeadings_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("intro");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QRect>("heading"); // rows the heading's ink stays in
    for (const Language l : Languages) {
        QTest::addRow("%s intro page", languageName(l))
            << l << true << page::IntroRuleRow << page::IntroRuleLeft << page::IntroRuleRight
            << QRect(0, 15, 1028, 20);
        QTest::addRow("%s data page", languageName(l))
            << l << false << page::DataRuleRow << page::DataRuleLeft << page::DataRuleRight
            << QRect(0, 17, 987, 19); // 17..35
    }
}

void TestPages::rulesUnderTheHeadings() {
    QFETCH(Language, language);
    QFETCH(bool, intro);
    QFETCH(int, row);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QRect, heading);
    const auto i = static_cast<std::size_t>(language);
    const QImage& page = intro ? m_intro[i] : m_data[i];
    for (int x = left; x <= right; ++x) {
        QCOMPARE(page.pixel(x, row), qRgb(160, 160, 160));
        QCOMPARE(page.pixel(x, row + 1), qRgb(227, 227, 227));
    }
    QCOMPARE(page.pixel(right + 1, row), White);
    QCOMPARE(page.pixel(left == 0 ? right + 2 : left - 1, row + 1), White);
    const auto [first, last] = inkRows(page, QRect(0, 0, page.width() - 20, row - 1));
    QVERIFY2(first >= heading.top() && last <= heading.bottom(),
             qPrintable(QString("heading in rows %1 to %2").arg(first).arg(last)));
}

void TestPages::textStaysInItsArea_data() {
    addLanguageRows();
}

void TestPages::textStaysInItsArea() {
    QFETCH(Language, language);
    const auto i = static_cast<std::size_t>(language);
    const PageLayout& introLayout = m_introLayout[i];
    const PageLayout& dataLayout = m_dataLayout[i];
    const QImage& intro = m_intro[i];
    const QImage& data = m_data[i];
    // Every part's text ends inside its own area.
    QVERIFY2(introLayout.right <= page::IntroRightColumn.bottom(),
             QByteArray::number(introLayout.right));
    QVERIFY2(introLayout.left <= page::IntroLeftColumn.bottom(),
             QByteArray::number(introLayout.left));
    QVERIFY2(dataLayout.left <= page::DataParagraph.bottom(), QByteArray::number(dataLayout.left));
    QVERIFY2(dataLayout.box <= page::DataSources.bottom(), QByteArray::number(dataLayout.box));
    QVERIFY2(dataLayout.right <= page::DataDistances.bottom(),
             QByteArray::number(dataLayout.right));
    // The frame: one black pixel wide, closed, with a margin inside.
    const QRect frame = page::DataFrame;
    for (int x = frame.left(); x <= frame.right(); ++x) {
        QCOMPARE(data.pixel(x, frame.top()), qRgb(0, 0, 0));
        QCOMPARE(data.pixel(x, frame.bottom()), qRgb(0, 0, 0));
    }
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        QCOMPARE(data.pixel(frame.left(), y), qRgb(0, 0, 0));
        QCOMPARE(data.pixel(frame.right(), y), qRgb(0, 0, 0));
    }
    QCOMPARE(inkPixels(data, QRect(QPoint(frame.left() + 1, frame.top() + 1),
                                   QPoint(page::DataSources.left() - 3, frame.bottom() - 1))),
             0);
    QCOMPARE(inkPixels(data, QRect(QPoint(page::DataSources.right() + 3, frame.top() + 1),
                                   QPoint(frame.right() - 1, frame.bottom() - 1))),
             0);
    // Nothing between the intro columns.
    QCOMPARE(inkPixels(intro, QRect(QPoint(page::IntroLeftColumn.right() + 2, 63),
                                    QPoint(page::IntroRightColumn.left() - 2, 685))),
             0);
}

void TestPages::columnsAreJustified_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("intro");
    QTest::addColumn<QRect>("column");
    // The rows of running text, not the formulas set apart below them.
    for (const Language l : Languages) {
        const char* name = languageName(l);
        QTest::addRow("%s intro, left column", name)
            << l << true
            << page::IntroLeftColumn.adjusted(0, 0, 0, -(page::IntroLeftColumn.height() - 428));
        QTest::addRow("%s intro, right column", name)
            << l << true
            << page::IntroRightColumn.adjusted(0, 67, 0, -(page::IntroRightColumn.height() - 188));
        QTest::addRow("%s data, sources", name)
            << l << false
            << page::DataSources.adjusted(0, -2, 1, -(page::DataSources.height() - 224));
    }
}

// Justified lines end at the right edge of the column: many text rows reach
// it, none passes it.
void TestPages::columnsAreJustified() {
    QFETCH(Language, language);
    QFETCH(bool, intro);
    QFETCH(QRect, column);
    const auto i = static_cast<std::size_t>(language);
    const QImage& page = intro ? m_intro[i] : m_data[i];
    int rowsAtEdge = 0;
    for (int y = column.top(); y <= column.bottom(); ++y) {
        int rightmost = -1;
        for (int x = column.left(); x <= column.right() + 4; ++x) {
            if (isInk(page.pixel(x, y)) && !isFormulaBlue(page.pixel(x, y))) {
                rightmost = x;
            }
        }
        QVERIFY2(rightmost <= column.right() + 1,
                 qPrintable(QString("row %1 ends at %2").arg(y).arg(rightmost)));
        rowsAtEdge += rightmost >= column.right() - 3;
    }
    QVERIFY2(rowsAtEdge >= 40, QByteArray::number(rowsAtEdge));
}

void TestPages::formulasInBlueOnlyOnTheIntroPage_data() {
    addLanguageRows();
}

void TestPages::formulasInBlueOnlyOnTheIntroPage() {
    QFETCH(Language, language);
    const auto i = static_cast<std::size_t>(language);
    const QImage& intro = m_intro[i];
    auto blueIn = [](const QImage& page, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                count += isFormulaBlue(page.pixel(x, y));
            }
        }
        return count;
    };
    const int pureBlue = [&] {
        int n = 0;
        for (int y = 0; y < intro.height(); ++y) {
            for (int x = 0; x < intro.width(); ++x) {
                n += intro.pixel(x, y) == qRgb(0, 0, 255);
            }
        }
        return n;
    }();
    QVERIFY2(pureBlue > 200, QByteArray::number(pureBlue)); // bars, roots, glyph cores
    QVERIFY(blueIn(intro, QRect(32, 480, 464, 100)) > 300); // velocity formula
    QVERIFY(blueIn(intro, QRect(538, 63, 464, 60)) > 100);  // Kepler, inline
    QVERIFY(blueIn(intro, QRect(538, 250, 464, 80)) > 300); // angle step
    QCOMPARE(blueIn(intro, QRect(0, 0, 1028, 60)), 0);
    QCOMPARE(blueIn(m_data[i], m_data[i].rect()), 0);
}

void TestPages::sourcesSayWhatTheyMust_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    QTest::newRow("intro: sign convention under the formula")
        << "intro.html"
        << "vom Beobachter weg positiv" << true;
    QTest::newRow("intro: velocity formula") << "intro.html"
                                             << "{formula:velocity}" << true;
    QTest::newRow("intro: Kepler formula") << "intro.html"
                                           << "{formula:kepler}" << true;
    QTest::newRow("intro: angle step formula") << "intro.html"
                                               << "{formula:anglestep}" << true;
    QTest::newRow("data: BH1 publication") << "data.html"
                                           << "A Sun-like star orbiting a black hole" << true;
    QTest::newRow("data: BH1 preprint") << "data.html"
                                        << "2209.06833" << true;
    QTest::newRow("data: BH1 companion mass of the sliders, ESPRESSO 2024")
        << "data.html"
        << "Publ. Astron. Soc. Pac. 136, 014202 (2024)" << true;
    QTest::newRow("data: BH1 ESPRESSO preprint") << "data.html"
                                                 << "2312.05313" << true;
    QTest::newRow("data: BH2 preprint") << "data.html"
                                        << "2302.07880" << true;
    QTest::newRow("data: BH3 preprint") << "data.html"
                                        << "2404.10486" << true;
    QTest::newRow("data: BH3 from Gaia") << "data.html"
                                         << "Spektrometer RVS" << true;
    QTest::newRow("data: BH3 from the ground") << "data.html"
                                               << "UVES, HERMES und SOPHIE" << true;
    QTest::newRow("data: NS1 published") << "data.html"
                                         << "Open J. Astrophys. 7 (2024)" << true;
    QTest::newRow("data: NS1 preprint") << "data.html"
                                        << "2402.06722" << true;
    QTest::newRow("data: nothing left a preprint only") << "data.html"
                                                        << "Preprint" << false;
    QTest::newRow("data: LAMOST epochs left out") << "data.html"
                                                  << "LAMOST" << true;
    QTest::newRow("data: systemic velocity removed") << "data.html"
                                                     << "System&shy;geschwindigkeit" << true;
    QTest::newRow("data: systemic velocity fitted with the curve")
        << "data.html"
        << "Kurve des „optimalen Fits“" << true;
    QTest::newRow("data: no proper motion") << "data.html"
                                            << "Eigenbewegung" << false;
    // The English pages state the same; their figures and references are
    // compared with the German ones below.
    QTest::newRow("English intro: sign convention under the formula")
        << "intro.en.html"
        << "positive away from the observer" << true;
    QTest::newRow("English data: LAMOST epochs left out") << "data.en.html"
                                                          << "LAMOST" << true;
    QTest::newRow("English data: systemic velocity fitted with the curve")
        << "data.en.html"
        << "the systemic velocity" << true;
    QTest::newRow("English data: nothing left a preprint only") << "data.en.html"
                                                                << "Preprint" << false;
    // Facts checked against the papers: what each page must say and must no
    // longer say, in both languages.
    struct Fact {
        const char* name;
        const char* page;
        const char* text;
        bool present;
    };
    const Fact facts[] = {
        {"intro: Gaia observed until January 2025", "intro.html", "von 2014 bis Januar 2025", true},
        {"intro: nearly two billion stars", "intro.html", "fast zwei Milliarden", true},
        {"intro: not many billions", "intro.html", "viele Milliarden", false},
        {"intro: no longer surveying", "intro.html", "vermisst seit", false},
        {"intro: BH1 the nearest known", "intro.html", "nächst&shy;gelegene bekannte Schwarze Loch",
         true},
        {"intro: no collapsar", "intro.html", "Kollapsar", false},
        {"intro: the invisible companion", "intro.html", "unsichtbaren Begleiters", true},
        {"intro: all six sliders", "intro.html",
         "die Masse <i>M</i> des unsichtbaren Begleiters, die Inklination <i>i</i> und der "
         "Zeit-Offset",
         true},
        {"intro: integrated step by step", "intro.html", "Schritt für Schritt numerisch integriert",
         true},
        {"intro: evenly for e = 0", "intro.html", "wächst <i>φ</i> gleichmäßig", true},
        {"intro: not iterative", "intro.html", "iterativ", false},
        {"intro: a of the relative orbit", "intro.html", "Halbachse der relativen Bahn", true},
        {"intro: omega from the ascending node", "intro.html",
         "in der Bahnebene vom aufsteigenden Knoten aus gemessen", true},
        {"intro: the companion's omega", "intro.html", "<i>ω</i> + 180°", true},
        {"data: BH1 orbit and mass from Nagarajan", "data.html",
         "Bahn (<i>P</i>, <i>e</i>, <i>ω</i>) und Masse des Begleiters", true},
        {"data: BH2 from Table 1", "data.html",
         "Tabelle 1: die 48 gemessenen Radial&shy;geschwindig&shy;keiten der Spektrographen "
         "FEROS und UVES, 2022–2023",
         true},
        {"data: BH2 no computed points", "data.html", "keine Messungen", false},
        {"data: BH2 single values not missing", "data.html", "Einzelwerte", false},
        {"data: NS1 distance with its source", "data.html",
         "NS1:&nbsp; 2390 Lichtjahre (El-Badry u. a. 2024b)", true},
        {"data: NS1 parallax", "data.html", "Parallaxe 1,367 ± 0,011 mas", true},
        {"data: NS1 distance paper", "data.html", "arXiv 2405.00089, Tabelle 1", true},
        {"data: not 2650 light years", "data.html", "2650", false},
        {"how-to: RMS a quadratic mean", "howto.html", "quadratisch gemittelte Abweichung", true},
        {"how-to: RMS not a plain mean", "howto.html", "die mittlere Abweichung", false},
        {"English intro: Gaia observed until January 2025", "intro.en.html",
         "From 2014 until January 2025", true},
        {"English intro: nearly two billion stars", "intro.en.html", "nearly two billion", true},
        {"English intro: not many billions", "intro.en.html", "many billions", false},
        {"English intro: BH1 the nearest known", "intro.en.html", "nearest known black hole", true},
        {"English intro: no collapsed star", "intro.en.html", "collapsed star", false},
        {"English intro: the invisible companion", "intro.en.html", "invisible companion", true},
        {"English intro: all six sliders", "intro.en.html",
         "the mass <i>M</i> of the invisible companion, the inclination <i>i</i> and the time "
         "offset",
         true},
        {"English intro: integrated step by step", "intro.en.html",
         "integrates numerically step by step", true},
        {"English intro: evenly for e = 0", "intro.en.html", "does <i>φ</i> grow evenly", true},
        {"English intro: not iterative", "intro.en.html", "iterative", false},
        {"English intro: a of the relative orbit", "intro.en.html",
         "semi-major axis of the relative orbit", true},
        {"English intro: omega from the ascending node", "intro.en.html",
         "measured in the orbital plane from the ascending node", true},
        {"English intro: the companion's omega", "intro.en.html", "<i>ω</i> + 180°", true},
        {"English data: BH1 orbit and mass from Nagarajan", "data.en.html",
         "orbit (<i>P</i>, <i>e</i>, <i>ω</i>) and mass of the companion", true},
        {"English data: BH2 from Table 1", "data.en.html",
         "Table 1: the 48 measured radial velocities from the spectrographs FEROS and UVES, "
         "2022–2023",
         true},
        {"English data: BH2 no computed points", "data.en.html", "not measurements", false},
        {"English data: BH2 single values not missing", "data.en.html", "not available", false},
        {"English data: NS1 distance with its source", "data.en.html",
         "NS1:&nbsp; 2390 light years (El-Badry et al. 2024b)", true},
        {"English data: NS1 parallax", "data.en.html", "parallax 1.367 ± 0.011 mas", true},
        {"English data: NS1 distance paper", "data.en.html", "arXiv 2405.00089, Table 1", true},
        {"English data: not 2650 light years", "data.en.html", "2650", false},
        {"English how-to: RMS a quadratic mean", "howto.en.html", "root-mean-square deviation",
         true},
        {"English how-to: RMS not a plain mean", "howto.en.html", "the mean deviation", false},
    };
    for (const Fact& fact : facts) {
        QTest::newRow(fact.name) << fact.page << QString::fromUtf8(fact.text) << fact.present;
    }
}

void TestPages::sourcesSayWhatTheyMust() {
    QFETCH(QString, page);
    QFETCH(QString, text);
    QFETCH(bool, present);
    const QString source = pageSource(page).simplified(); // as the page flows, not as wrapped
    QVERIFY(!source.isEmpty());
    QVERIFY2(source.contains(text, Qt::CaseInsensitive) == present, qPrintable(text));
}

// The how-to page: its size, the rule under the heading, both columns'
// text inside their areas and the window's close button's corner blank.
void TestPages::howToPageLaidOut_data() {
    addLanguageRows();
}

void TestPages::howToPageLaidOut() {
    QFETCH(Language, language);
    PageLayout layout;
    const QImage howTo = renderHowToPage(language, &layout);
    QCOMPARE(howTo.size(), QSize(HowToPageWidth, HowToPageHeight));
    QCOMPARE(howTo.format(), QImage::Format_RGB32);
    for (int x = page::HowToRuleLeft; x <= page::HowToRuleRight; ++x) {
        QCOMPARE(howTo.pixel(x, page::HowToRuleRow), qRgb(160, 160, 160));
    }
    QVERIFY2(layout.left <= page::HowToLeftColumn.bottom(), QByteArray::number(layout.left));
    QVERIFY2(layout.right <= page::HowToRightColumn.bottom(), QByteArray::number(layout.right));
    QVERIFY(layout.left > page::HowToLeftColumn.top() + 200); // text, not an empty part
    QVERIFY(layout.right > page::HowToRightColumn.top() + 200);
    QVERIFY(inkPixels(howTo, page::HowToLeftColumn) > 5000);
    QVERIFY(inkPixels(howTo, page::HowToRightColumn) > 5000);
    QCOMPARE(inkPixels(howTo, QRect(QPoint(page::HowToLeftColumn.right() + 2, 60),
                                    QPoint(page::HowToRightColumn.left() - 2, 619))),
             0);
    // Readable as shown (1:1): body text 15 px high, as on the other pages.
    const auto [first, last] = inkRows(howTo, QRect(0, 0, howTo.width(), page::HowToRuleRow - 1));
    QVERIFY2(last - first >= 10, qPrintable(QString("heading rows %1 to %2").arg(first).arg(last)));
}

// The About page in the how-to page's geometry: both columns' text inside
// their areas in both languages, and the papers on it.
void TestPages::aboutPageLaidOut_data() {
    addLanguageRows();
}

void TestPages::aboutPageLaidOut() {
    QFETCH(Language, language);
    PageLayout layout;
    const QImage about = renderAboutPage(language, &layout);
    QCOMPARE(about.size(), QSize(AboutPageWidth, AboutPageHeight));
    QVERIFY2(layout.left <= page::HowToLeftColumn.bottom(), QByteArray::number(layout.left));
    QVERIFY2(layout.right <= page::HowToRightColumn.bottom(), QByteArray::number(layout.right));
    QVERIFY(layout.left > page::HowToLeftColumn.top() + 200);
    QVERIFY(layout.right > page::HowToRightColumn.top() + 200);
    QCOMPARE(inkPixels(about, QRect(QPoint(page::HowToLeftColumn.right() + 2, 60),
                                    QPoint(page::HowToRightColumn.left() - 2, 619))),
             0);
    QVERIFY(about !=
            renderAboutPage(language == Language::German ? Language::English : Language::German));
}

void TestPages::howToPageNamesEachStep_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    for (const char* step :
         {"System wählen", "„Start“", "Regler bewegen", "RMS und χ²", "„optimaler Fit“",
          "„Ausgleichsrechnung“", "Speichern", "„Bild speichern ...“", "„Ergebnisblatt ...“",
          "„Messwerte (CSV) ...“", "F1", "Esc"}) {
        QTest::addRow("German: %s", step) << "howto.html" << QString::fromUtf8(step);
    }
    for (const char* step :
         {"Choose a system", "“Start”", "Move the sliders", "RMS and χ²", "Save", "F1", "Esc"}) {
        QTest::addRow("English: %s", step) << "howto.en.html" << QString::fromUtf8(step);
    }
    // The buttons by the English window's own captions, so that the page and
    // the window cannot drift apart.
    for (const TextId caption :
         {TextId::CaptionBestFit, TextId::LegendLeastSquares, TextId::CaptionSavePicture,
          TextId::CaptionSaveSheet, TextId::CaptionSaveTable, TextId::CaptionOffset}) {
        const QString quoted = "“" + qtext(std::string(text(caption, Language::English))) + "”";
        QTest::addRow("English: %s", qPrintable(quoted)) << "howto.en.html" << quoted;
    }
}

// The steps of a lesson, with the window's own captions.
void TestPages::howToPageNamesEachStep() {
    QFETCH(QString, page);
    QFETCH(QString, text);
    const QString source = pageSource(page).simplified();
    QVERIFY(!source.isEmpty());
    QVERIFY2(source.contains(text), qPrintable(text));
}

void TestPages::englishPageSaysWhatTheGermanSays_data() {
    QTest::addColumn<QString>("stem");
    QTest::newRow("intro page") << "intro";
    QTest::newRow("data page") << "data";
    QTest::newRow("how-to page") << "howto";
}

// The English page is a translation of the German one: the same parts in the
// same order, each with as many paragraphs, the same formulas, the same
// figures in any order (years, distances, masses, volumes, pages, DOIs,
// arXiv numbers; a German decimal comma read as a point) and as many quoted names, in English
// quotation marks.
void TestPages::englishPageSaysWhatTheGermanSays() {
    QFETCH(QString, stem);
    const QByteArray name = stem.toUtf8();
    const auto german = parts(readResource(pageResource(name.constData(), Language::German)));
    const auto english = parts(readResource(pageResource(name.constData(), Language::English)));
    QVERIFY(!german.empty());
    QCOMPARE(english.size(), german.size());
    static const QRegularExpression paragraph(QStringLiteral("<p[ >]"));
    static const QRegularExpression formula(QStringLiteral("\\{formula:[a-z]+\\}"));
    static const QRegularExpression figure(QStringLiteral("\\d+(?:[.,]\\d+)*"));
    static const QRegularExpression germanQuote(QStringLiteral("\u201E[^\u201C]*\u201C"));
    static const QRegularExpression englishQuote(QStringLiteral("\u201C[^\u201D]*\u201D"));
    for (std::size_t i = 0; i < german.size(); ++i) {
        const auto& [name, de] = german[i];
        const QString& en = english[i].second;
        QCOMPARE(english[i].first, name);
        const QByteArray where = (stem + ", part " + name).toUtf8();
        QVERIFY2(matches(paragraph, en).size() == matches(paragraph, de).size(), where);
        QVERIFY2(matches(formula, en) == matches(formula, de), where);
        // A translation may put them in another order.
        QStringList figuresDe = matches(figure, de).replaceInStrings(",", ".");
        QStringList figuresEn = matches(figure, en);
        figuresDe.sort();
        figuresEn.sort();
        QVERIFY2(figuresEn == figuresDe,
                 qPrintable(where + ": " + figuresEn.join(' ') + " / " + figuresDe.join(' ')));
        QVERIFY2(matches(englishQuote, en).size() == matches(germanQuote, de).size(),
                 qPrintable(where + ": " + matches(englishQuote, en).join(' ')));
        QVERIFY2(!en.contains(QChar(0x201E)), where);
    }
}

// Without a language the pages are the German ones the window shows; the
// picture set carries the pages of the language asked for.
void TestPages::languageChoosesThePages() {
    const auto de = static_cast<std::size_t>(Language::German);
    const auto en = static_cast<std::size_t>(Language::English);
    QVERIFY(m_intro[de] != m_intro[en]);
    QVERIFY(m_data[de] != m_data[en]);
    QCOMPARE(renderIntroPage(), m_intro[de]);
    QCOMPARE(renderDataPage(), m_data[de]);
    QCOMPARE(renderHowToPage(), renderHowToPage(Language::German));
    QVERIFY(renderHowToPage(Language::English) != renderHowToPage(Language::German));
    QCOMPARE(renderPictures().introPage, m_intro[de]);
    const PictureSet english = renderPictures(Language::English);
    QCOMPARE(english.introPage, m_intro[en]);
    QCOMPARE(english.dataPage, m_data[en]);
}

QTEST_MAIN(TestPages)
#include "test_pages.moc"
