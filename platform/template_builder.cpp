#include "platform/template_builder.h"

#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "platform/dialog_units.h"
#include "platform/group_frame.h"
#include "platform/text_bytes.h"

#include <QAbstractItemView>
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
    // A framed label would otherwise indent its text from the top edge too,
    // and a one-line status text no longer fits its sunken frame.
    label->setIndent(0);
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

// A label is read as the text it shows: its purpose is its description. A
// list is read as its choice, and by its purpose while nothing is chosen (a
// list's accessible name stands in for an empty choice); its edit field and
// its dropped-down list are named by that purpose too. An input or a button
// whose own text says nothing ("...") is named by its purpose.
void TellPurpose(QWidget* widget, const ControlTemplate& control)
{
    if (control.purpose.empty()) {
        return;
    }
    const QString purpose = FromUtf8(control.purpose);
    switch (control.kind) {
    case ControlKind::Label:
        widget->setAccessibleDescription(purpose);
        break;
    case ControlKind::ComboBox:
        widget->setAccessibleDescription(purpose);
        widget->setAccessibleName(purpose);
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            list->view()->setAccessibleName(purpose);
            if (list->lineEdit() != nullptr) {
                list->lineEdit()->setAccessibleName(purpose);
            }
        }
        break;
    default:
        widget->setAccessibleName(purpose);
        break;
    }
}

// The group frame that frames `control`: the smallest one whose area holds
// the control's centre.
const GroupFrame* FrameAround(const QWidget* control, const QList<GroupFrame*>& frames)
{
    const GroupFrame* found = nullptr;
    const QPoint centre = control->geometry().center();
    for (const GroupFrame* frame : frames) {
        const QRect area = frame->geometry();
        if (frame != control && area.contains(centre) &&
            (found == nullptr || area.width() * area.height() <
                                     found->geometry().width() * found->geometry().height())) {
            found = frame;
        }
    }
    return found;
}

// A group frame is only drawn around its controls, which are its siblings, so
// a screen reader would not know that "Read" under FLASH and "Read" under
// EEPROM differ: each control tells its group in its description.
void TellGroupMembership(QWidget* parent)
{
    const QList<GroupFrame*> frames = parent->findChildren<GroupFrame*>(Qt::FindDirectChildrenOnly);
    if (frames.isEmpty()) {
        return;
    }
    for (QWidget* control : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const GroupFrame* frame = FrameAround(control, frames);
        if (frame == nullptr || qobject_cast<const GroupFrame*>(control) != nullptr) {
            continue;
        }
        control->setAccessibleDescription(
            GroupDescription(control->accessibleDescription(), frame->Title()));
    }
}

} // namespace

QString GroupDescription(const QString& purpose, const QString& groupTitle)
{
    const QString group = QStringLiteral("in the %1 group").arg(groupTitle);
    return purpose.isEmpty() ? group : purpose + QStringLiteral(", ") + group;
}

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
        TellPurpose(widget, control);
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
    TellGroupMembership(parent);
}
