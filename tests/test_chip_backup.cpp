// "Back Up Chip..." from the window menu: the folder dialog, the questions
// before the job, the job as the command window runs it, and the folder's
// manifest once the job's notice is in.

#include "app/backup_folder_dlg.h"
#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue_fixture.h"
#include "folder_pick.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/sha256.h"
#include "resources/resource_ids.h"
#include "running_window.h"
#include "stubbed_window.h"
#include "temporary_home.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// A file that is missing or cannot be opened reads as empty, so a comparison with expected content
// fails. Where absence itself matters, the tests ask QFile::exists.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The section of a file the stub writes: "<memory> bytes".
QString Section(const QString& memory, const QString& file)
{
    // Must match the stub's printf byte for byte, with no line end: "flash" gives "flash bytes",
    // hence size=11. The hash is worked out from this text and not from the file on disk, so a
    // wrong file shows up as a wrong manifest.
    const QByteArray bytes = (memory + " bytes").toUtf8();
    return "\n[" + memory + "]\nfile=" + file + "\nsize=" + QString::number(bytes.size()) +
           "\nsha256=" + QString::fromStdString(Sha256Hex(bytes.toStdString())) + "\n";
}

// What "Back Up Chip" showed, and how it was answered.
struct FolderDialogSeen
{
    // Also tells the poll in BackUp that the dialog has been answered.
    bool shown = false;
    QString title;
    QString suggested;
    QString fieldName;
    QString chooseName;
    bool okIsDefault = false;
};

} // namespace

// Drives the real main window with a stub in place of avrdude and a temporary home folder. A test
// answers the folder dialog through BackUp, looks at the status and command line while the job is
// pending, then calls WaitForNotice before it looks at the manifest. Qt Test runs init and cleanup
// around each data row, so no row sees the folders or the window of another.
class ChipBackupTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theDialogSuggestsAFolderNamedAfterThePartAndTheTime();
    void cancelRunsNothing();
    void theChooserPutsItsFolderIntoTheField_data();
    void theChooserPutsItsFolderIntoTheField();
    void oneJobReadsEveryMemoryIntoTheFolder_data();
    void oneJobReadsEveryMemoryIntoTheFolder();
    void aFailedJobWritesNoManifest_data();
    void aFailedJobWritesNoManifest();
    void anEarlierBackupIsReplacedOnlyOnYes_data();
    void anEarlierBackupIsReplacedOnlyOnYes();
    void aFolderThatCannotBeUsedRunsNothing_data();
    void aFolderThatCannotBeUsedRunsNothing();

private:
    // Chooses "Back Up Chip..." in the window menu; the folder dialog is
    // answered with `folder` (OK) or cancelled (nullopt).
    FolderDialogSeen BackUp(const std::optional<QString>& folder);
    void WaitForNotice();
    QString Status() const { return m_running->Text(PAGE_PROGRAMMING, IDC_STATUS_LABEL); }
    QString Home() const { return m_home->Path(); }
    QString ScriptPath() const { return m_chip->ScriptPath(); }

    // Declared before m_chip, so the home outlives the window also when the members are destroyed
    // without cleanup.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<StubbedWindow> m_chip;
    // Borrowed from m_chip, like m_window: valid from a successful Start until m_chip is reset.
    RunningWindow* m_running = nullptr;
    CMainDlg* m_window = nullptr;
};

// The script takes an operand such as "flash:r:/h/b/flash.hex:i" apart: the text before the first
// ':' is the memory, and the text after the first ":r:" less its last two characters is the file.
// Only the end is cut, so a folder with ":i" in its name survives. An unset or empty STUB_EXIT
// means 0.
void ChipBackupTest::init()
{
    m_home = std::make_unique<TemporaryHome>();
    // A stub avrdude that writes "<memory> bytes" into the file of every
    // read, but none for the memory in $STUB_SKIP, and ends with $STUB_EXIT.
    // Asked for its version, it names none.
    m_chip = std::make_unique<StubbedWindow>(
        kFixtureCatalogue,
        "#!/bin/sh\n"
        "for a in \"$@\"; do case \"$a\" in *:r:*) m=${a%%:*}; f=${a#*:r:};"
        " f=${f%:?}; [ \"$m\" = \"$STUB_SKIP\" ] || printf '%s bytes' \"$m\" > \"$f\";;"
        " esac; done\n"
        "exit ${STUB_EXIT:-0}\n");
    // QVERIFY leaves init on failure, so the two pointers below stay null unless the window has
    // started.
    QVERIFY(m_chip->Start());
    m_running = &m_chip->Running();
    m_window = m_chip->Window();
}

