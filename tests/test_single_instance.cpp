/*
 * Checks what happens when the program is started while a window may already be running: the new
 * start hands its request over a local socket and exits, or becomes the window itself. In most
 * tests StartWindowInProcess puts a window and its channel into the test process, RunKorvel starts
 * the real binary, and the effect is read from the window's boxes or the recorded messages. Both
 * sides meet because the socket path and the child's environment are built from the same runtime
 * folder. Other tests run the binary as the window too, so that it can be killed.
 */
#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "app/window_session.h"
#include "korvel_start.h"
#include "listening_window.h"
#include "message_recorder.h"
#include "modal_box_catcher.h"
#include "platform/instance_channel_server.h"
#include "resources/resource_ids.h"

#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Begins with a slash because it is appended directly to the runtime folder's path.
const QString kSocketName = QStringLiteral("/Korvel.channel");

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void doneStartDeliversOneNotice();
    void doneStartNamesItsJobAndExitStatus();
    void doneStartInitialisesNoGui();
    void plainStartRestoresTheWindow();
    void doneBesideAFileNameRestoresInstead();
    void garbageAndSilentClientsChangeNothing();
    void withoutAWindowADoneStartOpensOne();
    void staleChannelIsTakenOver();
    void startWithFilesFillsTheRunningWindow();
    void startWithAMissingFileChangesNothing();
    void withoutADisplayAStartSaysSoInOneLine();

private:
    // A start of the real program, with the channel in this test's runtime
    // folder.
    KorvelStart RunKorvel(const QStringList& arguments, const QString& platform = "offscreen",
                          const QString& workingDir = QString());
    QProcessEnvironment EnvironmentFor(const QString& platform) const;
    QString FileBox(int id) const;
    void StartWindowInProcess();

    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<CMainDlg> m_window;
    std::unique_ptr<InstanceChannelServer> m_channel;
    std::unique_ptr<MessageRecorder> m_messages;
};

void SingleInstanceTest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_programDir = std::make_unique<QTemporaryDir>();
}

void SingleInstanceTest::cleanup()
{
    // The recorder was made on the window and the channel was opened for it, so both go before the
    // window does. The folders go last, when nothing uses them any more.
    m_messages.reset();
    m_channel.reset();
    m_window.reset();
    m_programDir.reset();
    m_runtime.reset();
}

void SingleInstanceTest::StartWindowInProcess()
{
    // The order matters: the channel is opened for an existing window, and the recorder attaches
    // to that window. The program folder is separate from the runtime folder, so files in one
    // cannot be mistaken for files in the other.
    m_window = std::make_unique<CMainDlg>(nullptr, m_programDir->path().toStdString() + "/");
    m_channel = std::make_unique<InstanceChannelServer>();
    QVERIFY(OpenListening(*m_window, *m_channel, m_runtime->path() + kSocketName));
    m_messages = std::make_unique<MessageRecorder>(m_window.get());
}

KorvelStart SingleInstanceTest::RunKorvel(const QStringList& arguments, const QString& platform,
                                          const QString& workingDir)
{
    // The member hides the free function of the same name, so without the leading :: the call
    // would look only at the member and not compile.
    return ::RunKorvel(arguments, EnvironmentFor(platform), workingDir);
}

QProcessEnvironment SingleInstanceTest::EnvironmentFor(const QString& platform) const
{
    return KorvelEnvironment(m_runtime->path(), platform);
}

QString SingleInstanceTest::FileBox(int id) const
{
    const auto* box =
        qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, id));
    // A missing box gives a text that no comparison expects, so the check fails with a readable
    // message and an empty box stays distinguishable.
    return box != nullptr ? box->text() : QStringLiteral("(no box)");
}

void SingleInstanceTest::doneStartDeliversOneNotice()
{
    StartWindowInProcess();
    const KorvelStart start = RunKorvel({"-done"});
    QCOMPARE(start.status, QProcess::NormalExit);
    QCOMPARE(start.exitCode, 0);
    QTRY_COMPARE(m_messages->Count(WM_JOB_DONE), 1);
    // Reaching one does not rule out a second notice on its way. The wait keeps handling events,
    // so a late copy would be counted by the next check.
    QTest::qWait(300);
    QCOMPARE(m_messages->Count(WM_JOB_DONE), 1);
    // A notice that names no job, and no exit status.
    QCOMPARE(m_messages->Records().front().wParam, quintptr(0));
    // -1 stands for no status, since 0 is itself a possible exit status.
    QCOMPARE(m_messages->Records().front().lParam, qintptr(-1));
}

