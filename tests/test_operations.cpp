/*
 * Drives the main window through its buttons and menu while a stub shell script plays avrdude,
 * then compares the command line, page texts, message boxes and files that result. For each test
 * row, init builds a window with a folder of its own, and cleanup takes it down. A click posts a
 * message, the window runs its checks, which may show a box, and only then writes a script and
 * starts the job. The job's end comes back later as WM_JOB_DONE, so outcomes are waited for while
 * pending texts are compared at once. The STUB_ environment variables steer the script; they
 * belong to the whole process, so a test sets them before the click and unsets them itself.
 */
#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "app/window_session.h"
#include "avr_elf_fixture.h"
#include "catalogue_fixture.h"
#include "folder_pick.h"
#include "message_recorder.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/command_window.h"
#include "platform/dialog_item.h"
#include "platform/instance_channel_server.h"
#include "platform/posted_message.h"
#include "process_gone.h"
#include "resources/resource_ids.h"
#include "running_window.h"
#include "stubbed_window.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One record of four data bytes at address 0x0010, then the end record. The checksum makes the
// record's bytes sum to zero: 04+00+10+00+AA+BB+CC+DD is 0x322, and 0x22+0xDE is 0x100. As text
// the whole is 32 bytes long, which fileBoxesSayHowMuchTheyFill counts on.
constexpr char kGoodHex[] = ":04001000AABBCCDDDE\n:00000001FF\n";
// The count 05 covers two address bytes, two data bytes and the checksum. That checksum is the
// complement of the sum's low byte: 05+00+10+AA+BB is 0x17A, and 0x7A inverted is 0x85.
constexpr char kGoodSrec[] = "S1050010AABB85\nS9030000FC\n";
// The length is given because the data holds zero bytes: without it QByteArray would stop at the
// first one and keep three bytes of the eight.
const QByteArray kBinary("\x0C\x94\x34\x00\x0C\x94\x3E\x00", 8);
// Carries four bytes of program data. The fill note in fileBoxesSayHowMuchTheyFill counts those
// four, not the length of the ELF file around them.
const QByteArray kGoodElf = QByteArray::fromStdString(AvrElf({{1, 0, "\x0C\x94\x34\x12"}}));

// A file that the checks before a write take in the format-list entry
// `format` (no selection reads as Intel Hex).
QByteArray GoodFile(int format)
{
    // The numbers are positions in the format list; 0 and the -1 of an empty selection both fall
    // through to the hex file. Contents have to match the format, or the window would ask its file
    // format question before the job.
    return format == 1   ? kBinary
           : format == 2 ? QByteArray(kGoodSrec)
           : format == 3 ? kGoodElf
                         : QByteArray(kGoodHex);
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and "_data", with init and
// cleanup around every row. Rows therefore share no window, folder or selection, and can be added
// or reordered freely.
class OperationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds init and cleanup by these names and never lists them as tests of their own.
    void init();
    void cleanup();
    void everyRowComposesItsJob_data();
    void everyRowComposesItsJob();
    void fuseRowsWithoutARadioOnlyWarn_data();
    void fuseRowsWithoutARadioOnlyWarn();
    void otherHandlesStartNothing();
    void fileChoosers_data();
    void fileChoosers();
    void completion_data();
    void completion();
    void aNoticeFinishesOnlyItsOwnJob();
    void nothingChosenRunsNothing_data();
    void nothingChosenRunsNothing();
    void eraseAsksFirst_data();
    void eraseAsksFirst();
    void aRunningJobIsStoppedOnlyOnYes_data();
    void aRunningJobIsStoppedOnlyOnYes();
    void aJobAtItsPauseIsReplacedUnasked();
    void readsCarriedEndToEnd_data();
    void readsCarriedEndToEnd();
    void aFolderInPlaceOfTheResultIsLeftAlone();
    void detectPart_data();
    void detectPart();
    void readOverAFileAsksFirst_data();
    void readOverAFileAsksFirst();
    void unusableFileStartsNothing_data();
    void unusableFileStartsNothing();
    void formatQuestion_data();
    void formatQuestion();
    void detectPartWithoutAPartUsesAStandIn_data();
    void detectPartWithoutAPartUsesAStandIn();
    void detectionEndsOnlyByItsOwnNotice();
    void fileBoxesSayHowMuchTheyFill();
    void programmingStatusFollowsItsJob_data();
    void programmingStatusFollowsItsJob();
    void programmerOptionsJoinEveryJob_data();
    void programmerOptionsJoinEveryJob();
    void badProgrammerOptionsRunNothing_data();
    void badProgrammerOptionsRunNothing();

private:
    // Clicks and then handles what the click posted, so the checks before a job and their boxes
    // are over when it returns. Whatever answers a box has to be set up before the call.
    void Click(int page, int id);
    void SetText(int page, int id, const QString& text);
    QString Text(int page, int id) const;
    QString ScriptPath() const { return m_chip->ScriptPath(); }
    QString FilePath(const QString& name) const { return m_chip->FilePath(name); }
    // How a command line starts with the selections of a new window.
    QString Prefix() const;
    ComboList* Formats() const;
    ComboList* List(int page, int id) const;
    // Starts a lock read whose avrdude runs on; returns its process id.
    qint64 StartHeldLockRead();

    // Owns the window that m_running and m_window point to, so neither may be used once this is
    // reset.
    std::unique_ptr<StubbedWindow> m_chip;
    RunningWindow* m_running = nullptr;
    CMainDlg* m_window = nullptr;
    // The current folder belongs to the process, not to the test, so init keeps the earlier one
    // here for cleanup to put back.
    QString m_savedFolder;
};

// The script cuts the file name out of a raw read's argument: "lock:r:/d/lock_bits.raw:r" loses
// everything up to the first ":r:" and then the final ":r". Reads in another format, such as ":i",
// do not match and write nothing. STUB_BYTES is used as printf's format, so "\377" is one byte,
// while "%s" prints nothing and leaves an empty file. For a held job, exec puts sleep in the
// shell's place under the same process id, so the id in the file is the one that must disappear
// when the job is stopped.
void OperationsTest::init()
{
    // A stub avrdude that writes what a raw read asks for: the bytes in
    // $STUB_BYTES into the file named by a "<memory>:r:<file>:r" argument.
    m_chip = std::make_unique<StubbedWindow>(
        kFixtureCatalogue,
        "#!/bin/sh\n"
        "for a in \"$@\"; do case \"$a\" in *:r:*:r) f=${a#*:r:}; f=${f%:r};"
        " [ -n \"$STUB_BYTES\" ] && printf \"$STUB_BYTES\" > \"$f\";; esac; done\n"
        // With $STUB_HOLD a job (not the version probe) then runs
        // on, its process id in that file.
        "case \"$*\" in *-U*) [ -n \"$STUB_HOLD\" ] && echo $$ > \"$STUB_HOLD\""
        " && exec sleep 30;; esac\n"
        "exit ${STUB_EXIT:-0}\n");
    // File names without a folder are the current folder's, for the checks
    // before a job as for avrdude in the command window.
    m_savedFolder = QDir::currentPath();
    // Makes a bare "fw.hex" in an edit box and FilePath("fw.hex") in a test the same file.
    QDir::setCurrent(m_chip->Folder());
    // The pointers below are taken only after a successful start; on failure QVERIFY returns from
    // init and they stay null.
    QVERIFY(m_chip->Start());
    m_running = &m_chip->Running();
    m_window = m_chip->Window();
}

// Runs after a failed row as well. The borrowed pointers are cleared before their owner goes, and
// the current folder moves back last, once the window that was using the test's folder is gone.
void OperationsTest::cleanup()
{
    m_window = nullptr;
    m_running = nullptr;
    m_chip.reset();
    QDir::setCurrent(m_savedFolder);
}

// Selections are ATtiny85, beta and usb, with no programmer options. The two blanks at the end
// belong to the format: the job's own arguments follow them, and programmerOptionsJoinEveryJob
// shows options going in before them.
QString OperationsTest::Prefix() const
{
    return QStringLiteral("avrdude -p ATtiny85 -c beta -P usb  ");
}

// The entries are 0 Intel Hex, 1 Raw Binary, 2 Motorola S-record and 3 ELF; they become the
// letters i, r, s and e at the end of a -U argument.
ComboList* OperationsTest::Formats() const
{
    return List(PAGE_PROGRAMMING, IDC_SECOND_LIST);
}

// A modal box or file chooser opened by the click runs its own event loop inside this call, so a
// ModalBoxCatcher or a polling timer must already exist when Click is called.
void OperationsTest::Click(int page, int id)
{
    m_running->Click(page, id);
    // Posted messages are handled after the click that posted them.
    QCoreApplication::processEvents();
    // The second pass picks up events that handlers in the first one queued for later.
    QCoreApplication::processEvents();
}

void OperationsTest::SetText(int page, int id, const QString& text)
{
    m_running->SetText(page, id, text);
}

QString OperationsTest::Text(int page, int id) const
{
    return m_running->Text(page, id);
}

