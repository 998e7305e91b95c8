/*
 * Runs jobs from a real main window with a shell script in place of avrdude, and checks the
 * command window's text, the WM_JOB_DONE notices and which processes survive. A test writes the
 * script first, starts a job with RunAvrdude and then finds the command window by its title. The
 * script reports back through files beside it, holding its arguments or its process id. The job
 * runs on its own, so results are waited for and not read at once.
 */
#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "app/window_session.h"
#include "catalogue_fixture.h"
#include "message_recorder.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/command_window.h"
#include "platform/instance_channel_server.h"
#include "platform/pty_process.h"
#include "platform/terminal_view.h"
#include "process_gone.h"
#include "resources/resource_ids.h"
#include "running_window.h"
#include "stub_avrdude.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// CommandWindow::Find looks windows up by this title, so it has to match the one the program gives
// them exactly.
const QString kTitle = QStringLiteral("Korvel Command Window");

} // namespace

class CommandWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void terminalShowsWhatATerminalShows_data();
    void terminalShowsWhatATerminalShows();
    void init();
    void cleanup();
    void jobRunsAndTheNoticeArrives();
    void secondJobEndsTheFirstWindowAndItsProcesses();
    void teardownClosesAnOpenWindow();
    void unwritableScriptLeavesTheEarlierWindowOpen();
    void missingAvrdudeStillSendsTheNotice();
    void outputCannotRenameTheWindow();
    void portLineAboveAvrdudesOutput_data();
    void portLineAboveAvrdudesOutput();

private:
    void WriteStub(const QByteArray& body);
    CommandWindow* WaitForWindow();
    QString Args() const;
    // The process id the stub wrote, or 0 while it has not.
    qint64 StubPid() const;

    // The running program's folder: it holds avrdude.conf, and Korvel.ini and tmp.sh are written
    // there too.
    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<StubAvrdude> m_stub;
    std::unique_ptr<RunningWindow> m_running;
    // Borrowed from m_running, like m_messages, and valid only until cleanup() resets it.
    CMainDlg* m_window = nullptr;
    MessageRecorder* m_messages = nullptr;
};

void CommandWindowTest::terminalShowsWhatATerminalShows_data()
{
    QTest::addColumn<QList<QByteArray>>("feeds");
    QTest::addColumn<QString>("screen");
    // A carriage return only moves the cursor to the start of the line. It erases nothing, so cdef
    // stays.
    QTest::newRow("carriage return overwrites") << QList<QByteArray>{"abcdef\rXY"} << "XYcdef";
    QTest::newRow("progress bar redrawn in place")
        << QList<QByteArray>{"Writing | #   | 25%\r", "Writing | ##  | 50%\r",
                             "Writing | ####| 100%\r\n", "done\r\n"}
        << "Writing | ####| 100%\ndone\n";
    QTest::newRow("colours taken out") << QList<QByteArray>{"\x1b[31mred\x1b[0m ok"} << "red ok";
    // Titles, wherever they come from (a file name that avrdude prints),
    // are taken out and rename nothing.
    QTest::newRow("title sequence split across reads")
        << QList<QByteArray>{"a\x1b]0;Korvel Com", "mand Window\x07", "b"} << "ab";
    // A title may end with the BEL character or with ESC and a backslash, and may be empty. In
    // each case the text after it must show again.
    QTest::newRow("titles ended by BEL and by ST")
        << QList<QByteArray>{"x\x1b]2;evil\x07y\x1b]1;icon\x1b\\z\x1b]0;\x07!"} << "xyz!";
    // Two backspaces put the X over the b, giving aXc. 12345 then covers that, and after the next
    // return the 1 is rewritten and the rest of the line erased from the cursor on.
    QTest::newRow("backspace and erase to end of line")
        << QList<QByteArray>{"abc\b\bX", "\r12345\r1\x1b[K"} << "1";
    // Stops lie every eight columns, so b lands in column 8 with seven blanks before it.
    QTest::newRow("tab stops") << QList<QByteArray>{"a\tb"} << "a       b";
    // The two bytes of one UTF-8 character arrive apart, so the first has to be kept until the
    // next feed and not shown as an error.
    QTest::newRow("character split across reads")
        << QList<QByteArray>{"caf\xc3", "\xa9"} << QString::fromUtf8("caf\xc3\xa9");
}

void CommandWindowTest::terminalShowsWhatATerminalShows()
{
    QFETCH(QList<QByteArray>, feeds);
    QFETCH(QString, screen);
    TerminalView view;
    for (const QByteArray& feed : feeds) {
        view.Feed(feed);
    }
    QCOMPARE(view.ScreenText(), screen);
}