void ChipBackupTest::cleanup()
{
    // The borrowed pointers go first, then the window, and the home folder last, since the window
    // may still use it while closing.
    m_window = nullptr;
    m_running = nullptr;
    m_chip.reset();
    // The environment belongs to the whole process: a value left here would make the stub fail or
    // skip a file in the rows that follow.
    qunsetenv("STUB_SKIP");
    qunsetenv("STUB_EXIT");
    m_home.reset();
}

// Triggering the action blocks in the dialog's own event loop, so the answer has to come from a
// timer started beforehand. The result has shown == false if the action is missing, is in the
// wrong place or opens no dialog; callers must check it.
FolderDialogSeen ChipBackupTest::BackUp(const std::optional<QString>& folder)
{
    FolderDialogSeen seen;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        // Gives null for any other modal window, such as a message box that follows the dialog;
        // those are left to ModalBoxCatcher.
        auto* dialog = qobject_cast<BackupFolderDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr || seen.shown) {
            return;
        }
        // Set before the key is sent: Return can open further modal boxes inside keyClick, and the
        // timer goes on firing there.
        seen.shown = true;
        seen.title = dialog->windowTitle();
        // Read before the field is overwritten below, so this is the dialog's own suggestion.
        seen.suggested = dialog->Folder();
        seen.fieldName = dialog->FolderField()->accessibleName();
        seen.chooseName = dialog->ChooseButton()->accessibleName();
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            seen.okIsDefault = seen.okIsDefault || (button->isDefault() && button->text() == "OK");
        }
        // An empty string is still an answer: it clears the field and presses Return. Only nullopt
        // cancels.
        if (folder) {
            dialog->FolderField()->setText(*folder);
            // As a user does it: Return in the field.
            QTest::keyClick(dialog->FolderField(), Qt::Key_Return);
        } else {
            QTest::keyClick(dialog->FolderField(), Qt::Key_Escape);
        }
    });
    poll.start(5);
    QAction* backUp = nullptr;
    const QList<QAction*> actions = m_window->WindowMenu()->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // The text includes the '&' of the keyboard shortcut and must match exactly.
        if (actions[i]->text() == "&Back Up Chip...") {
            backUp = actions[i];
            // Right under Detect Part.
            if (i == 0 || actions[i - 1]->text() != "&Detect Part") {
                // QVERIFY cannot be used in a function that returns a value, so a wrong position
                // is reported as a dialog that was not shown.
                return seen;
            }
        }
    }
    if (backUp != nullptr) {
        backUp->trigger();
    }
    return seen;
}

// Runs the event loop until the notice is counted, for up to ten seconds. On a timeout the macro
// returns from this helper only, and the calling test goes on to its own checks.
void ChipBackupTest::WaitForNotice()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_running->Messages()->Count(WM_JOB_DONE), 1, 10000);
    // Lets events still queued behind the notice be handled before the caller reads the status or
    // the folder.
    QCoreApplication::processEvents();
}

void ChipBackupTest::theDialogSuggestsAFolderNamedAfterThePartAndTheTime()
{
    const FolderDialogSeen seen = BackUp(std::nullopt);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString("Back Up Chip"));
    // Matches, for example, "ATtiny85-20261218-064512": eight digits of date and six of time. The
    // home path is escaped because it may hold characters with a meaning in a pattern, such as
    // '.'.
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(Home()) +
                                "/korvel-backups/ATtiny85-20[0-9]{6}-[0-9]{6}$")
                 .match(seen.suggested)
                 .hasMatch(),
             qPrintable(seen.suggested));
    QCOMPARE(seen.fieldName, QString("Backup folder"));
    QCOMPARE(seen.chooseName, QString("Choose backup folder"));
    QVERIFY(seen.okIsDefault);
}

void ChipBackupTest::cancelRunsNothing()
{
    ModalBoxCatcher boxes;
    QVERIFY(BackUp(std::nullopt).shown);
    QVERIFY(boxes.Boxes().empty());
    // The script is written only for a job, so its absence shows that nothing was started.
    QVERIFY(!QFile::exists(ScriptPath()));
    QVERIFY2(!QDir(Home()).exists("korvel-backups"), "nothing is made");
    QCOMPARE(Status(), QString(" Ready..."));
}

void ChipBackupTest::theChooserPutsItsFolderIntoTheField_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("a folder chosen") << true;
    QTest::newRow("cancelled") << false;
}

