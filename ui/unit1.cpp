// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit1.h"

#include "controls.h"
#include "describedcontrols.h"
#include "fitpanel.h"
#include "leastsquaresdialog.h"
#include "masspage.h"
#include "screenfit.h"
#include "taskdialog.h"

#include "assets/charts.h"
#include "assets/pages.h"
#include "assets/qtext.h"
#include "assets/rasterimage.h"
#include "orbit/measuredpoints.h"
#include "systems/measurements.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

TForm1* Form1 = nullptr;

namespace {

// The size of the restored window as designed [px], limited to the screen;
// it opens maximised.
constexpr QSize DesignedClientSize{1086, 1337};

// How long the save note stays before it fades, and how long it fades [ms].
constexpr int SaveNoteShownMs = 4000;
constexpr int SaveNoteFadeMs = 1200;

// The program's settings: only the folder results were saved to last.
QSettings programSettings() {
    return QSettings(QStringLiteral("Lehrprogramm"), QStringLiteral("SchwarzeLoecher"));
}
const QString SaveFolderKey = QStringLiteral("save/folder");
const QString LoadFolderKey = QStringLiteral("load/folder");

// A control built from the window's description, with its children.
template <class W> W* described(std::string_view name, QWidget* parent, Language language) {
    return static_cast<W*>(buildDescribed(name, parent, language));
}

// A described control already built on `panel`.
template <class W = QWidget> W* part(const QWidget* panel, const char* name) {
    W* widget = panel->findChild<W*>(QString::fromLatin1(name));
    if (!widget) {
        qFatal("no described control %s", name);
    }
    return widget;
}

void setSlider(QScrollBar* slider, SliderRange range, int start) {
    slider->setRange(range.minimum, range.maximum);
    slider->setValue(start);
}

// The client area: the grey rectangle with its black outline always covers
// all of it.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent) : QWidget(parent) {}
    Shape* background = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (background) {
            background->setGeometry(rect());
        }
    }
};

// Scrolls only with its bars: keys belong to the controls, never to the
// scroll area.
class ClientScrollArea : public QScrollArea {
public:
    explicit ClientScrollArea(QWidget* parent) : QScrollArea(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

} // namespace

// The client area scaled down to the window's size, for screens smaller than
// the layout (1024 x 768, 1280 x 720). The controls stay real widgets in a
// graphics proxy, so mouse, keyboard, tool tips and focus work as at scale 1;
// the pictures are drawn at the scaled size (PictureControl, PaintBox).
// Qt's own scale factor (QT_SCALE_FACTOR) cannot do this: below 1 the
// widgets are painted at full size into the smaller window and cut off.
class ScaledClientView : public QGraphicsView {
public:
    ScaledClientView(QWidget* parent, QWidget* client) : QGraphicsView(parent) {
        setFrameShape(QFrame::NoFrame);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        setBackgroundBrush(describedColour(*describedControl("Form1").background));
        auto* scene = new QGraphicsScene(this);
        m_proxy = scene->addWidget(client);
        setScene(scene);
    }
    double scale() const { return m_scale; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QGraphicsView::resizeEvent(event);
        const QSize layout = TForm1::layoutSize();
        const QSize view = viewport()->size();
        const double fit = std::min(double(view.width()) / layout.width(),
                                    double(view.height()) / layout.height());
        m_scale = std::clamp(fit, SmallestWindowScale, 1.0);
        // Only a window too small to read scrolls.
        const Qt::ScrollBarPolicy bars =
            fit < SmallestWindowScale ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        setHorizontalScrollBarPolicy(bars);
        setVerticalScrollBarPolicy(bars);
        setTransform(QTransform::fromScale(m_scale, m_scale));
        // The client fills the whole view, as in the scroll area: the grey
        // background reaches every edge.
        const QSizeF size(std::max(view.width() / m_scale, double(layout.width())),
                          std::max(view.height() / m_scale, double(layout.height())));
        m_proxy->resize(size);
        scene()->setSceneRect(QRectF(QPointF(0, 0), size));
    }

private:
    QGraphicsProxyWidget* m_proxy = nullptr;
    double m_scale = 1.0;
};

QString resultExtension(ResultFile kind) {
    switch (kind) {
    case ResultFile::Picture:
        return QStringLiteral("png");
    case ResultFile::Sheet:
        return QStringLiteral("pdf");
    case ResultFile::Table:
        return QStringLiteral("csv");
    }
    return QString();
}

QString withResultExtension(const QString& path, ResultFile kind) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    // "Kurve." is a name without extension too: no second dot.
    return (path.endsWith(QLatin1Char('.')) ? path : path + QLatin1Char('.')) +
           resultExtension(kind);
}

namespace {

// The points of every system, as the lesson measures the curve against them.
MeasuredPoints measuredPoints() {
    MeasuredPoints points;
    for (const ReferenceSystem& system : referenceSystems()) {
        points[static_cast<std::size_t>(system.id)] = fitPoints(measurements(system.id));
    }
    return points;
}

} // namespace

