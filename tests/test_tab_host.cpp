/*
 * Drives a shown CMainDlg with simulated mouse, wheel, key and accessibility input, and checks
 * which page is on view, which control has the focus and which WM_PAGE_CLICK messages are posted.
 * Each test starts from a new window, a new temporary folder and a new recorder. The messages are
 * posted, not sent, so a test lets the event loop run with Settle() before it counts them. A
 * record's wParam tells which control, page or tab control the message speaks of. Tests that press
 * keys call Activate() first and mostly place the focus with FocusControl(), which also empties
 * the record.
 */
#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "message_recorder.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "platform/group_frame.h"
#include "resources/resource_ids.h"

#include <QAccessible>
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

// Qt Test runs the private slots as tests, with init() before and cleanup() after each test
// function and each data row, so no row sees the window state another has left. A slot ending in
// _data supplies the rows for the slot of the same name.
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
    void clickOnButtonPostsTheButtonOnce_data();
    void clickOnButtonPostsTheButtonOnce();
    void releaseOutsideThePressedButtonPostsNothing();
    void clickThroughLabelOrGroupBoxPostsThePage();
    void keyOrScreenReaderPressPostsTheButtonOnce_data();
    void keyOrScreenReaderPressPostsTheButtonOnce();
    void otherKeysPostNothingAndCloseNothing_data();
    void otherKeysPostNothingAndCloseNothing();
    void pageKeysChangePagesFromAnywhere_data();
    void pageKeysChangePagesFromAnywhere();
    void tabWalksEachPageInReadingOrder_data();
    void tabWalksEachPageInReadingOrder();
    void fuseRadiosAreOneTabStopAndArrowsChoose();
    void pageLookupIsBounded();

private:
    QPoint CentreIn(const QWidget* widget) const;
    void ClickAt(QPoint windowPos);
    void Settle();
    // Makes the window the active one, as a user's own window is, so that
    // keys reach its focus and its shortcuts.
    void Activate();
    void FocusControl(int page, int id);
    int FocusedId() const;

    // Declared in order of dependence: members are destroyed in reverse, so the recorder goes
    // before the window it was given, and the window before the folder it was given.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CMainDlg> m_window;
    std::unique_ptr<MessageRecorder> m_messages;
};

// A failed check in init() makes Qt Test skip the test function, so the tests may take the three
// members as set.
void TabHostTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    m_window->Create();
    m_window->show();
    // The tests send their input through windowHandle(), which is null until the widget has a
    // native window, so the window has to be on screen before any of them runs.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Only what is posted matters here, not what the main window does with it
    // (a job, a file chooser).
    m_messages = std::make_unique<MessageRecorder>(m_window.get(), true);
}

// The order matters: the recorder was built on the window and must go first, and the folder goes
// last because QTemporaryDir deletes it from disk when destroyed.
void TabHostTest::cleanup()
{
    m_messages.reset();
    m_window.reset();
    m_dir.reset();
}

// Gives the centre in window coordinates, the ones ClickAt() expects, however deeply the widget is
// nested. The widget must be a descendant of the window, as mapTo() requires.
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

void TabHostTest::Activate()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Opens the page first, because a control on a hidden page cannot hold the focus. Opening a page
// may post a notice of its own, so the queue is drained and the record emptied last: a test that
// goes on from here counts from zero.
void TabHostTest::FocusControl(int page, int id)
{
    m_window->TabCtrl()->TabBar()->setCurrentIndex(page);
    QWidget* control = m_window->TabCtrl()->GetPageItem(page, id);
    // A failed QVERIFY returns from this helper only; the calling test runs on, with the failure
    // already recorded.
    QVERIFY(control);
    control->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(control->hasFocus());
    Settle();
    m_messages->Clear();
}

// Gives -2 when no widget has the focus, so that a failed comparison prints a number and null is
// never passed on.
int TabHostTest::FocusedId() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? GetDlgCtrlID(focus) : -2;
}

void TabHostTest::Settle()
{
    // Posted messages are handled after the event that posted them.
    QCoreApplication::processEvents();
    // The second round gives a turn to whatever the handlers of the first round have posted
    // themselves.
    QCoreApplication::processEvents();
}

void TabHostTest::startsWithFiveTabsAndPageZeroShown()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    const QStringList captions{"Programming", "Setup", "Lock Bits", "Fuse Bits", "Calibration"};
    QCOMPARE(tabs->TabBar()->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(tabs->TabBar()->tabText(i), captions[i]);
        // isVisible() is true only when all the ancestors are shown too, so this check relies on
        // init() having shown the window.
        QCOMPARE(tabs->GetPage(i)->isVisible(), i == 0);
    }
    QCOMPARE(tabs->TabBar()->currentIndex(), 0);
    // Without this, a notice still waiting in the queue would go unseen and the count of 0 would
    // prove nothing.
    Settle();
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 0);
}

