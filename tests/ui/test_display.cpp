// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows must be whole and German: every result field shows
// its widest text from the first character, Qt's own menus speak German (or
// do not appear), and a window smaller than the layout keeps its view.

#include "../fakewindow.h"
#include "formfixture.h"
#include "orbit/orbitmodel.h"
#include "texts/numberformat.h"
#include "translations.h"
#include "visualstyle.h"

#include "assets/qtext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <memory>
#include <random>

namespace {

struct Widest {
    QString text;
    double advance = -1; // [px]
};

void consider(Widest& widest, const QFontMetricsF& metrics, const QString& text) {
    const double advance = metrics.horizontalAdvance(text);
    if (advance > widest.advance) {
        widest = {text, advance};
    }
}

// The widest text a result field (Edit1 .. Edit7) gets over the slider
// space: every position of its own slider for the five parameter fields
// (each depends on its slider alone), and for amplitude and semi-major axis
// every corner of the six ranges plus a seeded random sample, in every
// system and with both decimal separators.
Widest widestResultText(ResultField field, const QFontMetricsF& metrics) {
    Widest widest;
    const Slider own[] = {Slider::Period, Slider::Eccentricity, Slider::Omega, Slider::Mass,
                          Slider::Inclination};
    const int index = static_cast<int>(field);
    for (const ReferenceSystem& s : referenceSystems()) {
        std::vector<SliderPositions> positions;
        if (index < 5) {
            const SliderRange range = sliderRange(own[index], s.id);
            for (std::int32_t v = range.minimum; v <= range.maximum; ++v) {
                SliderPositions p = StartPositions;
                setPosition(p, own[index], v);
                positions.push_back(p);
            }
        } else {
            positions = sliderCorners(s.id);
            std::mt19937 random(20261215);
            for (int k = 0; k < 20000; ++k) {
                SliderPositions p{};
                for (int i = 0; i < SliderCount; ++i) {
                    const SliderRange range = sliderRange(static_cast<Slider>(i), s.id);
                    setPosition(p, static_cast<Slider>(i),
                                std::uniform_int_distribution<std::int32_t>(range.minimum,
                                                                            range.maximum)(random));
                }
                positions.push_back(p);
            }
        }
        for (const SliderPositions& p : positions) {
            const OrbitQuantities q = computeOrbit(p, s.StarMass);
            for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
                consider(widest, metrics, qtext(resultText(field, q, separatorText(sep))));
            }
        }
    }
    return widest;
}

// The fit panel's figures are fixed-format numbers. RMS and chi-square grow
// without a useful bound (velocities reach about 180,000 km/s, errors go down
// to 0.02 km/s, so chi-square stays below 1e15); every length the format
// can give up to there is tried.
Widest widestFigureText(const QFontMetricsF& metrics) {
    Widest widest;
    for (int exponent = 0; exponent <= 14; ++exponent) {
        for (double mantissa : {1.0, 4.4444, 8.8888, 9.9999}) {
            for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
                consider(
                    widest, metrics,
                    qtext(formatFixed(mantissa * std::pow(10.0, exponent), 2, separatorText(sep))));
            }
        }
    }
    return widest;
}

// The columns of a picture that hold text ink (dark pixels), as a range.
struct InkColumns {
    int first = -1;
    int last = -1;
    int width() const { return first < 0 ? 0 : last - first + 1; }
};

InkColumns inkColumns(const QImage& image, QRect area) {
    InkColumns ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QRgb c = image.pixel(x, y);
            if (qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 110) {
                if (ink.first < 0) {
                    ink.first = x;
                }
                ink.last = x;
                break;
            }
        }
    }
    return ink;
}

// The ink of `text` drawn freely in `font`: what a field must show whole.
InkColumns freeInk(const QString& text, const QFont& font) {
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(20, 28, text);
    painter.end();
    return inkColumns(image, image.rect());
}

