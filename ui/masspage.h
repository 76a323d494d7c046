// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/massview.h"
#include "texts/texts.h"

#include <QWidget>

#include <functional>

class PaintBox;
class QLabel;
class QPushButton;

// The page "Masse und Neigung" over the fit panel, built from the window's
// description: the view drawn from the lesson's content, its texts, and the
// point the student drags along the line (or moves with the arrow keys).
class MassPage : public QWidget {
public:
    MassPage(QWidget* parent, Language language);

    // Shows what the lesson describes.
    void show(const MassViewContent& content);
    const MassViewContent& content() const { return m_content; }

    // Where a drag or a key asks the point to go: to an inclination on the
    // axis, or by some degrees. Set by the window, which forwards to the lesson.
    std::function<void(double inclination)> moveTo;
    std::function<void(double degrees)> moveBy;

    QPushButton* closeButton() const { return m_close; }
    // The view's canvas: it takes the drag and the keys.
    QWidget* view() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MassViewContent m_content;
    PaintBox* m_view = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_close = nullptr;
    bool m_dragging = false;
};