TForm1::TForm1(QWidget* parent, WindowFit fit, Language language)
    : QWidget(parent), m_language(language), m_lesson(*this, measuredPoints(), language) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(describedText(describedControl("Form1", m_language).caption));
    m_decimalSeparatorSource = [] { return QLocale::system().decimalPoint().front(); };
    m_savePathQuestion = [this](ResultFile kind, const QString& suggested) {
        const TextId filter = kind == ResultFile::Picture ? TextId::WindowPictureFilter
                              : kind == ResultFile::Sheet ? TextId::WindowSheetFilter
                                                          : TextId::WindowTableFilter;
        // Qt's own dialog: in the window's language through Qt's translations
        // (or Qt's own English) on every desktop.
        // With the default suffix it also asks before overwriting "Kurve.png"
        // when "Kurve" was typed.
        QFileDialog dialog(this, QString(), suggested, qtext(filter, m_language));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(resultExtension(kind));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    m_openPathQuestion = [this](const QString& folder) {
        QFileDialog dialog(this, QString(), folder, qtext(TextId::DataFileFilter, m_language));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    m_starMassQuestion = [this](const QString& file) -> std::optional<QString> {
        bool ok = false;
        const QString typed = QInputDialog::getText(
            this, qtext(TextId::AskStarMassTitle, m_language),
            qtext(text(TextId::AskStarMass, m_language, {file.toStdString()})), QLineEdit::Normal,
            QString(), &ok);
        return ok ? std::optional<QString>(typed) : std::nullopt;
    };
    m_failureReport = [this](const QString& message) {
        QMessageBox::warning(this, qtext(TextId::WindowSaveFailedTitle, m_language), message);
    };
    m_pictures = renderPictures(m_language);
    for (QImage& chart : m_pictures.charts) {
        // The redraw reads the charts' pixels in place, as RGB32.
        if (chart.format() != QImage::Format_RGB32) {
            chart.convertTo(QImage::Format_RGB32);
        }
    }
    const QSize available = screen()->availableGeometry().size();
    buildLayout(fit == WindowFit::ScaleToScreen && windowScaleFor(available, layoutSize()) < 1.0);
    readDecimalSeparator(); // after the layout: the fit panel's notes carry it
    buildTabOrder();
    resize(restoredWindowSize(DesignedClientSize, available));
    FormCreate();
    if (m_scaledView) {
        m_scaledView->setFocus(Qt::OtherFocusReason); // the keys go through the view
    }
    ScrollBar1->setFocus(Qt::OtherFocusReason);
}

QSize TForm1::layoutSize() {
    const ControlPlace client = describedClientArea();
    return {client.width, client.height};
}

double TForm1::contentScale() const {
    return m_scaledView ? m_scaledView->scale() : 1.0;
}

TForm1::~TForm1() {
    // The controls go before the window's QObject part: no focus change while
    // they do may reach the handler that looks at the pages.
    disconnect(qApp, nullptr, this, nullptr);
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::buildLayout(bool scaled) {
    const ControlDescription& window = describedControl("Form1");
    setFont(uiFont(window.font.pixelSize, window.font.bold));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, describedColour(*window.background));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    auto* client = new ClientArea(nullptr);
    m_client = client;
    m_client->setMinimumSize(layoutSize());
    m_client->setFont(font());
    m_client->setPalette(palette());
    // Lowest first: later panels cover earlier ones where they overlap.
    buildChartArea(client);
    buildOrbitPanel();
    buildResultPanel();
    buildCommandPanel();
    buildSystemPanel();
    buildFitPanel();
    buildIntroPage();
    buildDataPage();
    buildMassPage();
    buildHowToPage();
    buildAboutPage();

    // Only now into the window: a client already shown in a graphics proxy
    // would leave every control built afterwards hidden.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (scaled) {
        m_scaledView = new ScaledClientView(this, m_client);
        layout->addWidget(m_scaledView);
    } else {
        auto* scrollArea = new ClientScrollArea(this);
        m_scrollArea = scrollArea;
        m_scrollArea->setFrameShape(QFrame::NoFrame);
        m_scrollArea->setWidgetResizable(true);
        m_scrollArea->setFocusPolicy(Qt::NoFocus);
        m_scrollArea->setWidget(m_client);
        layout->addWidget(m_scrollArea);
    }
    wireHandlers();
}

// The background and the picture-like controls, lowest first.
void TForm1::buildChartArea(QWidget* clientArea) {
    auto* client = static_cast<ClientArea*>(clientArea);
    Shape1 = described<Shape>("Shape1", m_client, m_language);
    client->background = Shape1;
    auto picture = [&](const char* name, const QImage& image) {
        auto* control = described<PictureControl>(name, m_client, m_language);
        control->setPicture(image);
        return control;
    };
    Image1 = picture("Image1", m_pictures.chart(SystemId::GaiaBH1));
    Image3 = picture("Image3", m_pictures.chart(SystemId::GaiaNS1));
    Image = picture("Image", QImage());
    PaintBox1 = described<PaintBox>("PaintBox1", m_client, m_language);
    Image4 = picture("Image4", m_pictures.chart(SystemId::GaiaBH2));
    Image5 = picture("Image5", m_pictures.chart(SystemId::GaiaBH3));
    buildSaveNote(); // over the chart, beneath every panel and page
    buildTaskStrip();
}

void TForm1::buildTaskStrip() {
    const ControlDescription& strip = describedControl("TaskStrip");
    m_taskStrip = described<QLabel>("TaskStrip", m_client, m_language);
    const QColor background = describedColour(*strip.background);
    m_taskStrip->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(%1, %2, %3, %4); color: %5; padding: 2px 8px; }")
            .arg(background.red())
            .arg(background.green())
            .arg(background.blue())
            .arg(background.alpha())
            .arg(describedColour(*strip.textColour).name()));
    m_taskStrip->setGeometry(strip.place.left, strip.place.top, strip.place.width,
                             strip.place.height);
    m_taskStrip->setWordWrap(true);
    m_taskStrip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_taskStrip->hide();
}

// The teacher's dialog: not the lesson's, it changes nothing in the window.
void TForm1::TaskClick() {
    if (runningTask() != nullptr) {
        return; // its key as much as its button
    }
    if (m_taskDialog == nullptr) {
        m_taskDialog = new TaskDialog(this, m_language);
    }
    m_taskDialog->open();
}

