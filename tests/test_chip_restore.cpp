// "Restore Chip..." in a running window: the menu entry, the folder chooser,
// the check's error box, the questions, and the one job it starts.

#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "backup_folder_fixture.h"
#include "catalogue_fixture.h"
#include "folder_pick.h"
#include "modal_box_catcher.h"
#include "operations/restore_plan.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "resources/resource_ids.h"
#include "running_window.h"
#include "stubbed_window.h"
#include "temporary_home.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The fixture's catalogue and a bootloader, its ATtiny85 given the lock and
// calibration bytes that a backup restores with the rest.
QByteArray Catalogue()
{
    // QByteArray::replace inserts the two memories after every block with exactly this text, and
    // returns the text unchanged when no such block is found. init() therefore checks the result
    // before any test relies on it.
    QByteArray text = QByteArray(kFixtureCatalogue) + kBootloaderProgrammer;
    const QByteArray efuse = "  memory \"efuse\"\n    size = 1;\n  ;\n";
    return text.replace(efuse, efuse + "  memory \"lock\"\n    size = 1;\n  ;\n"
                                       "  memory \"calibration\"\n    size = 1;\n  ;\n");
}

// An ATtiny85 as it leaves the factory, with a program and EEPROM data;
// `hfuse` replaces its high fuse byte.
std::vector<BackupMemoryFile> Backup(char hfuse = '\xDF')
{
    // The flash entry must stay first, since the erased-flash case overwrites element 0. The
    // signature and calibration bytes are part of the backup, yet neither the question nor the
    // command line lists them: they are not written to the chip.
    return {
        {"flash", "flash.hex", IntelHex(std::string(300, '\x5A'))},
        {"eeprom", "eeprom.hex", IntelHex("\x01\x02\x03", 0x10)},
        {"efuse", "efuse.raw", "\xFF"},
        {"hfuse", "hfuse.raw", std::string(1, hfuse)},
        {"lfuse", "lfuse.raw", "\x62"},
        {"lock", "lock.raw", "\xFF"},
        {"signature", "signature.raw", "\x1E\x93\x0B"},
        {"calibration", "calibration.raw", "\x9A"},
    };
}

} // namespace

// Each row gets a fresh home folder, backup and window from init(), so a test may damage the
// backup or change the selections freely. A test sets up its case, puts a ModalBoxCatcher in place
// to answer the boxes, and then calls Restore().
class ChipRestoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theChooserOpensInTheBackupsFolder_data();
    void theChooserOpensInTheBackupsFolder();
    void aRefusedFolderSaysWhyAndRunsNothing_data();
    void aRefusedFolderSaysWhyAndRunsNothing();
    void nothingChosenRunsNothing_data();
    void nothingChosenRunsNothing();
    void theQuestionListsEverythingAndNoRunsNothing();
    void yesRunsOneVerifiedJobInOrder();
    void riskyBytesAskAsOnTheirPages_data();
    void riskyBytesAskAsOnTheirPages();

private:
    // Triggers "Restore Chip..." and picks `folder` in the chooser (an empty
    // one cancels it). The chooser's folder when it opened goes to `opened`.
    void Restore(const QString& folder, QString* opened = nullptr);
    ComboList* List(int page, int id) const { return m_running->List(page, id); }
    // The script is what a started job leaves behind, so its absence is how the tests show that
    // nothing ran.
    QString ScriptPath() const { return m_chip->ScriptPath(); }

    // Declared in the order they are made. cleanup() releases them in reverse, so the window goes
    // before the folders it works with.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<BackupFolder> m_backup;
    std::unique_ptr<StubbedWindow> m_chip;
    // Both pointers are borrowed from m_chip and hold only while it lives, which is why cleanup()
    // clears them first.
    RunningWindow* m_running = nullptr;
    CMainDlg* m_window = nullptr;
};

// The good backup for the ATtiny85 is written last, with the window already running. Tests can
// fill the folder again in the same way, as long as they do it before Restore().
void ChipRestoreTest::init()
{
    m_home = std::make_unique<TemporaryHome>();
    m_backup = std::make_unique<BackupFolder>();
    const QByteArray catalogue = Catalogue();
    // Catches an efuse block in the fixture that no longer matches the text searched for.
    // Otherwise the lock memory would be absent and later tests would fail far from the cause.
    QVERIFY(catalogue.contains("memory \"lock\""));
    // The stub ends at once with the status in STUB_EXIT, or with 0 when that variable is unset or
    // empty, so a job succeeds unless a test says otherwise.
    m_chip = std::make_unique<StubbedWindow>(catalogue, "#!/bin/sh\nexit ${STUB_EXIT:-0}\n");
    QVERIFY(m_chip->Start());
    m_running = &m_chip->Running();
    m_window = m_chip->Window();
    m_backup->Fill(Backup(), "ATtiny85");
}