void ChipBackupTest::theChooserPutsItsFolderIntoTheField()
{
    QFETCH(bool, accept);
    QVERIFY(QDir().mkpath(Home() + "/picked"));
    // The suggested folder is not made yet: the chooser opens at the
    // nearest folder above it that is.
    const QString suggested = Home() + "/korvel-backups/t85-20261218-064512";
    // Built directly rather than through the menu, so that the suggested folder is a fixed one and
    // the dialog stays open after the chooser closes.
    BackupFolderDlg dialog(m_window, suggested);
    QString title;
    QString openedAt;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // A title already stored means the chooser has been answered, so it also keeps a later
        // tick from answering twice.
        if (chooser == nullptr || !title.isEmpty()) {
            return;
        }
        title = chooser->windowTitle();
        // Taken before PickFolder, which may move the chooser to another folder.
        openedAt = chooser->directory().absolutePath();
        if (accept) {
            PickFolder(chooser, Home() + "/picked");
        } else {
            chooser->reject();
        }
    });
    poll.start(5);
    dialog.show();
    // Does not return until the timer has answered the chooser, so the values compared below are
    // filled in by then.
    QTest::mouseClick(dialog.ChooseButton(), Qt::LeftButton);
    QCOMPARE(title, QString("Choose a Backup Folder"));
    // Neither the suggested folder nor "korvel-backups" above it exists, which leaves the home
    // folder as the nearest one.
    QCOMPARE(openedAt, Home());
    QCOMPARE(dialog.Folder(), accept ? Home() + "/picked" : suggested);
    QVERIFY2(dialog.isVisible(), "the chooser answers the field, not the dialog");
}

void ChipBackupTest::oneJobReadsEveryMemoryIntoTheFolder_data()
{
    // The programmer, the folder as typed and as used (a leading "~" and a
    // folder not given from the root are the home folder's), the job's
    // operation arguments (%1: the folder used, quoted for the script) and
    // the manifest's head after "avrdude=unknown\n".
    QTest::addColumn<QString>("programmer");
    // "%h" stands for the home folder here and in the other tables: Qt Test calls a _data function
    // before init, when m_home is still null. The test puts in the real path.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("leftOut");
    QTest::addColumn<QStringList>("files"); // memory, file, ...
    // The order counts twice: the command line is compared as a whole, and the manifest lists its
    // sections in the same order.
    const QString all = "-U flash:r:'%1/flash.hex':i -U eeprom:r:'%1/eeprom.hex':i "
                        "-U efuse:r:'%1/efuse.raw':r -U hfuse:r:'%1/hfuse.raw':r "
                        "-U lfuse:r:'%1/lfuse.raw':r -U signature:r:'%1/signature.raw':r";
    const QStringList allFiles{"flash", "flash.hex", "eeprom",    "eeprom.hex",
                               "efuse", "efuse.raw", "hfuse",     "hfuse.raw",
                               "lfuse", "lfuse.raw", "signature", "signature.raw"};
    QTest::newRow("ISP programmer") << "beta"
                                    << "%h/b/t85"
                                    << "%h/b/t85" << all << "" << allFiles;
    // An apostrophe cannot stand inside single quotes in a shell, so the script closes the quotes,
    // adds an escaped one and opens them again. '$', '`' and ':' need nothing more within the
    // quotes. The trailing '/' is dropped.
    QTest::newRow("awkward folder, made with its parents")
        << "beta"
        << "%h/my backups/it's $HOME `x`:i/t85/"
        << "%h/my backups/it'\\''s $HOME `x`:i/t85" << all << "" << allFiles;
    // "~" becomes the home folder and "b/.." cancels out, so "~/b/../c" ends as "%h/c" although
    // "b" does not exist.
    QTest::newRow("folder in the home folder") << "beta"
                                               << "~/b/../c"
                                               << "%h/c" << all << "" << allFiles;
    // The three fuses are missing from the arguments, the file list and the sections; the manifest
    // names them and gives the reason instead. The relative "t85" lands in the home folder.
    QTest::newRow("bootloader: no fuses")
        << "zeta"
        << "t85"
        << "%h/t85"
        << "-U flash:r:'%1/flash.hex':i -U eeprom:r:'%1/eeprom.hex':i "
           "-U signature:r:'%1/signature.raw':r"
        << "left_out=efuse hfuse lfuse\nleft_out_reason=read through the bootloader programmer "
           "\"zeta\", which cannot read fuses or lock bits\n"
        << QStringList{"flash", "flash.hex", "eeprom", "eeprom.hex", "signature", "signature.raw"};
}

