// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's task in the real window: what the class sees under it, and
// the teacher's dialog that makes one.

#include "formfixture.h"
#include "taskdialog.h"

#include "../assets/pdftext.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

class TestTask : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { endRunningTask(); }
    void theClassSeesNothingItHides();
    void theDialogSavesWhatItShows();
};

namespace {

Task everythingHidden() {
    Task t;
    t.system = "Gaia BH3";
    t.hidden.fill(true);
    t.text = "Finden Sie die Bahn von Stern X.";
    return t;
}

// Every visible text, tool tip and accessible name of the window that
// names the hidden system.
QStringList namingWidgets(const QWidget& form) {
    QStringList found;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&form)) {
            continue;
        }
        QString shown = w->toolTip() + w->accessibleName();
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            shown += label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            shown += button->text();
        } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                shown += list->itemText(i);
            }
        }
        if (shown.contains("BH3")) {
            found << w->objectName();
        }
    }
    return found;
}

} // namespace

void TestTask::theClassSeesNothingItHides() {
    CountingForm form;
    QVERIFY(form.startTask(everythingHidden()));
    showAndWait(form);
    auto* strip = control<QLabel>(form, "TaskStrip");
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->toolTip(), QString("Aufgabe: Finden Sie die Bahn von Stern X."));
    QCOMPARE(control<QRadioButton>(form, "RadioButton4")->text(), QString("Stern X"));
    for (const char* other : {"RadioButton1", "RadioButton2", "RadioButton3", "SystemList"}) {
        QVERIFY2(!control(form, other)->isVisible(), other);
    }
    const auto disabledAll = [&] {
        for (const char* name : {"Button3", "LeastSquaresButton", "LoadDataButton", "RadioButton4",
                                 "HowToTaskButton"}) {
            QVERIFY2(!control(form, name)->isEnabled(), name);
        }
    };
    disabledAll();
    control<QPushButton>(form, "Button6")->click(); // to the program
    control<QPushButton>(form, "Button1")->click(); // Start
    QCOMPARE(control<QLabel>(form, "VerdictLabel")->text(),
             QString("Das Urteil bleibt in dieser Aufgabe verborgen."));
    QCOMPARE(namingWidgets(form), QStringList());
    // The names the save questions offer.
    QCOMPARE(defaultResultFileName(SystemId::GaiaBH3, ResultFile::Sheet, Language::German),
             QString("Stern X Ergebnis.pdf"));
    // The keys: F1 opens the how-to page, whose "Aufgabe ..." stays off;
    // Escape closes it again; the task's strip and choice stay.
    QTest::keyClick(&form, Qt::Key_F1);
    QVERIFY(control(form, "HowToPage")->isVisible());
    form.TaskClick(); // as its button would, were it on
    QVERIFY(form.findChild<QDialog*>("TaskDialog") == nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!control(form, "HowToPage")->isVisible());
    control<QPushButton>(form, "Button9")->click(); // Daten
    QCOMPARE(namingWidgets(form), QStringList());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    disabledAll();
    QVERIFY(strip->isVisible());
    QCOMPARE(namingWidgets(form), QStringList());
}

void TestTask::theDialogSavesWhatItShows() {
    QTemporaryDir dir;
    TaskDialog dialog(nullptr, Language::German);
    auto* system = control<QComboBox>(dialog, "TaskSystem");
    system->setCurrentIndex(system->findText("Gaia BH2"));
    control<QCheckBox>(dialog, "TaskHide_name")->setChecked(true);
    control<QCheckBox>(dialog, "TaskHide_verdict")->setChecked(true);
    control<QDoubleSpinBox>(dialog, "TaskGoal")->setValue(3);
    control<QPlainTextEdit>(dialog, "TaskText")->setPlainText("Was umkreist Stern X?\n");
    Task expected;
    expected.system = "Gaia BH2";
    expected.setHidden(Hide::Name);
    expected.setHidden(Hide::Verdict);
    expected.goalChi2 = 3;
    expected.text = "Was umkreist Stern X?";
    QCOMPARE(dialog.task(), expected);

    const QString path = dir.filePath("aufgabe.json");
    QVERIFY(dialog.saveTask(path));
    QCOMPARE(dialog.status(), "Gespeichert: " + path);
    const TaskOutcome read = readTaskFile(path.toStdString());
    QVERIFY2(read.task, read.error.c_str());
    QCOMPARE(*read.task, expected);

    const QString link = dialog.link();
    QVERIFY(link.startsWith("?aufgabe=v1."));
    QCOMPARE(*parseTaskLink(link.toStdString()).task, expected);

    const QString sheet = dir.filePath("lehrerblatt.pdf");
    QVERIFY(dialog.saveTeacherSheetAt(sheet));
    QFile pdf(sheet);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QString words = pdftext::pages(pdf.readAll()).at(0).text.simplified();
    QVERIFY2(words.contains("Lehrerblatt: Gaia BH2"), qPrintable(words));
    QVERIFY2(words.contains("Ziel: ein reduziertes χ² von höchstens 3"), qPrintable(words));

    // A goal needs a hidden verdict: without one there is none to set.
    control<QCheckBox>(dialog, "TaskHide_verdict")->setChecked(false);
    QVERIFY(!control(dialog, "TaskGoal")->isEnabled());
    QCOMPARE(dialog.task().goalChi2, std::nullopt);
    // A folder in the way: the reason in the dialog, nothing written.
    QVERIFY(!dialog.saveTask(dir.path()));
    QVERIFY(!dialog.status().isEmpty());
}

QTEST_MAIN(TestTask)
#include "test_taskwindow.moc"