void ChipRestoreTest::cleanup()
{
    m_window = nullptr;
    m_running = nullptr;
    m_chip.reset();
    m_backup.reset();
    m_home.reset();
}

// Triggering the entry does not return while a modal chooser is open, so the chooser has to be
// handled from a timer that fires inside its event loop. The timer is local: it stops when this
// function returns, and the references its lambda holds never outlive it.
void ChipRestoreTest::Restore(const QString& folder, QString* opened)
{
    QAction* restore = m_running->MenuAction("&Restore Chip...");
    QVERIFY(restore);
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The cast gives null while no modal widget is up, and also when the active one is a
        // message box. Those ticks are left alone, so an error box or question is not mistaken for
        // the chooser.
        if (chooser == nullptr) {
            return;
        }
        QCOMPARE(chooser->windowTitle(), QString("Select a Backup Folder..."));
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
        if (opened != nullptr) {
            *opened = chooser->directory().absolutePath();
        }
        if (folder.isEmpty()) {
            chooser->reject();
            return;
        }
        PickFolder(chooser, folder);
    });
    // Started before the trigger, because nothing after the trigger runs until the dialogs are
    // closed.
    poll.start(10);
    restore->trigger();
}

void ChipRestoreTest::theChooserOpensInTheBackupsFolder_data()
{
    QTest::addColumn<bool>("backups");
    QTest::newRow("with ~/korvel-backups") << true;
    QTest::newRow("without it: the home folder") << false;
}

void ChipRestoreTest::theChooserOpensInTheBackupsFolder()
{
    QFETCH(bool, backups);
    const QString folder = QDir(m_home->Path()).filePath("korvel-backups");
    // Made after init() has started the window, so the row passes only if the folder is looked for
    // when the entry is triggered and not once at start.
    if (backups) {
        QVERIFY(QDir().mkdir(folder));
    }
    ModalBoxCatcher boxes;
    QString opened;
    Restore({}, &opened); // cancelled
    QCOMPARE(opened, backups ? folder : QDir(m_home->Path()).absolutePath());
    // Cancelling the chooser is no error: it ends the restore without a word.
    QCOMPARE(boxes.Boxes().size(), std::size_t(0));
    QVERIFY(!QFile::exists(ScriptPath()));
}

void ChipRestoreTest::aRefusedFolderSaysWhyAndRunsNothing_data()
{
    QTest::addColumn<QString>("change"); // what is done to the good backup
    // Only the beginning of the message after the folder's name. The first row can thus stop
    // before the hash, which would tie the test to the exact file contents.
    QTest::addColumn<QString>("fault");
    QTest::newRow("a byte of flash.hex changed") << "flash"
                                                 << "flash.hex: the SHA-256 is ";
    QTest::newRow("another part's backup") << "part"
                                           << "backup.ini: it is for the ATmega328P, the chosen "
                                              "part is the ATtiny85";
    QTest::newRow("a file named out of the folder")
        << "path"
        << "backup.ini: line 9: the file \"../flash.hex\" is not a bare name: every file lies in "
           "the backup's folder";
    QTest::newRow("not a backup folder") << "manifest"
                                         << "backup.ini: there is no such file";
    // avrdude writes an erased flash as an end record alone; through a
    // bootloader, which erases nothing, the old program would stay.
    QTest::newRow("an erased flash through a bootloader")
        << "erased"
        << "flash.hex: it holds no data, the image of an erased flash, and a bootloader cannot "
           "erase the chip: the program on it would stay";
}