// Each row names a button, the state before the click and the arguments expected after Prefix().
// Rows that read into a result file carry %1, because the folder differs from run to run.
void OperationsTest::everyRowComposesItsJob_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("format");        // file-format list selection
    QTest::addColumn<QString>("box");       // text of the row's edit box before the click
    QTest::addColumn<int>("radio");         // fuse radio to check, or 0
    QTest::addColumn<QString>("arguments"); // %1: program directory
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QString>("status");

    const int P = PAGE_PROGRAMMING;
    QTest::newRow("3 flash program, hex")
        << P << IDC_BUTTON_1004 << 0 << "fw.hex" << 0 << "-U flash:w:'fw.hex':i"
        << "fw.hex"
        << "";
    // Only an empty box gets a default name, and the name is also put into the box. It ends in
    // ".hex" even though the chosen format is raw.
    QTest::newRow("4 flash read, empty box, raw")
        << P << IDC_FLASH_READ << 1 << "" << 0 << "-U flash:r:'Flash_Read.hex':r"
        << "Flash_Read.hex"
        << "";
    // Two blanks are not an empty box: they are kept as the file name, and no default replaces
    // them.
    QTest::newRow("4 flash read, blanks are a name")
        << P << IDC_FLASH_READ << 2 << "  " << 0 << "-U flash:r:'  ':s"
        << "  "
        << "";
    QTest::newRow("3 flash program, ELF")
        << P << IDC_BUTTON_1004 << 3 << "fw.elf" << 0 << "-U flash:w:'fw.elf':e"
        << "fw.elf"
        << "";
    QTest::newRow("5 flash verify, ELF")
        << P << IDC_FLASH_VERIFY << 3 << "fw.elf" << 0 << "-U flash:v:'fw.elf':e"
        << "fw.elf"
        << "";
    // The selection -1 means no entry is chosen; the job then uses the letter i, as for Intel Hex.
    // The blank in the name needs no more than the quotes that every name gets.
    QTest::newRow("5 flash verify, no selection")
        << P << IDC_FLASH_VERIFY << -1 << "a b.hex" << 0 << "-U flash:v:'a b.hex':i"
        << "a b.hex"
        << "";
    QTest::newRow("6 erase") << P << IDC_ERASE << 0 << "" << 0 << "-e"
                             << ""
                             << "";
    QTest::newRow("7 eeprom program, srec")
        << P << IDC_EEPROM_PROGRAM << 2 << "e.eep" << 0 << "-U eeprom:w:'e.eep':s"
        << "e.eep"
        << "";
    QTest::newRow("7 eeprom program, ELF")
        << P << IDC_EEPROM_PROGRAM << 3 << "fw.elf" << 0 << "-U eeprom:w:'fw.elf':e"
        << "fw.elf"
        << "";
    QTest::newRow("8 eeprom read, empty box")
        << P << IDC_EEPROM_READ << 0 << "" << 0 << "-U eeprom:r:'EEPROM_Read.hex':i"
        << "EEPROM_Read.hex"
        << "";
    // Each quote in the name becomes '\'' : the quoted text is closed, an escaped quote added and
    // the quoting opened again. The shell thus reads the whole of x';touch y;' as one file name
    // and runs no touch command.
    QTest::newRow("9 eeprom verify, hostile name") << P << IDC_EEPROM_VERIFY << 1 << "x';touch y;'"
                                                   << 0 << "-U eeprom:v:'x'\\'';touch y;'\\''':r"
                                                   << "x';touch y;'"
                                                   << "";
    // The eight binary digits become one hexadecimal byte, 11111111 giving 0xFF, written as an
    // immediate value (":m") without a file.
    QTest::newRow("10 lock program")
        << PAGE_LOCKBITS << IDC_BUTTON_1003 << 0 << "11111111" << 0 << "-U lock:w:'0xFF':m"
        << "11111111"
        << " Trying to write lockbits...";
    // A read takes nothing from the edit box, so the "x", which is no bit pattern, neither stops
    // it nor is changed by its start.
    QTest::newRow("11 lock read") << PAGE_LOCKBITS << IDC_BUTTON_1004 << 0 << "x" << 0
                                  << "-U lock:r:'%1lock_bits.raw':r"
                                  << "x"
                                  << " Trying to read lockbits...";
    // Blanks around the digits are ignored for the value, 00000101 giving 0x05, but stay in the
    // box. The chosen radio supplies the memory name.
    QTest::newRow("12 fuse program, efuse") << PAGE_FUSEBITS << IDC_BUTTON_1003 << 0 << " 00000101 "
                                            << IDC_RADIO_EFUSE << "-U efuse:w:'0x05':m"
                                            << " 00000101 "
                                            << " Trying to write fusebits...";
    QTest::newRow("13 fuse read, hfuse") << PAGE_FUSEBITS << IDC_BUTTON_1004 << 0 << ""
                                         << IDC_RADIO_HFUSE << "-U hfuse:r:'%1fuse_bits.raw':r"
                                         << ""
                                         << " Trying to read fusebits...";
    QTest::newRow("13 fuse read, lfuse") << PAGE_FUSEBITS << IDC_BUTTON_1004 << 0 << ""
                                         << IDC_RADIO_LFUSE << "-U lfuse:r:'%1fuse_bits.raw':r"
                                         << ""
                                         << " Trying to read fusebits...";
    // Several groups of eight digits become a comma-separated list: 01111011 is 0x7B and 10000000
    // is 0x80.
    QTest::newRow("14 calibration program")
        << PAGE_CALIBRATION << IDC_BUTTON_1003 << 0 << "01111011 10000000" << 0
        << "-U calibration:w:'0x7B,0x80':m"
        << "01111011 10000000"
        << " Trying to write calibration bits...";
    QTest::newRow("15 calibration read") << PAGE_CALIBRATION << IDC_BUTTON_1004 << 0 << "1" << 0
                                         << "-U calibration:r:'%1cal_bits.raw':r"
                                         << "1"
                                         << " Trying to read calibration bits...";
}

// Sets the page up as the row says, clicks once, and then checks the command line, the box, the
// status label and which result files are left.
void OperationsTest::everyRowComposesItsJob()
{
    QFETCH(int, page);
    QFETCH(int, button);
    QFETCH(int, format);
    QFETCH(QString, box);
    QFETCH(int, radio);
    QFETCH(QString, arguments);
    QFETCH(QString, boxAfter);
    QFETCH(QString, status);

    Formats()->SetCurSel(format);
    // The bits pages have one box each; the Programming page has one for flash and one for EEPROM.
    // The range test relies on the ids of the three EEPROM buttons lying together, with Program
    // lowest and Verify highest.
    const int boxId = page != PAGE_PROGRAMMING ? IDC_BITS_EDIT
                      : (button >= IDC_EEPROM_PROGRAM && button <= IDC_EEPROM_VERIFY)
                          ? IDC_EEPROM_FILE
                          : IDC_BITS_EDIT;
    SetText(page, boxId, box);
    if (radio != 0) {
        CheckDlgButton(m_window->TabCtrl()->GetPage(PAGE_FUSEBITS), radio, BST_CHECKED);
    }
    // All three result files exist before every row, so the loop at the end can tell a deletion
    // that belongs to the row from one that does not.
    for (const char* result : {"lock_bits.raw", "fuse_bits.raw", "cal_bits.raw"}) {
        QVERIFY(WriteFile(FilePath(result), "old"));
    }
    // Writing and verifying need a file that exists and passes the format check. An erase has
    // none, and a read over a file with data would ask before replacing it.
    const bool writesOrVerifies = page == PAGE_PROGRAMMING && button != IDC_ERASE &&
                                  button != IDC_FLASH_READ && button != IDC_EEPROM_READ;
    if (writesOrVerifies) {
        QVERIFY(WriteFile(FilePath(box), GoodFile(format)));
    }

    ModalBoxCatcher boxes(QMessageBox::Yes); // the erase asks first
    Click(page, button);
    // One box for the erase question and none for any other row: an unexpected question fails here
    // even though the catcher would have answered it with Yes.
    QCOMPARE(boxes.Boxes().size(), std::size_t(button == IDC_ERASE ? 1 : 0));

    // Only rows with a placeholder go through arg(), since QString warns about an argument that
    // has no place to go.
    if (arguments.contains("%1")) {
        arguments = arguments.arg(m_chip->Folder() + "/");
    }
    const QString expected = Prefix() + arguments;
    QCOMPARE(m_chip->CommandLine(), expected);
    QCOMPARE(Text(page, boxId), boxAfter);
    if (page != PAGE_PROGRAMMING) {
        QCOMPARE(Text(page, IDC_INFO_LABEL), status);
    }
    // A read deletes its page's result file first; nothing else is touched.
    for (const auto& [result, readButton, resultPage] :
         {std::tuple{"lock_bits.raw", IDC_BUTTON_1004, PAGE_LOCKBITS},
          std::tuple{"fuse_bits.raw", IDC_BUTTON_1004, PAGE_FUSEBITS},
          std::tuple{"cal_bits.raw", IDC_BUTTON_1004, PAGE_CALIBRATION}}) {
        // Both page and button are compared because the pages share ids: IDC_BUTTON_1004 reads on
        // the bits pages but programs the flash on the Programming page.
        const bool deleted = page == resultPage && button == readButton;
        QCOMPARE(QFile::exists(FilePath(result)), !deleted);
    }
}

void OperationsTest::fuseRowsWithoutARadioOnlyWarn_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("12 fuse program") << IDC_BUTTON_1003;
    QTest::newRow("13 fuse read") << IDC_BUTTON_1004;
}

