// The program that PtyProcess starts, seen from outside through /proc: the
// leader of a session and process group of its own, the terminal's slave side
// its controlling terminal and all three standard streams, every signal's
// handling at its default and no signal blocked, whatever this process had
// set up. Then its output, its end, and a program that cannot start.

#include "platform/pty_process.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ProcStat
{
    long parent = 0;
    long group = 0;
    long session = 0;
    long terminal = 0; // the device number of the controlling terminal
};

ProcStat ReadStat(qint64 pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ProcStat stat;
    // After the command name in parentheses: state, parent, group, session,
    // terminal.
    std::istringstream rest(text.substr(text.rfind(')') + 1));
    char state = 0;
    rest >> state >> stat.parent >> stat.group >> stat.session >> stat.terminal;
    return stat;
}

// A signal mask line of /proc/<pid>/status ("SigBlk", "SigIgn"), as bits.
unsigned long long ReadSignalMask(qint64 pid, const std::string& name)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(name + ":")) {
            return std::stoull(line.substr(name.size() + 1), nullptr, 16);
        }
    }
    return ~0ULL;
}

std::string LinkTarget(const std::string& path)
{
    char target[4096] = {};
    const ssize_t length = ::readlink(path.c_str(), target, sizeof(target) - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

unsigned long long Bit(int signal)
{
    return 1ULL << (signal - 1);
}

constexpr int kIgnoredHere[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE};

// Ignores the terminal's signals and blocks two others while it lives, as a
// start from the background or from a careless parent would leave them.
class HostileSignals
{
public:
    HostileSignals()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        for (std::size_t i = 0; i < std::size(kIgnoredHere); ++i) {
            ::sigaction(kIgnoredHere[i], &ignore, &m_saved[i]);
        }
        sigset_t blocked;
        ::sigemptyset(&blocked);
        ::sigaddset(&blocked, SIGUSR1);
        ::sigaddset(&blocked, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &m_savedMask);
    }
    ~HostileSignals()
    {
        for (std::size_t i = 0; i < std::size(kIgnoredHere); ++i) {
            ::sigaction(kIgnoredHere[i], &m_saved[i], nullptr);
        }
        ::pthread_sigmask(SIG_SETMASK, &m_savedMask, nullptr);
    }

private:
    struct sigaction m_saved[std::size(kIgnoredHere)] = {};
    sigset_t m_savedMask{};
};

} // namespace

class PtyProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void programLeadsItsSessionOnTheTerminal();
    void aProgramThatCannotStartEnds();
};

void PtyProcessTest::programLeadsItsSessionOnTheTerminal()
{
    PtyProcess process;
    QByteArray output;
    connect(&process, &PtyProcess::output, this,
            [&output](const QByteArray& bytes) { output += bytes; });
    QSignalSpy finished(&process, &PtyProcess::finished);
    {
        const HostileSignals hostile;
        QVERIFY(process.Start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("read line; echo \"got $line\"")}, 80, 25));
    }
    const qint64 pid = process.ProcessGroup();
    QVERIFY(pid > 0);
    QVERIFY(process.IsRunning());
    // Once the shell runs (not this program's copy before its exec), it waits
    // for a line.
    char shell[4096] = {};
    QVERIFY(::realpath("/bin/sh", shell) != nullptr);
    const std::string proc = "/proc/" + std::to_string(pid);
    QTRY_COMPARE(LinkTarget(proc + "/exe"), std::string(shell));

    const ProcStat stat = ReadStat(pid);
    QCOMPARE(stat.parent, static_cast<long>(::getpid()));
    QCOMPARE(stat.session, static_cast<long>(pid));
    QCOMPARE(stat.group, static_cast<long>(pid));
    const std::string terminal = LinkTarget(proc + "/fd/0");
    QVERIFY2(terminal.starts_with("/dev/pts/"), terminal.c_str());
    QCOMPARE(LinkTarget(proc + "/fd/1"), terminal);
    QCOMPARE(LinkTarget(proc + "/fd/2"), terminal);
    struct stat device = {};
    QCOMPARE(::stat(terminal.c_str(), &device), 0);
    QCOMPARE(stat.terminal, static_cast<long>(device.st_rdev));
    QCOMPARE(ReadSignalMask(pid, "SigBlk"), 0ULL);
    for (const int signal : kIgnoredHere) {
        QVERIFY2((ReadSignalMask(pid, "SigIgn") & Bit(signal)) == 0, strsignal(signal));
    }

    process.Write("hello\n");
    QVERIFY(finished.wait(10000));
    QVERIFY(output.contains("got hello"));
    QVERIFY(!process.IsRunning());
    // Reaped: nothing of it is left.
    QCOMPARE(::access(proc.c_str(), F_OK), -1);
}

void PtyProcessTest::aProgramThatCannotStartEnds()
{
    PtyProcess process;
    QSignalSpy finished(&process, &PtyProcess::finished);
    process.Start(QStringLiteral("/nonexistent/program"), {}, 80, 25);
    QVERIFY(finished.count() == 1 || finished.wait(10000));
    QVERIFY(!process.IsRunning());
    QCOMPARE(finished.count(), 1);
}

QTEST_MAIN(PtyProcessTest)
#include "test_pty_process.moc"
