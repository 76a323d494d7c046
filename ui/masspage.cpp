// SPDX-License-Identifier: GPL-3.0-or-later
#include "masspage.h"

#include "controls.h"
#include "describedcontrols.h"

#include "assets/massview.h"
#include "assets/qtext.h"
#include "lesson/windowdescription.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// One arrow press moves the point this far along the axis [degrees].
constexpr double KeyStep = 1;

} // namespace

// The described children have to be built before the lookups by name can find them. moveTo and
// moveBy stay empty here; until the owner sets them, drags and arrow keys move nothing.
MassPage::MassPage(QWidget* parent, Language language) : QWidget(parent) {
    applyDescription(this, describedControl("MassPage", language));
    buildDescribedChildren("MassPage", this, language);
    m_view = describedPart<PaintBox>(this, "MassView");
    m_text = describedPart<QLabel>(this, "MassViewText");
    m_note = describedPart<QLabel>(this, "MassViewNote");
    m_close = describedPart<QPushButton>(this, "MassPageCloseButton");
    // Key presses go to the widget with the focus, so the view must accept it by click and by Tab
    // for the arrow keys to work.
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->installEventFilter(this);
}

QWidget* MassPage::view() const {
    return m_view;
}

// Sets the contents only and does not make the page visible. The name hides QWidget::show(), so
// callers show the page through a QWidget pointer.
void MassPage::show(const MassViewContent& content) {
    // Kept because the hit test and the conversion from pointer to inclination must use the same
    // content as the picture drawn.
    m_content = content;
    m_view->setPicture(renderMassView(content));
    QString text;
    // Empty parts are skipped along with their separator: with no sliderText, the explanation and
    // publishedText are still just one blank line apart.
    for (const std::string* part :
         {&content.explanation, &content.sliderText, &content.publishedText}) {
        if (!part->empty()) {
            text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + qtext(*part);
        }
    }
    m_text->setText(content.shown ? text : qtext(content.advice));
    m_note->setText(content.shown ? qtext(content.note) : QString());
    // Ends a drag in progress, so that further mouse moves no longer call moveTo.
    if (!content.shown) {
        m_dragging = false;
    }
}

// Press on the red point and drag: the point follows the pointer's column
// along the line. Left and Right move it a degree.
bool MassPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->position();
        // A press beside the point, or with another button, sets this to false and is left to the
        // view.
        m_dragging =
            mouse->button() == Qt::LeftButton && massViewHitsSliderPoint(m_content, at.x(), at.y());
        return m_dragging;
    }
    case QEvent::MouseMove:
        if (m_dragging && moveTo) {
            moveTo(
                massViewInclinationAt(m_content, static_cast<QMouseEvent*>(event)->position().x()));
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && m_content.shown && moveBy) {
            moveBy(key == Qt::Key_Left ? -KeyStep : KeyStep);
            return true;
        }
        return false;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