// The edit box, the status and the earlier result file must all be as before, which shows that the
// radio is checked ahead of any step that changes something.
void OperationsTest::fuseRowsWithoutARadioOnlyWarn()
{
    QFETCH(int, button);
    QVERIFY(WriteFile(FilePath("fuse_bits.raw"), "old"));
    SetText(PAGE_FUSEBITS, IDC_BITS_EDIT, "11110000");
    ModalBoxCatcher boxes;
    Click(PAGE_FUSEBITS, button);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QCOMPARE(boxes.Boxes()[0].caption, QString("No Selection"));
    QCOMPARE(boxes.Boxes()[0].text, QString("You must select a fuse type to read"));
    QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Warning);
    QCOMPARE(Text(PAGE_FUSEBITS, IDC_INFO_LABEL), QString(" Ready..."));
    QCOMPARE(Text(PAGE_FUSEBITS, IDC_BITS_EDIT), QString("11110000"));
    QVERIFY(QFile::exists(FilePath("fuse_bits.raw")));
    // The script file is written only when a job is started, so its absence is the sign, here and
    // in the other tests, that nothing ran.
    QVERIFY(!QFile::exists(ScriptPath()));
}

// Posts the window's click message with the handles of things that are not job buttons, a null
// handle included, and expects each to be ignored.
void OperationsTest::otherHandlesStartNothing()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    MessageRecorder messages(m_window);
    const QList<QObject*> others{tabs,
                                 tabs->GetPage(PAGE_LOCKBITS),
                                 tabs->GetPageItem(PAGE_LOCKBITS, IDC_BITS_EDIT),
                                 tabs->GetPageItem(PAGE_LOCKBITS, IDC_INFO_LABEL),
                                 tabs->GetPageItem(PAGE_PROGRAMMING, IDC_MAIN_LIST),
                                 tabs->GetPageItem(PAGE_PROGRAMMING, IDC_VERIFY_CHECK),
                                 tabs->GetPageItem(PAGE_FUSEBITS, IDC_RADIO_FUSE),
                                 nullptr};
    for (QObject* other : others) {
        PostMessage(m_window, WM_PAGE_CLICK, WindowHandle(other), 0);
    }
    QCoreApplication::processEvents();
    // Confirms that every message arrived; without this the checks below would also pass if none
    // had been delivered.
    QCOMPARE(messages.Count(WM_PAGE_CLICK), others.size());
    QVERIFY(!QFile::exists(ScriptPath()));
    QCOMPARE(Text(PAGE_LOCKBITS, IDC_INFO_LABEL), QString(" Ready..."));
}

// The cancel row repeats the flash chooser, to show that the box then keeps its text.
void OperationsTest::fileChoosers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("secondFilter");
    QTest::addColumn<bool>("accept");
    QTest::newRow("flash, OK") << IDC_BUTTON_1003 << IDC_BITS_EDIT << "Select a Flash File..."
                               << "Intel Hex Files (*.hex)" << true;
    QTest::newRow("eeprom, OK") << IDC_EEPROM_BROWSE << IDC_EEPROM_FILE
                                << "Select an EEPROM File..."
                                << "EEPROM Files (*.eep)" << true;
    QTest::newRow("flash, cancel") << IDC_BUTTON_1003 << IDC_BITS_EDIT << "Select a Flash File..."
                                   << "Intel Hex Files (*.hex)" << false;
}

// The chooser is modal and runs inside Click, so a timer has to operate it from within. The timer
// also notes the title and filters, which are gone once the dialog has closed.
void OperationsTest::fileChoosers()
{
    QFETCH(int, button);
    QFETCH(int, box);
    QFETCH(QString, title);
    QFETCH(QString, secondFilter);
    QFETCH(bool, accept);
    SetText(PAGE_PROGRAMMING, box, "before");
    const QString chosen = FilePath("new name.hex"); // need not exist
    QString seenTitle;
    QStringList seenFilters;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Until the chooser is the active modal window the timer just tries again, every 10 ms.
        if (chooser == nullptr) {
            return;
        }
        seenTitle = chooser->windowTitle();
        seenFilters = chooser->nameFilters();
        if (accept) {
            PickFile(chooser, chosen);
        } else {
            chooser->reject();
        }
    });
    // Has to start before the click, which does not return until the chooser is closed.
    poll.start(10);
    Click(PAGE_PROGRAMMING, button);
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenFilters.size(), 2);
    // Only the start of each filter is compared, as the rest of its text is not part of what is
    // tested.
    QVERIFY(seenFilters[0].startsWith("All Files (*.*)"));
    QVERIFY(seenFilters[1].startsWith(secondFilter));
    QCOMPARE(Text(PAGE_PROGRAMMING, box), accept ? chosen : QString("before"));
    QVERIFY(!QFile::exists(ScriptPath()));
}

ComboList* OperationsTest::List(int page, int id) const
{
    return m_running->List(page, id);
}

// Leaves a job that is surely under way: the stub writes its process id only after it has written
// any STUB_BYTES, so once this returns the result file is there too. The result is 0 if no id
// turned up within ten seconds, which callers have to check.
qint64 OperationsTest::StartHeldLockRead()
{
    const QString pidFile = m_chip->Stub().FilePath("held.pid");
    // An id left from an earlier call would end the wait at once with the wrong process.
    QFile::remove(pidFile);
    qputenv("STUB_HOLD", pidFile.toLocal8Bit());
    Click(PAGE_LOCKBITS, IDC_BUTTON_1004);
    // The job took its environment when it started inside Click, so unsetting the variable now
    // holds that one job and lets later ones run through.
    qunsetenv("STUB_HOLD");
    qint64 pid = 0;
    (void)QTest::qWaitFor(
        [&] {
            QFile file(pidFile);
            // A missing file, or one created but still empty, gives 0 and keeps the wait going.
            pid = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
            return pid > 0;
        },
        10000);
    return pid;
}

// The stub exits with status 0 in all of these rows, those ending in "Failed" included: whether a
// read succeeded is judged by the result file, not by how avrdude ended.
void OperationsTest::completion_data()
{
    // The read's page, what the stub writes into the result file (printf
    // escapes; empty: no file; "%s": an empty one), and the label and box
    // after the job's notice.
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("box");
    // The escape is octal: \377 is 0xFF, shown as eight ones.
    QTest::newRow("lock read, one byte") << PAGE_LOCKBITS << QByteArray("\\377") << " Read Complete"
                                         << "11111111";
    // Empty bytes make the stub skip its printf, so no file appears. A failed read leaves the
    // box's text alone.
    QTest::newRow("lock read, nothing read")
        << PAGE_LOCKBITS << QByteArray() << " Failed to read lockbits"
        << "box";
    QTest::newRow("fuse read, empty file")
        << PAGE_FUSEBITS << QByteArray("%s") << " Failed to read fusebits"
        << "box";
    // Bytes are shown in file order, eight digits each and one blank between them: 1, 2 and 255.
    QTest::newRow("calibration, three bytes")
        << PAGE_CALIBRATION << QByteArray("\\001\\002\\377") << " Read Complete"
        << "00000001 00000010 11111111";
    // A file this long counts as a failed read, and none of it reaches the box.
    QTest::newRow("calibration, 1025 bytes")
        << PAGE_CALIBRATION << QByteArray("\\001").repeated(1025)
        << " Failed to read calibration bits"
        << "box";
}

// Reads on one page while the other two hold texts of their own, then checks that the job's notice
// changed only the page that asked.
void OperationsTest::completion()
{
    QFETCH(int, page);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, label);
    QFETCH(QString, box);
    // Every other page holds a pending text that this job's notice must not
    // touch: it finishes its own page only.
    const QString pending = "Trying to read";
    // Chosen first: choosing a fuse radio shows its own text and status.
    CheckDlgButton(m_window->TabCtrl()->GetPage(PAGE_FUSEBITS), IDC_RADIO_LFUSE, BST_CHECKED);
    // The page under test starts at " Ready...", so its pending text must come from this click.
    // All boxes hold "box", which a failed read has to keep.
    for (const int other : {PAGE_LOCKBITS, PAGE_FUSEBITS, PAGE_CALIBRATION}) {
        SetText(other, IDC_INFO_LABEL, other == page ? QString(" Ready...") : pending);
        SetText(other, IDC_BITS_EDIT, "box");
    }
    qputenv("STUB_BYTES", bytes);
    Click(page, IDC_BUTTON_1004);
    qunsetenv("STUB_BYTES");
    QVERIFY(Text(page, IDC_INFO_LABEL).startsWith(" Trying to read"));
    // Waits for the notice itself instead of the label, so that rows with a failure text are timed
    // like those that succeed.
    QTRY_COMPARE_WITH_TIMEOUT(m_running->Messages()->Count(WM_JOB_DONE), 1, 10000);
    QCOMPARE(Text(page, IDC_INFO_LABEL), label);
    QCOMPARE(Text(page, IDC_BITS_EDIT), box);
    for (const int other : {PAGE_LOCKBITS, PAGE_FUSEBITS, PAGE_CALIBRATION}) {
        if (other != page) {
            QCOMPARE(Text(other, IDC_INFO_LABEL), pending);
        }
    }
    // The record keeps how avrdude ended.
    QCOMPARE(m_window->Jobs().LastExitStatus(), std::optional<int>(0));
    // The notice also takes the job off the record, which leaves room for the next one without a
    // question.
    QVERIFY(m_window->Jobs().Current() == nullptr);
}

