#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QEvent;
class QWidget;

// What a page does for a user without a mouse. A button pressed from the
// keyboard (Space, or Return on a push button) or by a screen reader's press
// action is forwarded exactly once, as a mouse click on it is; the mouse's own
// clicks are left to the page's release test, which forwards them already.
// The page's radio buttons are one stop of the Tab key, as a group of radio
// buttons is in a dialog: the checked one, or the first that can be chosen;
// the arrow keys move within the group.
class PageKeyboard : public QObject
{
    Q_OBJECT

public:
    using Forward = std::function<void(QWidget* control)>;

    // Watches the buttons that `page` holds now; `forward` gets each of their
    // clicks that no mouse made.
    PageKeyboard(QWidget* page, Forward forward);

    // Shown every event that reaches the page or a control on it, before the
    // control itself sees it. True when the event has been used up here.
    bool Observe(QWidget* target, QEvent* event);

    // The page's first control that the Tab key stops at, in tab order, or
    // nullptr.
    QWidget* FirstTabStop() const;

private:
    void OnClicked(QAbstractButton* button);
    void UpdateRadioTabStop();

    QWidget* m_page;
    Forward m_forward;
    // The button that a left-button release is being delivered to: the click
    // that this release makes is the mouse's.
    QPointer<QWidget> m_mouseReleaseTarget;
};
