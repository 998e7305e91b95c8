#include "app/tab_child_dlg.h"

#include "app/page_keyboard.h"
#include "platform/dialog_item.h"
#include "platform/dialog_units.h"
#include "platform/posted_message.h"
#include "platform/template_builder.h"
#include "resources/dialog_templates.h"
#include "resources/program_icon.h"
#include "resources/resource_ids.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtMath>

CTabChildDlg::CTabChildDlg(QWidget* tabCtrl) : QWidget(tabCtrl)
{
    hide();
}

CTabChildDlg::~CTabChildDlg() = default;

bool CTabChildDlg::Create(int templateId)
{
    const DialogTemplate* dialog = FindDialogTemplate(templateId);
    if (dialog == nullptr) {
        return false;
    }
    BuildControls(this, *dialog, DialogUnits(font()), ProgramIcon());
    m_keyboard = new PageKeyboard(this, [this](QWidget* control) {
        PostMessage(MainWindow(), WM_PAGE_CLICK, WindowHandle(control), 0);
    });
    WatchTree(this);
    return OnInitDialog();
}

bool CTabChildDlg::OnInitDialog()
{
    // The page fills no background of its own, so the style's tab-page
    // background of the tab host shows through, and labels draw their text
    // over it without a background of their own.
    setAutoFillBackground(false);
    return true;
}

QWidget* CTabChildDlg::GetDlgItem(int id) const
{
    return ::GetDlgItem(this, id);
}

QWidget* CTabChildDlg::FirstTabStop() const
{
    return m_keyboard != nullptr ? m_keyboard->FirstTabStop() : nullptr;
}

void CTabChildDlg::WatchTree(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) {
            WatchTree(child);
        }
    }
}

bool CTabChildDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // Controls may create inner widgets later (an editable combo box its
        // edit field); their releases must be seen too.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            WatchTree(child);
        }
    } else if (watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        PreTranslateMessage(target, event);
        if (m_keyboard != nullptr && m_keyboard->Observe(target, event)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CTabChildDlg::PreTranslateMessage(QWidget* target, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease) {
        return;
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return;
    }
    // A disabled control takes no mouse input: Qt passes the release on to
    // its parent, which is then the window that received it.
    if (!target->isEnabled() && target != this) {
        return;
    }
    // Qt hands a release that a control ignores on to its parent; only the
    // window that received it first counts.
    if (m_lastTarget != nullptr && mouse->timestamp() == m_lastTimestamp &&
        mouse->globalPosition() == m_lastPosition && target->isAncestorOf(m_lastTarget)) {
        return;
    }
    m_lastTarget = target;
    m_lastTimestamp = mouse->timestamp();
    m_lastPosition = mouse->globalPosition();
    // The cursor test: the release counts only when it happens inside the
    // window that received it, so a button pressed and released elsewhere
    // sends nothing. The release's own screen position is where the cursor
    // is (the cursor position cannot be queried on every display server).
    const QRect rect(target->mapToGlobal(QPoint(0, 0)), target->size());
    const QPointF cursor = mouse->globalPosition();
    const QPoint cell(qFloor(cursor.x()), qFloor(cursor.y()));
    if (!rect.contains(cell)) {
        return;
    }
    PostMessage(MainWindow(), WM_PAGE_CLICK, WindowHandle(target), 0);
}

QWidget* CTabChildDlg::MainWindow() const
{
    QWidget* tabCtrl = parentWidget();
    return tabCtrl != nullptr ? tabCtrl->parentWidget() : nullptr;
}

void CTabChildDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        event->accept();
        return;
    case Qt::Key_Escape:
        OnCancel();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CTabChildDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The window menu belongs to the tab row and the window's background,
    // not to the pages' mouse; from the keyboard (the menu key, Shift+F10)
    // it opens wherever the focus is, as the system menu does.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    event->accept();
}
