#include "platform/pty_process.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// How long a hung-up process group gets before it is killed.
constexpr int kGraceMs = 500;
// Where the kernel gives no pidfd, how often the program's end is looked for.
constexpr int kExitPollMs = 50;

void SetWindowSize(int fd, int columns, int rows)
{
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(fd, TIOCSWINSZ, &size);
}

// This program's environment with TERM=dumb: the command window is no
// terminal that a screen program knows.
std::vector<std::string> JobEnvironment()
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "TERM=", 5) != 0) {
            environment.emplace_back(*entry);
        }
    }
    environment.emplace_back("TERM=dumb");
    return environment;
}

// The null-terminated array of C strings that exec takes.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// posix_spawn's attributes and file actions, freed however a start ends.
struct SpawnSetup
{
    SpawnSetup()
    {
        ::posix_spawnattr_init(&attributes);
        ::posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};
};

} // namespace

PtyProcess::PtyProcess(QObject* parent) : QObject(parent)
{
    m_killTimer.setSingleShot(true);
    connect(&m_killTimer, &QTimer::timeout, this, &PtyProcess::KillWhatIsLeft);
    connect(&m_exitPoll, &QTimer::timeout, this, &PtyProcess::OnExitReadable);
}

PtyProcess::~PtyProcess()
{
    if (m_group > 0) {
        ::kill(-static_cast<pid_t>(m_group), SIGKILL);
    }
    // Reaped here, since nothing will be later.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    CloseExitWatch();
    CloseMaster();
}

bool PtyProcess::Start(const QString& program, const QStringList& arguments, int columns, int rows)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        CloseMaster();
        return false;
    }
    const char* slaveName = ::ptsname(m_master);
    if (slaveName == nullptr) {
        CloseMaster();
        return false;
    }
    const std::string slave(slaveName);
    SetWindowSize(m_master, columns, rows);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyProcess::OnReadable);
    if (Spawn(program, arguments, slave.c_str())) {
        WatchExit();
    } else {
        // As a program that ran and ended at once: the caller hears of its
        // end the same way.
        QMetaObject::invokeMethod(this, &PtyProcess::OnProcessFinished, Qt::QueuedConnection);
    }
    return true;
}

bool PtyProcess::Spawn(const QString& program, const QStringList& arguments, const char* slave)
{
    SpawnSetup setup;
    // The terminal's keys must work whatever this program was started with:
    // a start from the background inherits ignored SIGINT and SIGQUIT, which
    // the script could then not even trap. No signal stays blocked.
    sigset_t defaults;
    ::sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) {
        ::sigaddset(&defaults, signal);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    ::posix_spawnattr_setsigmask(&setup.attributes, &none);
    // A session of its own. The first terminal that a session leader opens
    // becomes its controlling terminal, so the slave side opened here is.
    ::posix_spawnattr_setflags(&setup.attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The terminal is the program's only standard stream, and nothing else of
    // this program's is open in it.
    ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, slave, O_RDWR, 0);
    ::posix_spawn_file_actions_adddup2(&setup.actions, STDIN_FILENO, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&setup.actions, STDIN_FILENO, STDERR_FILENO);
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

    std::vector<std::string> words{program.toLocal8Bit().toStdString()};
    for (const QString& argument : arguments) {
        words.push_back(argument.toLocal8Bit().toStdString());
    }
    std::vector<std::string> environment = JobEnvironment();
    const std::vector<char*> argv = Pointers(words);
    const std::vector<char*> envp = Pointers(environment);
    // posix_spawn starts the child without copying this (large) window
    // process's memory map, as fork would.
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(),
                       envp.data()) != 0) {
        return false;
    }
    m_pid = pid;
    m_group = pid;
    return true;
}

void PtyProcess::WatchExit()
{
    m_exitFd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    if (m_exitFd < 0) {
        m_exitPoll.start(kExitPollMs);
        return;
    }
    m_exitNotifier = new QSocketNotifier(m_exitFd, QSocketNotifier::Read, this);
    connect(m_exitNotifier, &QSocketNotifier::activated, this, &PtyProcess::OnExitReadable);
}

void PtyProcess::OnExitReadable()
{
    if (m_pid <= 0) {
        return;
    }
    const pid_t reaped = ::waitpid(m_pid, nullptr, WNOHANG);
    if (reaped == 0 || (reaped < 0 && errno == EINTR)) {
        return;
    }
    m_pid = 0;
    CloseExitWatch();
    OnProcessFinished();
}

void PtyProcess::Write(const QByteArray& bytes)
{
    if (m_master < 0) {
        return;
    }
    // Keys are few bytes; a full terminal buffer drops them, as a busy
    // terminal would.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(m_master, bytes.constData() + done,
                                    static_cast<std::size_t>(bytes.size() - done));
        if (put <= 0) {
            if (put < 0 && errno == EINTR) {
                continue;
            }
            return;
        }
        done += put;
    }
}

void PtyProcess::Resize(int columns, int rows)
{
    if (m_master >= 0) {
        SetWindowSize(m_master, columns, rows);
    }
}

void PtyProcess::OnReadable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_master, buffer, sizeof(buffer));
        if (got > 0) {
            emit output(QByteArray(buffer, got));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && errno == EAGAIN) {
            return;
        }
        // EIO: every slave side is closed; nothing more will come.
        if (m_notifier != nullptr) {
            m_notifier->setEnabled(false);
        }
        return;
    }
}

void PtyProcess::EndGroup()
{
    if (m_group <= 0) {
        return;
    }
    ::kill(-static_cast<pid_t>(m_group), SIGHUP);
    ::kill(-static_cast<pid_t>(m_group), SIGCONT);
    m_killTimer.start(kGraceMs);
}

void PtyProcess::KillWhatIsLeft()
{
    if (m_group > 0) {
        ::kill(-static_cast<pid_t>(m_group), SIGKILL);
        m_group = 0;
    }
}

void PtyProcess::OnProcessFinished()
{
    // Anything the script left running in its group goes with it.
    if (m_group > 0 && ::kill(-static_cast<pid_t>(m_group), 0) == 0) {
        EndGroup();
    } else {
        m_group = 0;
    }
    OnReadable();
    emit finished();
}

void PtyProcess::CloseExitWatch()
{
    m_exitPoll.stop();
    delete m_exitNotifier;
    m_exitNotifier = nullptr;
    if (m_exitFd >= 0) {
        ::close(m_exitFd);
        m_exitFd = -1;
    }
}

void PtyProcess::CloseMaster()
{
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(false);
        delete m_notifier;
        m_notifier = nullptr;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}