void TForm1::showTaskText(const std::string& text) {
    if (text.empty()) {
        m_taskStrip->hide();
        return;
    }
    const QString words = qtext(TextId::TaskLabel, m_language) + QLatin1Char(' ') + qtext(text);
    // Two lines fit the strip; the whole text stays in its tool tip.
    const QFontMetrics metrics(m_taskStrip->font());
    const int room = 2 * (m_taskStrip->width() - 16) - metrics.averageCharWidth() * 4;
    QString shown = words;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_taskStrip->setText(metrics.elidedText(shown, Qt::ElideRight, room));
    m_taskStrip->setToolTip(words);
    m_taskStrip->setAccessibleName(words);
    m_taskStrip->show(); // beneath the pages, which cover the chart
}

void TForm1::offerOnlySystem(std::optional<SystemId> system, const std::string& caption) {
    for (const ReferenceSystem& s : referenceSystems()) {
        SystemRadioButton* radio = RadioButton[static_cast<std::size_t>(s.id)];
        const QString name =
            system == s.id ? qtext(caption) : qtext(std::string(referenceSystem(s.id).Caption));
        radio->setText(name);
        radio->setToolTip(qtext(text(TextId::TipSystem, m_language, {name.toStdString()})));
        radio->setVisible(!system || *system == s.id);
    }
    // The list offers the task's system alone, or nothing when it is one of the four.
    SystemList->setVisible(!system || isDataSystem(*system));
    fillSystemList();
}

void TForm1::buildSaveNote() {
    const ControlDescription& note = describedControl("SaveNote");
    m_saveNote = described<QLabel>("SaveNote", m_client, m_language);
    const QColor background = describedColour(*note.background);
    m_saveNote->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(%1, %2, %3, %4); color: %5; padding: 3px 8px; "
                       "border-radius: 3px; }")
            .arg(background.red())
            .arg(background.green())
            .arg(background.blue())
            .arg(background.alpha())
            .arg(describedColour(*note.textColour).name()));
    auto* opacity = new QGraphicsOpacityEffect(m_saveNote);
    opacity->setOpacity(1.0);
    m_saveNote->setGraphicsEffect(opacity);
    m_saveNoteFade = new QPropertyAnimation(opacity, "opacity", m_saveNote);
    m_saveNoteFade->setDuration(SaveNoteFadeMs);
    m_saveNoteFade->setStartValue(1.0);
    m_saveNoteFade->setEndValue(0.0);
    connect(m_saveNoteFade, &QPropertyAnimation::finished, m_saveNote, &QWidget::hide);
    m_saveNoteTimer = new QTimer(m_saveNote);
    m_saveNoteTimer->setSingleShot(true);
    m_saveNoteTimer->setInterval(SaveNoteShownMs);
    connect(m_saveNoteTimer, &QTimer::timeout, m_saveNoteFade, [this] { m_saveNoteFade->start(); });
}

// Panel1: the orbit sliders.
void TForm1::buildOrbitPanel() {
    Panel1 = described<QWidget>("Panel1", m_client, m_language);
    const SystemId start = SystemId::GaiaBH1;
    ScrollBar1 = part<QScrollBar>(Panel1, "ScrollBar1");
    ScrollBar2 = part<QScrollBar>(Panel1, "ScrollBar2");
    ScrollBar3 = part<QScrollBar>(Panel1, "ScrollBar3");
    ScrollBar4 = part<QScrollBar>(Panel1, "ScrollBar4");
    ScrollBar5 = part<QScrollBar>(Panel1, "ScrollBar5");
    ScrollBar6 = part<QScrollBar>(Panel1, "ScrollBar6");
    setSlider(ScrollBar1, sliderRange(Slider::Period, start), StartPositions.period);
    setSlider(ScrollBar2, sliderRange(Slider::Eccentricity, start), StartPositions.eccentricity);
    setSlider(ScrollBar3, sliderRange(Slider::Omega, start), StartPositions.omega);
    setSlider(ScrollBar4, sliderRange(Slider::Mass, start), StartPositions.mass);
    setSlider(ScrollBar6, sliderRange(Slider::Inclination, start), StartPositions.inclination);
    setSlider(ScrollBar5, sliderRange(Slider::Offset, start), StartPositions.offset);
    Edit1 = part<QLineEdit>(Panel1, "Edit1");
    Edit2 = part<QLineEdit>(Panel1, "Edit2");
    Edit3 = part<QLineEdit>(Panel1, "Edit3");
    Edit4 = part<QLineEdit>(Panel1, "Edit4");
    Edit5 = part<QLineEdit>(Panel1, "Edit5");
    Button8 = part<QPushButton>(Panel1, "Button8");
}

// Panel2: the results.
void TForm1::buildResultPanel() {
    const SystemId start = SystemId::GaiaBH1;
    Panel2 = described<QWidget>("Panel2", m_client, m_language);
    Edit6 = part<QLineEdit>(Panel2, "Edit6");
    Edit7 = part<QLineEdit>(Panel2, "Edit7");
    // Shown, never read: read-only, with the chosen system's text from the start.
    Edit8 = part<QLineEdit>(Panel2, "Edit8");
    Edit8->setText(QString::fromUtf8(referenceSystem(start).StarMassText.data(),
                                     qsizetype(referenceSystem(start).StarMassText.size())));
}

// Panel3: the commands.
void TForm1::buildCommandPanel() {
    Panel3 = described<QWidget>("Panel3", m_client, m_language);
    Button1 = part<QPushButton>(Panel3, "Button1");
    Button3 = part<QPushButton>(Panel3, "Button3");
    Button4 = part<QPushButton>(Panel3, "Button4");
    Button5 = part<QPushButton>(Panel3, "Button5");
    Button9 = part<QPushButton>(Panel3, "Button9");
    Button2 = part<QPushButton>(Panel3, "Button2");
}

