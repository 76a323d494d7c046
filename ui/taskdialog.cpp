// SPDX-License-Identifier: GPL-3.0-or-later
#include "taskdialog.h"

#include "assets/qtext.h"
#include "assets/results.h"
#include "lesson/teachersheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Collects a task from form controls and turns it into a file, a teacher's sheet or a link. task()
// is the common source: saveTask, saveTeacherSheetAt and link each call it afresh, so they use the
// controls as they stand at that moment. The button handlers first ask askSavePath for a path,
// where an empty answer means cancelled, and then call the saving method. Success and failure both
// end up in the status label through report().
TaskDialog::TaskDialog(QWidget* parent, Language language) : QDialog(parent), m_language(language) {
    setObjectName(QStringLiteral("TaskDialog"));
    setWindowTitle(qtext(TextId::TaskDialogTitle, language));
    auto* form = new QFormLayout;

    m_system = new QComboBox(this);
    m_system->setObjectName(QStringLiteral("TaskSystem"));
    for (const SystemId id : availableSystems()) {
        if (id != SystemId::Loaded) { // a task names the program's own systems
            // Each entry carries its SystemId beside the caption: task() stores the caption, while
            // saveTeacherSheetAt needs the id.
            m_system->addItem(qtext(std::string(referenceSystem(id).Caption)),
                              static_cast<int>(id));
        }
    }
    form->addRow(qtext(TextId::TaskDialogSystem, language), m_system);

    auto* hide = new QVBoxLayout;
    // The loop below indexes this list with the numeric value of Hide, so it needs one entry per
    // value in the enum's order; otherwise a box would carry the caption of another choice.
    const TextId names[] = {TextId::HideBestFitName, TextId::HideLeastSquaresName,
                            TextId::HideVerdictName, TextId::HideInclinationName,
                            TextId::HideNameName};
    for (int h = 0; h < HideCount; ++h) {
        QCheckBox* box = new QCheckBox(qtext(names[h], language), this);
        box->setObjectName(QStringLiteral("TaskHide_") +
                           qtext(std::string(hideWord(static_cast<Hide>(h)))));
        hide->addWidget(box);
        m_hide[static_cast<std::size_t>(h)] = box;
    }
    form->addRow(qtext(TextId::TaskDialogHide, language), hide);

    m_goal = new QDoubleSpinBox(this);
    m_goal->setObjectName(QStringLiteral("TaskGoal"));
    // The special text appears only at the range's minimum, and task() takes 0 as no goal, so the
    // minimum has to stay 0.
    m_goal->setRange(0, 100);
    m_goal->setSingleStep(0.5);
    m_goal->setDecimals(1);
    m_goal->setSpecialValueText(QStringLiteral("\u2013")); // 0: no goal, hidden for the whole task
    m_goal->setValue(2);
    // The decimal sign follows the window's language, not the system: the starting value reads
    // "2,0" in German and "2.0" in English.
    m_goal->setLocale(language == Language::German ? QLocale(QLocale::German)
                                                   : QLocale(QLocale::English));
    form->addRow(qtext(TextId::TaskDialogGoal, language), m_goal);
    // A goal only matters for a hidden verdict.
    const auto goalFollowsVerdict = [this] {
        m_goal->setEnabled(m_hide[static_cast<std::size_t>(Hide::Verdict)]->isChecked());
    };
    connect(m_hide[static_cast<std::size_t>(Hide::Verdict)], &QCheckBox::toggled, this,
            goalFollowsVerdict);
    // toggled reports changes only, so the starting state is applied by hand: the box begins
    // unticked and the goal disabled.
    goalFollowsVerdict();

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("TaskText"));
    // Tab moves on to the next control instead of putting a tab character into the text.
    m_text->setTabChangesFocus(true);
    m_text->setMinimumSize(420, 90);
    form->addRow(qtext(TextId::TaskDialogText, language), m_text);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("TaskStatus"));
    m_status->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    const auto button = [&](const char* name, TextId caption) {
        // A button with ActionRole neither accepts nor rejects the dialog, so it stays open and
        // the status label can show the result.
        QPushButton* b = buttons->addButton(qtext(caption, language), QDialogButtonBox::ActionRole);
        b->setObjectName(QLatin1String(name));
        // Otherwise Enter pressed in another field could set off one of these actions.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* save = button("TaskSaveButton", TextId::TaskDialogSave);
    QPushButton* sheet = button("TaskSheetButton", TextId::TaskDialogTeacherSheet);
    QPushButton* copy = button("TaskLinkButton", TextId::TaskDialogCopyLink);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("TaskCloseButton"));
    // Rejecting only hides the dialog. TForm1 keeps it and opens the same one again, so the
    // entries survive.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The handlers look this member up at each click, so a replacement set after construction
    // takes effect. The default suffix hangs on the filter's wording: a filter containing "json"
    // gives json, any other gives pdf.
    askSavePath = [this](const QString& suggested, const QString& filter) {
        QFileDialog dialog(this, QString(), suggested, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(filter.contains(QLatin1String("json")) ? QStringLiteral("json")
                                                                       : QStringLiteral("pdf"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path =
            askSavePath(QDir::home().filePath(qtext(TextId::TaskFileName, m_language)),
                        qtext(TextId::TaskFileFilter, m_language));
        if (!path.isEmpty()) {
            saveTask(path);
        }
    });
    connect(sheet, &QPushButton::clicked, this, [this] {
        const QString name = qtext(text(TextId::TeacherSheetFileName, m_language,
                                        {m_system->currentText().toStdString()}));
        const QString path =
            askSavePath(QDir::home().filePath(name), qtext(TextId::WindowSheetFilter, m_language));
        if (!path.isEmpty()) {
            saveTeacherSheetAt(path);
        }
    });
    connect(copy, &QPushButton::clicked, this, [this] {
        const QString part = link();
        // link() has already shown the reason when it returns nothing; the clipboard then keeps
        // what it held.
        if (!part.isEmpty()) {
            QApplication::clipboard()->setText(part);
        }
    });

    // The form was created without a parent; adding it to this layout hands over its ownership.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
}

Task TaskDialog::task() const {
    Task t;
    t.system = m_system->currentText().toStdString();
    for (int h = 0; h < HideCount; ++h) {
        t.setHidden(static_cast<Hide>(h), m_hide[static_cast<std::size_t>(h)]->isChecked());
    }
    // A goal is written only when the verdict is hidden and the value is above 0. With 2.0 in the
    // box but the verdict unticked, goalChi2 keeps the value a new Task has.
    if (t.hides(Hide::Verdict) && m_goal->value() > 0) {
        t.goalChi2 = m_goal->value();
    }
    t.text = m_text->toPlainText().trimmed().toStdString();
    return t;
}

void TaskDialog::report(const QString& text) {
    m_status->setText(text);
}

QString TaskDialog::status() const {
    return m_status->text();
}

bool TaskDialog::saveTask(const QString& path) {
    QString error;
    if (!writeFileAtomically(path, QByteArray::fromStdString(taskJson(task())), &error,
                             m_language)) {
        report(error);
        return false;
    }
    report(qtext(
        text(TextId::TaskDialogSaved, m_language, {QDir::toNativeSeparators(path).toStdString()})));
    return true;
}

bool TaskDialog::saveTeacherSheetAt(const QString& path) {
    const auto system = static_cast<SystemId>(m_system->currentData().toInt());
    // Taken from the system's locale, so the sheet's decimal sign can differ from the goal box,
    // which goes by the window's language.
    const std::string separator(1, QLocale::system().decimalPoint().front().toLatin1());
    QString error;
    if (!saveTeacherSheet(path, teacherSheet(task(), system, m_language, separator), m_language,
                          &error)) {
        report(error);
        return false;
    }
    report(qtext(
        text(TextId::TaskDialogSaved, m_language, {QDir::toNativeSeparators(path).toStdString()})));
    return true;
}

// Builds the link and reports on it; putting it on the clipboard is left to the button's handler.
// The length shown includes the nine characters of "?aufgabe=", so a part of 200 characters is
// reported as 209.
QString TaskDialog::link() {
    std::string error;
    const std::string part = taskLink(task(), m_language, &error);
    if (part.empty()) {
        report(qtext(error));
        return {};
    }
    const QString link = QStringLiteral("?aufgabe=") + QString::fromStdString(part);
    report(qtext(text(TextId::TaskDialogLinkCopied, m_language, {std::to_string(link.size())})));
    return link;
}
