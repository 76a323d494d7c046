// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/pictures.h"
#include "assets/results.h"
#include "lesson/lesson.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class FitPanel;
class LeastSquaresDialog;
class MassPage;
class QComboBox;
class QLabel;
class TaskDialog;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;
class QScrollBar;
class PaintBox;
class PictureControl;
class Shape;
class ScaledClientView;
class SystemRadioButton;
class QTimer;

// A result file's extension ("png", "pdf", "csv").
QString resultExtension(ResultFile kind);
// `path` as saved: a name typed without an extension gets the kind's one;
// an extension the user typed is kept.
QString withResultExtension(const QString& path, ResultFile kind);

// How the window shows a layout larger than itself: with scroll bars, or
// (the program on a screen smaller than the layout) scaled down to fit.
enum class WindowFit { Scroll, ScaleToScreen };

// The program's one window. Every control carries its layout name as its
// objectName; the handlers are named after control and event, and each
// forwards to one command of the lesson, which decides what happens and
// tells the window what to show through the view below.
class TForm1 : public QWidget, public LessonView {
public:
    // ScaleToScreen: where the layout does not fit the free area of the
    // screen the window opens on, the whole client area is drawn scaled down
    // to the window's size; where it fits, nothing changes. Every text of the
    // window, its dialogs, messages and result files is in `language`.
    explicit TForm1(QWidget* parent = nullptr, WindowFit fit = WindowFit::Scroll,
                    Language language = Language::German);
    ~TForm1() override;

    // What the redraw needs of the window.
    std::int32_t sliderPosition(Slider slider) const override;
    bool isRadioChecked(SystemId system) const override;
    void setFieldText(ResultField field, const std::string& text) override;
    RasterView chartPicture() const override;
    void processPendingEvents() override;
    void paintChartArea(const Raster& picture) override;
    void showFitReport(const FitReport& report) override;

    // What the lesson's commands show.
    bool moveSlider(Slider slider, std::int32_t position) override;
    bool setSliderMaximum(Slider slider, std::int32_t maximum) override;
    void setCommandEnabled(Command command, bool enabled) override;
    void showChart(SystemId system) override;
    void showStarMass(const std::string& text) override;
    void showSystemChoice(SystemId system) override;
    void showTaskText(const std::string& text) override;
    void offerOnlySystem(std::optional<SystemId> system, const std::string& caption) override;
    void clearFitReport() override;
    void showPage(Page page) override;
    void hidePage(Page page) override;
    void showMassView(const MassViewContent& content) override;
    void showLeastSquaresFit(const OrbitFit& fit) override;
    void openLeastSquares() override;
    void closeLeastSquares() override;
    void setLeastSquaresNote(const std::string& note) override;
    void showFittedCurve(const std::vector<CurvePoint>& curve) override;
    std::string askSavePath(ResultFile kind, SystemId system) override;
    WriteOutcome writeResult(const ResultRequest& request) override;
    void resultSaved(const std::string& path) override;
    void reportFailure(const std::string& message) override;
    void keepChartAreaCopy() override;
    void closeWindow() override;

    // Where the decimal separator comes from; read at start and whenever
    // the system announces a locale change. Replaceable for tests.
    void setDecimalSeparatorSource(std::function<QChar()> source);

    const OrbitProgram& program() const { return m_lesson.program(); }
    Language language() const { return m_language; }
    const Lesson& lesson() const { return m_lesson; }
    // A teacher's task (already checked): the lesson runs it until the program ends.
    bool startTask(const Task& task) { return m_lesson.startTask(task); }

    // Asks where to save a result file (Qt's own file dialog); an empty
    // answer saves nothing. Replaceable for tests.
    using SavePathQuestion = std::function<QString(ResultFile kind, const QString& suggested)>;
    void setSavePathQuestion(SavePathQuestion question);
    // Shows a message about a file that could not be written.
    // Replaceable for tests.
    void setFailureReport(std::function<void(const QString&)> report);
    // The folder the save dialog opens in: the one used last (kept in the
    // program's settings), else Pictures for a picture and Documents for the
    // sheet and the table, else the home folder.
    QString saveFolder(ResultFile kind) const;
    // Asks which data file to open (Qt's own file dialog, starting in
    // `folder`); empty: none. Replaceable for tests.
    using OpenPathQuestion = std::function<QString(const QString& folder)>;
    void setOpenPathQuestion(OpenPathQuestion question);
    // Asks for the visible star's mass a file does not give; none:
    // cancelled. Replaceable for tests.
    using StarMassQuestion = std::function<std::optional<QString>(const QString& file)>;
    void setStarMassQuestion(StarMassQuestion question);
    // Makes a system from the data file at `path` and chooses it (the open
    // command and a file dropped on the window); a bad file is reported in
    // one line and changes nothing.
    void openDataFile(const QString& path);