// Panel5: the choice of reference system.
void TForm1::buildSystemPanel() {
    Panel5 = described<QWidget>("Panel5", m_client, m_language);
    for (const ReferenceSystem& system : referenceSystems()) {
        RadioButton[static_cast<std::size_t>(system.id)] = part<SystemRadioButton>(
            Panel5, qPrintable(QStringLiteral("RadioButton%1").arg(system.radioButton)));
    }
    for (int i = 0; i < SystemCount; ++i) {
        RadioButton[std::size_t(i)]->setNeighbours(
            RadioButton[std::size_t((i + SystemCount - 1) % SystemCount)],
            RadioButton[std::size_t((i + 1) % SystemCount)]);
    }
    RadioButton[0]->setChecked(true);
    // Beside the four: the further systems and the command that loads one.
    SystemList = part<QComboBox>(Panel2, "SystemList");
    LoadDataButton = part<QPushButton>(Panel1, "LoadDataButton");
    fillSystemList();
}

void TForm1::fillSystemList() {
    const QSignalBlocker quiet(SystemList);
    SystemList->clear();
    const RunningTask* task = runningTask();
    for (SystemId id : availableSystems()) {
        if (isDataSystem(id) && (task == nullptr || task->system == id)) {
            SystemList->addItem(qtext(shownName(id, m_language)), static_cast<int>(id));
        }
    }
    SystemList->setCurrentIndex(m_listChosen ? SystemList->findData(static_cast<int>(*m_listChosen))
                                             : -1);
}

void TForm1::showSystemChoice(SystemId system) {
    if (!isDataSystem(system)) {
        RadioButton[static_cast<std::size_t>(system)]->setChecked(true);
        return;
    }
    m_listChosen = system;
    // No radio button stays checked: the lesson asks which system is.
    for (SystemRadioButton* radio : RadioButton) {
        const QSignalBlocker quiet(radio);
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
        radio->setFocusPolicy(Qt::ClickFocus);
    }
    fillSystemList();
}

// The fit panel, right beside the chart and beneath the pages.
void TForm1::buildFitPanel() {
    m_fitPanel = new FitPanel(m_client, m_language);
}

// Panel4: the intro page, on top at start.
void TForm1::buildIntroPage() {
    Panel4 = described<QWidget>("Panel4", m_client, m_language);
    Image2 = part<PictureControl>(Panel4, "Image2");
    Image2->setPicture(m_pictures.introPage);
    Label14 = part<QLabel>(Panel4, "Label14");
    Shape2 = part<Shape>(Panel4, "Shape2");
    Button7 = part<QPushButton>(Panel4, "Button7");
    Button6 = part<QPushButton>(Panel4, "Button6");
}

// Panel6: the data page, hidden at start.
void TForm1::buildDataPage() {
    Panel6 = described<QWidget>("Panel6", m_client, m_language);
    Image6 = part<PictureControl>(Panel6, "Image6");
    Image6->setPicture(m_pictures.dataPage);
    Button11 = part<QPushButton>(Panel6, "Button11");
}

// "Masse und Neigung": over the fit panel, under the how-to page. A drag
// or a key on its view moves along the line.
void TForm1::buildMassPage() {
    m_massPage = new MassPage(m_client, m_language);
    m_massPage->moveTo = [this](double inclination) { m_lesson.moveAlongLine(inclination); };
    m_massPage->moveBy = [this](double degrees) { m_lesson.moveAlongLineBy(degrees); };
}

// The how-to page: built like the data page and in its place, above it.
void TForm1::buildHowToPage() {
    HowToPage = described<QWidget>("HowToPage", m_client, m_language);
    HowToImage = part<PictureControl>(HowToPage, "HowToImage");
    HowToImage->setPicture(renderHowToPage(m_language));
    HowToCloseButton = part<QPushButton>(HowToPage, "HowToCloseButton");
    HowToAboutButton = part<QPushButton>(HowToPage, "HowToAboutButton");
    HowToTaskButton = part<QPushButton>(HowToPage, "HowToTaskButton");
}

// The About page: in the same place, above the how-to page.
void TForm1::buildAboutPage() {
    AboutPage = described<QWidget>("AboutPage", m_client, m_language);
    AboutImage = part<PictureControl>(AboutPage, "AboutImage");
    AboutImage->setPicture(renderAboutPage(m_language));
    AboutCloseButton = part<QPushButton>(AboutPage, "AboutCloseButton");
}

