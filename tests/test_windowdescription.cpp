// The window's description on its own, as any front end reads it: unique
// names usable as element ids, parents before children, controls inside
// their parents and apart from their neighbours, one keyboard order per window.

#include "orbit/windowdescription.h"

#include <QTest>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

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
bool takesKeys(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::Slider ||
           kind == ControlKind::Field || kind == ControlKind::RadioButton ||
           kind == ControlKind::Label;
}

QByteArray described(const ControlDescription& d) {
    return QByteArray::fromStdString(
        d.name + " (" + std::to_string(d.place.left) + "," + std::to_string(d.place.top) + " " +
        std::to_string(d.place.width) + "x" + std::to_string(d.place.height) + ")");
}

} // namespace

class TestWindowDescription : public QObject {
    Q_OBJECT
private slots:
    void namesAreUniqueElementIds();
    void parentsComeFirst();
    void controlsLieInsideTheirParents();
    void neighboursDoNotOverlap_data();
    void neighboursDoNotOverlap();
    void oneKeyboardOrderPerWindow();
    void lookUpByName();
    void languagesDifferOnlyInTexts();
    void textsInEachLanguage_data();
    void textsInEachLanguage();
};

Q_DECLARE_METATYPE(Language)

// A web page uses the names as element ids: unique, letters and digits only.
void TestWindowDescription::namesAreUniqueElementIds() {
    std::set<std::string> names;
    for (const ControlDescription& d : windowDescription()) {
        QVERIFY2(!d.name.empty(), described(d));
        QVERIFY2(std::isalpha(static_cast<unsigned char>(d.name.front())), described(d));
        QVERIFY2(std::all_of(d.name.begin(), d.name.end(),
                             [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }),
                 described(d));
        QVERIFY2(names.insert(d.name).second, described(d));
    }
    // The described names stay, the labels of the fit panel and the dialog got theirs.
    for (const char* name :
         {"Form1", "Button11", "ScrollBar6", "Edit8", "RadioButton4", "Panel6", "Shape2", "Label14",
          "PaintBox1", "FitPanel", "RmsCaption", "MassFunctionUnitSun", "VerdictLabel",
          "HowToCloseButton", "LeastSquaresRow11Value", "AdoptButton"}) {
        QVERIFY2(names.count(name) == 1, name);
    }
}

// Built in one pass from the top: every parent is described before its children.
void TestWindowDescription::parentsComeFirst() {
    std::set<std::string> seen;
    int windows = 0;
    for (const ControlDescription& d : windowDescription()) {
        if (isTopLevel(d.kind)) {
            QVERIFY2(d.parent.empty(), described(d));
            ++windows;
        } else {
            QVERIFY2(seen.count(d.parent) == 1, described(d));
        }
        seen.insert(d.name);
    }
    QCOMPARE(windows, 2); // the program's window and the least-squares dialog
    QCOMPARE(windowDescription().front().name, std::string("Form1"));
}

// Except the charts that wait hidden below the client area for their turn,
// every control lies wholly on its parent. The intro page's "X" keeps its
// place of the original layout, one pixel beyond the page's right edge.
void TestWindowDescription::controlsLieInsideTheirParents() {
    for (const ControlDescription& d : windowDescription()) {
        if (isTopLevel(d.kind) || (d.kind == ControlKind::Picture && !d.shownAtStart)) {
            continue;
        }
        const ControlDescription& parent = describedControl(d.parent);
        ControlPlace place = d.place;
        if (d.name == "Button7") {
            QCOMPARE(place.right(), parent.place.width + 1);
            --place.width;
        }
        QVERIFY2(inside(place, parent.place),
                 described(d) + " outside " + QByteArray::fromStdString(parent.name));
        QVERIFY2(d.place.width > 0 && d.place.height > 0, described(d));
    }
}

// On the panels and in the dialog no two controls share a pixel (a fixed
// place too small for its text would push into the next one). The left
// radio buttons of the original layout reach one pixel under the right ones.
void TestWindowDescription::neighboursDoNotOverlap_data() {
    QTest::addColumn<QString>("parent");
    for (const char* parent :
         {"Panel1", "Panel2", "Panel3", "Panel5", "FitPanel", "LeastSquaresDialog"}) {
        QTest::newRow(parent) << QString(parent);
    }
}

void TestWindowDescription::neighboursDoNotOverlap() {
    QFETCH(QString, parent);
    const auto children = describedChildren(parent.toStdString());
    QVERIFY(children.size() > 3);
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
            QVERIFY2(!overlap(a, b), described(*children[i]) + " and " + described(*children[j]));
        }
    }
}

// Positions 1, 2, 3 ... without gaps in each window, only on controls that
// take keys; the fit panel comes after every other control of the window.
void TestWindowDescription::oneKeyboardOrderPerWindow() {
    std::map<std::string, std::vector<int>> positions;
    for (const ControlDescription& d : windowDescription()) {
        if (d.tabPosition > 0) {
            QVERIFY2(takesKeys(d.kind), described(d));
            positions[std::string(describedWindowOf(d.name))].push_back(d.tabPosition);
        }
    }
    QCOMPARE(positions.size(), std::size_t(2));
    for (auto& [window, list] : positions) {
        std::sort(list.begin(), list.end());
        for (std::size_t i = 0; i < list.size(); ++i) {
            QVERIFY2(list[i] == int(i) + 1, window.c_str());
        }
    }
    const auto order = describedTabOrder("Form1");
    QCOMPARE(order.front()->name, std::string("ScrollBar1"));
    QCOMPARE(order.back()->name, std::string("SaveTableButton"));
    bool inFitPanel = false;
    for (const ControlDescription* d : order) {
        const bool onPanel = d->parent == "FitPanel";
        QVERIFY2(!inFitPanel || onPanel, described(*d)); // nothing else after the panel's first
        inFitPanel = inFitPanel || onPanel;
    }
    const auto dialog = describedTabOrder("LeastSquaresDialog");
    QCOMPARE(dialog.size(), std::size_t(2));
    QCOMPARE(dialog.front()->name, std::string("AdoptButton"));
}

