// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include "translations.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QtMath>

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureControl::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

namespace {

// Layout pixels to device pixels of the painter: 1 on an unscaled window,
// the window's scale factor on a scaled one (and in a scaled rendering).
// The device's pixel ratio is not part of the painter's transform.
qreal deviceScale(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return t.type() <= QTransform::TxScale ? t.m11() * ratio : ratio;
}

bool unscaled(qreal scale) {
    return qFuzzyCompare(scale, 1.0);
}

} // namespace

void drawPictureScaled(QPainter& painter, const QImage& picture, QSize area, ScaledPicture& cache) {
    const qreal scale = deviceScale(painter);
    if (picture.isNull()) {
        return;
    }
    if (unscaled(scale)) {
        painter.drawImage(0, 0, picture);
        return;
    }
    const QRect part = picture.rect() & QRect(QPoint(0, 0), area);
    if (part.isEmpty()) {
        return;
    }
    // Whole device pixels, rounded up, so the copy covers the control's last
    // partly covered pixel too.
    const QSize device(qCeil(part.width() * scale), qCeil(part.height() * scale));
    if (cache.source != picture.cacheKey() || cache.part != part || cache.image.size() != device) {
        // Qt's smooth scaling averages every source pixel that falls into a
        // device pixel when it shrinks: a thin line becomes lighter, never lost.
        cache.image =
            picture.copy(part).scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        cache.image.setDevicePixelRatio(scale);
        cache.source = picture.cacheKey();
        cache.part = part;
    }
    painter.drawImage(QPointF(0, 0), cache.image); // one image pixel per device pixel
}

void PictureControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawPictureScaled(painter, m_picture, size(), m_scaled);
}

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {}

void PaintBox::setPicture(const QImage& picture) {
    m_picture = picture;
    m_overlay.clear(); // a new drawing: the least-squares curve belonged to the old one
    update();
}

void PaintBox::keepOwnCopy() {
    m_picture = m_picture.copy();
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
    drawPictureScaled(painter, m_picture, size(), m_scaled);
    drawOverlay(painter, m_overlay);
}

Shape::Shape(QWidget* parent, QColor fill, QColor outline, int cornerRadius)
    : QWidget(parent), m_fill(fill), m_outline(outline), m_cornerRadius(cornerRadius) {}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal scale = deviceScale(painter);
    if (!unscaled(scale)) {
        // A one-pixel outline scaled below one pixel could fall between device
        // pixels or off the control's edge: one device pixel wide, its centre
        // half a device pixel inside the left and top edges and a whole one
        // inside the right and bottom edges, which rarely end on a pixel.
        painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0);
        painter.setPen(QPen(m_outline, 0)); // cosmetic: one device pixel wide
        painter.setBrush(m_fill);
        const qreal device = 1.0 / scale;
        const QRectF r = QRectF(rect()).adjusted(device / 2, device / 2, -device, -device);
        if (m_cornerRadius > 0) {
            painter.drawRoundedRect(r, m_cornerRadius, m_cornerRadius);
        } else {
            painter.drawRect(r);
        }
        return;
    }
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
    return qtTextsInWindowLanguage() ? Qt::DefaultContextMenu : Qt::NoContextMenu;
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