// Every control to its handler.
void TForm1::wireHandlers() {
    const std::array<std::pair<QScrollBar*, void (TForm1::*)()>, 6> sliders{{
        {ScrollBar1, &TForm1::ScrollBar1Change},
        {ScrollBar2, &TForm1::ScrollBar2Change},
        {ScrollBar3, &TForm1::ScrollBar3Change},
        {ScrollBar4, &TForm1::ScrollBar4Change},
        {ScrollBar5, &TForm1::ScrollBar5Change},
        {ScrollBar6, &TForm1::ScrollBar6Change},
    }};
    for (const auto& [bar, handler] : sliders) {
        connect(bar, &QScrollBar::valueChanged, this, handler);
    }
    const std::array<std::pair<QPushButton*, void (TForm1::*)()>, 14> buttons{{
        {Button1, &TForm1::Button1Click},
        {Button2, &TForm1::Button2Click},
        {Button3, &TForm1::Button3Click},
        {Button4, &TForm1::Button4Click},
        {Button5, &TForm1::Button5Click},
        {Button6, &TForm1::Button6Click},
        {Button7, &TForm1::Button7Click},
        {Button8, &TForm1::Button8Click},
        {Button9, &TForm1::Button9Click},
        {Button11, &TForm1::Button11Click},
        {HowToCloseButton, &TForm1::HowToCloseClick},
        {HowToAboutButton, &TForm1::AboutClick},
        {HowToTaskButton, &TForm1::TaskClick},
        {AboutCloseButton, &TForm1::AboutCloseClick},
    }};
    for (const auto& [b, handler] : buttons) {
        connect(b, &QPushButton::clicked, this, handler);
    }
    connect(m_fitPanel->leastSquaresButton(), &QPushButton::clicked, this,
            &TForm1::LeastSquaresClick);
    connect(m_fitPanel->savePictureButton(), &QPushButton::clicked, this,
            &TForm1::SavePictureClick);
    connect(m_fitPanel->saveSheetButton(), &QPushButton::clicked, this, &TForm1::SaveSheetClick);
    connect(m_fitPanel->saveTableButton(), &QPushButton::clicked, this, &TForm1::SaveTableClick);
    connect(m_fitPanel->howToButton(), &QPushButton::clicked, this, &TForm1::HowToClick);
    connect(m_fitPanel->massViewButton(), &QPushButton::clicked, this, &TForm1::MassViewClick);
    connect(m_massPage->closeButton(), &QPushButton::clicked, this, &TForm1::MassViewCloseClick);
    connect(SystemList, &QComboBox::activated, this, &TForm1::SystemListActivated);
    connect(LoadDataButton, &QPushButton::clicked, this, &TForm1::LoadDataClick);
    setAcceptDrops(true);
    // Window-wide keys: they work wherever the keyboard is in the window.
    // On the client, which is the window's content whether scaled or not.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), m_client), &QShortcut::activated, this,
            &TForm1::EscapeKey);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), m_client), &QShortcut::activated, this,
            &TForm1::HowToClick);
    qApp->installEventFilter(this); // keys under a page: eventFilter
    m_leastSquares = new LeastSquaresDialog(this, m_language);
    // Its own "Schließen" and keys close it without the lesson.
    connect(m_leastSquares, &QDialog::finished, this, [this] { m_lesson.leastSquaresClosed(); });
    connect(m_leastSquares->adoptButton(), &QPushButton::clicked, this, &TForm1::AdoptClick);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto onPage = [this](QWidget* w) {
            return w && (Panel4->isAncestorOf(w) || Panel6->isAncestorOf(w) ||
                         HowToPage->isAncestorOf(w) || AboutPage->isAncestorOf(w) ||
                         m_massPage->isAncestorOf(w));
        };
        if (onPage(now) && old && !onPage(old) && m_client->isAncestorOf(old)) {
            m_focusBeforePage = old;
        }
    });
    void (TForm1::*const radioHandlers[])() = {
        &TForm1::RadioButton1Click, &TForm1::RadioButton2Click, &TForm1::RadioButton3Click,
        &TForm1::RadioButton4Click};
    static_assert(std::size(radioHandlers) == SystemCount,
                  "each reference system needs its RadioButtonNClick handler here");
    for (int i = 0; i < SystemCount; ++i) {
        SystemRadioButton* radio = RadioButton[std::size_t(i)];
        const auto handler = radioHandlers[std::size_t(i)];
        connect(radio, &QRadioButton::toggled, this, [this, radio, handler](bool checked) {
            // Only the checked radio button is a tab stop.
            radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
            if (checked) {
                if (m_listChosen) {
                    m_listChosen.reset(); // a radio button takes the choice back
                    fillSystemList();
                }
                (this->*handler)();
            }
        });
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void TForm1::buildTabOrder() {
    applyDescribedTabOrder("Form1", m_client);
}

void TForm1::FormCreate() {
    // Qt widgets are always double-buffered: nothing to switch on.
    m_lesson.start();
}

bool TForm1::FormCloseQuery() {
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_lesson.releasePicture();
    event->accept();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        readDecimalSeparator();
    }
    QWidget::changeEvent(event);
}

void TForm1::setDecimalSeparatorSource(std::function<QChar()> source) {
    m_decimalSeparatorSource = std::move(source);
    readDecimalSeparator();
}

void TForm1::readDecimalSeparator() {
    m_lesson.program().decimalSeparator = separatorText(m_decimalSeparatorSource());
    if (m_fitPanel) {
        m_fitPanel->setDecimalSeparator(m_lesson.program().decimalSeparator);
    }
}

// --- what the redraw needs of the window -----------------------------------

QScrollBar* TForm1::scrollBar(Slider slider) const {
    switch (slider) {
    case Slider::Period:
        return ScrollBar1;
    case Slider::Eccentricity:
        return ScrollBar2;
    case Slider::Omega:
        return ScrollBar3;
    case Slider::Mass:
        return ScrollBar4;
    case Slider::Offset:
        return ScrollBar5;
    case Slider::Inclination:
        return ScrollBar6;
    }
    return ScrollBar1;
}

QLineEdit* TForm1::resultField(ResultField field) const {
    switch (field) {
    case ResultField::Period:
        return Edit1;
    case ResultField::Eccentricity:
        return Edit2;
    case ResultField::Omega:
        return Edit3;
    case ResultField::Mass:
        return Edit4;
    case ResultField::Inclination:
        return Edit5;
    case ResultField::Amplitude:
        return Edit6;
    case ResultField::SemiMajorAxis:
        return Edit7;
    }
    return Edit1;
}

std::int32_t TForm1::sliderPosition(Slider slider) const {
    return scrollBar(slider)->value();
}

bool TForm1::isRadioChecked(SystemId system) const {
    if (isDataSystem(system)) {
        return m_listChosen == system;
    }
    return RadioButton[static_cast<std::size_t>(system)]->isChecked();
}

void TForm1::setFieldText(ResultField field, const std::string& text) {
    showFromStart(resultField(field), qtext(text));
}

RasterView TForm1::chartPicture() const {
    return rasterView(Image->picture());
}