// A figure text back as a number ("9,9999E+14" -> 9.9999e14).
double readNumber(QString text) {
    return text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QLineEdit* figureField(const QWidget& form, const QString& name) {
    return control<QLineEdit>(form, qPrintable(name));
}

// Words Qt's own widgets would show in English; none of them may appear.
const QStringList EnglishWords{"scroll", "here",   "left",  "right",  "edge",   "top",  "bottom",
                               "page",   "up",     "down",  "copy",   "select", "all",  "undo",
                               "redo",   "cut",    "paste", "delete", "the",    "of",   "and",
                               "to",     "cancel", "open",  "save",   "file",   "close"};

// Names and symbols that are the same in German: the systems, the
// "edge on" shortcut, units and abbreviations.
const QStringList AllowedWords{"edge", "on", "RMS", "AU"};

QStringList englishWordsIn(const QString& text) {
    QStringList found;
    static const QRegularExpression word(QStringLiteral("[A-Za-zÄÖÜäöüß]+"));
    for (const QRegularExpressionMatch& m : word.globalMatch(QString(text).remove('&'))) {
        const QString w = m.captured();
        if (EnglishWords.contains(w, Qt::CaseInsensitive) && !AllowedWords.contains(w)) {
            found << w;
        }
    }
    return found;
}

} // namespace

class TestDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void withoutTranslationsNoContextMenus();
    void resultFieldsShowWidestText_data();
    void resultFieldsShowWidestText();
    void contextMenusAreGerman();
    void noEnglishTextInTheWindow();
    void closingAPageKeepsTheView();
    void fitsSchoolScreens_data();
    void fitsSchoolScreens();
    void everyControlExplainsItself();
    void tooltipsExplainTheJargon_data();
    void tooltipsExplainTheJargon();
};

void TestDisplay::initTestCase() {
    QVERIFY(
        applyVisualStyle(*qApp, DefaultStyleName, [](const QString& m) { QFAIL(qPrintable(m)); }));
}

// Must run before the translations are loaded for the rest of the tests.
void TestDisplay::withoutTranslationsNoContextMenus() {
    QVERIFY(!germanQtTranslationsLoaded());
    setQtTranslationsDirectory(QStringLiteral("/nonexistent/translations"));
    QVERIFY(!installGermanQtTranslations(*qApp));
    {
        CountingForm form;
        showAndWait(form);
        for (int i = 1; i <= 6; ++i) {
            QCOMPARE(bar(form, i)->contextMenuPolicy(), Qt::NoContextMenu);
        }
        QVERIFY(contextMenuTexts(bar(form, 1)).isEmpty());
        QVERIFY(contextMenuTexts(control<QLineEdit>(form, "Edit6")).isEmpty());
        QVERIFY(contextMenuTexts(figureField(form, "RmsEdit")).isEmpty());
    }
    setQtTranslationsDirectory(QString());
    QVERIFY2(installGermanQtTranslations(*qApp),
             "Qt's German translations (qt6-translations-l10n) are not installed");
}

void TestDisplay::resultFieldsShowWidestText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("resultField"); // -1: a figure of the fit panel
    for (int i = 0; i < ResultFieldCount; ++i) {
        const QString name = QString("Edit%1").arg(i + 1);
        QTest::newRow(qPrintable(name)) << name << i;
    }
    for (const char* name : {"RmsEdit", "ChiSquareEdit", "MassFunctionEdit", "MinimumMassEdit"}) {
        QTest::newRow(name) << QString(name) << -1;
    }
}

// Found over the slider space, the widest text fits the field's content
// rectangle in the field's own font, and the field shows all of its ink
// from the first character after the window wrote it.
void TestDisplay::resultFieldsShowWidestText() {
    QFETCH(QString, name);
    QFETCH(int, resultField);
    CountingForm form;
    form.resize(1400, 800);
    showAndWait(form);
    form.Button6Click(); // the intro page away
    QLineEdit* edit = figureField(form, name);
    const QFontMetricsF metrics(edit->font());
    const Widest widest = resultField >= 0
                              ? widestResultText(static_cast<ResultField>(resultField), metrics)
                              : widestFigureText(metrics);
    qInfo("%s: widest text \"%s\", %.1f px", qPrintable(name), qPrintable(widest.text),
          widest.advance);

    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? 1 : 0;
    const QRect content = edit->style()
                              ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                              .marginsRemoved(edit->textMargins());
    QVERIFY2(
        widest.advance <= content.width(),
        qPrintable(
            QString("%1 px of text, %2 px of content").arg(widest.advance).arg(content.width())));

    // Written the way a redraw writes it: long text first, so that a field
    // scrolled by an earlier text would show here.
    if (resultField >= 0) {
        form.setFieldText(static_cast<ResultField>(resultField),
                          (widest.text + widest.text).toStdString());
        form.setFieldText(static_cast<ResultField>(resultField), widest.text.toStdString());
    } else {
        const QChar sep =
            widest.text.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.');
        form.setDecimalSeparatorSource([sep] { return sep; });
        FitReport report;
        const double value = readNumber(widest.text);
        report.quality = {40, 40, true, value, value};
        report.massFunction = value;
        report.minimumMass = value;
        form.showFitReport(report);
    }
    QCOMPARE(edit->text(), widest.text);
    const QImage shown = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const InkColumns inField = inkColumns(shown, edit->rect().adjusted(2, 3, -2, -3));
    const InkColumns whole = freeInk(widest.text, edit->font());
    QVERIFY2(inField.first >= 0 && inField.first <= 6,
             qPrintable(QString("text starts at column %1").arg(inField.first)));
    QVERIFY2(std::abs(inField.width() - whole.width()) <= 1,
             qPrintable(QString("%1 columns of ink shown, %2 in the whole text")
                            .arg(inField.width())
                            .arg(whole.width())));
}