void CommandWindowTest::init()
{
    m_programDir = std::make_unique<QTemporaryDir>();
    m_stub = std::make_unique<StubAvrdude>();
    // The catalogue has to be in the program's folder before the window is started on it.
    QVERIFY(WriteFile(m_programDir->filePath("avrdude.conf"), kFixtureCatalogue));

    m_running = std::make_unique<RunningWindow>(m_programDir->path(), std::vector<std::string>{});
    QVERIFY(m_running->Start());
    m_window = m_running->Window();
    m_messages = m_running->Messages();
}

void CommandWindowTest::cleanup()
{
    m_messages = nullptr;
    m_window = nullptr;
    // The window goes first, while the stub and the folder that its jobs use still exist.
    m_running.reset();
    m_stub.reset();
    m_programDir.reset();
}

void CommandWindowTest::WriteStub(const QByteArray& body)
{
    QVERIFY(m_stub->Write("#!/bin/sh\n" + body));
}

// Runs the event loop for up to five seconds, as the window need not be there when RunAvrdude
// returns. Gives null on a timeout, which callers check before using it.
CommandWindow* CommandWindowTest::WaitForWindow()
{
    CommandWindow* window = nullptr;
    if (!QTest::qWaitFor([&] { return (window = CommandWindow::Find(kTitle)) != nullptr; }, 5000)) {
        return nullptr;
    }
    return window;
}

