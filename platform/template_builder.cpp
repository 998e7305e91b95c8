#include "platform/template_builder.h"

#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "platform/dialog_units.h"
#include "platform/group_frame.h"
#include "platform/text_bytes.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

bool Has(const ControlTemplate& control, unsigned style)
{
    return (control.style & style) != 0;
}

QWidget* MakeLabel(const ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(FromUtf8(control.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Left-aligned static text wraps at word boundaries.
    label->setWordWrap(true);
    if (Has(control, ControlStyle::kSunkenEdge)) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    }
    // Static controls let mouse input through to the dialog behind them.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* MakeGroupBox(const ControlTemplate& control, QWidget* parent)
{
    return new GroupFrame(FromUtf8(control.text), parent);
}

QWidget* MakeIcon(const ControlTemplate&, QWidget* parent, const QIcon& icon, const QRect& box)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icon.pixmap(box.size().boundedTo(QSize(32, 32))));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* MakePushButton(const ControlTemplate& control, QWidget* parent, bool isDefault)
{
    auto* button = new QPushButton(FromUtf8(control.text), parent);
    // Only a mouse click may reach the dispatcher; Enter on a focused button
    // must not press it.
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    return button;
}

QWidget* MakeComboBox(const ControlTemplate& control, QWidget* parent)
{
    auto* combo = new ComboList(Has(control, ControlStyle::kSorted), parent);
    combo->SetEditable(Has(control, ControlStyle::kEditable));
    return combo;
}

QWidget* MakeEditField(const ControlTemplate& control, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    if (Has(control, ControlStyle::kCentred)) {
        edit->setAlignment(Qt::AlignCenter);
    }
    return edit;
}

QWidget* MakeControl(const ControlTemplate& control, QWidget* parent, const QIcon& icon,
                     const QRect& box, const CustomControlFactory& factory)
{
    if (factory) {
        if (QWidget* custom = factory(control, parent)) {
            return custom;
        }
    }
    switch (control.kind) {
    case ControlKind::Label:
        return MakeLabel(control, parent);
    case ControlKind::GroupBox:
        return MakeGroupBox(control, parent);
    case ControlKind::Icon:
        return MakeIcon(control, parent, icon, box);
    case ControlKind::PushButton:
        return MakePushButton(control, parent, false);
    case ControlKind::DefaultPushButton:
        return MakePushButton(control, parent, true);
    case ControlKind::CheckBox:
        return new QCheckBox(FromUtf8(control.text), parent);
    case ControlKind::RadioButton:
        return new QRadioButton(FromUtf8(control.text), parent);
    case ControlKind::ComboBox:
        return MakeComboBox(control, parent);
    case ControlKind::EditField:
        return MakeEditField(control, parent);
    case ControlKind::TabControl:
        return new QWidget(parent);
    }
    return new QWidget(parent);
}

} // namespace

void BuildControls(QWidget* parent, const DialogTemplate& dialog, const DialogUnits& units,
                   const QIcon& icon, const CustomControlFactory& factory)
{
    for (const ControlTemplate& control : dialog.controls) {
        QRect box = units.ToPixels(control.x, control.y, control.width, control.height);
        QWidget* widget = MakeControl(control, parent, icon, box, factory);
        if (control.kind == ControlKind::ComboBox) {
            // A combo box's template height is that of its dropped-down list;
            // the closed box takes its natural height.
            box.setHeight(widget->sizeHint().height());
        }
        widget->setGeometry(box);
        SetDlgCtrlID(widget, control.id);
        if (!control.accessibleName.empty()) {
            widget->setAccessibleName(FromUtf8(control.accessibleName));
        }
        if (Has(control, ControlStyle::kNotTabStop)) {
            widget->setFocusPolicy(
                static_cast<Qt::FocusPolicy>(widget->focusPolicy() & ~Qt::TabFocus));
        }
        if (control.kind == ControlKind::GroupBox) {
            // Drawn behind the controls it frames.
            widget->lower();
        }
        widget->show();
    }
}
