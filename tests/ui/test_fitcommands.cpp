// SPDX-License-Identifier: GPL-3.0-or-later
// The fit panel's commands in the real window: the least-squares orbit with
// its overlay and "Übernehmen", a failed fit, and the three result files.

#include "controls.h"
#include "formfixture.h"
#include "leastsquaresdialog.h"
#include "visualstyle.h"

#include "../assets/pdftext.h"
#include "lesson/windowdescription.h"
#include "orbit/measuredpoints.h"
#include "systems/measurements.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QPushButton* button(const QWidget& form, const char* name) {
    return control<QPushButton>(form, name);
}

// Pixels of the least-squares curve's colour in a picture.
int overlayPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == OverlayColour.rgb();
        }
    }
    return count;
}

} // namespace

class TestFitCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void leastSquaresShowsAndAdopts();
    void failedFitChangesNothing();
    void resultFilesAreWritten();
    void failedWriteIsReported();
    void typedNameGetsTheExtension_data();
    void typedNameGetsTheExtension();
    void dialogOpensInTheFolderUsedLast();
    void leastSquaresStaysInTheResultsUntilForgotten();
    void adoptAtASmallInclinationSaysWhatToDo();
    void dialogTextsFitTheirPlaces_data();
    void dialogTextsFitTheirPlaces();
};

void TestFitCommands::initTestCase() {
    // The remembered folder goes to this test's own settings (formfixture.h),
    // never the user's.
    QSettings settings(QStringLiteral("Lehrprogramm"), QStringLiteral("SchwarzeLoecher"));
    QVERIFY2(settings.fileName().startsWith(QDir::tempPath()), qPrintable(settings.fileName()));
    settings.clear();
    QVERIFY(
        applyVisualStyle(*qApp, DefaultStyleName, [](const QString& m) { QFAIL(qPrintable(m)); }));
}

void TestFitCommands::leastSquaresShowsAndAdopts() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    form.Button3Click(); // the stored fit by eye of Gaia BH1
    const SliderPositions byEye = positionsOnScreen(form);
    const QStringList fields = resultFields(form);
    const int paints = form.paints;

    QTest::mouseClick(button(form, "LeastSquaresButton"), Qt::LeftButton);
    auto* dialog = form.findChild<LeastSquaresDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    const QString table = dialog->tableText();
    for (const char* row :
         {"Umlaufzeit P", "Exzentrizität e", "omega", "Amplitude K", "Periastron T_p",
          "Systemgeschw.", "\u03C7\u00B2", "f(M)", "Mindestmasse", "Iterationen"}) {
        QVERIFY2(table.contains(QString::fromUtf8(row)), qPrintable(table));
    }
    QVERIFY2(table.count(QStringLiteral("\u00B1")) >= 8, qPrintable(table));
    // Its jargon explained where it stands: sigma, T_p, N - 6.
    QStringList tips;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        tips << label->toolTip();
    }
    for (const char* explained :
         {"\u03C3, sigma: die Standardabweichung", "T_p: der Tag", "N \u2212 6, die Zahl"}) {
        QVERIFY2(tips.join('\n').contains(QString::fromUtf8(explained)), explained);
    }
    // The fitted curve lies over the chart; the black curve and the sliders stay.
    auto* paintBox = control<PaintBox>(form, "PaintBox1");
    QVERIFY(!paintBox->overlay().isEmpty());
    QVERIFY(overlayPixels(chartArea(form)) > 500);
    QCOMPARE(positionsOnScreen(form), byEye);
    QCOMPARE(resultFields(form), fields);
    QCOMPARE(form.paints, paints);

    // "Übernehmen": the sliders nearest the fitted orbit, redrawn; the overlay goes.
    const double starMass = referenceSystem(SystemId::GaiaBH1).StarMass;
    const OrbitFit fit = fitOrbit(fitPoints(measurements(SystemId::GaiaBH1)),
                                  startElements(byEye, SystemId::GaiaBH1, starMass), starMass);
    QVERIFY(fit.ok());
    const SliderPositions expected =
        adoptedPositions(fit.elements, byEye, SystemId::GaiaBH1, starMass).positions;
    QTest::mouseClick(dialog->adoptButton(), Qt::LeftButton);
    QCOMPARE(positionsOnScreen(form), expected);
    QVERIFY(form.paints > paints);
    QVERIFY(paintBox->overlay().isEmpty());
    QCOMPARE(overlayPixels(chartArea(form)), 0);

    // A new fit and "Löschen": the overlay goes with the curve.
    form.LeastSquaresClick();
    QVERIFY(!paintBox->overlay().isEmpty());
    form.Button4Click();
    QVERIFY(paintBox->overlay().isEmpty());
}