void TestDisplay::contextMenusAreGerman() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    const QStringList slider = contextMenuTexts(bar(form, 2));
    QVERIFY2(slider.contains("Hierher scrollen"), qPrintable(slider.join(" | ")));
    const QStringList field = contextMenuTexts(control<QLineEdit>(form, "Edit1"));
    QVERIFY2(!field.isEmpty(), "a result field offers copying");
    for (const QStringList& menu :
         {slider, field, contextMenuTexts(figureField(form, "RmsEdit"))}) {
        for (const QString& entry : menu) {
            QVERIFY2(englishWordsIn(entry).isEmpty(), qPrintable(entry));
        }
    }
    // A menu entry that moves the slider still runs the redraw.
    const int paints = form.paints;
    bar(form, 2)->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(form.paints, paints + 1);
}

// Every text the window shows, with the pages open and closed, after a redraw.
void TestDisplay::noEnglishTextInTheWindow() {
    CountingForm form;
    showAndWait(form);
    form.Button3Click(); // fills every field and the fit panel
    form.Button9Click();
    QStringList texts{form.windowTitle()};
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            texts << edit->text() << edit->placeholderText();
        }
        texts << w->toolTip() << w->accessibleName() << w->whatsThis();
    }
    QStringList english;
    for (const QString& t : texts) {
        english << englishWordsIn(t);
    }
    QVERIFY2(english.isEmpty(), qPrintable(english.join(", ")));
}

// In a window narrower and lower than the layout (scroll bars shown),
// closing a page leaves the view where the user had it.
void TestDisplay::closingAPageKeepsTheView() {
    CountingForm form;
    form.resize(1000, 650);
    showAndWait(form);
    auto* area = form.findChild<QScrollArea*>();
    QVERIFY(area);
    QVERIFY2(area->horizontalScrollBar()->maximum() > 0, "the layout is wider than the window");
    QVERIFY2(area->verticalScrollBar()->maximum() > 0, "the layout is taller than the window");
    // At the top and scrolled all the way down: the view stays where it was.
    for (const int down : {0, area->verticalScrollBar()->maximum()}) {
        for (const char* close : {"Button6", "Button7"}) {
            area->horizontalScrollBar()->setValue(0);
            area->verticalScrollBar()->setValue(down);
            form.Button5Click();
            QTest::mouseClick(control<QPushButton>(form, close), Qt::LeftButton);
            QApplication::processEvents();
            QCOMPARE(area->horizontalScrollBar()->value(), 0);
            QCOMPARE(area->verticalScrollBar()->value(), down);
        }
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(down);
        form.Button9Click();
        QTest::mouseClick(control<QPushButton>(form, "Button11"), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(area->horizontalScrollBar()->value(), 0);
        QCOMPARE(area->verticalScrollBar()->value(), down);
    }
}

void TestDisplay::fitsSchoolScreens_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("whole"); // everything in view without scrolling
    QTest::newRow("1024 x 768 projector") << QSize(1024, 768) << false;
    QTest::newRow("1280 x 720 projector") << QSize(1280, 720) << false;
    QTest::newRow("1280 x 800") << QSize(1280, 800) << true;
    QTest::newRow("1366 x 768") << QSize(1366, 768) << true;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << true;
}

