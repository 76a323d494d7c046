// SPDX-License-Identifier: GPL-3.0-or-later
// The window with systems made from data files: the list of further
// systems, "Messwerte laden ...", a dropped file, the star-mass question,
// and bad files that change nothing.

#include "formfixture.h"

#include "assets/results.h"
#include "controls.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>

namespace {

QComboBox* systemList(const QWidget& form) {
    return control<QComboBox>(form, "SystemList");
}

QStringList listed(const QWidget& form) {
    QStringList names;
    for (int i = 0; i < systemList(form)->count(); ++i) {
        names << systemList(form)->itemText(i);
    }
    return names;
}

bool anyRadioChecked(const QWidget& form) {
    for (const ReferenceSystem& s : referenceSystems()) {
        if (radioButton(form, s.id)->isChecked()) {
            return true;
        }
    }
    return false;
}

// Chooses the list's entry `name` as a user does (the list's activation).
void chooseFromList(QWidget& form, const QString& name) {
    QComboBox* list = systemList(form);
    const int index = list->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Twelve points of a 60-day orbit with K = 30 km/s around 20 km/s, in a
// German spreadsheet's ';' and decimal commas; the lines before the header
// as given. Unevenly spaced, as nights at a telescope are: even steps would
// let shorter periods meet every point as well.
QByteArray germanFile(const QByteArray& descriptionLines) {
    QByteArray bytes = descriptionLines + "Zeit (HJD);rv (km/s);Fehler\n";
    const double nights[] = {0, 3.1, 9.7, 14.2, 22.9, 27.5, 35.8, 41.1, 48.6, 55.0, 63.3, 71.9};
    for (const double night : nights) {
        const double day = 2459000.5 + night;
        const double v = 20 + 30 * std::sin(2 * 3.14159265358979 * (day - 2459000.5) / 60.0);
        bytes += QByteArray::number(day, 'f', 2).replace('.', ',') + ';' +
                 QByteArray::number(v, 'f', 2).replace('.', ',') + ";0,5\n";
    }
    return bytes;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

// A window whose questions and failure messages are answered by the test.
struct Window {
    CountingForm form;
    QStringList failures;
    QStringList massQuestions;
    std::optional<QString> massAnswer;
    QString openAnswer;
    QString openFolder;

    Window() {
        form.setFailureReport([this](const QString& m) { failures << m; });
        form.setStarMassQuestion([this](const QString& file) {
            massQuestions << file;
            return massAnswer;
        });
        form.setOpenPathQuestion([this](const QString& folder) {
            openFolder = folder;
            return openAnswer;
        });
    }
};

} // namespace

class TestDataFiles : public QObject {
    Q_OBJECT
private slots:
    void preparedSystemsFromTheList();
    void loadedFileBecomesASystem();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void starMassIsAskedFor();
    void droppedFileOpens();
    void spreadsheetFileFitsAndSaves();
};

// The four prepared systems are listed; choosing one unchecks the radio
// buttons and shows its chart, star and best fit; a radio button takes the
// choice back.
void TestDataFiles::preparedSystemsFromTheList() {
    Window w;
    showAndWait(w.form);
    QCOMPARE(listed(w.form), (QStringList{"J0553-1349", "J0639-3655", "HD 114762", "Gaia-4"}));
    QCOMPARE(systemList(w.form)->currentIndex(), -1); // the placeholder "Weitere Systeme"
    QCOMPARE(systemList(w.form)->placeholderText(), QString("Weitere Systeme"));

    chooseFromList(w.form, "HD 114762");
    QVERIFY(!anyRadioChecked(w.form));
    QCOMPARE(text(w.form, 8), QString("1,05"));
    const QImage chart = rgb32(w.form.pictures().chart(SystemId::HD114762));
    QCOMPARE(chart.size(), QSize(940, 470));
    QVERIFY(control<QPushButton>(w.form, "Button3")->isEnabled());
    w.form.Button3Click();
    // In the locale's decimal separator.
    QCOMPARE(text(w.form, 1).replace(',', '.'), QString("83.92"));  // published: 83.917 days
    QCOMPARE(text(w.form, 4).replace(',', '.'), QString("0.0124")); // 13 Jupiter masses
    QVERIFY(!control<QLineEdit>(w.form, "RmsEdit")->text().isEmpty());

    // Its data page is its own, not the four systems' page.
    w.form.Button9Click();
    QVERIFY(control<PictureControl>(w.form, "Image6")->picture() != w.form.pictures().dataPage);
    w.form.Button11Click();

    radioButton(w.form, SystemId::GaiaNS1)->click();
    w.form.Button9Click();
    QVERIFY(control<PictureControl>(w.form, "Image6")->picture() == w.form.pictures().dataPage);
    w.form.Button11Click();
    QCOMPARE(systemList(w.form)->currentIndex(), -1);
    QCOMPARE(text(w.form, 8), QString("0,79"));
    QVERIFY(w.failures.isEmpty());
}

// "Messwerte laden ...": the file's system is listed under its name, chosen,
// drawn and fitted; the folder is remembered for the next time.
void TestDataFiles::loadedFileBecomesASystem() {
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, "klasse.csv", germanFile("# name: Mein Stern\n# star_mass: 1,0\n# source: 10b\n"));
    QVERIFY(!path.isEmpty());
    Window w;
    showAndWait(w.form);
    w.openAnswer = path;
    w.form.LoadDataClick();
    QVERIFY2(w.failures.isEmpty(), qPrintable(w.failures.join('\n')));
    QCOMPARE(listed(w.form).last(), QString("Mein Stern"));
    QCOMPARE(systemList(w.form)->currentText(), QString("Mein Stern"));
    QVERIFY(!anyRadioChecked(w.form));
    QCOMPARE(text(w.form, 8), QString("1"));
    w.form.Button3Click(); // the orbit the search found
    QVERIFY2(std::abs(bar(w.form, 1)->value() - 6000) <= 30, qPrintable(text(w.form, 1)));
    QVERIFY2(std::abs(text(w.form, 6).replace(',', '.').toDouble() - 30) < 1,
             qPrintable(text(w.form, 6)));
    // Results leave under its own name.
    QString suggested;
    w.form.setSavePathQuestion([&](ResultFile, const QString& s) {
        suggested = s;
        return QString();
    });
    control<QPushButton>(w.form, "SaveSheetButton")->click();
    QVERIFY2(QFileInfo(suggested).fileName().startsWith("Mein Stern"), qPrintable(suggested));
    // The next question starts in the file's folder.
    w.openAnswer.clear();
    w.form.LoadDataClick();
    QCOMPARE(QDir(w.openFolder), QDir(dir.path()));
}

void TestDataFiles::badFilesChangeNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("a word among the velocities")
        << QByteArray("# star_mass: 1\nepoch,rv\n2459000.5,10\n2459001.5,schnell\n") << "schnell";
    QTest::newRow("one point only")
        << QByteArray("# star_mass: 1\nepoch,rv\n2459000.5,10\n") << "zu wenige Messwerte";
    QTest::newRow("an instrument with one point, own zero points")
        << QByteArray("# star_mass: 1\n# zero_points: per_instrument\nepoch,rv,error,instrument\n"
                      "2459000.5,10,1,A\n2459001.5,12,1,A\n2459002.5,11,1,B\n")
        << "„B“ hat nur einen Messwert";
    QTest::newRow("a star mass no star has")
        << QByteArray("# star_mass: 900\nepoch,rv\n2459000.5,10\n2459001.5,12\n") << "900";
    QTest::newRow("not a table at all") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "";
}