// Holds the job so that its process sends no notice, and posts notices by hand. The first
// parameter is the job number and the second avrdude's exit status.
void OperationsTest::aNoticeFinishesOnlyItsOwnJob()
{
    qputenv("STUB_BYTES", "\\005");
    QVERIFY(StartHeldLockRead() > 0);
    qunsetenv("STUB_BYTES");
    const std::uint32_t job = m_window->Jobs().Current()->number;
    const QString reading = " Trying to read lockbits...";
    // Another job's notice (one never started, or not of this run) changes
    // nothing.
    for (const quintptr other : {quintptr(job + 1), quintptr(4294967295u)}) {
        PostMessage(m_window, WM_JOB_DONE, other, 0);
        QCoreApplication::processEvents();
        QCOMPARE(Text(PAGE_LOCKBITS, IDC_INFO_LABEL), reading);
    }
    QVERIFY(m_window->Jobs().Current() != nullptr);
    QFile result(FilePath("lock_bits.raw"));
    QVERIFY(result.open(QIODevice::ReadOnly));
    // The notices of other jobs left the result file in place as well, so the real notice still
    // finds its byte.
    QCOMPARE(result.readAll(), QByteArray("\x05"));
    // Exit status 1 is passed on purpose: the label still says the read is complete because the
    // byte 5 is in the file, shown as 00000101, while the status is just recorded.
    PostMessage(m_window, WM_JOB_DONE, job, 1);
    QCoreApplication::processEvents();
    QCOMPARE(Text(PAGE_LOCKBITS, IDC_INFO_LABEL), QString(" Read Complete"));
    QCOMPARE(Text(PAGE_LOCKBITS, IDC_BITS_EDIT), QString("00000101"));
    QCOMPARE(m_window->Jobs().LastExitStatus(), std::optional<int>(1));

    // Its notice again, or a bare one, finds nothing under way.
    SetText(PAGE_LOCKBITS, IDC_BITS_EDIT, "edited");
    // A different byte lies ready, so a repeated notice that was wrongly taken would show 00000110
    // in place of "edited".
    QVERIFY(WriteFile(FilePath("lock_bits.raw"), "\x06"));
    PostMessage(m_window, WM_JOB_DONE, job, 0);
    PostMessage(m_window, WM_JOB_DONE, 0, -1);
    QCoreApplication::processEvents();
    QCOMPARE(Text(PAGE_LOCKBITS, IDC_BITS_EDIT), QString("edited"));
    // Neither the 0 nor the -1 of the late notices replaces the recorded 1.
    QCOMPARE(m_window->Jobs().LastExitStatus(), std::optional<int>(1));
}

// Page -1 stands for Detect Part, which is started from the menu and has no button on a page.
void OperationsTest::nothingChosenRunsNothing_data()
{
    QTest::addColumn<bool>("part");
    QTest::addColumn<bool>("programmer");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("message");
    const QString choosePart = "Choose a part on the Programming page";
    const QString chooseProgrammer = "Choose a programmer on the Setup page";
    QTest::newRow("no part, flash program")
        << false << true << PAGE_PROGRAMMING << IDC_BUTTON_1004 << choosePart;
    QTest::newRow("no part, erase") << false << true << PAGE_PROGRAMMING << IDC_ERASE << choosePart;
    QTest::newRow("no part, lock read")
        << false << true << PAGE_LOCKBITS << IDC_BUTTON_1004 << choosePart;
    QTest::newRow("no part, fuse program")
        << false << true << PAGE_FUSEBITS << IDC_BUTTON_1003 << choosePart;
    // With both missing, only the part is asked for: one box, and the programmer is not mentioned
    // yet.
    QTest::newRow("no part nor programmer, calibration program")
        << false << false << PAGE_CALIBRATION << IDC_BUTTON_1003 << choosePart;
    QTest::newRow("no programmer, EEPROM read")
        << true << false << PAGE_PROGRAMMING << IDC_EEPROM_READ << chooseProgrammer;
    QTest::newRow("no programmer, lock program")
        << true << false << PAGE_LOCKBITS << IDC_BUTTON_1003 << chooseProgrammer;
    // Detect Part needs no part, but a programmer.
    QTest::newRow("no programmer, Detect Part") << true << false << -1 << 0 << chooseProgrammer;
    // Detection can do without a part, so with neither chosen the message is about the programmer,
    // unlike in the calibration row above.
    QTest::newRow("neither, Detect Part") << false << false << -1 << 0 << chooseProgrammer;
}

// Clears the selections the row lacks, tries the job and expects a single error box with every
// file and text untouched.
void OperationsTest::nothingChosenRunsNothing()
{
    QFETCH(bool, part);
    QFETCH(bool, programmer);
    QFETCH(int, page);
    QFETCH(int, button);
    QFETCH(QString, message);
    if (!part) {
        List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->SetCurSel(-1);
    }
    if (!programmer) {
        List(PAGE_SETUP, IDC_MAIN_LIST)->SetCurSel(-1);
    }
    // With a radio chosen, the fuse row cannot stop at the warning about a missing fuse type.
    CheckDlgButton(m_window->TabCtrl()->GetPage(PAGE_FUSEBITS), IDC_RADIO_LFUSE, BST_CHECKED);
    // No such file is written. The flash row still has to complain about the part, which shows
    // that the selections are checked before the file.
    SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, "blink.hex");
    QVERIFY(WriteFile(FilePath("lock_bits.raw"), "old"));
    ModalBoxCatcher boxes(QMessageBox::Yes);
    if (page < 0) {
        m_window->OnDetectPart();
    } else {
        Click(page, button);
    }
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QCOMPARE(boxes.Boxes()[0].caption, QString("Error"));
    QCOMPARE(boxes.Boxes()[0].text, message);
    QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Critical);
    QVERIFY(!QFile::exists(ScriptPath()));
    QVERIFY(QFile::exists(FilePath("lock_bits.raw")));
    QCOMPARE(Text(PAGE_PROGRAMMING, IDC_BITS_EDIT), QString("blink.hex"));
    // The EEPROM read would fill in its default file name, but only after the programmer check has
    // passed.
    QCOMPARE(Text(PAGE_PROGRAMMING, IDC_EEPROM_FILE), QString("")); // no default name put in
    for (const int other : {PAGE_LOCKBITS, PAGE_FUSEBITS, PAGE_CALIBRATION}) {
        QCOMPARE(Text(other, IDC_INFO_LABEL), QString(" Ready..."));
    }
}

// The text names what the chosen part can lose, so a part without EEPROM gets the shorter wording.
void OperationsTest::eraseAsksFirst_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("lost");
    const QString withEeprom =
        "All of its flash is lost, and all of its EEPROM too unless its EESAVE fuse keeps it.";
    QTest::newRow("No") << "ATtiny85" << int(QMessageBox::No) << withEeprom;
    QTest::newRow("Yes") << "ATmega8" << int(QMessageBox::Yes) << withEeprom;
    QTest::newRow("a part without EEPROM")
        << "Negative" << int(QMessageBox::Yes) << "All of its flash is lost.";
}

// The button that destroys data asks with No as the default. Only an explicit Yes may lead to a
// script.
void OperationsTest::eraseAsksFirst()
{
    QFETCH(QString, part);
    QFETCH(int, answer);
    QFETCH(QString, lost);
    // SelectString gives the index it selected, or a negative number if no entry matches; the
    // check stops the row from running with the wrong part.
    QVERIFY(List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->SelectString(-1, part) >= 0);
    ModalBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
    Click(PAGE_PROGRAMMING, IDC_ERASE);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    const ModalBoxCatcher::Box& box = boxes.Boxes()[0];
    QCOMPARE(box.caption, QString("Erase Chip"));
    QVERIFY2(box.text.startsWith("Erase the " + part + "?"), qPrintable(box.text));
    // The short wording ends in a full stop right after "is lost", so a text that went on to
    // mention EEPROM would not contain it.
    QVERIFY2(box.text.contains(lost), qPrintable(box.text));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.owner, static_cast<QWidget*>(m_window));
    if (answer == QMessageBox::Yes) {
        QCOMPARE(m_chip->CommandLine(), "avrdude -p " + part + " -c beta -P usb  -e");
    } else {
        QVERIFY(!QFile::exists(ScriptPath()));
    }
}

void OperationsTest::aRunningJobIsStoppedOnlyOnYes_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No, the default") << int(QMessageBox::No);
    QTest::newRow("Yes") << int(QMessageBox::Yes);
}

// Keeps a lock read running, asks for a flash verify, and follows both answers: the old job must
// survive a No and be ended by a Yes.
void OperationsTest::aRunningJobIsStoppedOnlyOnYes()
{
    QFETCH(int, answer);
    const qint64 held = StartHeldLockRead();
    QVERIFY(held > 0);
    const QString lockRead = m_chip->CommandLine();
    // The file is a good one, so that the question about the running job is the only box.
    QVERIFY(WriteFile(FilePath("blink.hex"), kGoodHex));
    SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, "blink.hex");

    ModalBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
    Click(PAGE_PROGRAMMING, IDC_FLASH_VERIFY);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    const ModalBoxCatcher::Box& box = boxes.Boxes()[0];
    QCOMPARE(box.caption, QString("Job Running"));
    QCOMPARE(box.text, QString("avrdude is still reading the lock bits of the ATtiny85.\n\n"
                               "Stop it and start the new job?"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.owner, static_cast<QWidget*>(m_window));
    if (answer == QMessageBox::No) {
        // The running job goes on as if nothing was clicked.
        QCOMPARE(m_chip->CommandLine(), lockRead);
        QCOMPARE(Text(PAGE_LOCKBITS, IDC_INFO_LABEL), QString(" Trying to read lockbits..."));
        // Gives a process that was stopped by mistake the time to disappear before the next line
        // looks for it.
        QTest::qWait(200);
        QVERIFY(!IsGone(held));
        QVERIFY(CommandWindow::Find("Korvel Command Window") != nullptr);
        QCOMPARE(m_window->Jobs().Current()->memory, std::string("lock"));
    } else {
        QCOMPARE(m_chip->CommandLine(), Prefix() + "-U flash:v:'blink.hex':i");
        // Ending the process takes a moment after the click, so its end is waited for, while the
        // new command line is compared at once.
        QTRY_VERIFY_WITH_TIMEOUT(IsGone(held), 5000);
        QCOMPARE(m_window->Jobs().Current()->memory, std::string("flash"));
    }
}

