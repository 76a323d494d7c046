// The intro and data pages: size, the blank places the overlay panels use,
// the rules and frame, text that stays inside its area, justified columns,
// blue formulas, and the content the pages must state.

#include "assets/pages.h"
#include "assets/resources.h"

#include <QFile>
#include <QTest>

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

QString pageSource(const QString& name) {
    initAssetResources();
    QFile file(":/assets/pages/" + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sizesAndFormat();
    void blankWherePanelsPutControls_data();
    void blankWherePanelsPutControls();
    void rulesUnderTheHeadings_data();
    void rulesUnderTheHeadings();
    void textStaysInItsArea();
    void columnsAreJustified_data();
    void columnsAreJustified();
    void formulasInBlueOnlyOnTheIntroPage();
    void sourcesSayWhatTheyMust_data();
    void sourcesSayWhatTheyMust();

private:
    QImage m_intro;
    QImage m_data;
    PageLayout m_introLayout;
    PageLayout m_dataLayout;
};

void TestPages::initTestCase() {
    m_intro = renderIntroPage(&m_introLayout);
    m_data = renderDataPage(&m_dataLayout);
}

void TestPages::sizesAndFormat() {
    QCOMPARE(m_intro.size(), QSize(1028, 686));
    QCOMPARE(m_data.size(), QSize(987, 620));
    QCOMPARE(m_intro.format(), QImage::Format_RGB32);
    QCOMPARE(m_data.format(), QImage::Format_RGB32);
}

void TestPages::blankWherePanelsPutControls_data() {
    QTest::addColumn<bool>("intro");
    QTest::addColumn<QRect>("area");
    QTest::newRow("intro: frame with \"zum Programm\"")
        << true << QRect(QPoint(675, 600), QPoint(859, 632));
    QTest::newRow("intro: credit label") << true << QRect(QPoint(867, 667), QPoint(1011, 682));
    QTest::newRow("intro: close button") << true << QRect(QPoint(1011, 0), QPoint(1027, 24));
    QTest::newRow("intro: below the right column")
        << true << QRect(QPoint(538, 569), QPoint(1027, 685));
    QTest::newRow("data: right of the frame below the distances")
        << false << QRect(QPoint(540, 177), QPoint(986, 619));
    QTest::newRow("data: between frame and paragraph")
        << false << QRect(QPoint(21, 161), QPoint(536, 186));
}

void TestPages::blankWherePanelsPutControls() {
    QFETCH(bool, intro);
    QFETCH(QRect, area);
    QCOMPARE(inkPixels(intro ? m_intro : m_data, area), 0);
}

void TestPages::rulesUnderTheHeadings_data() {
    QTest::addColumn<bool>("intro");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QRect>("heading"); // rows the heading's ink stays in
    QTest::newRow("intro page") << true << 52 << 0 << 1020 << QRect(0, 15, 1028, 20);
    QTest::newRow("data page") << false << 51 << 29 << 528 << QRect(0, 17, 987, 19); // 17..35
}

void TestPages::rulesUnderTheHeadings() {
    QFETCH(bool, intro);
    QFETCH(int, row);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QRect, heading);
    const QImage& page = intro ? m_intro : m_data;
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

void TestPages::textStaysInItsArea() {
    // Intro: right column ends by row 568, the left column on the page.
    QVERIFY2(m_introLayout.right <= 568, QByteArray::number(m_introLayout.right));
    QVERIFY2(m_introLayout.left <= 684, QByteArray::number(m_introLayout.left));
    // Data: paragraph above the frame, sources inside it, distances by row 176.
    QVERIFY2(m_dataLayout.left <= 160, QByteArray::number(m_dataLayout.left));
    QVERIFY2(m_dataLayout.box <= 598, QByteArray::number(m_dataLayout.box));
    QVERIFY2(m_dataLayout.right <= 176, QByteArray::number(m_dataLayout.right));
    // The frame: one black pixel wide, closed.
    for (int x = 21; x <= 536; ++x) {
        QCOMPARE(m_data.pixel(x, 187), qRgb(0, 0, 0));
        QCOMPARE(m_data.pixel(x, 600), qRgb(0, 0, 0));
    }
    for (int y = 187; y <= 600; ++y) {
        QCOMPARE(m_data.pixel(21, y), qRgb(0, 0, 0));
        QCOMPARE(m_data.pixel(536, y), qRgb(0, 0, 0));
    }
    QCOMPARE(inkPixels(m_data, QRect(QPoint(22, 188), QPoint(28, 599))), 0);
    QCOMPARE(inkPixels(m_data, QRect(QPoint(529, 188), QPoint(535, 599))), 0);
    // Nothing between the intro columns.
    QCOMPARE(inkPixels(m_intro, QRect(QPoint(497, 63), QPoint(536, 685))), 0);
}

void TestPages::columnsAreJustified_data() {
    QTest::addColumn<bool>("intro");
    QTest::addColumn<QRect>("column");
    QTest::newRow("intro, left column") << true << QRect(QPoint(32, 63), QPoint(495, 490));
    QTest::newRow("intro, right column") << true << QRect(QPoint(538, 130), QPoint(1001, 250));
    QTest::newRow("data, sources") << false << QRect(QPoint(31, 195), QPoint(527, 420));
}

// Justified lines end at the right edge of the column: many text rows reach
// it, none passes it.
void TestPages::columnsAreJustified() {
    QFETCH(bool, intro);
    QFETCH(QRect, column);
    const QImage& page = intro ? m_intro : m_data;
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

void TestPages::formulasInBlueOnlyOnTheIntroPage() {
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
        for (int y = 0; y < m_intro.height(); ++y) {
            for (int x = 0; x < m_intro.width(); ++x) {
                n += m_intro.pixel(x, y) == qRgb(0, 0, 255);
            }
        }
        return n;
    }();
    QVERIFY2(pureBlue > 200, QByteArray::number(pureBlue));   // bars, roots, glyph cores
    QVERIFY(blueIn(m_intro, QRect(32, 480, 464, 100)) > 300); // velocity formula
    QVERIFY(blueIn(m_intro, QRect(538, 63, 464, 60)) > 100);  // Kepler, inline
    QVERIFY(blueIn(m_intro, QRect(538, 250, 464, 80)) > 300); // angle step
    QCOMPARE(blueIn(m_intro, QRect(0, 0, 1028, 60)), 0);
    QCOMPARE(blueIn(m_data, m_data.rect()), 0);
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
    QTest::newRow("data: BH2 points computed") << "data.html"
                                               << "keine Messungen" << true;
    QTest::newRow("data: systemic velocity removed") << "data.html"
                                                     << "System&shy;geschwindigkeit" << true;
    QTest::newRow("data: systemic velocity fitted with the curve")
        << "data.html"
        << "Kurve des „optimalen Fits“" << true;
    QTest::newRow("data: no proper motion") << "data.html"
                                            << "Eigenbewegung" << false;
    QTest::newRow("data: NS1 distance") << "data.html"
                                        << "NS1:&nbsp; 2650 Lichtjahre" << true;
}

void TestPages::sourcesSayWhatTheyMust() {
    QFETCH(QString, page);
    QFETCH(QString, text);
    QFETCH(bool, present);
    const QString source = pageSource(page).simplified(); // as the page flows, not as wrapped
    QVERIFY(!source.isEmpty());
    QVERIFY2(source.contains(text, Qt::CaseInsensitive) == present, qPrintable(text));
}

QTEST_MAIN(TestPages)
#include "test_pages.moc"