// A period far from the orbit's: the fit fails with a German message, and
// nothing on the chart or the sliders changes.
void TestFitCommands::failedFitChangesNothing() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    form.Button3Click();
    bar(form, 1)->setValue(100); // one day instead of 185
    const SliderPositions before = positionsOnScreen(form);
    const QImage shown = chartArea(form);
    form.LeastSquaresClick();
    auto* dialog = form.findChild<LeastSquaresDialog*>();
    QVERIFY(dialog->isVisible());
    QVERIFY2(dialog->tableText().contains(QStringLiteral("gescheitert")),
             qPrintable(dialog->tableText()));
    QVERIFY(!dialog->adoptButton()->isEnabled());
    QVERIFY(control<PaintBox>(form, "PaintBox1")->overlay().isEmpty());
    QCOMPARE(chartArea(form), shown);
    QTest::mouseClick(dialog->adoptButton(), Qt::LeftButton); // disabled: nothing happens
    QCOMPARE(positionsOnScreen(form), before);
}

void TestFitCommands::resultFilesAreWritten() {
    QTemporaryDir dir;
    CountingForm form;
    form.setDecimalSeparatorSource([] { return QChar(','); });
    showAndWait(form);
    form.Button6Click();
    form.Button3Click();
    form.LeastSquaresClick(); // the picture carries the least-squares curve too
    QStringList suggested;
    form.setSavePathQuestion([&](ResultFile, const QString& proposal) {
        suggested << proposal;
        return dir.filePath(QFileInfo(proposal).fileName());
    });
    QStringList failures;
    form.setFailureReport([&](const QString& m) { failures << m; });
    QTest::mouseClick(button(form, "SavePictureButton"), Qt::LeftButton);
    QTest::mouseClick(button(form, "SaveSheetButton"), Qt::LeftButton);
    QTest::mouseClick(button(form, "SaveTableButton"), Qt::LeftButton);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(suggested.size(), 3);
    QVERIFY(suggested[0].endsWith("Gaia BH1 Kurve.png"));

    const QImage picture(dir.filePath("Gaia BH1 Kurve.png"));
    QCOMPARE(picture.size(), QSize(940, 470 + CaptionStripHeight));
    QVERIFY(overlayPixels(picture.copy(0, 0, 940, 470)) > 500);
    QFile sheet(dir.filePath("Gaia BH1 Ergebnis.pdf"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QVERIFY(sheet.readAll().startsWith("%PDF"));
    QFile table(dir.filePath("Gaia BH1 Messwerte.csv"));
    QVERIFY(table.open(QIODevice::ReadOnly));
    QString header = QString::fromUtf8(table.readLine());
    while (header.startsWith('#')) { // the comment lines above the table
        header = QString::fromUtf8(table.readLine());
    }
    // The decimal comma's dialect.
    QVERIFY2(header.startsWith("Epoche (Tage);"), qPrintable(header));
}

void TestFitCommands::failedWriteIsReported() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    const QString path = QStringLiteral("/nonexistent-folder/Ergebnis.pdf");
    form.setSavePathQuestion([&](ResultFile, const QString&) { return path; });
    QStringList failures;
    form.setFailureReport([&](const QString& m) { failures << m; });
    form.SaveSheetClick();
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].contains(QStringLiteral("Ergebnis.pdf")), qPrintable(failures[0]));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!control<QLabel>(form, "SaveNote")->isVisible()); // no "Gespeichert" for a failure
    // Cancelling the dialog saves nothing and reports nothing.
    form.setSavePathQuestion([](ResultFile, const QString&) { return QString(); });
    form.SaveTableClick();
    QCOMPARE(failures.size(), 1);
}