// A command window stays open after its job has ended, waiting for a key. A job in that state
// counts as finished and may be replaced without a question.
void OperationsTest::aJobAtItsPauseIsReplacedUnasked()
{
    qputenv("STUB_BYTES", "\\001");
    Click(PAGE_LOCKBITS, IDC_BUTTON_1004);
    QTRY_COMPARE_WITH_TIMEOUT(Text(PAGE_LOCKBITS, IDC_INFO_LABEL), QString(" Read Complete"),
                              10000);
    // The first window waits at its pause; a second job closes it unasked.
    QVERIFY(CommandWindow::Find("Korvel Command Window") != nullptr);
    // Would answer No to a question that should not come, so the second read could not complete
    // either.
    ModalBoxCatcher boxes(QMessageBox::No);
    Click(PAGE_CALIBRATION, IDC_BUTTON_1004);
    QVERIFY(boxes.Boxes().empty());
    QTRY_COMPARE_WITH_TIMEOUT(Text(PAGE_CALIBRATION, IDC_INFO_LABEL), QString(" Read Complete"),
                              10000);
    qunsetenv("STUB_BYTES");
}

// The escapes are octal: \245 is 0xA5, or 10100101, and \142 is 0x62, or 01100010.
void OperationsTest::readsCarriedEndToEnd_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("bytes"); // printf escapes for the stub
    QTest::addColumn<QString>("bits");
    QTest::newRow("lock") << PAGE_LOCKBITS << QByteArray("\\245") << "10100101";
    QTest::newRow("fuse") << PAGE_FUSEBITS << QByteArray("\\142") << "01100010";
    QTest::newRow("calibration") << PAGE_CALIBRATION << QByteArray("\\001\\200\\377")
                                 << "00000001 10000000 11111111";
}

// Follows a read from the click through the stub's file to the digits in the box, waiting on what
// the user sees and not on the message.
void OperationsTest::readsCarriedEndToEnd()
{
    QFETCH(int, page);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, bits);
    qputenv("STUB_BYTES", bytes);
    // A fuse read without a radio would only give the warning.
    if (page == PAGE_FUSEBITS) {
        CheckDlgButton(m_window->TabCtrl()->GetPage(PAGE_FUSEBITS), IDC_RADIO_LFUSE, BST_CHECKED);
    }
    Click(page, IDC_BUTTON_1004);
    QVERIFY(Text(page, IDC_INFO_LABEL).startsWith(" Trying to read"));
    QTRY_COMPARE_WITH_TIMEOUT(Text(page, IDC_INFO_LABEL), QString(" Read Complete"), 10000);
    QCOMPARE(Text(page, IDC_BITS_EDIT), bits);
    qunsetenv("STUB_BYTES");
}

void OperationsTest::aFolderInPlaceOfTheResultIsLeftAlone()
{
    // Only an earlier result file is removed before a read. A folder of that
    // name stays, avrdude cannot write there, and the read fails as it should.
    QVERIFY(QDir(m_chip->Folder()).mkdir("lock_bits.raw"));
    // The stub does try to write, but its redirection into a folder fails and the script goes on
    // to exit with 0. The failure text therefore comes from looking at the result.
    qputenv("STUB_BYTES", "\\377");
    Click(PAGE_LOCKBITS, IDC_BUTTON_1004);
    QTRY_COMPARE_WITH_TIMEOUT(Text(PAGE_LOCKBITS, IDC_INFO_LABEL),
                              QString(" Failed to read lockbits"), 10000);
    QVERIFY(QFileInfo(FilePath("lock_bits.raw")).isDir());
    qunsetenv("STUB_BYTES");
}

// The escapes are octal: \036\223\007 is the signature 1E 93 07. Where several parts share a
// signature, a chosen part among them is kept; otherwise the first in the list is taken.
void OperationsTest::detectPart_data()
{
    QTest::addColumn<QByteArray>("bytes"); // printf escapes for the stub; empty: no file
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("box");
    QTest::newRow("one match") << QByteArray("\\036\\223\\007") << "ATtiny85"
                               << "ATmega8"
                               << "";
    // ATtiny45 carries ATtiny85's signature through its parent, and comes
    // first in the list although it is defined later.
    QTest::newRow("several, chosen among them") << QByteArray("\\036\\223\\013") << "ATtiny85"
                                                << "ATtiny85"
                                                << "";
    QTest::newRow("several, chosen not among them") << QByteArray("\\036\\223\\013") << "ATmega8"
                                                    << "ATtiny45"
                                                    << "";
    QTest::newRow("none") << QByteArray("\\036\\225\\017") << "ATtiny85"
                          << "ATtiny85"
                          << "Signature 1E 95 0F matches no part in avrdude.conf";
    QTest::newRow("nothing read") << QByteArray() << "ATtiny85"
                                  << "ATtiny85"
                                  << "No signature was read: see the command window";
}

// Starts a detection from the menu and checks the command, the part selected at the end and the
// box, if any. A signature that is missing or unknown leaves the selection as it was.
void OperationsTest::detectPart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, chosen);
    QFETCH(QString, selected);
    QFETCH(QString, box);
    ComboList* parts = List(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    QVERIFY(parts->SelectString(-1, chosen) >= 0);
    // The leftover has three bytes, the length of a signature. The row where nothing is read must
    // still report that, so the old file may not pass for a new result.
    QVERIFY(WriteFile(FilePath("signature.raw"), "old"));
    qputenv("STUB_BYTES", bytes);
    ModalBoxCatcher boxes;
    QAction* detect = m_running->MenuAction("&Detect Part");
    QVERIFY(detect);
    detect->trigger();
    qunsetenv("STUB_BYTES");
    // The part in the command is the one chosen so far, which may be the wrong one; -F lets
    // avrdude go on when the chip's signature differs from it.
    QCOMPARE(m_chip->CommandLine(), "avrdude -p " + chosen +
                                        " -c beta -P usb  -F -U signature:r:'" +
                                        FilePath("signature.raw") + "':r");

    QTRY_COMPARE_WITH_TIMEOUT(m_running->Messages()->Count(WM_JOB_DONE), 1, 10000);
    // The box follows the notice, so it too is waited for.
    QTRY_COMPARE(boxes.Boxes().size(), std::size_t(box.isEmpty() ? 0 : 1));
    QCOMPARE(parts->currentText(), selected);
    if (!box.isEmpty()) {
        const ModalBoxCatcher::Box& shown = boxes.Boxes()[0];
        QCOMPARE(shown.text, box);
        QCOMPARE(shown.caption, QString("Error"));
        // Blocks the main window only: the command window keeps its keys.
        QCOMPARE(shown.modality, Qt::WindowModal);
        QCOMPARE(shown.owner, static_cast<QWidget*>(m_window));
    }
    // The page follows the new part as after a choice by hand.
    const bool efuse = selected != "ATmega8";
    // The label is redrawn after the selection changes, hence the wait. ATmega8 and ATtiny85 show
    // the same sizes, so for these two the extended fuse radio tells the page has followed.
    QTRY_COMPARE(Text(PAGE_PROGRAMMING, IDC_INFO_LABEL),
                 selected == "ATtiny45" ? QString("Flash Size:\t4096\nEEPROM Size:\t512")
                                        : QString("Flash Size:\t8192\nEEPROM Size:\t512"));
    QCOMPARE(m_window->TabCtrl()->GetPageItem(PAGE_FUSEBITS, IDC_RADIO_EFUSE)->isEnabled(), efuse);

    // A later notice, from a job of another kind, detects nothing.
    PostMessage(m_window, WM_JOB_DONE, 0, 0);
    QCoreApplication::processEvents();
    // The count is the same as before the extra notice: no second box about a signature.
    QCOMPARE(boxes.Boxes().size(), std::size_t(box.isEmpty() ? 0 : 1));
}

// The bytes tell three cases apart: null means no file is made, empty but not null means an empty
// file, and anything else a file with data.
void OperationsTest::readOverAFileAsksFirst_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("file");        // the file read into
    QTest::addColumn<QByteArray>("existing"); // null: no such file
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("runs");
    const QByteArray none;
    QTest::newRow("flash, file with data, No")
        << IDC_FLASH_READ << "blink.hex"
        << "blink.hex" << QByteArray(kGoodHex) << int(QMessageBox::No) << false;
    QTest::newRow("flash, file with data, Yes")
        << IDC_FLASH_READ << "blink.hex"
        << "blink.hex" << QByteArray(kGoodHex) << int(QMessageBox::Yes) << true;
    QTest::newRow("eeprom, default name with data, No")
        << IDC_EEPROM_READ << ""
        << "EEPROM_Read.hex" << QByteArray("x") << int(QMessageBox::No) << false;
    QTest::newRow("flash, default name with data, Yes")
        << IDC_FLASH_READ << ""
        << "Flash_Read.hex" << QByteArray("x") << int(QMessageBox::Yes) << true;
    // Nothing can be lost from an empty file, so the read starts unasked. NoButton stands for an
    // answer that is never needed.
    QTest::newRow("eeprom, empty file: nothing asked")
        << IDC_EEPROM_READ << "e.eep"
        << "e.eep" << QByteArray("") << int(QMessageBox::NoButton) << true;
    QTest::newRow("flash, no file: nothing asked")
        << IDC_FLASH_READ << ""
        << "Flash_Read.hex" << none << int(QMessageBox::NoButton) << true;
}

