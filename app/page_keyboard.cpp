/*
 * Tells a page's mouse clicks from its other clicks and forwards only the others. A left release
 * shown to Observe marks its button before the click comes out; OnClicked then drops the click
 * that matches the mark. So Observe has to see a release before the button does. The same object
 * keeps one Tab stop among the page's radio buttons, worked out again when one is toggled, enabled
 * or disabled.
 */
#include "app/page_keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

bool TakesTabFocus(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void SetTabFocus(QWidget* widget, bool tabStop)
{
    // Only the Tab bit changes, so a radio button that is no stop can still be focused by a click:
    // Qt::StrongFocus, 11, becomes 10.
    const int policy = widget->focusPolicy();
    widget->setFocusPolicy(
        static_cast<Qt::FocusPolicy>(tabStop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
}

} // namespace

PageKeyboard::PageKeyboard(QWidget* page, Forward forward)
    : QObject(page), m_page(page), m_forward(std::move(forward))
{
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { OnClicked(button); });
        if (qobject_cast<QRadioButton*>(button) != nullptr) {
            connect(button, &QAbstractButton::toggled, this, &PageKeyboard::UpdateRadioTabStop);
        }
    }
    UpdateRadioTabStop();
}

bool PageKeyboard::Observe(QWidget* target, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton &&
            qobject_cast<QAbstractButton*>(target) != nullptr) {
            m_mouseReleaseTarget = target;
            // The click, if the release makes one, is emitted while the
            // release is delivered; nothing after it belongs to the mouse.
            QMetaObject::invokeMethod(
                this, [this] { m_mouseReleaseTarget = nullptr; }, Qt::QueuedConnection);
        }
        return false;
    case QEvent::KeyPress: {
        // Return on a push button presses it, as it does on a dialog's
        // focused button; held down, it presses once.
        const auto* key = static_cast<const QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(target);
        // Enter on the keypad carries KeypadModifier, so that one is let through; with Ctrl, Shift
        // or Alt held the key goes on to the button.
        if (button == nullptr || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        if (!key->isAutoRepeat()) {
            button->click();
        }
        return true;
    }
    case QEvent::EnabledChange:
        if (qobject_cast<QRadioButton*>(target) != nullptr) {
            UpdateRadioTabStop();
        }
        return false;
    default:
        return false;
    }
}

void PageKeyboard::OnClicked(QAbstractButton* button)
{
    if (button == m_mouseReleaseTarget) {
        // Cleared at once, so that a second click before the queued reset is forwarded.
        m_mouseReleaseTarget = nullptr;
        return;
    }
    m_forward(button);
}

void PageKeyboard::UpdateRadioTabStop()
{
    const QList<QRadioButton*> radios =
        m_page->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    QRadioButton* stop = nullptr;
    for (QRadioButton* radio : radios) {
        if (radio->isChecked() && radio->isEnabled()) {
            stop = radio;
        }
    }
    // If the second of three is checked but disabled, the first enabled one becomes the stop; with
    // none enabled, no radio button keeps Tab focus.
    for (QRadioButton* radio : radios) {
        if (stop == nullptr && radio->isEnabled()) {
            stop = radio;
        }
    }
    for (QRadioButton* radio : radios) {
        SetTabFocus(radio, radio == stop);
    }
}

QWidget* PageKeyboard::FirstTabStop() const
{
    // The focus chain runs through the whole window; the page's controls are
    // the part of it that lies inside the page.
    for (QWidget* widget = m_page->nextInFocusChain(); widget != m_page;
         widget = widget->nextInFocusChain()) {
        // isVisibleTo leaves aside whether the page itself is shown, so the page can be asked
        // before its first showing. A widget with a focus proxy is passed over, since focus set on
        // it goes to the proxy.
        if (m_page->isAncestorOf(widget) && widget->focusProxy() == nullptr &&
            TakesTabFocus(widget) && widget->isVisibleTo(m_page) && widget->isEnabled()) {
            return widget;
        }
    }
    return nullptr;
}