void TestFitCommands::typedNameGetsTheExtension_data() {
    QTest::addColumn<ResultFile>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("picture without extension") << ResultFile::Picture << "Kurve"
                                               << "Kurve.png";
    QTest::newRow("sheet without extension") << ResultFile::Sheet << "Blatt"
                                             << "Blatt.pdf";
    QTest::newRow("table without extension") << ResultFile::Table << "Werte"
                                             << "Werte.csv";
    QTest::newRow("name ending in a dot") << ResultFile::Picture << "Kurve."
                                          << "Kurve.png";
    QTest::newRow("picture with its extension kept") << ResultFile::Picture << "Kurve.png"
                                                     << "Kurve.png";
    QTest::newRow("table with an upper-case extension kept") << ResultFile::Table << "Werte.CSV"
                                                             << "Werte.CSV";
    QTest::newRow("name with spaces and a dot in the folder")
        << ResultFile::Sheet << "Klasse 10.b/Gaia BH1 Blatt"
        << "Klasse 10.b/Gaia BH1 Blatt.pdf";
}

// A name typed without an extension gets the chosen kind's; the file is
// written there and a note in the window names it.
void TestFitCommands::typedNameGetsTheExtension() {
    QFETCH(ResultFile, kind);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Klasse 10.b")));
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    form.Button3Click();
    form.setSavePathQuestion([&](ResultFile, const QString&) { return dir.filePath(typed); });
    QStringList failures;
    form.setFailureReport([&](const QString& m) { failures << m; });
    auto* note = control<QLabel>(form, "SaveNote");
    QVERIFY(!note->isVisible());
    const char* const buttons[] = {"SavePictureButton", "SaveSheetButton", "SaveTableButton"};
    QTest::mouseClick(button(form, buttons[static_cast<int>(kind)]), Qt::LeftButton);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QVERIFY2(QFile::exists(dir.filePath(saved)), qPrintable(saved));
    const QStringList written = QDir(dir.path()).entryList(QDir::Files);
    QVERIFY2(written.size() <= 1, qPrintable(written.join(", "))); // no second file
    // The note, over the chart's bottom edge, names the file.
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), "Gespeichert: " + QFileInfo(saved).fileName());
    const QRect chart = control(form, "PaintBox1")->geometry();
    QVERIFY(chart.contains(note->geometry()));
    QVERIFY(note->geometry().bottom() >= chart.bottom() - 10);
    QCOMPARE(widgetAtCentreOf(note), note); // over the chart, not beneath it
}