// Covers the question before a read into an existing file, for a typed name and for the default
// name that an empty box stands for.
void OperationsTest::readOverAFileAsksFirst()
{
    QFETCH(int, button);
    QFETCH(QString, box);
    QFETCH(QString, file);
    QFETCH(QByteArray, existing);
    QFETCH(int, answer);
    QFETCH(bool, runs);
    const int boxId = button == IDC_FLASH_READ ? IDC_BITS_EDIT : IDC_EEPROM_FILE;
    if (!existing.isNull()) {
        QVERIFY(WriteFile(FilePath(file), existing));
    }
    SetText(PAGE_PROGRAMMING, boxId, box);

    ModalBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
    Click(PAGE_PROGRAMMING, button);

    // isEmpty() is true for a null array as well as for an empty one, so a question is expected
    // only for a file with data.
    const bool asked = !existing.isEmpty();
    QCOMPARE(boxes.Boxes().size(), std::size_t(asked ? 1 : 0));
    if (asked) {
        const ModalBoxCatcher::Box& question = boxes.Boxes()[0];
        QCOMPARE(question.caption, QString("Replace File"));
        QCOMPARE(question.text, "\"" + file +
                                    "\" already exists. Replace it with what is read from the "
                                    "chip?");
        QCOMPARE(question.icon, QMessageBox::Warning);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.defaultButton, QMessageBox::No);
        // Escape has to mean No too, so that closing the question never replaces a file.
        QCOMPARE(question.escapeButton, QMessageBox::No);
        QCOMPARE(question.modality, Qt::WindowModal);
        QCOMPARE(question.owner, static_cast<QWidget*>(m_window));
    }
    QCOMPARE(QFile::exists(ScriptPath()), runs);
    if (runs) {
        const char* memory = button == IDC_FLASH_READ ? "flash" : "eeprom";
        QCOMPARE(m_chip->CommandLine(), Prefix() + QString("-U %1:r:'%2':i").arg(memory, file));
    }
    // A "No" leaves the box as it was, an empty one included.
    QCOMPARE(Text(PAGE_PROGRAMMING, boxId), runs ? file : box);
    if (!existing.isNull()) {
        QFile kept(FilePath(file));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The contents are unchanged after a Yes as well: the program itself does not delete the
        // file but leaves the replacing to avrdude, and the stub writes nothing for a read in
        // Intel Hex.
        QCOMPARE(kept.readAll(), existing);
    }
}

// Every message ends by saying that nothing was started, so the ending is shared. A file of "/"
// asks the test to make a folder under that name.
void OperationsTest::unusableFileStartsNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("contents"); // null: no file; "/": a folder
    QTest::addColumn<QString>("error");
    const QByteArray none;
    const QString end = ". Nothing was started.";
    QTest::newRow("flash program, empty box")
        << IDC_BUTTON_1004 << 0 << "" << none
        << "The file box of \"FLASH\" is empty: enter a file name or choose one with \"...\"" + end;
    QTest::newRow("eeprom verify, empty box")
        << IDC_EEPROM_VERIFY << 0 << "" << none
        << "The file box of \"EEPROM\" is empty: enter a file name or choose one with \"...\"" +
               end;
    QTest::newRow("flash verify, no such file")
        << IDC_FLASH_VERIFY << 0 << "gone.hex" << none
        << "Cannot use \"gone.hex\": there is no such file" + end;
    QTest::newRow("eeprom program, a folder")
        << IDC_EEPROM_PROGRAM << 1 << "data.eep" << QByteArray("/")
        << "Cannot use \"data.eep\": it is a folder" + end;
    QTest::newRow("eeprom verify, empty file")
        << IDC_EEPROM_VERIFY << 1 << "data.eep" << QByteArray("")
        << "Cannot use \"data.eep\": the file is empty" + end;
    QTest::newRow("flash program, bad checksum")
        << IDC_BUTTON_1004 << 0 << "fw.hex"
        << QByteArray(":04001000AABBCCDDDE\r\n\r\n:04001000AABBCCDDDF\r\n:00000001FF\r\n")
        << "Cannot use \"fw.hex\": line 3: the checksum is 0xDF, the record needs 0xDE" + end;
    // The data record is good, but the S9 record that closes such a file is left out.
    QTest::newRow("flash verify, S-records without termination")
        << IDC_FLASH_VERIFY << 2 << "fw.srec" << QByteArray("S1050010AABB85\n")
        << "Cannot use \"fw.srec\": no end record" + end;
    // The record puts four bytes at address 0x1FFD, which is 8,189: they end at 8,193, one byte
    // beyond the flash. Its checksum is right, so only the range check can refuse it.
    QTest::newRow("flash program, beyond the part's flash")
        << IDC_BUTTON_1004 << 0 << "fw.hex" << QByteArray(":041FFD0001020304D6\n:00000001FF\n")
        << "Cannot use \"fw.hex\": its data reaches byte 8,193, beyond the 8,192 bytes of flash "
           "of the ATtiny85" +
               end;
    // avrdude cannot write ELF: a read in it starts nothing, an empty box
    // included, and the file box is left as it was.
    const QString elfRead = "Cannot read into \"%1\" as \"ELF\": avrdude cannot write ELF "
                            "files. Choose another file format" +
                            end;
    QTest::newRow("flash read, ELF")
        << IDC_FLASH_READ << 3 << "fw.elf" << none << elfRead.arg("fw.elf");
    // The message names the default file that the read would have used, yet the box has to stay
    // empty.
    QTest::newRow("eeprom read, ELF, empty box")
        << IDC_EEPROM_READ << 3 << "" << none << elfRead.arg("EEPROM_Read.hex");
    QTest::newRow("flash program, ELF for another processor")
        << IDC_BUTTON_1004 << 3 << "arm.elf"
        << QByteArray::fromStdString(AvrElf({{1, 0, "\x00\xF0\x20\xE3"}}, 40))
        << "Cannot use \"arm.elf\": an ELF file for another processor than the AVR" + end;
    // Raw data starts at address 0, so its length alone decides: 513 bytes against 512.
    QTest::newRow("eeprom program, raw beyond the part's EEPROM")
        << IDC_EEPROM_PROGRAM << 1 << "data.eep" << QByteArray(513, '\xFF')
        << "Cannot use \"data.eep\": its data reaches byte 513, beyond the 512 bytes of EEPROM "
           "of the ATtiny85" +
               end;
}

// Puts the row's file or folder in place, clicks, and expects one error box with the box and the
// format list unchanged.
void OperationsTest::unusableFileStartsNothing()
{
    QFETCH(int, button);
    QFETCH(int, format);
    QFETCH(QString, box);
    QFETCH(QByteArray, contents);
    QFETCH(QString, error);
    // Shorter than the test in everyRowComposesItsJob: it relies on the ids of the flash buttons
    // all being lower than those of the EEPROM buttons.
    const int boxId = button >= IDC_EEPROM_PROGRAM ? IDC_EEPROM_FILE : IDC_BITS_EDIT;
    if (contents == "/") {
        QVERIFY(QDir(m_chip->Folder()).mkdir(box));
    } else if (!contents.isNull()) {
        QVERIFY(WriteFile(FilePath(box), contents));
    }
    Formats()->SetCurSel(format);
    SetText(PAGE_PROGRAMMING, boxId, box);

    ModalBoxCatcher boxes(QMessageBox::Yes);
    Click(PAGE_PROGRAMMING, button);

    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    const ModalBoxCatcher::Box& shown = boxes.Boxes()[0];
    QCOMPARE(shown.caption, QString("Error"));
    QCOMPARE(shown.text, error);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.owner, static_cast<QWidget*>(m_window));
    QVERIFY(!QFile::exists(ScriptPath()));
    QCOMPARE(Text(PAGE_PROGRAMMING, boxId), box);
    QCOMPARE(Formats()->GetCurSel(), format);
}