void SingleInstanceTest::doneStartNamesItsJobAndExitStatus()
{
    StartWindowInProcess();
    // Both numbers are upper limits: 4294967295 is the largest unsigned 32-bit value and would not
    // survive a signed 32-bit int, and 255 is the largest exit status a process can report on
    // POSIX systems.
    QCOMPARE(RunKorvel({"-done", "4294967295", "255"}).exitCode, 0);
    QTRY_COMPARE(m_messages->Count(WM_JOB_DONE), 1);
    QCOMPARE(m_messages->Records().front().wParam, quintptr(4294967295u));
    QCOMPARE(m_messages->Records().front().lParam, qintptr(255));
}

void SingleInstanceTest::doneStartInitialisesNoGui()
{
    StartWindowInProcess();
    // A start that initialised the GUI would fail on a platform that does
    // not exist; one that only hands over the notice never notices.
    const KorvelStart start = RunKorvel({"-done"}, "no-such-platform");
    QCOMPARE(start.exitCode, 0);
    QTRY_COMPARE(m_messages->Count(WM_JOB_DONE), 1);
    QCOMPARE(QDir(m_programDir->path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList());
}

void SingleInstanceTest::plainStartRestoresTheWindow()
{
    StartWindowInProcess();
    m_window->showMinimized();
    // Minimising may take effect only after events are handled. Without this wait the later check
    // for a restored window could pass before it was ever minimised.
    QTRY_VERIFY(m_window->isMinimized());
    // The platform name does not exist, so exit code 0 also shows that this start handed over its
    // request without initialising a GUI.
    const KorvelStart start = RunKorvel({}, "no-such-platform");
    QCOMPARE(start.exitCode, 0);
    QTRY_VERIFY(!m_window->isMinimized());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_messages->Count(WM_JOB_DONE), 0);
}

void SingleInstanceTest::doneBesideAFileNameRestoresInstead()
{
    StartWindowInProcess();
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
    // The name is a file to open, found in the start's own folder.
    QTemporaryDir folder;
    // Creates the file empty. It has to exist, because a name that leads to no file brings an
    // error box, as startWithAMissingFileChangesNothing shows.
    QFile(folder.filePath("flash.hex")).open(QIODevice::WriteOnly);
    QCOMPARE(RunKorvel({"-done", "flash.hex"}, "no-such-platform", folder.path()).exitCode, 0);
    QTRY_VERIFY(!m_window->isMinimized());
    QTRY_COMPARE(FileBox(IDC_BITS_EDIT), folder.filePath("flash.hex"));
    // Gives a notice sent in addition to the file time to arrive before the count is taken.
    QTest::qWait(100);
    QCOMPARE(m_messages->Count(WM_JOB_DONE), 0);
}

void SingleInstanceTest::garbageAndSilentClientsChangeNothing()
{
    StartWindowInProcess();
    const QString path = m_runtime->path() + kSocketName;
    // Connects and sends nothing. It lives until the end of the test, so its connection is open
    // during all that follows.
    QLocalSocket silent;
    silent.connectToServer(path);
    QVERIFY(silent.waitForConnected(1000));
    // The second item lacks its line end. The last becomes "xdone\ndone\n", a bad line followed by
    // a line that reads done, and that one must not count either.
    for (const QByteArray& garbage :
         {QByteArray("garbage\n"), QByteArray("done"), QByteArray(4096, 'x'),
          QByteArray("done\ndone\n").prepend("x")}) {
        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(1000));
        client.write(garbage);
        // Lets the bytes leave before the client disconnects, so that the server really gets them.
        client.waitForBytesWritten(1000);
        client.disconnectFromServer();
    }
    QTest::qWait(200);
    QCOMPARE(m_messages->Count(WM_JOB_DONE), 0);
    // The silent client still holds its connection; a real notice gets through.
    QCOMPARE(RunKorvel({"-done"}).exitCode, 0);
    QTRY_COMPARE(m_messages->Count(WM_JOB_DONE), 1);
}

void SingleInstanceTest::withoutAWindowADoneStartOpensOne()
{
    QProcess window;
    window.setProcessEnvironment(EnvironmentFor("offscreen"));
    window.start(KORVEL_BINARY, {"-done"});
    // No window was made in this process, so an answer on the socket can only come from the binary
    // just started.
    QVERIFY(WindowAnswers(m_runtime->path() + kSocketName));
    // Still running means that the start became the window and did not hand over its notice and
    // exit.
    QCOMPARE(window.state(), QProcess::Running);
    window.kill();
    window.waitForFinished();
}

