#include "app/tab_dlg_ctrl.h"

#include "app/tab_child_dlg.h"
#include "platform/compact_tab_style.h"
#include "platform/posted_message.h"
#include "resources/resource_ids.h"

#include <QEvent>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace {

// A page on view has the focus on its first control, so that the keys work
// on it at once.
void FocusFirstControl(const CTabChildDlg* page)
{
    if (QWidget* first = page != nullptr ? page->FirstTabStop() : nullptr) {
        first->setFocus(Qt::TabFocusReason);
    }
}

// Tabs start this far in from the control's left edge, as a tab control draws
// them; the pages keep the same margin.
constexpr int kTabRowIndent = 2;

} // namespace

CTabDlgCtrl::CTabDlgCtrl(QWidget* parent) : QWidget(parent), m_tabBar(new QTabBar(this))
{
    auto* style = new CompactTabStyle;
    style->setParent(m_tabBar);
    m_tabBar->setStyle(style);
    m_tabBar->setElideMode(Qt::ElideNone);
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(false);
    m_tabBar->setFocusPolicy(Qt::ClickFocus);
    m_tabBar->move(kTabRowIndent, 0);
    m_tabBar->installEventFilter(this);
    connect(m_tabBar, &QTabBar::currentChanged, this, &CTabDlgCtrl::OnSelChange);
    AddPageKeys();
}

void CTabDlgCtrl::AddPageKeys()
{
    // The tab row is no stop of the Tab key; these keys change pages from
    // wherever the focus is in the window, as in any tabbed dialog, and wrap
    // around at either end.
    struct PageKey
    {
        QKeySequence key;
        int step;
    };
    const PageKey keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const PageKey& pageKey : keys) {
        auto* shortcut = new QShortcut(pageKey.key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, step = pageKey.step] { StepPage(step); });
    }
}

void CTabDlgCtrl::StepPage(int step)
{
    const int count = m_tabBar->count();
    if (count == 0) {
        return;
    }
    // The same selection as a click on the tab: the page change and its
    // notice follow from it.
    m_tabBar->setCurrentIndex((m_tabBar->currentIndex() + step + count) % count);
}

CTabDlgCtrl::~CTabDlgCtrl()
{
    for (CTabChildDlg* page : m_pages) {
        delete page;
    }
    m_pages.clear();
}

bool CTabDlgCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // A tab control changes page by a click or the keyboard only; a wheel
    // turned while the pointer merely passes over the tab row must not.
    if (watched == m_tabBar && event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QRect CTabDlgCtrl::TabItemRect(int index) const
{
    return m_tabBar->tabRect(index).translated(m_tabBar->pos());
}

void CTabDlgCtrl::AddPage(const char* caption, unsigned templateId)
{
    const int n = PageCount();
    {
        // Adding a tab is no selection by the user.
        const QSignalBlocker quiet(m_tabBar);
        m_tabBar->insertTab(n, QString::fromUtf8(caption));
        m_tabBar->resize(m_tabBar->sizeHint());
    }
    // Rectangles with exclusive right and bottom edges, as the placement rule
    // is written for them.
    const QRect item = TabItemRect(0);
    const int itemLeft = item.x();
    const int itemBottom = item.y() + item.height();
    const QRect window = rect();
    const int windowRight = window.x() + window.width();
    const int windowBottom = window.y() + window.height();

    auto* page = new CTabChildDlg(this);
    page->Create(static_cast<int>(templateId));

    const int left = window.x() + itemLeft;
    const int top = window.y() + itemBottom + 1;
    const int right = windowRight - itemLeft - 1;
    const int bottom = windowBottom - 4;
    page->setGeometry(left, top, right - left, bottom - top);

    m_pages.push_back(page);
    m_pages.front()->show();
    if (n == 0) {
        FocusFirstControl(page);
    }
}

void CTabDlgCtrl::ShowPage(int index)
{
    if (index == -1 || index > PageCount() - 1) {
        return;
    }
    for (int i = 0; i < PageCount(); ++i) {
        m_pages[static_cast<std::size_t>(i)]->setVisible(i == index);
    }
}

CTabChildDlg* CTabDlgCtrl::GetPage(int index) const
{
    if (index < 0 || index > PageCount() - 1) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(index)];
}

QWidget* CTabDlgCtrl::GetPageItem(int index, int id) const
{
    const CTabChildDlg* page = GetPage(index);
    return page != nullptr ? page->GetDlgItem(id) : nullptr;
}

void CTabDlgCtrl::OnSelChange(int index)
{
    ShowPage(index);
    FocusFirstControl(GetPage(index));
    PostMessage(parentWidget(), WM_PAGE_CLICK, WindowHandle(this), 0);
}

void CTabDlgCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_tabBar->size();
    frame.tabBarRect = m_tabBar->geometry();
    frame.leftCornerWidgetSize = QSize(0, 0);
    frame.rightCornerWidgetSize = QSize(0, 0);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    frame.rect = rect().adjusted(0, m_tabBar->height() - overlap, 0, 0);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}