// The dialog opens in the folder used last, also in a new window; else in
// Pictures for the picture and Documents for the sheet and the table.
void TestFitCommands::dialogOpensInTheFolderUsedLast() {
    QSettings(QStringLiteral("Lehrprogramm"), QStringLiteral("SchwarzeLoecher")).clear();
    auto standard = [](QStandardPaths::StandardLocation location) {
        const QString folder = QStandardPaths::writableLocation(location);
        return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
    };
    QTemporaryDir dir;
    QStringList suggested;
    auto setUp = [&](TForm1& form) {
        form.setSavePathQuestion([&](ResultFile, const QString& proposal) {
            suggested << QFileInfo(proposal).absolutePath();
            return dir.filePath(QFileInfo(proposal).fileName());
        });
        form.setFailureReport([](const QString& m) { QFAIL(qPrintable(m)); });
    };
    {
        CountingForm form;
        showAndWait(form);
        form.Button3Click();
        setUp(form);
        QCOMPARE(form.saveFolder(ResultFile::Picture), standard(QStandardPaths::PicturesLocation));
        QCOMPARE(form.saveFolder(ResultFile::Table), standard(QStandardPaths::DocumentsLocation));
        form.SaveSheetClick();
        QCOMPARE(suggested.value(0), standard(QStandardPaths::DocumentsLocation));
        form.SavePictureClick(); // now the folder just used, for every kind
        QCOMPARE(suggested.value(1), QDir(dir.path()).absolutePath());
    }
    {
        CountingForm form; // the next lesson
        showAndWait(form);
        form.Button3Click();
        setUp(form);
        form.SaveTableClick();
        QCOMPARE(suggested.value(2), QDir(dir.path()).absolutePath());
    }
    // A remembered folder that is gone: back to the standard one.
    const QString gone = dir.path();
    QVERIFY(dir.remove());
    CountingForm form;
    QVERIFY(!QDir(gone).exists());
    QCOMPARE(form.saveFolder(ResultFile::Picture), standard(QStandardPaths::PicturesLocation));
}

namespace {

// The sheet the window saves now, as text with words one space apart.
QString savedSheetText(TForm1& form, const QTemporaryDir& dir) {
    const QString path = dir.filePath("sheet.pdf");
    QFile::remove(path);
    form.setSavePathQuestion([&](ResultFile, const QString&) { return path; });
    form.SaveSheetClick();
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly)) {
        return QStringLiteral("(no sheet)");
    }
    const std::vector<pdftext::Page> pages = pdftext::pages(pdf.readAll());
    return pages.size() == 1 ? pages[0].text.simplified() : QStringLiteral("(not one page)");
}

} // namespace

// A least-squares fit belongs to the results until the system changes,
// "Löschen" or a new fit; "Übernehmen" keeps it, red curve included.
void TestFitCommands::leastSquaresStaysInTheResultsUntilForgotten() {
    QTemporaryDir dir;
    CountingForm form;
    form.setDecimalSeparatorSource([] { return QChar(','); });
    showAndWait(form);
    form.Button6Click();
    form.Button3Click();
    QVERIFY(!savedSheetText(form, dir).contains("Phasenabdeckung"));
    form.LeastSquaresClick();
    QVERIFY(savedSheetText(form, dir).contains("Phasenabdeckung"));

    QTest::mouseClick(form.findChild<LeastSquaresDialog*>()->adoptButton(), Qt::LeftButton);
    QVERIFY(control<PaintBox>(form, "PaintBox1")->overlay().isEmpty());
    QVERIFY(savedSheetText(form, dir).contains("Phasenabdeckung"));
    const QString picture = dir.filePath("curve.png");
    form.setSavePathQuestion([&](ResultFile, const QString&) { return picture; });
    form.SavePictureClick();
    QVERIFY(overlayPixels(QImage(picture).copy(0, 0, 940, 470)) > 500);

    form.Button4Click(); // "Löschen", then a new curve without a fit
    form.Button1Click();
    QVERIFY(!savedSheetText(form, dir).contains("Phasenabdeckung"));

    form.LeastSquaresClick();
    QVERIFY(savedSheetText(form, dir).contains("Phasenabdeckung"));
    QTest::mouseClick(radioButton(form, SystemId::GaiaNS1), Qt::LeftButton);
    form.Button3Click();
    const QString ns1 = savedSheetText(form, dir);
    QVERIFY2(ns1.contains("Gaia NS1") && !ns1.contains("Phasenabdeckung"), qPrintable(ns1));
}