void TForm1::processPendingEvents() {
    QCoreApplication::processEvents();
}

void TForm1::paintChartArea(const Raster& picture) {
    PaintBox1->setPicture(wrappedImage(picture)); // no copy: see keepChartAreaCopy()
}

void TForm1::showFitReport(const FitReport& report) {
    m_fitPanel->showReport(report, m_lesson.program().decimalSeparator);
}

// --- what the lesson's commands show -----------------------------------------

// The lesson redraws after a slider it moved itself: the bar must not report
// the move as the user's as well.
bool TForm1::moveSlider(Slider slider, std::int32_t position) {
    QScrollBar* bar = scrollBar(slider);
    const int before = bar->value();
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
    return bar->value() != before;
}

bool TForm1::setSliderMaximum(Slider slider, std::int32_t maximum) {
    QScrollBar* bar = scrollBar(slider);
    const int before = bar->value();
    const QSignalBlocker quiet(bar);
    bar->setMaximum(maximum);
    return bar->value() != before;
}

void TForm1::setCommandEnabled(Command command, bool enabled) {
    switch (command) {
    case Command::SavePicture:
        m_fitPanel->savePictureButton()->setEnabled(enabled);
        return;
    case Command::SaveSheet:
        m_fitPanel->saveSheetButton()->setEnabled(enabled);
        return;
    case Command::SaveTable:
        m_fitPanel->saveTableButton()->setEnabled(enabled);
        return;
    case Command::Adopt:
        m_leastSquares->adoptButton()->setEnabled(enabled);
        return;
    case Command::BestFit:
        Button3->setEnabled(enabled);
        return;
    case Command::LeastSquares:
        m_fitPanel->leastSquaresButton()->setEnabled(enabled);
        return;
    case Command::ChooseSystem:
        for (SystemRadioButton* radio : RadioButton) {
            radio->setEnabled(enabled);
        }
        SystemList->setEnabled(enabled);
        LoadDataButton->setEnabled(enabled);
        // A class under a task never reaches the teacher's dialog and its sheet.
        HowToTaskButton->setEnabled(enabled);
        return;
    }
}

void TForm1::showChart(SystemId system) {
    m_chartsFollowTask = m_chartsFollowTask || runningTask() != nullptr;
    if (isDataSystem(system) || m_chartsFollowTask) {
        // Made from its points when chosen: a loaded file replaces its slot,
        // and a task may name the system otherwise.
        QImage chart = renderChart(system, m_language);
        chart.convertTo(QImage::Format_RGB32);
        m_pictures.charts[static_cast<std::size_t>(system)] = chart;
    }
    Image->setPicture(m_pictures.chart(system));
    PaintBox1->clearPicture(); // the chart area now shows the bare chart
}

void TForm1::showStarMass(const std::string& text) {
    Edit8->setText(qtext(text));
}

void TForm1::clearFitReport() {
    m_fitPanel->clear();
}

QWidget* TForm1::pageWidget(Page page) const {
    switch (page) {
    case Page::Intro:
        return Panel4;
    case Page::Data:
        return Panel6;
    case Page::HowTo:
        return HowToPage;
    case Page::About:
        return AboutPage;
    case Page::MassView:
        return m_massPage;
    }
    return Panel4;
}

void TForm1::showPage(Page page) {
    if (page == Page::Data) {
        // A data file's system has its own data page; the four share the described one.
        const SystemId chosen = m_lesson.chosenSystem();
        Image6->setPicture(isDataSystem(chosen) || ::isHidden(Hide::Name)
                               ? renderSystemPage(chosen, m_language)
                               : m_pictures.dataPage);
    }
    QWidget* widget = pageWidget(page);
    if (page == Page::MassView) {
        // It covers the fit panel: nothing beneath it may take the keyboard.
        m_fitPanel->hide();
    }
    widget->show();
    if (page == Page::HowTo || page == Page::About) {
        widget->raise(); // above the data and intro pages, About above how-to
    }
    if (page == Page::HowTo && AboutPage->isVisible()) {
        AboutPage->raise();
    }
}

QWidget* TForm1::topmostPage() const {
    const std::optional<Page> page = m_lesson.topmostPage();
    return page ? pageWidget(*page) : nullptr;
}