// Yes switches the format list as well as the job: a hex file under Raw Binary runs with the
// letter i and moves the selection from 1 to 0. No and Cancel leave the selection where it was.
void OperationsTest::formatQuestion_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<QString>("letter");   // empty: nothing runs
    QTest::addColumn<int>("formatAfter");
    const QString hexUnderRaw =
        "\"fw\" looks like Intel Hex records, but the chosen file format is \"Raw Binary\".\n\n"
        "Yes: use \"Intel Hex\". No: go on with \"Raw Binary\". Cancel: do nothing.";
    const QByteArray elf = kGoodElf;
    const QString elfUnderHex =
        "\"fw\" looks like an ELF program file, but the chosen file format is \"Intel Hex\".\n\n"
        "Yes: use \"ELF\". No: go on with \"Intel Hex\". Cancel: do nothing.";
    QTest::newRow("hex under raw, Yes: switched")
        << 1 << QByteArray(kGoodHex) << int(QMessageBox::Yes) << hexUnderRaw << "i" << 0;
    QTest::newRow("hex under raw, No: as chosen")
        << 1 << QByteArray(kGoodHex) << int(QMessageBox::No) << hexUnderRaw << "r" << 1;
    QTest::newRow("hex under raw, Cancel: nothing")
        << 1 << QByteArray(kGoodHex) << int(QMessageBox::Cancel) << hexUnderRaw << "" << 1;
    QTest::newRow("S-records under hex, Yes")
        << 0 << QByteArray(kGoodSrec) << int(QMessageBox::Yes)
        << "\"fw\" looks like Motorola S-records, but the chosen file format is \"Intel Hex\".\n\n"
           "Yes: use \"Motorola S-record\". No: go on with \"Intel Hex\". Cancel: do nothing."
        << "s" << 2;
    QTest::newRow("binary under S-record, Yes")
        << 2 << kBinary << int(QMessageBox::Yes)
        << "\"fw\" looks like binary data, but the chosen file format is \"Motorola S-record\".\n\n"
           "Yes: use \"Raw Binary\". No: go on with \"Motorola S-record\". Cancel: do nothing."
        << "r" << 1;
    // "No" leaves the records check, which an ELF file cannot pass.
    QTest::newRow("ELF under hex, Yes: switched")
        << 0 << elf << int(QMessageBox::Yes) << elfUnderHex << "e" << 3;
    QTest::newRow("hex under ELF, Yes: switched")
        << 3 << QByteArray(kGoodHex) << int(QMessageBox::Yes)
        << "\"fw\" looks like Intel Hex records, but the chosen file format is \"ELF\".\n\n"
           "Yes: use \"Intel Hex\". No: go on with \"ELF\". Cancel: do nothing."
        << "i" << 0;
    // Plain text fits none of the formats in the list, so there is nothing to switch to and the
    // question has no Yes.
    QTest::newRow("text under ELF: no Yes, Cancel")
        << 3 << QByteArray("Sketch uses 480 bytes\n") << int(QMessageBox::Cancel)
        << "\"fw\" looks like text that is not records, but the chosen file format is \"ELF\".\n\n"
           "No: go on with \"ELF\". Cancel: do nothing."
        << "" << 3;
    QTest::newRow("ELF under ELF: nothing asked") << 3 << elf << int(QMessageBox::NoButton) << ""
                                                  << "e" << 3;
    QTest::newRow("ELF under hex, No")
        << 0 << elf << int(QMessageBox::No) << elfUnderHex << "" << 0;
    QTest::newRow("ELF under hex, Cancel")
        << 0 << elf << int(QMessageBox::Cancel) << elfUnderHex << "" << 0;
    QTest::newRow("binary under raw: nothing asked")
        << 1 << kBinary << int(QMessageBox::NoButton) << ""
        << "r" << 1;
}

// The file is called "fw" in every row, without an extension, so the suggested format has to come
// from the contents.
void OperationsTest::formatQuestion()
{
    QFETCH(int, format);
    QFETCH(QByteArray, contents);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, letter);
    QFETCH(int, formatAfter);
    QVERIFY(WriteFile(FilePath("fw"), contents));
    Formats()->SetCurSel(format);
    SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, "fw");

    ModalBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
    Click(PAGE_PROGRAMMING, IDC_BUTTON_1004);

    if (question.isEmpty()) {
        QCOMPARE(boxes.Boxes().size(), std::size_t(0));
    } else {
        // Stops the test here if no question came, since the next line takes the first box.
        QVERIFY(!boxes.Boxes().empty());
        const ModalBoxCatcher::Box& asked = boxes.Boxes()[0];
        QCOMPARE(asked.caption, QString("File Format"));
        QCOMPARE(asked.text, question);
        // The buttons have to agree with the text: Yes is offered exactly when the text explains
        // it.
        const bool offersYes = question.contains("Yes:");
        QCOMPARE(asked.buttons, offersYes ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                          : QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(asked.defaultButton, QMessageBox::Cancel);
        QCOMPARE(asked.escapeButton, QMessageBox::Cancel);
        QCOMPARE(asked.owner, static_cast<QWidget*>(m_window));
        // After "No", a file that fails the chosen format's check is refused.
        const bool refused = answer == QMessageBox::No && letter.isEmpty();
        QCOMPARE(boxes.Boxes().size(), std::size_t(refused ? 2 : 1));
        if (refused) {
            QCOMPARE(boxes.Boxes()[1].caption, QString("Error"));
            QCOMPARE(boxes.Boxes()[1].text,
                     QString("Cannot use \"fw\": line 1: does not start with ':'. Nothing was "
                             "started."));
        }
    }
    QCOMPARE(QFile::exists(ScriptPath()), !letter.isEmpty());
    if (!letter.isEmpty()) {
        QCOMPARE(m_chip->CommandLine(), Prefix() + "-U flash:w:'fw':" + letter);
    }
    QCOMPARE(Formats()->GetCurSel(), formatAfter);
}

// Without a chosen part, the command still needs one for avrdude's -p. It is the first part in the
// list that has a signature and fits the programmer's modes.
void OperationsTest::detectPartWithoutAPartUsesAStandIn_data()
{
    QTest::addColumn<QString>("programmer");
    QTest::addColumn<QString>("standIn");
    // ATmega8 (SPM, HVPP) comes first in the list, ATtiny45 (ISP, from its
    // parent) next; "Negative" has no signature to be read.
    QTest::newRow("an ISP programmer") << "beta"
                                       << "ATtiny45";
    QTest::newRow("a bootloader") << "zeta"
                                  << "ATmega8";
    // With no modes to compare, no part is ruled out by them and the first in the list is taken.
    QTest::newRow("a programmer without modes") << "Alpha"
                                                << "ATmega8";
}

// The signature read is 1E 93 07, so the selection ends at ATmega8 whichever part was borrowed for
// the command.
void OperationsTest::detectPartWithoutAPartUsesAStandIn()
{
    QFETCH(QString, programmer);
    QFETCH(QString, standIn);
    List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->SetCurSel(-1);
    QVERIFY(List(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, programmer) >= 0);
    qputenv("STUB_BYTES", "\\036\\223\\007");
    ModalBoxCatcher boxes;
    m_window->OnDetectPart();
    qunsetenv("STUB_BYTES");
    QCOMPARE(m_chip->CommandLine(), "avrdude -p " + standIn + " -c " + programmer +
                                        " -P usb  -F -U signature:r:'" + FilePath("signature.raw") +
                                        "':r");
    QTRY_COMPARE_WITH_TIMEOUT(List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->currentText(),
                              QString("ATmega8"), 10000);
    // Neither the missing part nor the borrowed one is a reason to ask or report anything.
    QVERIFY(boxes.Boxes().empty());
}

// Guards against a detection that outlives its job: one that was replaced, or never started, must
// not treat a later job's notice as its own and change the selected part.
void OperationsTest::detectionEndsOnlyByItsOwnNotice()
{
    auto* parts = List(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    // A detection whose avrdude runs on, replaced (Yes) by a lock read: the
    // lock read's notice does not end the detection, nor does any later one.
    const QString pidFile = m_chip->Stub().FilePath("held.pid");
    qputenv("STUB_HOLD", pidFile.toLocal8Bit());
    m_window->OnDetectPart();
    qunsetenv("STUB_HOLD");
    // The process id file shows that the stub is running, so the next job really meets a job under
    // way.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 10000);
    QVERIFY(m_window->Jobs().Current()->detection);
    ModalBoxCatcher boxes(QMessageBox::Yes);
    // One byte is enough for a lock read but would be no signature, so a detection still waiting
    // would put up an error box.
    qputenv("STUB_BYTES", "\\001");
    Click(PAGE_LOCKBITS, IDC_BUTTON_1004);
    QTRY_COMPARE_WITH_TIMEOUT(Text(PAGE_LOCKBITS, IDC_INFO_LABEL), QString(" Read Complete"),
                              10000);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QCOMPARE(boxes.Boxes()[0].caption, QString("Job Running"));
    QVERIFY(boxes.Boxes()[0].text.contains("to detect the part"));

    // A detection that never starts (its script cannot be written) leaves
    // nothing pending for the next job's notice.
    QVERIFY(QFile::remove(ScriptPath()));
    // A folder under the script's name keeps the script from being written. The lock read has
    // finished by now, so no question about a running job comes before the error.
    QVERIFY(QDir(m_chip->Folder()).mkdir("tmp.sh"));
    m_window->OnDetectPart();
    QCOMPARE(boxes.Boxes().size(), std::size_t(2));
    QCOMPARE(boxes.Boxes()[1].text, QString("Error creating tmp file"));
    // Frees the name again, as the next job has to write its script there.
    QVERIFY(QDir(m_chip->Folder()).rmdir("tmp.sh"));
    Click(PAGE_CALIBRATION, IDC_BUTTON_1004);
    QTRY_COMPARE_WITH_TIMEOUT(Text(PAGE_CALIBRATION, IDC_INFO_LABEL), QString(" Read Complete"),
                              10000);
    qunsetenv("STUB_BYTES");
    // Leaves time for a late box from the abandoned detection; the count below would then be
    // three.
    QTest::qWait(200);
    QCOMPARE(boxes.Boxes().size(), std::size_t(2));
    QCOMPARE(parts->currentText(), QString("ATtiny85"));
}

// The note follows the file, the format and the part, after the whole path.
void OperationsTest::fileBoxesSayHowMuchTheyFill()
{
    // Both boxes are watched through their tooltips, and each change is waited for because the
    // note is brought up to date after the change, not within it.
    QWidget* flash = m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_BITS_EDIT);
    QWidget* eeprom = m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_EEPROM_FILE);
    const QString hex = FilePath("fw.hex");
    const QString eep = FilePath("data.eep");
    QVERIFY(WriteFile(hex, kGoodHex));
    // One byte more than the ATtiny85's EEPROM holds.
    QVERIFY(WriteFile(eep, QByteArray(513, '\xFF')));
    Formats()->SetCurSel(0);
    SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, hex);
    SetText(PAGE_PROGRAMMING, IDC_EEPROM_FILE, eep);
    // The four data bytes are counted, not the address they lie at; 4 of 8,192 is about 0.05
    // percent, shown as "<1%".
    QTRY_COMPARE(flash->toolTip(), hex + "\n4 of 8,192 bytes, <1%");
    QVERIFY(flash->accessibleDescription().endsWith(hex + "\n4 of 8,192 bytes, <1%"));
    // Raw, the EEPROM file is its size; the hex file is its text.
    Formats()->SetCurSel(1);
    // 513 of 512 is 100.2 percent, shown without its fraction. Too much data still gets a note;
    // only starting a job with it is refused.
    QTRY_COMPARE(eeprom->toolTip(), eep + "\n513 of 512 bytes, 100%");
    // Read as raw, the hex file counts with every character of its two lines: 20 and 12 bytes with
    // the line ends.
    QTRY_COMPARE(flash->toolTip(), hex + "\n32 of 8,192 bytes, <1%");
    // A file the check refuses, or one that changes.
    Formats()->SetCurSel(3);
    // Hex records are no ELF file, so there is no amount to give and only the path remains.
    QTRY_COMPARE(flash->toolTip(), hex);
    QVERIFY(WriteFile(hex, kGoodElf));
    // Only the file on disk has changed, neither the box nor the format, so the note has to follow
    // the file by itself.
    QTRY_COMPARE(flash->toolTip(), hex + "\n4 of 8,192 bytes, <1%");
    // Another part: its memories.
    QVERIFY(List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->SelectString(-1, "ATtiny45") >= 0);
    // The data is the same, but the total is now the ATtiny45's 4,096 bytes.
    QTRY_COMPARE(flash->toolTip(), hex + "\n4 of 4,096 bytes, <1%");
    // No file: the box says nothing.
    SetText(PAGE_PROGRAMMING, IDC_EEPROM_FILE, "");
    QTRY_COMPARE(eeprom->toolTip(), QString());
}