// A fitted amplitude beyond the heaviest companion at a small inclination:
// M_BH stops at its end, and the note says to raise the inclination.
void TestFitCommands::adoptAtASmallInclinationSaysWhatToDo() {
    CountingForm form;
    showAndWait(form);
    form.Button6Click();
    form.Button3Click();
    form.LeastSquaresClick();
    auto* dialog = form.findChild<LeastSquaresDialog*>();
    QVERIFY(dialog->adoptButton()->isEnabled());
    bar(form, 6)->setValue(30); // 3 degrees: nearly face-on
    QTest::mouseClick(dialog->adoptButton(), Qt::LeftButton);
    QCOMPARE(bar(form, 4)->value(), 4000);
    const QString note = dialog->tableText();
    QVERIFY2(note.contains(QStringLiteral("Inklination näher an 90\u00B0")), qPrintable(note));

    bar(form, 6)->setValue(1266); // back near the fitted orbit's inclination
    QTest::mouseClick(dialog->adoptButton(), Qt::LeftButton);
    QVERIFY(bar(form, 4)->value() < 4000);
    QVERIFY2(!dialog->tableText().contains(QStringLiteral("Inklination näher")),
             qPrintable(dialog->tableText()));
}

// The dialog has one size and fixed places: the longest heading, message,
// table row and note still get the room their text needs, and its buttons
// their captions, in both languages.
void TestFitCommands::dialogTextsFitTheirPlaces_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<int>("period");      // before the fit; 0: the stored best fit's
    QTest::addColumn<int>("inclination"); // before "Übernehmen"; 0: as fitted; -1: no adoption
    for (const auto& [language, name] :
         {std::pair{Language::German, "German"}, std::pair{Language::English, "English"}}) {
        const auto row = [&](const char* situation) -> QTestData& {
            return QTest::addRow("%s: %s", name, situation) << language;
        };
        row("Gaia BH1 fitted and adopted") << SystemId::GaiaBH1 << 0 << 0;
        row("Gaia BH2: no errors, poor phase coverage") << SystemId::GaiaBH2 << 0 << 0;
        row("Gaia NS1 fitted") << SystemId::GaiaNS1 << 0 << -1;
        row("failed: one day instead of 185") << SystemId::GaiaBH1 << 100 << -1;
        row("adopted at 3 degrees: M_BH clamped, what to do") << SystemId::GaiaBH1 << 0 << 30;
    }
}

void TestFitCommands::dialogTextsFitTheirPlaces() {
    QFETCH(Language, language);
    QFETCH(SystemId, system);
    QFETCH(int, period);
    QFETCH(int, inclination);
    CountingForm form(language);
    form.setDecimalSeparatorSource([] { return QChar(','); });
    showAndWait(form);
    form.Button6Click();
    QTest::mouseClick(radioButton(form, system), Qt::LeftButton);
    form.Button3Click();
    if (period > 0) {
        bar(form, 1)->setValue(period);
    }
    form.LeastSquaresClick();
    auto* dialog = form.findChild<LeastSquaresDialog*>();
    if (inclination > 0) {
        bar(form, 6)->setValue(inclination);
    }
    if (inclination >= 0) {
        QTest::mouseClick(dialog->adoptButton(), Qt::LeftButton);
    }
    QApplication::processEvents();
    const ControlPlace place = describedControl("LeastSquaresDialog").place;
    QCOMPARE(dialog->size(), QSize(place.width, place.height));
    int texts = 0;
    for (QLabel* l : dialog->findChildren<QLabel*>()) {
        if (l->text().isEmpty()) {
            continue;
        }
        ++texts;
        const QSize needed =
            l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width())) : l->sizeHint();
        QVERIFY2(l->width() >= needed.width() && l->height() >= needed.height(),
                 qPrintable(QString("%1: %2x%3 px for %4x%5 px of text: %6")
                                .arg(l->objectName())
                                .arg(l->width())
                                .arg(l->height())
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(l->text())));
    }
    QVERIFY(texts >= 2);
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        QVERIFY2(captionOverflow(b).isEmpty(), qPrintable(captionOverflow(b)));
    }
}

QTEST_MAIN(TestFitCommands)
#include "test_fitcommands.moc"