void TestWindowDescription::lookUpByName() {
    QCOMPARE(describedControl("Button4").caption, std::string("Löschen"));
    QCOMPARE(describedControl("Button4").parent, std::string("Panel3"));
    QCOMPARE(describedWindowOf("VerdictNote"), std::string_view("Form1"));
    QCOMPARE(describedWindowOf("LeastSquaresRow3Name"), std::string_view("LeastSquaresDialog"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, describedControl("Button10"));
    const ControlPlace client = describedClientArea();
    QCOMPARE(client, describedControl("Form1").place);
    // The fit panel ends 8 px before the client's right edge.
    QCOMPARE(describedControl("FitPanel").place.right() + 8, client.width);
}

// A front end builds the same window in either language: the same controls in
// the same places, looks and keyboard order; only captions, tool tips and
// accessible names change, and a text is either in both languages or in none.
void TestWindowDescription::languagesDifferOnlyInTexts() {
    const auto& german = windowDescription(Language::German);
    const auto& english = windowDescription(Language::English);
    QCOMPARE(english.size(), german.size());
    int translated = 0;
    for (std::size_t i = 0; i < german.size(); ++i) {
        ControlDescription de = german[i];
        ControlDescription en = english[i];
        QCOMPARE(en.name, de.name);
        QCOMPARE(en.caption.empty(), de.caption.empty());
        QCOMPARE(en.toolTip.empty(), de.toolTip.empty());
        QCOMPARE(en.accessibleName.empty(), de.accessibleName.empty());
        translated += en.caption != de.caption;
        for (ControlDescription* d : {&de, &en}) {
            d->caption.clear();
            d->toolTip.clear();
            d->accessibleName.clear();
        }
        QVERIFY2(de.place == en.place && de.kind == en.kind && de.parent == en.parent &&
                     de.font == en.font && de.textColour == en.textColour &&
                     de.background == en.background && de.outline == en.outline &&
                     de.cornerRadius == en.cornerRadius && de.tabPosition == en.tabPosition &&
                     de.wordWrap == en.wordWrap && de.shownAtStart == en.shownAtStart &&
                     de.fillsParent == en.fillsParent && de.noPadding == en.noPadding &&
                     de.textAtTop == en.textAtTop,
                 described(de));
    }
    QVERIFY2(translated > 20, QByteArray::number(translated));
}

// A few texts of each kind, as each language's classroom reads them.
void TestWindowDescription::textsInEachLanguage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTipStart");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("German command") << "Button4" << Language::German << "Löschen"
                                    << "Nimmt die Kurve aus dem Diagramm"
                                    << "";
    QTest::newRow("English command") << "Button4" << Language::English << "Clear"
                                     << "Takes the curve off the chart"
                                     << "";
    QTest::newRow("German window title")
        << "Form1" << Language::German << "Schwarze Löcher in Doppelsternsystemen"
        << ""
        << "";
    QTest::newRow("English window title")
        << "Form1" << Language::English << "Black holes in binary star systems"
        << ""
        << "";
    QTest::newRow("German figure") << "MinimumMassEdit" << Language::German << ""
                                   << "Mindestmasse des Begleiters in Sonnenmassen"
                                   << "Mindestmasse des Begleiters";
    QTest::newRow("English figure") << "MinimumMassEdit" << Language::English << ""
                                    << "Minimum mass of the companion in solar masses"
                                    << "Minimum mass of the companion";
    QTest::newRow("system name kept, tip translated")
        << "RadioButton3" << Language::English << "Gaia BH2"
        << "Shows the measured radial velocities of Gaia BH2 on the chart"
        << "";
    QTest::newRow("English dialog") << "LeastSquaresDialog" << Language::English << "Least squares"
                                    << ""
                                    << "";
    QTest::newRow("English number notation")
        << "RmsEdit" << Language::English << ""
        << "RMS (root mean square): the mean deviation of the measured points from the curve, "
           "in km/s. The smaller, the better. Large numbers are written as 1.2E+5"
        << "RMS deviation in km/s";
}

void TestWindowDescription::textsInEachLanguage() {
    QFETCH(QString, name);
    QFETCH(Language, language);
    QFETCH(QString, caption);
    QFETCH(QString, toolTipStart);
    QFETCH(QString, accessibleName);
    const ControlDescription& d = describedControl(name.toStdString(), language);
    QCOMPARE(QString::fromStdString(d.caption), caption);
    QVERIFY2(QString::fromStdString(d.toolTip).startsWith(toolTipStart), d.toolTip.c_str());
    QCOMPARE(toolTipStart.isEmpty(), d.toolTip.empty());
    QCOMPARE(QString::fromStdString(d.accessibleName), accessibleName);
}

QTEST_APPLESS_MAIN(TestWindowDescription)
#include "test_windowdescription.moc"