void OperationsTest::programmingStatusFollowsItsJob_data()
{
    // The button, its file box's text, avrdude's exit status, and the
    // Programming page's status line while the job runs and once it ended.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("flash write") << IDC_BUTTON_1004 << "fw.hex" << 0
                                 << " Writing \"fw.hex\" into the Flash..."
                                 << " Flash written and verified";
    QTest::newRow("flash write fails")
        << IDC_BUTTON_1004 << "fw.hex" << 1 << " Writing \"fw.hex\" into the Flash..."
        << " Flash write failed: exit status 1, see the command window";
    QTest::newRow("EEPROM read") << IDC_EEPROM_READ << "e.hex" << 0
                                 << " Reading the EEPROM into \"e.hex\"..."
                                 << " EEPROM read into \"e.hex\"";
    QTest::newRow("erase fails") << IDC_ERASE << "" << 2 << " Erasing the chip..."
                                 << " Erase failed: exit status 2, see the command window";
}

// Follows one job on the Programming page from its pending text to its outcome, and checks where
// the exit status appears on the pages that had no part in it.
void OperationsTest::programmingStatusFollowsItsJob()
{
    QFETCH(int, button);
    QFETCH(QString, file);
    QFETCH(int, exit);
    QFETCH(QString, pending);
    QFETCH(QString, outcome);
    QCOMPARE(Text(PAGE_PROGRAMMING, IDC_STATUS_LABEL), QString(" Ready..."));
    auto* lockBox =
        qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(PAGE_LOCKBITS, IDC_BITS_EDIT));
    QVERIFY(lockBox != nullptr);
    // Before any job there must be no such line, or the later check could pass on an old one.
    QVERIFY(!lockBox->toolTip().contains("Last job"));
    const bool eeprom = button == IDC_EEPROM_READ;
    SetText(PAGE_PROGRAMMING, eeprom ? IDC_EEPROM_FILE : IDC_BITS_EDIT, file);
    if (button == IDC_BUTTON_1004) {
        // The format list is left as a new window has it, so the file is Intel Hex, and only the
        // write needs one that exists.
        QVERIFY(WriteFile(FilePath(file), GoodFile(0)));
    }
    const QString lockStatus = Text(PAGE_LOCKBITS, IDC_INFO_LABEL);
    // Becomes the script's exit status. It is unset straight after the click because the job has
    // its copy by then.
    qputenv("STUB_EXIT", QByteArray::number(exit));
    ModalBoxCatcher boxes(QMessageBox::Yes); // the erase asks first
    Click(PAGE_PROGRAMMING, button);
    qunsetenv("STUB_EXIT");
    QCOMPARE(Text(PAGE_PROGRAMMING, IDC_STATUS_LABEL), pending);
    QTRY_COMPARE_WITH_TIMEOUT(m_running->Messages()->Count(WM_JOB_DONE), 1, 10000);
    QCOMPARE(Text(PAGE_PROGRAMMING, IDC_STATUS_LABEL), outcome);
    // The other pages keep their own texts; their boxes tell the exit status.
    QCOMPARE(Text(PAGE_LOCKBITS, IDC_INFO_LABEL), lockStatus);
    const QString line = QString("Last job: avrdude exited with status %1 (%2)")
                             .arg(exit)
                             .arg(exit == 0 ? "success" : "failed");
    // The lock box has a tooltip of its own, so the line is added below it; the calibration box
    // has none, and there the line is the whole tooltip.
    QTRY_VERIFY(lockBox->toolTip().endsWith("\n" + line));
    QVERIFY(lockBox->accessibleDescription().endsWith(line));
    auto* calibrationBox = m_window->TabCtrl()->GetPageItem(PAGE_CALIBRATION, IDC_BITS_EDIT);
    QCOMPARE(calibrationBox->toolTip(), line);
    QVERIFY(calibrationBox->accessibleDescription().endsWith(line));
}

// Provides main() for this test program. The slots defined after it are still run, because the moc
// code included next needs only their declarations in the class.
QTEST_MAIN(OperationsTest)
#include "test_operations.moc"

void OperationsTest::programmerOptionsJoinEveryJob_data()
{
    // Page -1 again stands for Detect Part, which has to carry the options like the jobs that
    // start from a button.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("arguments");
    QTest::newRow("erase") << PAGE_PROGRAMMING << IDC_ERASE << "-e";
    QTest::newRow("lock read") << PAGE_LOCKBITS << IDC_BUTTON_1004
                               << "-U lock:r:'%1lock_bits.raw':r";
    QTest::newRow("Detect Part") << -1 << 0 << "-F -U signature:r:'%1signature.raw':r";
}

// Fills in all three option fields and expects them between the port and the two blanks before the
// job's arguments.
void OperationsTest::programmerOptionsJoinEveryJob()
{
    QFETCH(int, page);
    QFETCH(int, button);
    QFETCH(QString, arguments);
    // The blanks around the number must not reach the command line, which shows "-b 57600".
    SetText(PAGE_SETUP, IDC_BAUD_RATE, " 57600 ");
    SetText(PAGE_SETUP, IDC_BIT_CLOCK, "1.5");
    // Extra options are passed on as typed, quotes included, so 'a b' stays one argument for
    // avrdude.
    SetText(PAGE_SETUP, IDC_EXTRA_OPTIONS, "-x 'a b' -v");
    ModalBoxCatcher boxes(QMessageBox::Yes);
    if (page < 0) {
        m_window->OnDetectPart();
    } else {
        Click(page, button);
    }
    // The erase row brings its question and the other two rows bring none, so the limit covers all
    // three.
    QVERIFY(boxes.Boxes().size() <= 1); // the erase question
    QCOMPARE(m_chip->CommandLine(),
             "avrdude -p ATtiny85 -c beta -P usb -b 57600 -B 1.5 -x 'a b' -v  " +
                 arguments.arg(m_chip->Folder() + "/"));
}

// Each row has one bad field, and the message has to name that field.
void OperationsTest::badProgrammerOptionsRunNothing_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("says");
    QTest::newRow("zero baud") << "0"
                               << ""
                               << "baud rate";
    // These are two capital letters O, not zeros, so the text is not a number.
    QTest::newRow("baud with a letter") << "96OO"
                                        << ""
                                        << "baud rate";
    // An open quote would take in the job's own arguments that follow it on the command line.
    QTest::newRow("open quote") << "9600"
                                << "-x 'open"
                                << "extra options";
    // The semicolon would end the avrdude command and let the shell run what follows as a second
    // one, so such options are refused.
    QTest::newRow("a second command") << ""
                                      << "-v; rm -rf x"
                                      << "extra options";
}

// Tries a flash write that would be fine but for the options, and expects one error box and no
// script.
void OperationsTest::badProgrammerOptionsRunNothing()
{
    QFETCH(QString, baud);
    QFETCH(QString, extra);
    QFETCH(QString, says);
    SetText(PAGE_SETUP, IDC_BAUD_RATE, baud);
    SetText(PAGE_SETUP, IDC_EXTRA_OPTIONS, extra);
    SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, "blink.hex");
    // A good file under the chosen name leaves the options as the only thing to refuse.
    QVERIFY(WriteFile(FilePath("blink.hex"), kGoodHex));
    ModalBoxCatcher boxes(QMessageBox::Yes);
    Click(PAGE_PROGRAMMING, IDC_BUTTON_1004);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QCOMPARE(boxes.Boxes()[0].caption, QString("Error"));
    QVERIFY2(boxes.Boxes()[0].text.contains(says), qPrintable(boxes.Boxes()[0].text));
    QVERIFY(!QFile::exists(ScriptPath()));
    // What was typed stays for mending.
    QCOMPARE(Text(PAGE_SETUP, IDC_BAUD_RATE), baud);
    QCOMPARE(Text(PAGE_SETUP, IDC_EXTRA_OPTIONS), extra);
}