void TabHostTest::everyPageCoversTheSameArea()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    const QRect area = tabs->GetPage(0)->geometry();
    // bottom() is the last row inside a rectangle, not the one below it: a tab row of height 30 at
    // the top has bottom 29, and a page may start at row 30. Page 0 is checked against the tab
    // control here, and the others only against page 0.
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
    // tabRect() is in the tab bar's own coordinates, so the point is mapped from the bar, not from
    // the tab control.
    ClickAt(bar->mapTo(m_window.get(), bar->tabRect(2).center()));
    Settle();
    for (int i = 0; i < tabs->PageCount(); ++i) {
        QCOMPARE(tabs->GetPage(i)->isVisible(), i == 2);
    }
    // One mouse click both lands on the tab row and changes the page. Together they must post a
    // single message, and it carries the handle of the tab control, not that of the page.
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 1);
    QCOMPARE(m_messages->Records().front().wParam, WindowHandle(tabs));
    QCOMPARE(m_messages->Records().front().lParam, qintptr(0));
    // The page on view has the focus on its first control.
    QCOMPARE(QApplication::focusWidget(), tabs->GetPageItem(2, IDC_BITS_EDIT));
}

void TabHostTest::wheelOverTheTabRowChangesNothing()
{
    // A wheel turned while the pointer crosses the tab row is no choice of
    // page: only a click or the keyboard changes it.
    QTabBar* bar = m_window->TabCtrl()->TabBar();
    const QPoint at = bar->tabRect(1).center();
    // A delta of 120 is one notch. If the bar followed the wheel, it would go from 0 to 1, back to
    // 0 and to 1 again, so the final index would give it away. A plain down and up would cancel
    // out.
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

void TabHostTest::clickOnButtonPostsTheButtonOnce_data()
{
    QTest::addColumn<int>("control");
    QTest::newRow("push button") << IDC_ERASE;
    QTest::newRow("\"...\" button") << IDC_BUTTON_1003;
    QTest::newRow("check box") << IDC_VERIFY_CHECK;
}

void TabHostTest::clickOnButtonPostsTheButtonOnce()
{
    // The button's own click signal must not forward the mouse's click a
    // second time.
    QFETCH(int, control);
    QWidget* button = m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, control);
    QVERIFY(qobject_cast<QAbstractButton*>(button));
    // The count must equal the number of clicks so far. A doubled post would already show 2 after
    // the first click, and a second click that went unnoticed would leave 1. For the check box the
    // two rounds cover both checking and unchecking.
    for (int click = 1; click <= 2; ++click) {
        ClickAt(CentreIn(button));
        Settle();
        QCOMPARE(m_messages->Count(WM_PAGE_CLICK), click);
        QCOMPARE(m_messages->Records().back().wParam, WindowHandle(button));
    }
}

// The button pressed keeps the mouse until the release, and Qt counts a click only if the release
// is over it. With a height of 24 the centre is row 11 and the release falls on row 83, 60 rows
// below the button's last row, 23.
void TabHostTest::releaseOutsideThePressedButtonPostsNothing()
{
    QWidget* erase = m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_ERASE);
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, CentreIn(erase));
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {},
                        CentreIn(erase) + QPoint(0, erase->height() * 3));
    Settle();
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 0);
}

// Labels, group frames and bare background are no buttons, so a click on them must be reported
// with the handle of the page that holds them.
void TabHostTest::clickThroughLabelOrGroupBoxPostsThePage()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    CTabChildDlg* page = tabs->GetPage(PAGE_PROGRAMMING);
    QWidget* label = tabs->GetPageItem(PAGE_PROGRAMMING, IDC_INFO_LABEL);
    QVERIFY(qobject_cast<QLabel*>(label));
    GroupFrame* group = nullptr;
    for (GroupFrame* candidate : page->findChildren<GroupFrame*>()) {
        // The frame is found by its title. If the title changes, group stays null and the check
        // below stops the test before the pointer is used.
        if (candidate->Title() == "FLASH") {
            group = candidate;
        }
    }
    QVERIFY(group);
    // Inside the group box, right of its controls.
    const QPoint inGroup =
        group->mapTo(m_window.get(), QPoint(group->width() - 4, group->height() / 2));
    // Points are counted from 0: on a page 400 wide, width() - 3 is column 397, the third from the
    // right edge.
    const QPoint onBackground =
        page->mapTo(m_window.get(), QPoint(page->width() - 3, page->height() - 3));

    for (const QPoint& at : {CentreIn(label), inGroup, onBackground}) {
        // Emptied in each round, so that the count of 1 and front() speak of this click alone.
        m_messages->Clear();
        ClickAt(at);
        Settle();
        QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 1);
        QCOMPARE(m_messages->Records().front().wParam, WindowHandle(page));
    }
}