// One line names what is wrong; the chosen system, sliders and fields stay.
void TestDataFiles::badFilesChangeNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "falsch.csv", bytes);
    Window w;
    showAndWait(w.form);
    chooseFromList(w.form, "J0553-1349");
    w.form.Button3Click();
    const QStringList fields = resultFields(w.form);
    const SliderPositions before = positionsOnScreen(w.form);
    const QStringList list = listed(w.form);
    w.form.openDataFile(path);
    QCOMPARE(w.failures.size(), 1);
    QVERIFY2(!w.failures.front().contains('\n'), qPrintable(w.failures.front()));
    QVERIFY2(w.failures.front().contains(message), qPrintable(w.failures.front()));
    QVERIFY2(w.failures.front().contains("falsch.csv") || message == "900",
             qPrintable(w.failures.front()));
    QCOMPARE(listed(w.form), list);
    QCOMPARE(systemList(w.form)->currentText(), QString("J0553-1349"));
    QCOMPARE(resultFields(w.form), fields);
    QVERIFY(positionsOnScreen(w.form) == before);
}

// A file without a star mass: the window asks; a cancelled or bad answer
// changes nothing, a good one (with a decimal comma) loads the file.
void TestDataFiles::starMassIsAskedFor() {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "ohne.csv", germanFile("# name: Ohne Masse\n"));
    Window w;
    showAndWait(w.form);
    const QStringList list = listed(w.form);

    w.massAnswer = std::nullopt; // cancelled
    w.form.openDataFile(path);
    QCOMPARE(w.massQuestions, QStringList{"ohne.csv"});
    QCOMPARE(listed(w.form), list);
    QVERIFY(w.failures.isEmpty());

    w.massAnswer = QString("schwer");
    w.form.openDataFile(path);
    QCOMPARE(w.failures.size(), 1);
    QVERIFY2(w.failures.front().contains("schwer"), qPrintable(w.failures.front()));
    QCOMPARE(listed(w.form), list);
    QVERIFY(radioButton(w.form, SystemId::GaiaBH1)->isChecked());

    w.massAnswer = QString("0,8");
    w.form.openDataFile(path);
    QCOMPARE(w.failures.size(), 1);
    QCOMPARE(systemList(w.form)->currentText(), QString("Ohne Masse"));
    QCOMPARE(text(w.form, 8), QString("0,8"));
}

