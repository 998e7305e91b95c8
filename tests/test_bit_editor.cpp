/*
 * Drives the bit editor dialog, first by itself and then from the main window's lock and fuse
 * boxes. The direct tests build the dialog from a bit text and an optional fuse description,
 * toggle its check boxes and compare the text, the labels and the result code. The window test
 * opens it by F2 and by the context menu. There a polling helper has to be in place before the
 * dialog opens, because the outcome is checked as soon as the key press or signal returns.
 */
#include "app/bit_editor_dlg.h"
#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue_fixture.h"
#include "platform/combo_list.h"
#include "resources/resource_ids.h"
#include "running_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Bits 7 and 5 alone have names, so bit 6 can stand for an unused one. The default 0xD9 is
// 11011001, which the boxes show as "..x..xx.".
FuseByte HighFuse()
{
    FuseByte byte;
    byte.title = "High Fuse Byte";
    byte.memory = "hfuse";
    byte.bits = {{7, "RSTDISBL", "External reset disable"}, {5, "SPIEN", "Serial programming"}};
    byte.factoryDefault = 0xD9;
    return byte;
}

// The check boxes' states, MSB first: "x" checked (programmed), "." not.
QString Checks(const BitEditorDlg& dialog)
{
    // A programmed bit is 0, so the marks are the inverse of the bit text: 01011001 reads
    // "x.x..xx.".
    QString text;
    for (int position = 7; position >= 0; --position) {
        text += dialog.BitBox(position)->isChecked() ? 'x' : '.';
    }
    return text;
}

// True if at least one label inside the dialog contains the piece. A substring is enough, so the
// callers don't depend on the rest of the label's wording or on which label holds it.
bool Shows(const QWidget& dialog, const QString& piece)
{
    const auto labels = dialog.findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [&](const QLabel* label) { return label->text().contains(piece); });
}

// Runs `act` on the first "Edit Bits" dialog that opens, then closes it with
// `key` sent to its window.
class EditorHandler : public QObject
{
public:
    // The handler works from a timer because the test's own code is held up while the dialog is
    // open; the timeouts arrive through the event processing that goes on meanwhile. Create it
    // before the action that opens the dialog.
    EditorHandler(std::function<void(BitEditorDlg&)> act, Qt::Key key)
        : m_act(std::move(act)), m_key(key)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<BitEditorDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr || m_seen) {
                return;
            }
            // Set before the action runs: the timer goes on firing, and a timeout that arrives
            // during the action or the key press must not handle the dialog a second time.
            m_seen = true;
            // Taken while the dialog is still open, since the test compares both values after it
            // has closed.
            modality = dialog->windowModality();
            owner = dialog->parentWidget();
            m_act(*dialog);
            QTest::keyClick(dialog->windowHandle(), m_key);
        });
        m_poll.start(5);
    }
    bool Seen() const { return m_seen; }
    // Starts as the value the test does not expect, so a dialog that didn't appear can't pass for
    // a window-modal one.
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* owner = nullptr;

private:
    std::function<void(BitEditorDlg&)> m_act;
    Qt::Key m_key;
    QTimer m_poll;
    bool m_seen = false;
};

} // namespace

class BitEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheByteAndFollowsTheBoxes();
    void aTextOfNoSingleByteOpensFromTheDefaultOrUnprogrammed_data();
    void aTextOfNoSingleByteOpensFromTheDefaultOrUnprogrammed();
    void keysWalkTheBitsAndEndTheDialog_data();
    void keysWalkTheBitsAndEndTheDialog();
    void f2AndTheMenuOpenItOnTheLockAndFuseBoxes();
};