void TabHostTest::keyOrScreenReaderPressPostsTheButtonOnce_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("control");
    // This word picks the branch that makes the press. A word without a branch of its own ends in
    // the last one, the accessibility action, so a misspelt one would not be noticed as such.
    QTest::addColumn<QString>("press");
    QTest::newRow("space on a button") << PAGE_PROGRAMMING << IDC_ERASE << "space";
    QTest::newRow("return on a button") << PAGE_LOCKBITS << IDC_BUTTON_1004 << "return";
    QTest::newRow("keypad enter on a button") << PAGE_FUSEBITS << IDC_BUTTON_1003 << "enter";
    QTest::newRow("return held down") << PAGE_PROGRAMMING << IDC_FLASH_READ << "held return";
    QTest::newRow("space on \"...\"") << PAGE_PROGRAMMING << IDC_EEPROM_BROWSE << "space";
    QTest::newRow("space on a check box") << PAGE_PROGRAMMING << IDC_VERIFY_CHECK << "space";
    QTest::newRow("press action on a button") << PAGE_CALIBRATION << IDC_BUTTON_1004 << "action";
    QTest::newRow("press action on \"...\"") << PAGE_PROGRAMMING << IDC_BUTTON_1003 << "action";
}

void TabHostTest::keyOrScreenReaderPressPostsTheButtonOnce()
{
    QFETCH(int, page);
    QFETCH(int, control);
    QFETCH(QString, press);
    Activate();
    FocusControl(page, control);
    auto* button = qobject_cast<QAbstractButton*>(m_window->TabCtrl()->GetPageItem(page, control));
    QVERIFY(button);
    QWindow* window = m_window->windowHandle();
    if (press == "space") {
        QTest::keyClick(window, Qt::Key_Space);
    } else if (press == "return") {
        QTest::keyClick(window, Qt::Key_Return);
    } else if (press == "enter") {
        QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (press == "held return") {
        // One press, three repeats and one release stand for a key held down. The last argument of
        // QKeyEvent marks the repeats as automatic; if they were taken for presses of their own,
        // the count would be 4 and not 1.
        QTest::keyPress(window, Qt::Key_Return);
        for (int repeat = 0; repeat < 3; ++repeat) {
            QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
            QApplication::sendEvent(button, &again);
        }
        QTest::keyRelease(window, Qt::Key_Return);
    } else {
        // QAccessible owns the interface it returns, so it is not deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // A press action shows the button down for a moment before it clicks.
    QTRY_COMPARE(m_messages->Count(WM_PAGE_CLICK), 1);
    // QTRY_COMPARE is content as soon as the count reaches 1, so a second message arriving later
    // would escape it. Hence the pause and the second count.
    QTest::qWait(300);
    Settle();
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 1);
    QCOMPARE(m_messages->Records().front().wParam, WindowHandle(button));
    QCOMPARE(m_messages->Records().front().lParam, qintptr(0));
    QVERIFY(m_window->isVisible());
}

void TabHostTest::otherKeysPostNothingAndCloseNothing_data()
{
    QTest::addColumn<int>("control");
    // The rows cast their keys to int because a value streamed into a row must have exactly the
    // type of its column, and Qt::Key is a type of its own.
    QTest::addColumn<int>("key");
    QTest::newRow("enter on an edit field") << IDC_BITS_EDIT << int(Qt::Key_Return);
    QTest::newRow("escape on an edit field") << IDC_BITS_EDIT << int(Qt::Key_Escape);
    QTest::newRow("escape on a button") << IDC_ERASE << int(Qt::Key_Escape);
    QTest::newRow("escape on a check box") << IDC_VERIFY_CHECK << int(Qt::Key_Escape);
    QTest::newRow("enter on a list") << IDC_MAIN_LIST << int(Qt::Key_Enter);
}

// In a Qt dialog Enter by default clicks the default button and Escape rejects the dialog. From
// these controls neither key may post a click or close the window.
void TabHostTest::otherKeysPostNothingAndCloseNothing()
{
    QFETCH(int, control);
    QFETCH(int, key);
    Activate();
    FocusControl(PAGE_PROGRAMMING, control);
    QTest::keyClick(m_window->windowHandle(), static_cast<Qt::Key>(key));
    Settle();
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 0);
    QVERIFY(m_window->isVisible());
    // Among Qt's dialog results 0 is both the starting value and Rejected, so this check notices
    // an accept, which is 1; a rejected window is noticed by isVisible().
    QCOMPARE(m_window->result(), 0);
}