void TForm1::focusWithinPage(QWidget* page, bool forward) {
    // The page's own keyboard order: the window's order, kept to the page.
    QList<QWidget*> stops;
    QWidget* w = page;
    do {
        w = w->nextInFocusChain();
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            stops.append(w);
        }
    } while (w != page && stops.size() < 1000);
    if (stops.isEmpty()) {
        return;
    }
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype next = at < 0 ? (forward ? 0 : stops.size() - 1)
                                  : (at + (forward ? 1 : stops.size() - 1)) % stops.size();
    stops[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TForm1::scrollView(int key) {
    if (!m_scrollArea) {
        return false;
    }
    struct Scroll {
        int key;
        bool vertical;
        QAbstractSlider::SliderAction action;
    };
    static constexpr Scroll Scrolls[] = {
        {Qt::Key_Up, true, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, true, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, true, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, true, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, true, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, true, QAbstractSlider::SliderToMaximum},
        {Qt::Key_Left, false, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Right, false, QAbstractSlider::SliderSingleStepAdd},
    };
    for (const Scroll& s : Scrolls) {
        if (s.key == key) {
            (s.vertical ? m_scrollArea->verticalScrollBar() : m_scrollArea->horizontalScrollBar())
                ->triggerAction(s.action);
            return true;
        }
    }
    return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* page = topmostPage();
    if (page == m_massPage) {
        // It covers only the fit panel: the keys go by the page beneath, if any.
        page = m_lesson.isPageOpen(Page::Data)    ? Panel6
               : m_lesson.isPageOpen(Page::Intro) ? Panel4
                                                  : nullptr;
    }
    if (!page || !widget || !m_client->isAncestorOf(widget)) {
        return QWidget::eventFilter(watched, event); // no page, or not this window
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        focusWithinPage(page, key == Qt::Key_Tab);
        return true;
    }
    // The fit panel and the mass page over it lie beside the other pages,
    // never under one: their own keys work as always.
    if (m_fitPanel->isAncestorOf(widget) || m_massPage->isAncestorOf(widget)) {
        return QWidget::eventFilter(watched, event);
    }
    if (scrollView(key)) {
        return true;
    }
    // A key for the page's own button (Space, Return on "zum Programm") goes
    // to it; none goes to a control the page covers.
    return !page->isAncestorOf(widget);
}

void TForm1::hidePage(Page page) {
    hidePageWidget(pageWidget(page));
    if (page == Page::MassView) {
        m_fitPanel->show();
    }
}

void TForm1::showMassView(const MassViewContent& content) {
    m_massPage->show(content);
}

// A page closed with the mouse had the keyboard focus on its own button;
// give it back to the control that had it before, so the arrow keys work on
// a slider again instead of landing somewhere arbitrary. Hiding a page that
// holds the focus makes Qt pass the focus on first, and the scroll area of a
// small window follows it (to the fit panel at the far right): the view is
// put back where the user left it.
void TForm1::hidePageWidget(QWidget* page) {
    QWidget* focused = QApplication::focusWidget();
    const bool focusOnPage = focused && page->isAncestorOf(focused);
    if (!m_scrollArea) { // scaled to the window: no view to keep
        page->hide();
        if (focusOnPage) {
            giveKeyboardBack();
        }
        return;
    }
    const QPoint view(m_scrollArea->horizontalScrollBar()->value(),
                      m_scrollArea->verticalScrollBar()->value());
    page->hide();
    if (focusOnPage) {
        giveKeyboardBack();
    }
    m_scrollArea->horizontalScrollBar()->setValue(view.x());
    m_scrollArea->verticalScrollBar()->setValue(view.y());
}

void TForm1::giveKeyboardBack() {
    QWidget* back =
        m_focusBeforePage && m_focusBeforePage->isVisible() ? m_focusBeforePage : ScrollBar1;
    back->setFocus(Qt::OtherFocusReason);
}

void TForm1::showLeastSquaresFit(const OrbitFit& fit) {
    m_leastSquares->showFit(fit, m_lesson.program().decimalSeparator);
}

void TForm1::openLeastSquares() {
    m_leastSquares->show();
    m_leastSquares->raise();
    m_leastSquares->activateWindow();
}

void TForm1::closeLeastSquares() {
    if (m_leastSquares->isVisible()) {
        m_leastSquares->close(); // as its "Schließen"
    }
}

void TForm1::setLeastSquaresNote(const std::string& note) {
    m_leastSquares->setNote(qtext(note));
}

void TForm1::showFittedCurve(const std::vector<CurvePoint>& fitted) {
    QPolygonF curve;
    for (const CurvePoint& p : fitted) {
        curve << QPointF(p.x, p.y);
    }
    PaintBox1->setOverlay(curve);
}

void TForm1::setSavePathQuestion(SavePathQuestion question) {
    m_savePathQuestion = std::move(question);
}

void TForm1::setFailureReport(std::function<void(const QString&)> report) {
    m_failureReport = std::move(report);
}

QString TForm1::saveFolder(ResultFile kind) const {
    const QString last = programSettings().value(SaveFolderKey).toString();
    if (!last.isEmpty() && QDir(last).exists()) {
        return last;
    }
    const auto folder = kind == ResultFile::Picture ? QStandardPaths::PicturesLocation
                                                    : QStandardPaths::DocumentsLocation;
    const QString standard = QStandardPaths::writableLocation(folder);
    return !standard.isEmpty() && QDir(standard).exists() ? standard : QDir::homePath();
}

std::string TForm1::askSavePath(ResultFile kind, SystemId system) {
    const QString answer = m_savePathQuestion(
        kind, QDir(saveFolder(kind)).filePath(defaultResultFileName(system, kind, m_language)));
    return withResultExtension(answer, kind).toStdString();
}

WriteOutcome TForm1::writeResult(const ResultRequest& request) {
    const QString path = qtext(request.path);
    const std::optional<OrbitFit> fit =
        request.fit ? std::optional<OrbitFit>(*request.fit) : std::nullopt;
    const PointSummary points = summarizePoints(request.system, sliderPositions(*this),
                                                m_lesson.program().decimalSeparator, m_language);
    const ResultContent content = resultContent(points, fit);
    QString error;
    bool saved = false;
    switch (request.kind) {
    case ResultFile::Picture: {
        const QImage& drawn =
            PaintBox1->picture().isNull() ? Image->picture() : PaintBox1->picture();
        const QImage chart = fit ? withFittedCurve(drawn, *fit, request.system)
                                 : PaintBox1->composed(Image->picture());
        saved = saveCaptionedChart(path, chart, content, &error);
        break;
    }
    case ResultFile::Sheet:
        saved = saveResultSheet(path, content, QDate::currentDate(), &error);
        break;
    case ResultFile::Table:
        saved = saveMeasurementsCsv(path, points, &error);
        break;
    }
    return {saved, error.toStdString()};
}

void TForm1::resultSaved(const std::string& path) {
    const QString saved = qtext(path);
    programSettings().setValue(SaveFolderKey, QFileInfo(saved).absolutePath());
    showSaveNote(saved);
}

void TForm1::reportFailure(const std::string& message) {
    m_failureReport(qtext(message));
}

// The chart area shows the off-screen picture's own pixels.
void TForm1::keepChartAreaCopy() {
    PaintBox1->keepOwnCopy();
}

void TForm1::closeWindow() {
    close();
}

void TForm1::showSaveNote(const QString& path) {
    showNote(
        qtext(text(TextId::WindowSaved, m_language, {QFileInfo(path).fileName().toStdString()})),
        QDir::toNativeSeparators(path));
}

void TForm1::showNote(const QString& note, const QString& toolTip) {
    m_saveNoteFade->stop();
    static_cast<QGraphicsOpacityEffect*>(m_saveNote->graphicsEffect())->setOpacity(1.0);
    m_saveNote->setText(note);
    m_saveNote->setToolTip(toolTip);
    m_saveNote->adjustSize();
    const ControlPlace area = describedControl("SaveNote").place;
    const QRect chartArea(area.left, area.top, area.width, area.height);
    const QSize size = m_saveNote->size().boundedTo(chartArea.size() - QSize(12, 8));
    m_saveNote->setGeometry(
        QRect(chartArea.bottomRight() - QPoint(size.width() + 5, size.height() + 3), size));
    m_saveNote->show();
    m_saveNoteTimer->start();
}

// --- handlers: each forwards to one command ------------------------------------

void TForm1::ScrollBar1Change() {
    m_lesson.sliderMoved();
}
void TForm1::ScrollBar2Change() {
    m_lesson.sliderMoved();
}
void TForm1::ScrollBar3Change() {
    m_lesson.sliderMoved();
}
void TForm1::ScrollBar4Change() {
    m_lesson.sliderMoved();
}
void TForm1::ScrollBar5Change() {
    m_lesson.sliderMoved();
}
void TForm1::ScrollBar6Change() {
    m_lesson.sliderMoved();
}

void TForm1::Button1Click() {
    m_lesson.redraw();
}
void TForm1::Button2Click() {
    m_lesson.quit();
}
void TForm1::Button3Click() {
    m_lesson.bestFit();
}
void TForm1::Button4Click() {
    m_lesson.clearCurve();
}
void TForm1::Button5Click() {
    m_lesson.showIntro();
}
void TForm1::Button6Click() {
    m_lesson.closeIntro();
}
void TForm1::Button7Click() {
    m_lesson.closeIntro();
}
void TForm1::Button8Click() {
    m_lesson.edgeOn();
}
void TForm1::Button9Click() {
    m_lesson.showDataPage();
}
void TForm1::Button11Click() {
    m_lesson.closeDataPage();
}

void TForm1::RadioButton1Click() {
    m_lesson.chooseSystem(SystemId::GaiaBH1);
}
void TForm1::RadioButton2Click() {
    m_lesson.chooseSystem(SystemId::GaiaNS1);
}
void TForm1::RadioButton3Click() {
    m_lesson.chooseSystem(SystemId::GaiaBH2);
}
void TForm1::RadioButton4Click() {
    m_lesson.chooseSystem(SystemId::GaiaBH3);
}

void TForm1::SystemListActivated(int index) {
    const QVariant data = SystemList->itemData(index);
    if (!data.isValid()) {
        return;
    }
    const auto system = static_cast<SystemId>(data.toInt());
    if (m_listChosen == system) {
        return; // chosen already: nothing changes, as with a checked radio button
    }
    showSystemChoice(system);
    m_lesson.chooseSystem(system);
}

void TForm1::LoadDataClick() {
    const QString last = programSettings().value(LoadFolderKey).toString();
    const QString folder =
        !last.isEmpty() && QDir(last).exists()
            ? last
            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = m_openPathQuestion(folder);
    if (!path.isEmpty()) {
        openDataFile(path);
    }
}

void TForm1::openDataFile(const QString& path) {
    const std::string file = QDir::toNativeSeparators(path).toStdString();
    LoadOutcome outcome = m_lesson.loadDataFile(file);
    if (outcome.needsStarMass) {
        const std::optional<QString> typed = m_starMassQuestion(QFileInfo(path).fileName());
        if (!typed) {
            return; // cancelled: nothing changes
        }
        std::string error;
        const std::optional<double> mass = parseStarMass(typed->toStdString(), m_language, &error);
        if (!mass) {
            reportFailure(error);
            return;
        }
        outcome = m_lesson.loadDataFile(file, mass);
    }
    if (outcome.loaded) {
        programSettings().setValue(LoadFolderKey, QFileInfo(path).absolutePath());
        showNote(qtext(outcome.note), QDir::toNativeSeparators(path));
    }
}

void TForm1::setOpenPathQuestion(OpenPathQuestion question) {
    m_openPathQuestion = std::move(question);
}

void TForm1::setStarMassQuestion(StarMassQuestion question) {
    m_starMassQuestion = std::move(question);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        event->acceptProposedAction();
        openDataFile(urls.front().toLocalFile());
    }
}

void TForm1::LeastSquaresClick() {
    m_lesson.startLeastSquares();
}
void TForm1::AdoptClick() {
    m_lesson.adoptFit();
}
void TForm1::SavePictureClick() {
    m_lesson.save(ResultFile::Picture);
}
void TForm1::SaveSheetClick() {
    m_lesson.save(ResultFile::Sheet);
}
void TForm1::SaveTableClick() {
    m_lesson.save(ResultFile::Table);
}
void TForm1::MassViewClick() {
    m_lesson.showMassView();
}
void TForm1::MassViewCloseClick() {
    m_lesson.closeMassView();
}
void TForm1::HowToClick() {
    m_lesson.showHowTo();
}
void TForm1::HowToCloseClick() {
    m_lesson.closeHowTo();
}
void TForm1::AboutClick() {
    m_lesson.showAbout();
}
void TForm1::AboutCloseClick() {
    m_lesson.closeAbout();
}
void TForm1::EscapeKey() {
    m_lesson.closeTopmost();
}