void ChipBackupTest::oneJobReadsEveryMemoryIntoTheFolder()
{
    QFETCH(QString, programmer);
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(QString, arguments);
    QFETCH(QString, leftOut);
    QFETCH(QStringList, files);
    typed.replace("%h", Home());
    folder.replace("%h", Home());
    // Undoes the shell quoting, since the status, the job's description and the disk use the real
    // name.
    const QString plainFolder = QString(folder).replace("'\\''", "'");
    QVERIFY(m_running->List(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, programmer) >= 0);
    ModalBoxCatcher boxes;
    QVERIFY(BackUp(typed).shown);
    QVERIFY(boxes.Boxes().empty());
    // Compares the whole line, including both blanks after "usb". arg() replaces every "%1" in the
    // arguments, not just the first.
    QCOMPARE(m_chip->CommandLine(),
             "avrdude -p ATtiny85 -c " + programmer + " -P usb  " + arguments.arg(folder));
    // Checked before WaitForNotice, as the finished job replaces this text and is no longer the
    // current one.
    QCOMPARE(Status(), " Backing up the ATtiny85 into \"" + plainFolder + "\"...");
    QCOMPARE(QString::fromStdString(m_window->Jobs().Current()->Describe()),
             "backing up the ATtiny85 into \"" + plainFolder + "\"");

    WaitForNotice();
    QCOMPARE(Status(), " Chip backed up into \"" + plainFolder + "\"");
    QString expected;
    // The list holds pairs, so it moves on by two: files[i] is the memory and files[i + 1] its
    // file.
    for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
        expected += Section(files[i], files[i + 1]);
    }
    const QString manifest = QString::fromUtf8(Read(plainFolder + "/backup.ini"));
    // The date is checked by its form only, because the clock decides its value. The pattern is
    // anchored at the start, so the length of the match is also where the rest of the manifest
    // begins.
    const QRegularExpression head("^# Korvel chip backup\n\\[backup\\]\npart=ATtiny85\n"
                                  "programmer=" +
                                  programmer +
                                  "\ndate=20[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\n"
                                  "avrdude=unknown\n");
    const QRegularExpressionMatch match = head.match(manifest);
    QVERIFY2(match.hasMatch(), qPrintable(manifest));
    QCOMPARE(manifest.mid(match.capturedLength()), leftOut + expected);
    // Written whole, then renamed: nothing else is left in the folder.
    QCOMPARE(QDir(plainFolder).entryList(QDir::Files | QDir::Hidden).size(), files.size() / 2 + 1);
}

void ChipBackupTest::aFailedJobWritesNoManifest_data()
{
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QByteArray>("skip");
    QTest::addColumn<QString>("status");
    // The two rows fail in different ways: in the first every file is there but the exit status is
    // 1, in the second the status is 0 but a file is missing. Either is enough to withhold the
    // manifest.
    QTest::newRow("avrdude failed") << QByteArray("1") << QByteArray()
                                    << " Backup failed: exit status 1, see the command window";
    QTest::newRow("a file was not written") << QByteArray("0") << QByteArray("hfuse")
                                            << " Backup failed: \"hfuse.raw\" was not written";
}

void ChipBackupTest::aFailedJobWritesNoManifest()
{
    QFETCH(QByteArray, exit);
    QFETCH(QByteArray, skip);
    QFETCH(QString, status);
    // Must be set before BackUp, because the stub gets its environment when the job starts. An
    // empty STUB_SKIP matches no memory, so everything is written.
    qputenv("STUB_EXIT", exit);
    qputenv("STUB_SKIP", skip);
    const QString folder = Home() + "/b";
    QVERIFY(BackUp(folder).shown);
    WaitForNotice();
    QCOMPARE(Status(), status);
    QVERIFY(!QFile::exists(folder + "/backup.ini"));
    // Keeps avrdude's own status: it is 0 in the second row although the backup counts as failed.
    QCOMPARE(m_window->Jobs().LastExitStatus(), std::optional<int>(exit.toInt()));
}

void ChipBackupTest::anEarlierBackupIsReplacedOnlyOnYes_data()
{
    QTest::addColumn<QString>("earlier"); // what the folder holds already
    QTest::addColumn<QString>("named");   // as the question names it
    QTest::addColumn<int>("answer");
    // The question lists the manifest last, whatever order the files were made in here.
    QTest::newRow("manifest and files, No")
        << "backup.ini flash.hex hfuse.raw"
        << "flash.hex, hfuse.raw and backup.ini" << int(QMessageBox::No);
    QTest::newRow("one file, Yes") << "hfuse.raw"
                                   << "hfuse.raw" << int(QMessageBox::Yes);
    QTest::newRow("manifest and files, Yes")
        << "backup.ini flash.hex hfuse.raw"
        << "flash.hex, hfuse.raw and backup.ini" << int(QMessageBox::Yes);
}