void BitEditorTest::showsTheByteAndFollowsTheBoxes()
{
    const FuseByte high = HighFuse();
    // The dialog is given the address of the byte, so the byte is declared first and outlives it.
    BitEditorDlg dialog(nullptr, &high, "01011001");
    QCOMPARE(dialog.windowTitle(), QString("Edit Bits"));
    QCOMPARE(dialog.BitBox(7)->text(), QString("Bit 7: RSTDISBL (External reset disable)"));
    QCOMPARE(dialog.BitBox(6)->text(), QString("Bit 6: (unused)"));
    QCOMPARE(Checks(dialog), QString("x.x..xx."));
    QVERIFY(Shows(dialog, "0x59 = 01011001"));
    QVERIFY(!Shows(dialog, "does not hold"));

    // Checking bit 0 turns its 1 into 0 and clearing bit 7 turns its 0 into 1: 01011001 becomes
    // 11011000, which is 0xD8.
    dialog.BitBox(0)->setChecked(true);
    dialog.BitBox(7)->setChecked(false);
    QCOMPARE(dialog.BitText(), QString("11011000"));
    QVERIFY(Shows(dialog, "0xD8 = 11011000"));
    QVERIFY(dialog.FactoryDefaultButton() != nullptr);
    dialog.FactoryDefaultButton()->click();
    QCOMPARE(dialog.BitText(), QString("11011001"));
    QVERIFY(Shows(dialog, "0xD9 = 11011001"));
    QVERIFY(dialog.result() != QDialog::Accepted); // the button ends nothing

    // Without names: numbered boxes and no default to go back to.
    BitEditorDlg bare(nullptr, nullptr, "11111110");
    for (int position = 0; position < 8; ++position) {
        QCOMPARE(bare.BitBox(position)->text(), QString("Bit %1").arg(position));
    }
    QVERIFY(bare.FactoryDefaultButton() == nullptr);
    QCOMPARE(Checks(bare), QString(".......x"));
}

// Qt Test calls this first and then runs the test of the same name once per row. The "named"
// column decides the fallback: with the fuse description it is the factory default 0xD9, without
// it 0xFF, where no box is checked.
void BitEditorTest::aTextOfNoSingleByteOpensFromTheDefaultOrUnprogrammed_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("checks");
    QTest::addColumn<QString>("note");
    QTest::newRow("empty, default") << true << ""
                                    << "..x..xx."
                                    << "factory default";
    QTest::newRow("two bytes, default") << true << "11111111 00000000"
                                        << "..x..xx."
                                        << "factory default";
    QTest::newRow("seven digits, no names") << false << "1111111"
                                            << "........"
                                            << "all bits unprogrammed";
    QTest::newRow("not binary, no names") << false << "11112111"
                                          << "........"
                                          << "all bits unprogrammed";
}

void BitEditorTest::aTextOfNoSingleByteOpensFromTheDefaultOrUnprogrammed()
{
    QFETCH(bool, named);
    QFETCH(QString, text);
    QFETCH(QString, checks);
    QFETCH(QString, note);
    const FuseByte high = HighFuse();
    BitEditorDlg dialog(nullptr, named ? &high : nullptr, text);
    QCOMPARE(Checks(dialog), checks);
    QVERIFY(Shows(dialog, "does not hold one byte"));
    QVERIFY(Shows(dialog, note));
}

void BitEditorTest::keysWalkTheBitsAndEndTheDialog_data()
{
    // Keys and results travel as plain integers; the test casts the key back to Qt::Key.
    QTest::addColumn<int>("endKey");
    QTest::addColumn<int>("result");
    QTest::newRow("Return is OK") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Escape is Cancel") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void BitEditorTest::keysWalkTheBitsAndEndTheDialog()
{
    QFETCH(int, endKey);
    QFETCH(int, result);
    const FuseByte high = HighFuse();
    BitEditorDlg dialog(nullptr, &high, "11111111");
    dialog.show();
    dialog.activateWindow();
    // focusWidget() reports a widget only once the application has an active window, so the focus
    // checks have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The boxes in reading order, MSB first, then the buttons.
    QCOMPARE(QApplication::focusWidget(), dialog.BitBox(7));
    // Sent to the window, not to a check box, so that Qt passes the key to whichever widget has
    // the focus, as with a real keyboard.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.BitBox(6));
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Space);
    QCOMPARE(dialog.BitText(), QString("10111111"));
    // Return belongs to OK even on a check box; Escape to Cancel.
    QTest::keyClick(dialog.windowHandle(), Qt::Key(endKey));
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
}