    // The client area the layout needs, fit panel included [px at scale 1].
    static QSize layoutSize();
    // The widget every control lies on (scaled, it is not a child of the window).
    QWidget* clientArea() const { return m_client; }
    // Layout pixels to screen pixels: 1 unless the window scales its content.
    double contentScale() const;
    const PictureSet& pictures() const { return m_pictures; }

    // Handlers.
    void FormCreate();
    bool FormCloseQuery();
    void Button1Click();  // "Start"
    void Button2Click();  // "Ende"
    void Button3Click();  // "optimaler Fit"
    void Button4Click();  // "Löschen"
    void Button5Click();  // "Info"
    void Button6Click();  // "zum Programm"
    void Button7Click();  // "X" on the intro page
    void Button8Click();  // "edge on"
    void Button9Click();  // "Daten"
    void Button11Click(); // "X" on the data page
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    void ScrollBar4Change();
    void ScrollBar5Change();
    void ScrollBar6Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void SystemListActivated(int index); // a system of "Weitere Systeme"
    void LoadDataClick();                // "Messwerte laden ..."
    // The fit panel's commands.
    void LeastSquaresClick();  // "Ausgleichsrechnung"
    void AdoptClick();         // "Übernehmen" in its result
    void SavePictureClick();   // "Bild speichern ..."
    void SaveSheetClick();     // "Ergebnisblatt ..."
    void SaveTableClick();     // "Messwerte (CSV) ..."
    void HowToClick();         // "So geht's" and F1
    void HowToCloseClick();    // "X" on the how-to page
    void AboutClick();         // "Über ..." on the how-to page
    void TaskClick();          // "Aufgabe ..." on the how-to page: the teacher's dialog
    void AboutCloseClick();    // "X" on the About page
    void MassViewClick();      // "Masse und Neigung ..." in the fit panel
    void MassViewCloseClick(); // "X" on its page
    // Escape closes the topmost of: the least-squares dialog, the About
    // page, the how-to page, the data page, the intro page, as its own close
    // button does.
    void EscapeKey();

protected:
    // While a page covers the window, the keys act on the page: Tab goes
    // round its own buttons, the arrow and page keys scroll the view, and no
    // key reaches the controls beneath (Escape and F1 stay shortcuts).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A data file dropped anywhere on the window opens as with "Messwerte laden ...".
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildLayout(bool scaled);
    // One builder per panel, then the wiring of controls to handlers.
    void buildChartArea(QWidget* client);
    void buildOrbitPanel();
    void buildResultPanel();
    void buildCommandPanel();
    void buildSystemPanel();
    void buildFitPanel();
    void buildIntroPage();
    void buildDataPage();
    void buildHowToPage();
    void buildAboutPage();
    void buildMassPage();
    void buildSaveNote();
    void buildTaskStrip();
    void wireHandlers();
    QLineEdit* resultField(ResultField field) const;
    void buildTabOrder();
    QWidget* pageWidget(Page page) const;
    // The page on top of the others that are shown; null when none is.
    QWidget* topmostPage() const;
    // Moves the keyboard to the next (or previous) button of `page`, round.
    void focusWithinPage(QWidget* page, bool forward);
    // Scrolls the view of a window too small for its layout; false where it
    // is scaled to fit and nothing scrolls.
    bool scrollView(int key);
    // Hides a page, keeping the keyboard and the scrolled view where the
    // user had them.
    void hidePageWidget(QWidget* page);
    // After a page that had the keyboard closes: back to where it was before.
    void giveKeyboardBack();
    void readDecimalSeparator();
    QScrollBar* scrollBar(Slider slider) const;
    // A short note over the chart's bottom edge that fades after a few seconds.
    void showSaveNote(const QString& path);
    // The fading note over the chart's lower right corner.
    void showNote(const QString& note, const QString& toolTip);

