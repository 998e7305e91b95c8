#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "message_recorder.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/group_frame.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

class TabHostTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsWithFiveTabsAndPageZeroShown();
    void everyPageCoversTheSameArea();
    void tabChangeShowsItsPageAndPostsOnce();
    void wheelOverTheTabRowChangesNothing();
    void clickOnButtonPostsTheButton();
    void releaseOutsideThePressedButtonPostsNothing();
    void clickThroughLabelOrGroupBoxPostsThePage();
    void keyboardPostsNothingAndClosesNothing_data();
    void keyboardPostsNothingAndClosesNothing();
    void pageLookupIsBounded();

private:
    QPoint CentreIn(const QWidget* widget) const;
    void ClickAt(QPoint windowPos);
    void Settle();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CMainDlg> m_window;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TabHostTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    m_window->Create();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_messages = std::make_unique<MessageRecorder>(m_window.get());
}

void TabHostTest::cleanup()
{
    m_messages.reset();
    m_window.reset();
    m_dir.reset();
}

QPoint TabHostTest::CentreIn(const QWidget* widget) const
{
    return widget->mapTo(m_window.get(), widget->rect().center());
}

void TabHostTest::ClickAt(QPoint windowPos)
{
    // Through the window, so that Qt picks the receiver as it would for a
    // real click.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, windowPos);
}

void TabHostTest::Settle()
{
    // Posted messages are handled after the event that posted them.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void TabHostTest::startsWithFiveTabsAndPageZeroShown()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    const QStringList captions{"Programming", "Setup", "Lock Bits", "Fuse Bits", "Calibration"};
    QCOMPARE(tabs->TabBar()->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(tabs->TabBar()->tabText(i), captions[i]);
        QCOMPARE(tabs->GetPage(i)->isVisible(), i == 0);
    }
    QCOMPARE(tabs->TabBar()->currentIndex(), 0);
    Settle();
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 0);
}

void TabHostTest::everyPageCoversTheSameArea()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    const QRect area = tabs->GetPage(0)->geometry();
    QVERIFY(area.top() > tabs->TabBar()->geometry().bottom());
    QVERIFY(tabs->rect().contains(area));
    for (int i = 1; i < tabs->PageCount(); ++i) {
        QCOMPARE(tabs->GetPage(i)->geometry(), area);
    }
}

void TabHostTest::tabChangeShowsItsPageAndPostsOnce()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    QTabBar* bar = tabs->TabBar();
    ClickAt(bar->mapTo(m_window.get(), bar->tabRect(2).center()));
    Settle();
    for (int i = 0; i < tabs->PageCount(); ++i) {
        QCOMPARE(tabs->GetPage(i)->isVisible(), i == 2);
    }
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 1);
    QCOMPARE(m_messages->Records().front().wParam, WindowHandle(tabs));
    QCOMPARE(m_messages->Records().front().lParam, qintptr(0));
}

void TabHostTest::wheelOverTheTabRowChangesNothing()
{
    // A wheel turned while the pointer crosses the tab row is no choice of
    // page: only a click or the keyboard changes it.
    QTabBar* bar = m_window->TabCtrl()->TabBar();
    const QPoint at = bar->tabRect(1).center();
    for (const int delta : {-120, 120, -120}) {
        QWheelEvent wheel(at, bar->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    }
    Settle();
    QCOMPARE(bar->currentIndex(), 0);
    QVERIFY(m_window->TabCtrl()->GetPage(0)->isVisible());
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 0);
}

void TabHostTest::clickOnButtonPostsTheButton()
{
    QWidget* erase = m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_ERASE);
    QVERIFY(qobject_cast<QPushButton*>(erase));
    // The erase asks first (or says what to choose): answered No.
    ModalBoxCatcher boxes(QMessageBox::No);
    ClickAt(CentreIn(erase));
    Settle();
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 1);
    QCOMPARE(m_messages->Records().front().wParam, WindowHandle(erase));
}

void TabHostTest::releaseOutsideThePressedButtonPostsNothing()
{
    QWidget* erase = m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_ERASE);
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, CentreIn(erase));
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {},
                        CentreIn(erase) + QPoint(0, erase->height() * 3));
    Settle();
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 0);
}

void TabHostTest::clickThroughLabelOrGroupBoxPostsThePage()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    CTabChildDlg* page = tabs->GetPage(PAGE_PROGRAMMING);
    QWidget* label = tabs->GetPageItem(PAGE_PROGRAMMING, IDC_INFO_LABEL);
    QVERIFY(qobject_cast<QLabel*>(label));
    GroupFrame* group = nullptr;
    for (GroupFrame* candidate : page->findChildren<GroupFrame*>()) {
        if (candidate->Title() == "FLASH") {
            group = candidate;
        }
    }
    QVERIFY(group);
    // Inside the group box, right of its controls.
    const QPoint inGroup =
        group->mapTo(m_window.get(), QPoint(group->width() - 4, group->height() / 2));
    const QPoint onBackground =
        page->mapTo(m_window.get(), QPoint(page->width() - 3, page->height() - 3));

    for (const QPoint& at : {CentreIn(label), inGroup, onBackground}) {
        m_messages->Clear();
        ClickAt(at);
        Settle();
        QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 1);
        QCOMPARE(m_messages->Records().front().wParam, WindowHandle(page));
    }
}

void TabHostTest::keyboardPostsNothingAndClosesNothing_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("key");
    QTest::newRow("space on a button") << IDC_ERASE << int(Qt::Key_Space);
    QTest::newRow("enter on a button") << IDC_ERASE << int(Qt::Key_Return);
    QTest::newRow("enter on an edit field") << IDC_BITS_EDIT << int(Qt::Key_Return);
    QTest::newRow("escape on an edit field") << IDC_BITS_EDIT << int(Qt::Key_Escape);
    QTest::newRow("escape on a check box") << IDC_VERIFY_CHECK << int(Qt::Key_Escape);
    QTest::newRow("enter on a list") << IDC_MAIN_LIST << int(Qt::Key_Enter);
}

void TabHostTest::keyboardPostsNothingAndClosesNothing()
{
    QFETCH(int, control);
    QFETCH(int, key);
    QWidget* widget = m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, control);
    QVERIFY(widget);
    QTest::keyClick(widget, static_cast<Qt::Key>(key));
    Settle();
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 0);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->result(), 0);
}

void TabHostTest::pageLookupIsBounded()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    QVERIFY(qobject_cast<ComboList*>(tabs->GetPageItem(0, IDC_MAIN_LIST)));
    QCOMPARE(tabs->GetPageItem(0, 9999), nullptr);
    for (int index : {-1, 5, 1000}) {
        QCOMPARE(tabs->GetPage(index), nullptr);
        QCOMPARE(tabs->GetPageItem(index, IDC_MAIN_LIST), nullptr);
    }
    // Out-of-range indices leave the shown page alone.
    tabs->ShowPage(-1);
    tabs->ShowPage(5);
    QVERIFY(tabs->GetPage(0)->isVisible());
}

QTEST_MAIN(TabHostTest)
#include "test_tab_host.moc"