// The client area of a maximised window on these screens (a title bar and
// borders taken off), in a window that scrolls instead of scaling (the
// program itself scales on the small projectors: test_screens). From
// 1280 x 800 up every control is in view at once; on smaller projectors
// each one can be scrolled fully into view, so nothing is cut off.
void TestDisplay::fitsSchoolScreens() {
    QFETCH(QSize, screen);
    QFETCH(bool, whole);
    const QSize frame(8, 40);
    CountingForm form;
    form.resize(screen - frame);
    showAndWait(form);
    auto* area = form.findChild<QScrollArea*>();
    QCOMPARE(area->horizontalScrollBar()->maximum() == 0 &&
                 area->verticalScrollBar()->maximum() == 0,
             whole);
    for (int page = 0; page < 2; ++page) {
        if (page == 1) {
            form.Button6Click(); // and the controls beneath the intro page
        }
        for (QWidget* w : area->widget()->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->objectName().isEmpty()) {
                continue;
            }
            // The background, the pages and the fit panel are larger than a projector's
            // view; what lies on a page is checked one by one.
            if (!whole && QStringList{"Shape1", "Panel4", "Panel6", "Image2", "FitPanel"}.contains(
                              w->objectName())) {
                continue;
            }
            area->ensureWidgetVisible(w, 0, 0);
            const QRect onView(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(area->viewport()->rect().contains(onView),
                     qPrintable(QString("%1 at %2,%3 %4x%5 outside %6x%7")
                                    .arg(w->objectName())
                                    .arg(onView.x())
                                    .arg(onView.y())
                                    .arg(onView.width())
                                    .arg(onView.height())
                                    .arg(area->viewport()->width())
                                    .arg(area->viewport()->height())));
        }
    }
}

// Every control and result field, the described ones and the fit panel's,
// says in German what it does or means when the mouse rests on it.
void TestDisplay::everyControlExplainsItself() {
    CountingForm form;
    showAndWait(form);
    form.Button3Click();
    int checked = 0;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QAbstractSlider*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || w->objectName() == "VerdictLabel";
        // The orbit sliders, not the scroll bars of the window's scroll area.
        if (!control || w->objectName().isEmpty()) {
            continue;
        }
        const QString tip = w->toolTip();
        QVERIFY2(tip.size() > 15, qPrintable(w->objectName() + ": no tool tip"));
        QVERIFY2(englishWordsIn(tip).isEmpty(), qPrintable(w->objectName() + ": " + tip));
        ++checked;
    }
    // 12 fields (8 described, 4 of the panel), 6 sliders, 14 buttons (the
    // how-to page's "X", "Über ..." and "Aufgabe ...", the About page's "X"
    // too), the radio buttons, 5 panel buttons, the verdict and the
    // least-squares dialog's 2 buttons; beside them the list of further
    // systems and "Messwerte laden ...", and "Masse/Neigung ..." with its
    // page's "X". (The teacher's dialog is made when first opened.)
    QCOMPARE(checked, 12 + 6 + 14 + SystemCount + 5 + 1 + 2 + 2 + 2);
    // The captions beside the fields explain as their fields do.
    for (const char* name : {"Label1", "Label3", "Label4", "Label6", "Label5", "Label7", "Label8",
                             "Label12", "Label15"}) {
        QVERIFY2(!control<QLabel>(form, name)->toolTip().isEmpty(), name);
    }
}

void TestDisplay::tooltipsExplainTheJargon_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("explained");
    QTest::newRow("edge on") << "Button8"
                             << "auf die Kante";
    QTest::newRow("AU") << "Label12"
                        << "Astronomische Einheit";
    QTest::newRow("AU in its field") << "Edit7"
                                     << "Astronomische Einheit";
    QTest::newRow("RMS") << "RmsEdit"
                         << "quadratisch gemittelte Abweichung";
    QTest::newRow("E+5 notation") << "RmsEdit"
                                  << "E+5";
    QTest::newRow("chi-square") << "ChiSquareEdit"
                                << "Chi-Quadrat";
    QTest::newRow("N - 6") << "ChiSquareEdit"
                           << "N \u2212 6 (N Messpunkte";
    QTest::newRow("sigma") << "ChiSquareEdit"
                           << "Messfehler \u03C3";
    QTest::newRow("omega") << "ScrollBar3"
                           << "Periastron";
    QTest::newRow("M_BH unit") << "Edit4"
                               << "Sonnenmassen";
    QTest::newRow("period unit") << "Edit1"
                                 << "Tagen";
    QTest::newRow("amplitude unit") << "Edit6"
                                    << "km/s";
    QTest::newRow("sigma in the least-squares result") << "LeastSquaresButton"
                                                       << "Unsicherheiten \u03C3";
}

void TestDisplay::tooltipsExplainTheJargon() {
    QFETCH(QString, name);
    QFETCH(QString, explained);
    CountingForm form;
    const QString tip = control(form, qPrintable(name))->toolTip();
    QVERIFY2(tip.contains(explained), qPrintable(tip));
}

QTEST_MAIN(TestDisplay)
#include "test_display.moc"