    Language m_language; // of every text the window shows or writes
    LeastSquaresDialog* m_leastSquares = nullptr;
    SavePathQuestion m_savePathQuestion;
    std::function<void(const QString&)> m_failureReport;

    PictureSet m_pictures;
    Lesson m_lesson;
    std::function<QChar()> m_decimalSeparatorSource;

    QScrollArea* m_scrollArea = nullptr;      // null while the content is scaled
    ScaledClientView* m_scaledView = nullptr; // null unless the content is scaled
    QWidget* m_client = nullptr;
    QWidget* m_focusBeforePage = nullptr; // where the keyboard was before a page took it
    FitPanel* m_fitPanel = nullptr;       // right of the chart, never under a page
    QLabel* m_saveNote = nullptr;         // "Gespeichert: ..." over the chart
    QLabel* m_taskStrip = nullptr;        // a task's words over the chart's top edge
    // Once a task named a chart's system otherwise, charts are drawn when shown.
    bool m_chartsFollowTask = false;
    QTimer* m_saveNoteTimer = nullptr;
    QPropertyAnimation* m_saveNoteFade = nullptr;

    Shape* Shape1 = nullptr;
    PictureControl* Image1 = nullptr;
    PictureControl* Image3 = nullptr;
    PictureControl* Image = nullptr;
    PaintBox* PaintBox1 = nullptr;
    PictureControl* Image4 = nullptr;
    PictureControl* Image5 = nullptr;

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* Panel5 = nullptr;
    QWidget* Panel6 = nullptr;

    QScrollBar* ScrollBar1 = nullptr;
    QScrollBar* ScrollBar2 = nullptr;
    QScrollBar* ScrollBar3 = nullptr;
    QScrollBar* ScrollBar4 = nullptr;
    QScrollBar* ScrollBar5 = nullptr;
    QScrollBar* ScrollBar6 = nullptr;
    QLineEdit* Edit1 = nullptr; // period [days]
    QLineEdit* Edit2 = nullptr; // eccentricity
    QLineEdit* Edit3 = nullptr; // omega [degrees]
    QLineEdit* Edit4 = nullptr; // companion mass [solar masses]
    QLineEdit* Edit5 = nullptr; // inclination [degrees]
    QLineEdit* Edit6 = nullptr; // amplitude [km/s]
    QLineEdit* Edit7 = nullptr; // semi-major axis [AU]
    QLineEdit* Edit8 = nullptr; // star mass, shown only
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button11 = nullptr;
    std::array<SystemRadioButton*, SystemCount> RadioButton{}; // RadioButton1 .. 4
    QComboBox* SystemList = nullptr;                           // "Weitere Systeme"
    QPushButton* LoadDataButton = nullptr;                     // "Messwerte laden ..."
    std::optional<SystemId> m_listChosen; // the list's system, while no radio button is checked
    OpenPathQuestion m_openPathQuestion;
    StarMassQuestion m_starMassQuestion;
    void fillSystemList();
    PictureControl* Image2 = nullptr;
    PictureControl* Image6 = nullptr;
    Shape* Shape2 = nullptr;
    QLabel* Label14 = nullptr;
    // The how-to page ("So geht's"), above the data page.
    QWidget* HowToPage = nullptr;
    PictureControl* HowToImage = nullptr;
    QPushButton* HowToCloseButton = nullptr;
    QPushButton* HowToAboutButton = nullptr;
    QPushButton* HowToTaskButton = nullptr; // the teacher's task dialog
    TaskDialog* m_taskDialog = nullptr;     // made when first opened
    // "Über dieses Programm", above the how-to page.
    QWidget* AboutPage = nullptr;
    PictureControl* AboutImage = nullptr;
    QPushButton* AboutCloseButton = nullptr;
    // "Masse und Neigung", over the fit panel.
    MassPage* m_massPage = nullptr;
};

// The window instance, set as soon as the window exists (before its
// creation handler runs) and cleared when it is destroyed.
extern TForm1* Form1;
