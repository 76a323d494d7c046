#include "controls.h"

#include "translations.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureControl::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void PictureControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {}

void PaintBox::setPicture(const QImage& picture) {
    m_picture = picture;
    m_overlay.clear(); // a new drawing: the least-squares curve belonged to the old one
    update();
}

void PaintBox::clearPicture() {
    m_picture = QImage();
    m_overlay.clear();
    update();
}

namespace {

void drawOverlay(QPainter& painter, const QPolygonF& curve) {
    if (curve.isEmpty()) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OverlayColour, 2));
    painter.drawPolyline(curve);
}

} // namespace

void PaintBox::setOverlay(const QPolygonF& curve) {
    m_overlay = curve;
    update();
}

QImage PaintBox::composed(const QImage& beneath) const {
    QImage image = (m_picture.isNull() ? beneath : m_picture).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    drawOverlay(painter, m_overlay);
    return image;
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.drawImage(0, 0, m_picture);
    }
    drawOverlay(painter, m_overlay);
}

Shape::Shape(QWidget* parent, QColor fill, QColor outline, int cornerRadius)
    : QWidget(parent), m_fill(fill), m_outline(outline), m_cornerRadius(cornerRadius) {}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_outline);
    painter.setBrush(m_fill);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (m_cornerRadius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(QRectF(r).translated(0.5, 0.5), m_cornerRadius, m_cornerRadius);
    } else {
        painter.drawRect(r);
    }
}

SystemRadioButton::SystemRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {}

void SystemRadioButton::setNeighbours(SystemRadioButton* previous, SystemRadioButton* next) {
    m_previous = previous;
    m_next = next;
}

void SystemRadioButton::keyPressEvent(QKeyEvent* event) {
    SystemRadioButton* target = nullptr;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        target = m_next;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        target = m_previous;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    if (target) {
        target->setFocus(Qt::OtherFocusReason);
        target->setChecked(true);
    }
    event->accept();
}

OrbitSlider::OrbitSlider(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setContextMenuPolicy(localContextMenuPolicy());
}

void OrbitSlider::keyPressEvent(QKeyEvent* event) {
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}

QFont uiFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Arial"), QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

Qt::ContextMenuPolicy localContextMenuPolicy() {
    return germanQtTranslationsLoaded() ? Qt::DefaultContextMenu : Qt::NoContextMenu;
}

void showFromStart(QLineEdit* field, const QString& text) {
    field->setText(text);
    field->setCursorPosition(0);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}
