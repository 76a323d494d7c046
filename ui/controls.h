// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPolygonF>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>

class QLineEdit;
class QPainter;

// The window's sans-serif font at a pixel size (the embedded Liberation Sans
// first, so the layout is the same on every machine).
QFont uiFont(int pixelSize, bool bold);

// Qt's own context menus (a scroll bar's, a text field's) only where they
// speak the window's language; none at all otherwise.
Qt::ContextMenuPolicy localContextMenuPolicy();

// Puts `text` into a read-only field with its first character at the left
// edge: QLineEdit would otherwise scroll a text that is too wide to its end.
void showFromStart(QLineEdit* field, const QString& text);

// Sets the colour of a label's or radio button's text.
void setTextColour(QWidget* widget, const QColor& colour);

// The part of a picture a control shows, scaled once to the device pixels
// it covers on a scaled window and kept for the next repaint.
struct ScaledPicture {
    qint64 source = 0; // cacheKey of the picture it was made from
    QRect part;
    QImage image;
};

// Draws the part of `picture` that lies inside `area` (from the picture's
// top-left corner, in layout pixels). At scale 1 the pixels are copied as
// they are. On a scaled window (a small screen) the part is first scaled to
// the device pixels it covers with an averaging filter, so that every
// device pixel is painted and one-pixel lines stay visible (blended, not
// dropped); `cache` keeps that copy for the next repaint.
void drawPictureScaled(QPainter& painter, const QImage& picture, QSize area, ScaledPicture& cache);

// A picture control: shows its picture at natural size from its top-left
// corner, never stretched. The picture may be larger than the control.
// On a scaled window the shown part scales with the window.
class PictureControl : public QWidget {
public:
    explicit PictureControl(QWidget* parent);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    ScaledPicture m_scaled;
};

// The paint surface over the chart. It keeps the last picture put into it
// and paints that on every repaint, so a curve survives minimising, overlay
// pages and anything else that makes the system repaint. Without a picture
// it is transparent and the chart beneath shows.
class PaintBox : public QWidget {
public:
    explicit PaintBox(QWidget* parent);
    void setPicture(const QImage& picture);
    void clearPicture();
    // Copies a picture that reads someone else's pixels, so that it may
    // outlive them; the overlay stays.
    void keepOwnCopy();
    const QImage& picture() const { return m_picture; }
    // A second curve drawn over the picture (the least-squares orbit); the
    // picture itself keeps its pixels. Gone with the next picture.
    void setOverlay(const QPolygonF& curve);
    const QPolygonF& overlay() const { return m_overlay; }
    // The chart area as the user sees it: picture (or `beneath` where there
    // is none) with the overlay drawn on it.
    QImage composed(const QImage& beneath) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QPolygonF m_overlay;
    ScaledPicture m_scaled;
};

// Colour of the least-squares curve: apart from the black curve and the blue
// measurements.
inline const QColor OverlayColour(214, 69, 32);

// A filled rectangle with a one-pixel outline, optionally rounded. The
// outline stays one device pixel wide and inside the control at any scale.
class Shape : public QWidget {
public:
    Shape(QWidget* parent, QColor fill, QColor outline, int cornerRadius = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_outline;
    int m_cornerRadius;
};

// A radio button of the system choice. The arrow keys move the focus among
// the buttons in their tab order (not their order on screen), wrapping
// around, and check the button they reach.
class SystemRadioButton : public QRadioButton {
public:
    SystemRadioButton(const QString& text, QWidget* parent);
    void setNeighbours(SystemRadioButton* previous, SystemRadioButton* next);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SystemRadioButton* m_previous = nullptr;
    SystemRadioButton* m_next = nullptr;
};

// A horizontal orbit slider with the keys of a classic scroll bar: Left/Up
// one step down, Right/Down one step up, Page Up/Page Down ten, Home/End to
// the ends. (Qt's own scroll bar turns some of these round.)
class OrbitSlider : public QScrollBar {
public:
    explicit OrbitSlider(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