void ChipBackupTest::anEarlierBackupIsReplacedOnlyOnYes()
{
    QFETCH(QString, earlier);
    QFETCH(QString, named);
    QFETCH(int, answer);
    const QString folder = Home() + "/old";
    QVERIFY(QDir().mkpath(folder));
    const QStringList names = earlier.split(' ');
    for (const QString& name : names) {
        QVERIFY(WriteFile(folder + "/" + name, "earlier"));
    }
    // Not a file of a backup, so the question must not name it and neither answer may touch it.
    QVERIFY(WriteFile(folder + "/notes.txt", "mine"));
    // The new read leaves the high fuse unwritten: an earlier file must not
    // pass for it.
    qputenv("STUB_SKIP", "hfuse");
    ModalBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
    QVERIFY(BackUp(folder).shown);
    // One question covers all the files; there is no box for each.
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    const ModalBoxCatcher::Box& box = boxes.Boxes()[0];
    QCOMPARE(box.caption, QString("Replace Backup"));
    QCOMPARE(box.text, "The folder \"" + folder + "\" already holds " + named + ".\n\nReplace " +
                           (names.size() == 1 ? "it" : "them") + " with a backup of the ATtiny85?");
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(Read(folder + "/notes.txt"), QByteArray("mine"));
    // After No, every earlier file must be unchanged and no script written.
    if (answer == QMessageBox::No) {
        QVERIFY(!QFile::exists(ScriptPath()));
        for (const QString& name : names) {
            QCOMPARE(Read(folder + "/" + name), QByteArray("earlier"));
        }
        return;
    }
    WaitForNotice();
    QCOMPARE(Status(), QString(" Backup failed: \"hfuse.raw\" was not written"));
    QVERIFY(!QFile::exists(folder + "/backup.ini"));
    // The old file has to be removed before the read. Left in place, it would hold "earlier" and
    // make the skipped high fuse look as if it had been read.
    QVERIFY(!QFile::exists(folder + "/hfuse.raw"));
    // The memories that were read have new content, although the backup as a whole failed.
    QCOMPARE(Read(folder + "/lfuse.raw"), QByteArray("lfuse bytes"));
    QCOMPARE(Read(folder + "/notes.txt"), QByteArray("mine"));
}

void ChipBackupTest::aFolderThatCannotBeUsedRunsNothing_data()
{
    // The folder (%h: the home folder) and the "Error" box's text; an empty
    // part or programmer is cleared from its list first.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QString>("message");
    // Here a parent of the folder is a plain file, and in the next row the folder itself is; both
    // give the same reason.
    QTest::newRow("a file in the way")
        << "%h/file/t85"
        << ""
        << "Cannot use the folder \"%h/file/t85\" for the backup: Not a directory. Nothing was "
           "run.";
    QTest::newRow("a file of the folder's name")
        << "%h/file"
        << ""
        << "Cannot use the folder \"%h/file\" for the backup: Not a directory. Nothing was run.";
    QTest::newRow("empty") << ""
                           << ""
                           << "No folder is given. Nothing was run.";
    QTest::newRow("no part") << "%h/b"
                             << "part"
                             << "Choose a part on the Programming page";
    QTest::newRow("no programmer") << "%h/b"
                                   << "programmer"
                                   << "Choose a programmer on the Setup page";
}

void ChipBackupTest::aFolderThatCannotBeUsedRunsNothing()
{
    QFETCH(QString, folder);
    QFETCH(QString, cleared);
    QFETCH(QString, message);
    folder.replace("%h", Home());
    message.replace("%h", Home());
    QVERIFY(WriteFile(Home() + "/file", "a file"));
    if (!cleared.isEmpty()) {
        // -1 leaves the list without a selection, on the Programming page for the part and on the
        // Setup page for the programmer.
        m_running->List(cleared == "part" ? PAGE_PROGRAMMING : PAGE_SETUP, IDC_MAIN_LIST)
            ->SetCurSel(-1);
    }
    ModalBoxCatcher boxes;
    const FolderDialogSeen seen = BackUp(folder);
    QCOMPARE(seen.shown, cleared.isEmpty()); // asked for nothing without a part
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QCOMPARE(boxes.Boxes()[0].caption, QString("Error"));
    QCOMPARE(boxes.Boxes()[0].text, message);
    QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Critical);
    QVERIFY(!QFile::exists(ScriptPath()));
    // The file in the way must survive the attempt to make a folder there.
    QCOMPARE(Read(Home() + "/file"), QByteArray("a file"));
    QCOMPARE(Status(), QString(" Ready..."));
}

QTEST_MAIN(ChipBackupTest)
#include "test_chip_backup.moc"