void ChipRestoreTest::aRefusedFolderSaysWhyAndRunsNothing()
{
    QFETCH(QString, change);
    QFETCH(QString, fault);
    if (change == "flash") {
        std::string flash = m_backup->Read("flash.hex");
        // In an Intel HEX data record the data starts at index 9, after the colon, length, address
        // and type. Index 12 is thus the second digit of the second byte, and 5A becomes 5B.
        // Choosing between two digits guarantees a change whatever stood there. The record's own
        // checksum no longer fits either, but the expected message names the SHA-256.
        flash[12] = flash[12] == 'A' ? 'B' : 'A';
        m_backup->Write("flash.hex", flash);
    } else if (change == "part") {
        // The same bytes under another part's name, so the part is the one thing wrong.
        m_backup->Fill(Backup(), "ATmega328P");
    } else if (change == "erased") {
        std::vector<BackupMemoryFile> erased = Backup();
        // An end-of-file record with no data before it. It goes in through Fill and not Write,
        // because the expected fault is the empty image and not a SHA-256 that differs.
        erased[0].bytes = ":00000001FF\n";
        m_backup->Fill(erased, "ATtiny85");
        // This fault depends on the programmer as well as the backup, so the bootloader has to be
        // chosen before the restore.
        QVERIFY(List(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, "boot") >= 0);
    } else if (change == "path") {
        m_backup->EditManifest("file=flash.hex", "file=../flash.hex");
    } else {
        QVERIFY(QFile::remove(QString::fromStdString(m_backup->PathOf("backup.ini"))));
    }
    // Answers Yes on purpose: if a bad folder got past the check, the question would be accepted
    // and a job would start, which the last checks would notice.
    ModalBoxCatcher boxes(QMessageBox::Yes);
    Restore(QString::fromStdString(m_backup->Path()));
    // One box means that the error takes the place of the question and does not merely precede it.
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    const ModalBoxCatcher::Box& box = boxes.Boxes()[0];
    QCOMPARE(box.caption, QString("Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    const QString start =
        "Cannot restore from \"" + QString::fromStdString(m_backup->Path()) + "\": " + fault;
    QVERIFY2(box.text.startsWith(start), qPrintable(box.text));
    QVERIFY2(box.text.endsWith(". Nothing was written."), qPrintable(box.text));
    QVERIFY(!QFile::exists(ScriptPath()));
    QCOMPARE(m_window->Jobs().Current(), nullptr);
}

void ChipRestoreTest::nothingChosenRunsNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("box");
    QTest::newRow("no part") << int(PAGE_PROGRAMMING) << "Choose a part on the Programming page";
    QTest::newRow("no programmer") << int(PAGE_SETUP) << "Choose a programmer on the Setup page";
}

void ChipRestoreTest::nothingChosenRunsNothing()
{
    QFETCH(int, page);
    QFETCH(QString, box);
    // -1 clears the choice on that page's list, leaving the other page's choice as it was.
    List(page, IDC_MAIN_LIST)->SetCurSel(-1);
    ModalBoxCatcher boxes;
    QString opened;
    // A real folder is passed and not an empty one, so a chooser that opened by mistake would be
    // answered and its folder recorded in `opened`.
    Restore(QString::fromStdString(m_backup->Path()), &opened);
    QCOMPARE(opened, QString()); // no chooser
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QCOMPARE(boxes.Boxes()[0].caption, QString("Error"));
    QCOMPARE(boxes.Boxes()[0].text, box);
    QVERIFY(!QFile::exists(ScriptPath()));
}

void ChipRestoreTest::theQuestionListsEverythingAndNoRunsNothing()
{
    ModalBoxCatcher boxes(QMessageBox::No);
    Restore(QString::fromStdString(m_backup->Path()));
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    const ModalBoxCatcher::Box& box = boxes.Boxes()[0];
    QCOMPARE(box.caption, QString("Restore Chip"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // With No as both the default and the escape button, a stray Enter or Escape writes nothing.
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.escapeButton, QMessageBox::No);
    QCOMPARE(box.owner, static_cast<QWidget*>(m_window));
    // Sizes are those of the decoded data, not of the HEX files: 300 bytes of flash and 3 of
    // EEPROM. Fuse and lock bytes are shown in both notations, so 0x62 reads 01100010.
    QCOMPARE(box.text,
             "Restoring \"" + QString::fromStdString(m_backup->Path()) +
                 "\" to the ATtiny85 through beta will write:\n"
                 "- flash: flash.hex, 300 bytes\n"
                 "- EEPROM: eeprom.hex, 3 bytes\n"
                 "- extended fuse byte: 11111111 (0xFF)\n"
                 "- high fuse byte: 11011111 (0xDF)\n"
                 "- low fuse byte: 01100010 (0x62)\n"
                 "- lock bits: 11111111 (0xFF)\n\n"
                 "The backup was made on 2026-12-18 06:45:12 through usbasp (avrdude 7.1).\n\n"
                 "Each memory listed loses what it holds now, and is read back to verify it. "
                 "Restore the chip?");
    QVERIFY(!QFile::exists(ScriptPath()));
    QCOMPARE(m_window->Jobs().Current(), nullptr);
}

void ChipRestoreTest::yesRunsOneVerifiedJobInOrder()
{
    // Verifying is not the box's to turn off for a restore.
    CheckDlgButton(m_window->TabCtrl()->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK, BST_UNCHECKED);
    const QString folder = QString::fromStdString(m_backup->Path());
    ModalBoxCatcher boxes(QMessageBox::Yes);
    Restore(folder);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1)); // nothing risky: the one question
    QString expected = "avrdude -p ATtiny85 -c beta -P usb  ";
    // The order matters on the chip: programmed lock bits can bar later writes, so the lock byte
    // goes last. The letter after the colon is avrdude's file format, i for Intel HEX and r for
    // raw binary. The box is unchecked above, yet no -V, which would turn verifying off, is
    // expected.
    for (const auto& [memory, file] : {std::pair{"flash", "flash.hex:i"},
                                       {"eeprom", "eeprom.hex:i"},
                                       {"efuse", "efuse.raw:r"},
                                       {"hfuse", "hfuse.raw:r"},
                                       {"lfuse", "lfuse.raw:r"},
                                       {"lock", "lock.raw:r"}}) {
        const QString path = folder + "/" + QString(file);
        // The table keeps the format on the file name, and it is split off here because the quotes
        // enclose the path alone: folder/flash.hex:i becomes -U flash:w:'folder/flash.hex':i.
        expected += QString("-U %1:w:'%2':%3 ").arg(memory, path.chopped(2), path.right(1));
    }
    // Drops the blank that the loop leaves after the last -U.
    expected.chop(1);
    QCOMPARE(m_chip->CommandLine(), expected);
    const JobRecord* job = m_window->Jobs().Current();
    QVERIFY(job != nullptr);
    QCOMPARE(job->operation, JobRecord::Operation::Restore);
    QCOMPARE(QString::fromStdString(job->file), folder);
    // Read before the wait below runs the event loop, since the end of the job replaces this text.
    QCOMPARE(m_running->Text(PAGE_PROGRAMMING, IDC_STATUS_LABEL),
             " Restoring \"" + folder + "\" to the ATtiny85...");
    QTRY_COMPARE_WITH_TIMEOUT(m_running->Messages()->Count(WM_JOB_DONE), 1, 10000);
    QCOMPARE(m_running->Text(PAGE_PROGRAMMING, IDC_STATUS_LABEL),
             " Chip restored from \"" + folder + "\"");
}