// Covers the whole way from the box to the editor and back: F2 with OK, F2 with Cancel, then the
// menu entry. The three parts share one window and follow on from each other, so the text left by
// one is the start of the next.
void BitEditorTest::f2AndTheMenuOpenItOnTheLockAndFuseBoxes()
{
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("avrdude.conf"), kFixtureCatalogue));
    RunningWindow running(dir.path(), std::vector<std::string>{});
    QVERIFY(running.Start());
    CMainDlg* window = running.Window();
    // The part is chosen before the editor opens, because the bit name expected below is looked up
    // with ATtiny85 selected.
    qobject_cast<ComboList*>(window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_MAIN_LIST))
        ->SelectString(-1, "ATtiny85");
    window->TabCtrl()->TabBar()->setCurrentIndex(PAGE_LOCKBITS);
    auto* lockBox =
        qobject_cast<QLineEdit*>(window->TabCtrl()->GetPageItem(PAGE_LOCKBITS, IDC_BITS_EDIT));
    lockBox->setText("11111111");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // F2 is sent to the window and goes to the focused widget, so the lock box must have the focus
    // first.
    lockBox->setFocus();

    // F2 opens the editor on the box's byte, named from avr-libc; OK writes
    // the new text into the box.
    QString bit0;
    {
        // The inner scope ends this handler's polling before the test goes on to the next dialog.
        EditorHandler handler(
            [&](BitEditorDlg& dialog) {
                bit0 = dialog.BitBox(0)->text();
                dialog.BitBox(0)->setChecked(true);
            },
            Qt::Key_Return);
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        QVERIFY(handler.Seen());
        QCOMPARE(handler.modality, Qt::WindowModal);
        QCOMPARE(handler.owner, window);
    }
    QCOMPARE(bit0, QString("Bit 0: LB1 (Memory lock)"));
    QCOMPARE(lockBox->text(), QString("11111110"));
    // Undone in the box as any typing is.
    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(lockBox->text(), QString("11111111"));

    // Cancel leaves the box alone.
    {
        // Bit 7 is changed before Escape, so an editor that wrote through at once would leave
        // 01111111 in the box.
        EditorHandler handler([](BitEditorDlg& dialog) { dialog.BitBox(7)->setChecked(true); },
                              Qt::Key_Escape);
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        QVERIFY(handler.Seen());
    }
    QCOMPARE(lockBox->text(), QString("11111111"));

    // The fuse box's menu has the editor too; with no fuse chosen its bits
    // have no names.
    window->TabCtrl()->TabBar()->setCurrentIndex(PAGE_FUSEBITS);
    auto* fuseBox =
        qobject_cast<QLineEdit*>(window->TabCtrl()->GetPageItem(PAGE_FUSEBITS, IDC_BITS_EDIT));
    fuseBox->setText("00000000");
    QString fuseBit7;
    // Declared ahead of the menu's timer, since choosing the menu entry opens the editor while the
    // signal below is still being handled.
    EditorHandler handler([&](BitEditorDlg& dialog) { fuseBit7 = dialog.BitBox(7)->text(); },
                          Qt::Key_Return);
    QTimer menuPoll;
    QStringList entries;
    connect(&menuPoll, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        // Stopped before Return is sent: that key opens the editor, whose event processing could
        // otherwise fire this timer again.
        menuPoll.stop();
        for (QAction* action : menu->actions()) {
            entries << action->text();
            // Only the start is compared, because the entry's text goes on with dots, a tab and
            // the key name. Making the entry active is what lets Return trigger it.
            if (action->text().startsWith("Edit &Bits")) {
                menu->setActiveAction(action);
            }
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    menuPoll.start(5);
    // Emitting the signal stands in for a right click. The checks follow without a wait, so the
    // menu and the editor must both have finished when it returns.
    emit fuseBox->customContextMenuRequested(fuseBox->rect().center());
    QVERIFY(entries.contains("Edit &Bits...\tF2"));
    QVERIFY(entries.size() > 2); // the box's own entries stay
    QVERIFY(handler.Seen());
    QCOMPARE(fuseBit7, QString("Bit 7"));
    QCOMPARE(fuseBox->text(), QString("00000000"));
}

QTEST_MAIN(BitEditorTest)
#include "test_bit_editor.moc"