void TabHostTest::pageKeysChangePagesFromAnywhere_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("ctrl+tab from a list") << 0 << IDC_MAIN_LIST << int(Qt::Key_Tab) << ctrl << 1;
    // The pages are 0 to 4, so one step on from 4 must give 0, and one step back from 0 must give
    // 4.
    QTest::newRow("ctrl+tab from the last page wraps")
        << 4 << IDC_BITS_EDIT << int(Qt::Key_Tab) << ctrl << 0;
    QTest::newRow("ctrl+shift+tab from the first page wraps")
        << 0 << IDC_ERASE << int(Qt::Key_Tab) << ctrlShift << 4;
    QTest::newRow("ctrl+shift+backtab, as X sends it")
        << 3 << IDC_BUTTON_1004 << int(Qt::Key_Backtab) << ctrlShift << 2;
    QTest::newRow("ctrl+page down from an edit field")
        << 2 << IDC_BITS_EDIT << int(Qt::Key_PageDown) << ctrl << 3;
    QTest::newRow("ctrl+page up from a list with a field")
        << 1 << IDC_SECOND_LIST << int(Qt::Key_PageUp) << ctrl << 0;
}

void TabHostTest::pageKeysChangePagesFromAnywhere()
{
    QFETCH(int, from);
    QFETCH(int, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    Activate();
    // This opens the starting page and drops the notice of it, so the single message expected
    // below can only come from the key.
    FocusControl(from, focused);
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    QTest::keyClick(m_window->windowHandle(), static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    Settle();
    // The same as a page chosen by mouse: its page alone shown, one notice of
    // the tab control, and the focus on the page's first control.
    QCOMPARE(tabs->TabBar()->currentIndex(), to);
    for (int i = 0; i < tabs->PageCount(); ++i) {
        QCOMPARE(tabs->GetPage(i)->isVisible(), i == to);
    }
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 1);
    QCOMPARE(m_messages->Records().front().wParam, WindowHandle(tabs));
    // Checked before the comparison, which would also pass if the page had no tab stop and nothing
    // had the focus, null being equal to null.
    QVERIFY(tabs->GetPage(to)->FirstTabStop() != nullptr);
    QCOMPARE(QApplication::focusWidget(), tabs->GetPage(to)->FirstTabStop());
}

void TabHostTest::tabWalksEachPageInReadingOrder_data()
{
    QTest::addColumn<int>("page");
    // The ids in the order Tab must reach them, starting with the control that gets the focus when
    // the page opens. Ids recur from page to page, so a list has meaning only together with its
    // page.
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("Programming") << PAGE_PROGRAMMING
                                 << QList<int>{
                                        IDC_MAIN_LIST,   IDC_VERIFY_CHECK,  IDC_ERASE,
                                        IDC_SECOND_LIST, IDC_BITS_EDIT,     IDC_BUTTON_1003,
                                        IDC_BUTTON_1004, IDC_FLASH_READ,    IDC_FLASH_VERIFY,
                                        IDC_EEPROM_FILE, IDC_EEPROM_BROWSE, IDC_EEPROM_PROGRAM,
                                        IDC_EEPROM_READ, IDC_EEPROM_VERIFY};
    // "Delete" waits, disabled, for a preset of the user's.
    QTest::newRow("Setup") << PAGE_SETUP
                           << QList<int>{IDC_PRESET_LIST,  IDC_PRESET_SAVE, IDC_MAIN_LIST,
                                         IDC_SECOND_LIST,  IDC_BAUD_RATE,   IDC_BIT_CLOCK,
                                         IDC_EXTRA_OPTIONS};
    QTest::newRow("Lock Bits") << PAGE_LOCKBITS
                               << QList<int>{IDC_BITS_EDIT, IDC_BUTTON_1003, IDC_BUTTON_1004};
    // The fuse radios are one stop, the first of them while none is chosen.
    QTest::newRow("Fuse Bits") << PAGE_FUSEBITS
                               << QList<int>{IDC_BITS_EDIT, IDC_BUTTON_1003, IDC_BUTTON_1004,
                                             IDC_RADIO_FUSE};
    QTest::newRow("Calibration") << PAGE_CALIBRATION
                                 << QList<int>{IDC_BITS_EDIT, IDC_BUTTON_1003, IDC_BUTTON_1004};
}

void TabHostTest::tabWalksEachPageInReadingOrder()
{
    QFETCH(int, page);
    QFETCH(QList<int>, order);
    Activate();
    // Chosen as a user chooses it: the focus goes to its first control.
    const int changes = page == 0 ? 2 : 1;
    // The window opens on page 0, and setting the current index again changes nothing. Page 0 is
    // therefore reached by way of page 1, which makes two notices; the other pages take one.
    if (page == 0) {
        m_window->TabCtrl()->TabBar()->setCurrentIndex(1);
    }
    m_window->TabCtrl()->TabBar()->setCurrentIndex(page);
    QList<int> walked{FocusedId()};
    // As many Tabs as there are stops make one full round. On "Lock Bits" three Tabs give four
    // ids, with the first one again at the end, so a stop left out or added shifts the list and
    // fails the comparison.
    for (int step = 0; step < order.size(); ++step) {
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab);
        walked << FocusedId();
    }
    // Round the page and back to its first control; Shift+Tab goes back.
    QCOMPARE(walked, order + QList<int>{order.front()});
    // The focus is on the first control again, so one step back has to wrap to the last.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusedId(), order.back());
    Settle();
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), changes); // the page changes only
}