QString CommandWindowTest::Args() const
{
    QFile file(m_stub->FilePath("avrdude.args"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

qint64 CommandWindowTest::StubPid() const
{
    QFile file(m_stub->FilePath("avrdude.pid"));
    // The shell creates the file before it writes the number. An empty file converts to 0, so that
    // moment also counts as not yet written.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

void CommandWindowTest::jobRunsAndTheNoticeArrives()
{
    // $0 is the stub's own path, which puts the file beside it. printf repeats its format for each
    // argument, so the bar after each makes empty ones visible, as in -p||.
    WriteStub("printf '%s|' \"$@\" > \"$0.args\"\n"
              "printf 'Reading | ##   |\\rReading | #####| 100%%\\n'\n");
    m_window->RunAvrdude(JobRecord{}, "-e");
    CommandWindow* window = WaitForWindow();
    QVERIFY(window);
    QCOMPARE(window->pos(), QPoint(10, 10));
    QTRY_COMPARE_WITH_TIMEOUT(m_messages->Count(WM_JOB_DONE), 1, 10000);
    QCOMPARE(Args(), QString("-p||-c||-e|")); // nothing selected, no port; verify on
    QTRY_VERIFY(window->Terminal()->ScreenText().contains("Press any key to continue . . ."));
    const QString screen = window->Terminal()->ScreenText();
    QVERIFY2(screen.contains("\n trying to connect to device...\n"), qPrintable(screen));
    QVERIFY2(screen.contains("Reading | #####| 100%\n"), qPrintable(screen));
    // The first progress text was overwritten by the second after the carriage return, so it must
    // not be left on the screen.
    QVERIFY(!screen.contains("##   |"));
    QCOMPARE(window->windowTitle(), kTitle);

    // A screen reader finds a window of that title, and reads the output.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), kTitle);
    QAccessibleInterface* output = QAccessible::queryAccessibleInterface(window->Terminal());
    QVERIFY(output->textInterface() != nullptr);
    const QString heard =
        output->textInterface()->text(0, output->textInterface()->characterCount());
    QVERIFY2(heard.contains("Reading | #####| 100%"), qPrintable(heard));

    // One key ends the pause, the script, and the window.
    const qint64 group = window->Process()->ProcessGroup();
    QTest::keyClick(window->Terminal(), Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(CommandWindow::Find(kTitle) == nullptr, 5000);
    QTRY_VERIFY(IsGone(group));
    // Closing the window after the job has ended must not send a second notice.
    QCOMPARE(m_messages->Count(WM_JOB_DONE), 1);
}

void CommandWindowTest::secondJobEndsTheFirstWindowAndItsProcesses()
{
    // exec puts sleep in the place of the shell under the same process id, so the number in the
    // file is that of the process that must end.
    WriteStub("echo $$ > \"$0.pid\"\nexec sleep 60\n");
    m_window->RunAvrdude(JobRecord{}, "-e");
    CommandWindow* first = WaitForWindow();
    QVERIFY(first);
    qint64 avrdude = 0;
    QTRY_VERIFY((avrdude = StubPid()) > 0);
    QVERIFY(!IsGone(avrdude));

    // Removed so that an id found later can only come from the second job.
    QFile::remove(m_stub->FilePath("avrdude.pid"));
    {
        // Asked first, as the first job still runs; Yes stops it.
        ModalBoxCatcher boxes(QMessageBox::Yes);
        m_window->RunAvrdude(JobRecord{}, "-e");
        QCOMPARE(boxes.Boxes().size(), std::size_t(1));
        QCOMPARE(boxes.Boxes()[0].caption, QString("Job Running"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(IsGone(avrdude), 5000);
    CommandWindow* second = WaitForWindow();
    QVERIFY(second);
    // The first window may be deleted by now. It is only looked into when it is the same pointer
    // as the second, which was just found.
    QVERIFY(second != first || !first->isVisible());
    QTRY_VERIFY(StubPid() > 0);
}

void CommandWindowTest::teardownClosesAnOpenWindow()
{
    WriteStub("echo $$ > \"$0.pid\"\nexec sleep 60\n");
    m_window->RunAvrdude(JobRecord{}, "-e");
    QVERIFY(WaitForWindow());
    qint64 avrdude = 0;
    QTRY_VERIFY((avrdude = StubPid()) > 0);
    {
        // The job still runs: the close asks first, and No keeps both.
        ModalBoxCatcher boxes(QMessageBox::No);
        // close() returns false when the window refuses, so No has to leave the window, the
        // command window and the process as they were.
        QVERIFY(!m_window->close());
        QCOMPARE(boxes.Boxes().size(), std::size_t(1));
        QCOMPARE(boxes.Boxes()[0].caption, QString("Job Running"));
        QCOMPARE(boxes.Boxes()[0].defaultButton, QMessageBox::No);
        QVERIFY(m_window->isVisible());
        QVERIFY(CommandWindow::Find(kTitle) != nullptr);
        QVERIFY(!IsGone(avrdude));
    }
    ModalBoxCatcher boxes(QMessageBox::Yes);
    m_window->close();
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    // Checked without waiting: the command window is gone by the time close() returns, while the
    // process is given a few seconds to end.
    QVERIFY(CommandWindow::Find(kTitle) == nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(IsGone(avrdude), 5000);
    // The settings file was written before the command window was closed.
    QVERIFY(QFile::exists(m_programDir->filePath("Korvel.ini")));
}

void CommandWindowTest::unwritableScriptLeavesTheEarlierWindowOpen()
{
    WriteStub("echo $$ > \"$0.pid\"\nexec sleep 60\n");
    m_window->RunAvrdude(JobRecord{}, "-e");
    CommandWindow* earlier = WaitForWindow();
    QVERIFY(earlier);
    QTRY_VERIFY(StubPid() > 0); // the script is running, its file no longer needed
    QVERIFY(QFile::remove(m_programDir->filePath("tmp.sh")));
    // A folder in the script's place cannot be opened for writing by anyone, root included, which
    // taking away write permission would not ensure.
    QVERIFY(QDir(m_programDir->path()).mkdir("tmp.sh"));
    // Told to stop the earlier job, which then goes on all the same: the
    // new one never starts.
    ModalBoxCatcher boxes(QMessageBox::Yes);
    QVERIFY(!m_window->RunAvrdude(JobRecord{}, "-e"));
    // The catcher answers both boxes: first the question about the running job, then the error.
    // The earlier window must outlive both.
    QCOMPARE(boxes.Boxes().size(), std::size_t(2));
    QCOMPARE(boxes.Boxes()[0].caption, QString("Job Running"));
    QCOMPARE(boxes.Boxes()[1].text, QString("Error creating tmp file"));
    QCOMPARE(boxes.Boxes()[1].caption, QString("Error"));
    QCOMPARE(CommandWindow::Find(kTitle), earlier);
    QVERIFY(earlier->isVisible());
}

void CommandWindowTest::outputCannotRenameTheWindow()
{
    // avrdude prints a file name that holds a title sequence.
    WriteStub("printf 'reading \\033]0;evil.hex\\007 now\\n'\necho $$ > \"$0.pid\"\n"
              "exec sleep 60\n");
    m_window->RunAvrdude(JobRecord{}, "-e");
    CommandWindow* first = WaitForWindow();
    QVERIFY(first);
    // printf turns \033 and \007 into ESC and BEL. The title between them is taken out, and the
    // blanks on either side of it remain, hence the two in a row.
    QTRY_VERIFY(first->Terminal()->ScreenText().contains("reading  now"));
    QCOMPARE(first->windowTitle(), kTitle);
    qint64 avrdude = 0;
    QTRY_VERIFY((avrdude = StubPid()) > 0);

    // The next job still finds the window, and ends its job: never two
    // avrdude runs at once on one port.
    QFile::remove(m_stub->FilePath("avrdude.pid"));
    ModalBoxCatcher yes(QMessageBox::Yes);
    m_window->RunAvrdude(JobRecord{}, "-e");
    QTRY_VERIFY_WITH_TIMEOUT(IsGone(avrdude), 5000);
}

void CommandWindowTest::missingAvrdudeStillSendsTheNotice()
{
    // A search path with no avrdude on it, but the tools of the pause.
    for (const char* tool : {"stty", "dd"}) {
        // Linked while the old PATH is still set, since findExecutable searches it; the next step
        // leaves only the stub's folder there.
        QVERIFY(QFile::link(QStandardPaths::findExecutable(tool), m_stub->FilePath(tool)));
    }
    qputenv("PATH", m_stub->Folder().toLocal8Bit());
    m_window->RunAvrdude(JobRecord{}, "-e");
    // A QPointer turns null if the window is deleted while the event loop runs, so the wait below
    // can test it before each use.
    QPointer<CommandWindow> window = WaitForWindow();
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(m_messages->Count(WM_JOB_DONE), 1, 10000);
    QTRY_VERIFY(window && window->Terminal()->ScreenText().contains("Press any key"));
    QVERIFY2(window->Terminal()->ScreenText().contains("avrdude: not found"),
             qPrintable(window->Terminal()->ScreenText()));
}

void CommandWindowTest::portLineAboveAvrdudesOutput_data()
{
    QTest::addColumn<QString>("port"); // "<dir>" stands for a folder of the test's own
    QTest::addColumn<QString>("line"); // empty: none
    QTest::newRow("unplugged board") << "<dir>/ttyUSB7"
                                     << "Korvel: no device <dir>/ttyUSB7 is present. Is the "
                                        "board plugged in?";
    // An ordinary file that exists is enough for a usable port here, and then no line is printed.
    QTest::newRow("usable device") << "<dir>/avrdude.conf"
                                   << "";
    QTest::newRow("no path") << "usb"
                             << "";
}

void CommandWindowTest::portLineAboveAvrdudesOutput()
{
    QFETCH(QString, port);
    QFETCH(QString, line);
    port.replace("<dir>", m_programDir->path());
    line.replace("<dir>", m_programDir->path());
    // The stub prints an error of its own, so that the place of the port line relative to
    // avrdude's output can be checked.
    WriteStub("printf '%s|' \"$@\" > \"$0.args\"\necho 'avrdude: ser_open(): cannot open port'\n");
    JobRecord job;
    job.port = port.toStdString();
    m_window->RunAvrdude(job, "-e");
    CommandWindow* window = WaitForWindow();
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(m_messages->Count(WM_JOB_DONE), 1, 10000);
    QTRY_VERIFY(window->Terminal()->ScreenText().contains("Press any key"));
    // The job ran as before, with the port as it was.
    QCOMPARE(Args(), QString("-p||-c||-P|%1|-e|").arg(port));
    const QString screen = window->Terminal()->ScreenText();
    // First the command exactly as the script runs it, to be copied.
    QFile script(QString::fromStdString(m_window->FilesDir()) + "tmp.sh");
    QVERIFY(script.open(QIODevice::ReadOnly));
    // The command is the sixth line of the script. value() gives an empty text if there are fewer
    // lines, so a changed script fails the next check and does not read past the end.
    const QString command = QString::fromUtf8(script.readAll().split('\n').value(5));
    QVERIFY(command.startsWith("avrdude -p '' -c '' "));
    QVERIFY2(screen.startsWith(command + "\n"), qPrintable(screen));
    if (line.isEmpty()) {
        QVERIFY2(!screen.contains("Korvel:"), qPrintable(screen));
        return;
    }
    // The order on the screen is the command, the port line, then whatever avrdude prints. The
    // line appears once and does not stop the job.
    QVERIFY2(screen.startsWith(command + "\n" + line + "\n"), qPrintable(screen));
    QCOMPARE(screen.count(line), 1);
    QVERIFY(screen.indexOf(line) < screen.indexOf("avrdude: ser_open()"));
}

QTEST_MAIN(CommandWindowTest)
#include "test_command_window.moc"