void ChipRestoreTest::riskyBytesAskAsOnTheirPages_data()
{
    QTest::addColumn<QString>("programmer");
    // Fuse bits are active low: 0 means programmed. 0xDF is 11011111 and 0x5F is 01011111, so the
    // two differ only in bit 7, the one that disables the reset pin.
    QTest::addColumn<char>("hfuse");
    QTest::addColumn<QStringList>("captions"); // the questions before the restore's own
    QTest::addColumn<QString>("firstSays");
    // RSTDISBL programmed: the chip could no longer be programmed over ISP.
    QTest::newRow("reset disabled") << "beta" << '\x5F' << QStringList{"Risky Fuse Write"}
                                    << "Writing 0x5F to the High Fuse Byte of the ATtiny85 would:";
    // A bootloader cannot write fuses or lock bits: each is asked about.
    QTest::newRow("through a bootloader")
        << "boot" << '\xDF'
        << QStringList{"Risky Fuse Write", "Risky Fuse Write", "Risky Fuse Write",
                       "Risky Lock Write"}
        << "Writing 0xFF to the Extended Fuse Byte of the ATtiny85.";
}

void ChipRestoreTest::riskyBytesAskAsOnTheirPages()
{
    QFETCH(QString, programmer);
    QFETCH(char, hfuse);
    QFETCH(QStringList, captions);
    QFETCH(QString, firstSays);
    QVERIFY(List(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, programmer) >= 0);
    // Replaces the backup from init(), whose high fuse byte is 0xDF in every row.
    m_backup->Fill(Backup(hfuse), "ATtiny85");
    const QString folder = QString::fromStdString(m_backup->Path());
    {
        // No to the first question: nothing more is asked, nothing runs.
        ModalBoxCatcher no(QMessageBox::No);
        Restore(folder);
        QCOMPARE(no.Boxes().size(), std::size_t(1));
        QCOMPARE(no.Boxes()[0].caption, captions[0]);
        QVERIFY2(no.Boxes()[0].text.startsWith(firstSays), qPrintable(no.Boxes()[0].text));
        QCOMPARE(no.Boxes()[0].defaultButton, QMessageBox::No);
        QVERIFY(!QFile::exists(ScriptPath()));
    }
    // Made after the block above has ended the first catcher, so only one answers at a time. Every
    // question now gets Yes, and the whole sequence is seen.
    ModalBoxCatcher yes(QMessageBox::Yes);
    Restore(folder);
    QStringList seen;
    for (const ModalBoxCatcher::Box& box : yes.Boxes()) {
        seen << box.caption;
    }
    // The risk questions come first, in the order of the writes, and the restore's own question
    // comes last even when risks were accepted.
    QCOMPARE(seen, captions + QStringList{"Restore Chip"});
    QVERIFY(m_chip->CommandLine().endsWith("/lock.raw':r"));
    // Lets the job end, so that cleanup() does not take down a window with a job still running.
    QTRY_COMPARE_WITH_TIMEOUT(m_running->Messages()->Count(WM_JOB_DONE), 1, 10000);
}

QTEST_MAIN(ChipRestoreTest)
#include "test_chip_restore.moc"
