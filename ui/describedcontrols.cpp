// SPDX-License-Identifier: GPL-3.0-or-later
#include "describedcontrols.h"

#include "controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QColor describedColour(Colour colour) {
    return QColor::fromRgba(colour);
}

QString describedText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

namespace {

void setBackground(QWidget* widget, Colour colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, describedColour(colour));
    widget->setPalette(palette);
}

QWidget* makeLabel(const ControlDescription& d, QWidget* parent) {
    auto* label = new QLabel(describedText(d.caption), parent);
    label->setWordWrap(d.wordWrap);
    if (d.textAtTop) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    if (d.tabPosition > 0) { // read and selected with the keys like a field
        label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        label->setFocusPolicy(Qt::StrongFocus);
    }
    return label;
}

QWidget* makeField(const ControlDescription& d, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFrame(true);
    field->setContextMenuPolicy(localContextMenuPolicy());
    if (d.noPadding) {
        // No padding inside the border: the style's two pixels would cut off
        // the last digit.
        field->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
    }
    return field;
}

QWidget* makeSlider(QWidget* parent) {
    auto* slider = new OrbitSlider(parent);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setTracking(true);               // every movement of a dragged thumb counts
    slider->setFocusPolicy(Qt::StrongFocus); // sliders are reached with Tab
    return slider;
}

QWidget* makeControl(const ControlDescription& d, QWidget* parent) {
    switch (d.kind) {
    case ControlKind::Window:
    case ControlKind::Dialog:
    case ControlKind::Panel:
    case ControlKind::Page:
        return new QWidget(parent);
    case ControlKind::Shape:
        return new Shape(parent, describedColour(d.background.value_or(Black)),
                         describedColour(d.outline.value_or(Black)), d.cornerRadius);
    case ControlKind::Picture:
        return new PictureControl(parent);
    case ControlKind::Canvas:
        return new PaintBox(parent);
    case ControlKind::Label:
    case ControlKind::Note:
        return makeLabel(d, parent);
    case ControlKind::Button: {
        auto* button = new QPushButton(describedText(d.caption), parent);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Slider:
        return makeSlider(parent);
    case ControlKind::Field:
        return makeField(d, parent);
    case ControlKind::RadioButton:
        return new SystemRadioButton(describedText(d.caption), parent);
    case ControlKind::Choice: {
        auto* list = new QComboBox(parent);
        list->setPlaceholderText(describedText(d.caption)); // shown while none is chosen
        list->setFocusPolicy(Qt::StrongFocus);
        return list;
    }
    }
    return new QWidget(parent);
}

// Shapes paint their fill themselves, and a note's look is its own.
bool fillsBackground(ControlKind kind) {
    return kind != ControlKind::Shape && kind != ControlKind::Note;
}

bool showsText(ControlKind kind) {
    return kind != ControlKind::Shape && kind != ControlKind::Picture &&
           kind != ControlKind::Canvas && kind != ControlKind::Slider;
}

} // namespace

void applyDescription(QWidget* widget, const ControlDescription& d) {
    widget->setObjectName(describedText(d.name));
    if (d.kind != ControlKind::Window && d.kind != ControlKind::Dialog) {
        widget->setGeometry(d.place.left, d.place.top, d.place.width, d.place.height);
    }
    if (showsText(d.kind)) {
        widget->setFont(uiFont(d.font.pixelSize, d.font.bold));
    }
    if (d.textColour) {
        setTextColour(widget, describedColour(*d.textColour));
    }
    if (d.background && fillsBackground(d.kind)) {
        setBackground(widget, *d.background);
    }
    if (!d.toolTip.empty()) {
        widget->setToolTip(describedText(d.toolTip));
    }
    if (!d.accessibleName.empty()) {
        widget->setAccessibleName(describedText(d.accessibleName));
    }
    if (!d.shownAtStart) {
        widget->hide();
    }
}

QWidget* buildDescribed(std::string_view name, QWidget* parent, Language language) {
    const ControlDescription& d = describedControl(name, language);
    QWidget* widget = makeControl(d, parent);
    applyDescription(widget, d);
    buildDescribedChildren(d.name, widget, language);
    return widget;
}

void buildDescribedChildren(std::string_view parentName, QWidget* parent, Language language) {
    for (const ControlDescription* child : describedChildren(parentName, language)) {
        buildDescribed(child->name, parent, language);
    }
}

void applyDescribedTabOrder(std::string_view window, QWidget* root) {
    QWidget* previous = nullptr;
    for (const ControlDescription* d : describedTabOrder(window)) {
        auto* widget = root->findChild<QWidget*>(describedText(d->name));
        if (!widget) {
            qFatal("no control %s for the keyboard order", d->name.c_str());
        }
        if (previous) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}