void SingleInstanceTest::staleChannelIsTakenOver()
{
    const QString path = m_runtime->path() + kSocketName;
    {
        // A window killed outright leaves its socket file behind.
        QProcess killed;
        killed.setProcessEnvironment(EnvironmentFor("offscreen"));
        killed.start(KORVEL_BINARY, {});
        QVERIFY(WindowAnswers(path));
        // On Unix kill() sends SIGKILL, so the program gets no chance to remove its socket file.
        killed.kill();
        killed.waitForFinished();
        // Confirms the starting point for the second half: without the leftover file, the next
        // start would have nothing to take over.
        QVERIFY(QFile::exists(path));
    }
    QProcess next;
    next.setProcessEnvironment(EnvironmentFor("offscreen"));
    next.start(KORVEL_BINARY, {"-done"});
    // The path is occupied by a file that nobody listens on. An answer shows that the new start
    // has replaced it with a channel of its own.
    QVERIFY(WindowAnswers(path));
    QCOMPARE(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished();
}

void SingleInstanceTest::startWithFilesFillsTheRunningWindow()
{
    StartWindowInProcess();
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
    QTemporaryDir folder;
    // A blank, a line feed and a percent sign must all come through the hand-over unchanged, so
    // the request cannot simply be split at blanks or line ends.
    const QString flash = folder.filePath("my blink\n100%.hex");
    const QString eeprom = folder.filePath("data.EEP");
    for (const QString& file : {flash, eeprom}) {
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    }
    // Relative names, taken in the start's own folder; the window needs no
    // GUI of the start's.
    const KorvelStart start =
        RunKorvel({"data.EEP", "my blink\n100%.hex"}, "no-such-platform", folder.path());
    QCOMPARE(start.exitCode, 0);
    // The ending decides which box a file goes to, not its position: data.EEP is given first and
    // still lands in the EEPROM box, upper case included.
    QTRY_COMPARE(FileBox(IDC_BITS_EDIT), flash);
    QTRY_COMPARE(FileBox(IDC_EEPROM_FILE), eeprom);
    QVERIFY(!m_window->isMinimized());
    QCOMPARE(m_messages->Count(WM_JOB_DONE), 0);
}

void SingleInstanceTest::startWithAMissingFileChangesNothing()
{
    StartWindowInProcess();
    auto* flashBox =
        qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_BITS_EDIT));
    // A text to be kept: an error must neither clear the box nor put the missing name into it.
    flashBox->setText("/home/u/kept.hex");
    ModalBoxCatcher boxes;
    QTemporaryDir folder;
    // The second name is a folder that does exist. It is refused in the same way, since it is not
    // a file.
    for (const QString& missing : {folder.filePath("gone.hex"), folder.path()}) {
        // The start itself succeeds with 0, because the error is shown by the running window,
        // which is also the box's owner.
        QCOMPARE(RunKorvel({missing}).exitCode, 0);
        // The catcher keeps its boxes across both rounds, so one is expected after the first and
        // two after the second.
        QTRY_COMPARE(boxes.Boxes().size(), std::size_t(missing == folder.path() ? 2 : 1));
        const ModalBoxCatcher::Box& box = boxes.Boxes().back();
        QCOMPARE(box.caption, QStringLiteral("Error"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.contains(missing), qPrintable(box.text));
        QCOMPARE(box.owner, m_window.get());
    }
    QCOMPARE(FileBox(IDC_BITS_EDIT), QStringLiteral("/home/u/kept.hex"));
    QCOMPARE(FileBox(IDC_EEPROM_FILE), QString());
}

void SingleInstanceTest::withoutADisplayAStartSaysSoInOneLine()
{
    // No display named at all, and one named where no X server runs: either
    // way one line and exit code 1, not Qt's abort and a core file.
    QTemporaryDir emptyFolder;
    // Platform and display are either both null or both set, so the single null check below covers
    // the two.
    const struct
    {
        const char* platform;
        const char* display;
    } cases[] = {{nullptr, nullptr}, {"xcb", ":4711"}};
    for (const auto& [platform, display] : cases) {
        QProcessEnvironment environment = EnvironmentFor("");
        // Taken out first, so that a display of the session running the test cannot be found. The
        // second case then puts back only its own values.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(name);
        }
        if (platform != nullptr) {
            environment.insert("QT_QPA_PLATFORM", platform);
            environment.insert("DISPLAY", display);
            // Where a stray X server could still be found.
            environment.insert("XAUTHORITY", emptyFolder.filePath("none"));
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(KORVEL_BINARY, {});
        // A start that did find a display would stay open as a window and fail here by running out
        // of time.
        QVERIFY(process.waitForFinished(kKorvelStartTimeoutMs));
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        // An abort ends the process by a signal, which Qt reports as CrashExit, so this check has
        // to accompany the one on the exit code.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(errors.startsWith("korvel: no display") && errors.count('\n') == 1,
                 qPrintable(errors));
        QVERIFY2(errors.contains("WAYLAND_DISPLAY"), qPrintable(errors));
    }
}

QTEST_MAIN(SingleInstanceTest)
#include "test_single_instance.moc"