void TabHostTest::fuseRadiosAreOneTabStopAndArrowsChoose()
{
    Activate();
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    CTabChildDlg* page = tabs->GetPage(PAGE_FUSEBITS);
    auto radio = [&](int id) { return qobject_cast<QAbstractButton*>(page->GetDlgItem(id)); };
    // A chosen radio is the group's stop; one that cannot be chosen is never.
    radio(IDC_RADIO_HFUSE)->click();
    radio(IDC_RADIO_FUSE)->setEnabled(false);
    // IDC_BUTTON_1004 is the stop just before the radios, so a single Tab enters the group. This
    // also empties the record of anything the click() above has posted.
    FocusControl(PAGE_FUSEBITS, IDC_BUTTON_1004);
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab);
    QCOMPARE(FocusedId(), IDC_RADIO_HFUSE);

    // Down chooses the next radio, as a click on it would, and tells the
    // main window once.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Down);
    Settle();
    QCOMPARE(FocusedId(), IDC_RADIO_LFUSE);
    QVERIFY(radio(IDC_RADIO_LFUSE)->isChecked());
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 1);
    QCOMPARE(m_messages->Records().front().wParam, WindowHandle(radio(IDC_RADIO_LFUSE)));

    // Tab leaves the group for the page's first control; Shift+Tab comes
    // back to the chosen radio.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab);
    QCOMPARE(FocusedId(), IDC_BITS_EDIT);
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusedId(), IDC_RADIO_LFUSE);

    // With none chosen, the first that can be chosen is the stop.
    CheckDlgButton(page, IDC_RADIO_LFUSE, BST_UNCHECKED);
    FocusControl(PAGE_FUSEBITS, IDC_BUTTON_1004);
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab);
    // IDC_RADIO_FUSE, the stop when none is chosen in the walk of this page, is still disabled
    // here, so the next one takes its place.
    QCOMPARE(FocusedId(), IDC_RADIO_EFUSE);
}

void TabHostTest::pageLookupIsBounded()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    // A lookup known to succeed comes first, so that the nulls below mean a refusal and not a
    // lookup that finds nothing at all.
    QVERIFY(qobject_cast<ComboList*>(tabs->GetPageItem(0, IDC_MAIN_LIST)));
    QCOMPARE(tabs->GetPageItem(0, 9999), nullptr);
    // The valid indices are 0 to 4: -1 lies just below them, 5 just above, and 1000 far outside.
    for (int index : {-1, 5, 1000}) {
        QCOMPARE(tabs->GetPage(index), nullptr);
        QCOMPARE(tabs->GetPageItem(index, IDC_MAIN_LIST), nullptr);
    }
    // Out-of-range indices leave the shown page alone.
    tabs->ShowPage(-1);
    tabs->ShowPage(5);
    QVERIFY(tabs->GetPage(0)->isVisible());
}

// Supplies main() with a QApplication. The .moc file has to be included after the class because a
// Q_OBJECT class defined in a .cpp file has no header for moc's output to belong to.
QTEST_MAIN(TabHostTest)
#include "test_tab_host.moc"