// A file dropped on the window opens as with the command.
void TestDataFiles::droppedFileOpens() {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "gezogen.csv", germanFile("# star_mass: 0,9\n"));
    Window w;
    showAndWait(w.form);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &drop);
    QVERIFY2(w.failures.isEmpty(), qPrintable(w.failures.join('\n')));
    // Without "# name:" the file's name stands for the system.
    QCOMPARE(systemList(w.form)->currentText(), QString("gezogen"));
}

// A class's spreadsheet as LibreOffice saves it (tests/core/fixtures): it
// asks for the star, fits by least squares and saves the picture, the sheet
// and the table under its own name.
void TestDataFiles::spreadsheetFileFitsAndSaves() {
    const QString file = QFINDTESTDATA("../core/fixtures/libreoffice-de-orbit.csv");
    QVERIFY(!file.isEmpty());
    Window w;
    showAndWait(w.form);
    w.massAnswer = QString("1,0");
    w.form.openDataFile(file);
    QVERIFY2(w.failures.isEmpty(), qPrintable(w.failures.join('\n')));
    QCOMPARE(systemList(w.form)->currentText(), QString("libreoffice-de-orbit"));
    w.form.Button3Click();
    control<QPushButton>(w.form, "LeastSquaresButton")->click();
    QVERIFY(control<QPushButton>(w.form, "AdoptButton")->isEnabled()); // the fit succeeded
    QTemporaryDir dir;
    QStringList suggested;
    w.form.setSavePathQuestion([&](ResultFile, const QString& s) {
        suggested << QFileInfo(s).fileName();
        return dir.filePath(QFileInfo(s).fileName());
    });
    for (const char* button : {"SavePictureButton", "SaveSheetButton", "SaveTableButton"}) {
        control<QPushButton>(w.form, button)->click();
    }
    QVERIFY2(w.failures.isEmpty(), qPrintable(w.failures.join('\n')));
    QCOMPARE(suggested.size(), 3);
    for (const QString& name : suggested) {
        QVERIFY2(name.startsWith("libreoffice-de-orbit"), qPrintable(name));
        QVERIFY2(QFileInfo(dir.filePath(name)).size() > 100, qPrintable(name));
    }
    QFile table(dir.filePath(suggested[2]));
    QVERIFY(table.open(QIODevice::ReadOnly));
    const QByteArray bytes = table.readAll();
    QVERIFY(bytes.contains("# name: libreoffice-de-orbit"));
    QCOMPARE(bytes.count("Schulsternwarte"), 14);
}

QTEST_MAIN(TestDataFiles)
#include "test_datafiles.moc"
