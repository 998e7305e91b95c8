#include "platform/pty_process.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long a hung-up process group gets before it is killed.
constexpr int kGraceMs = 500;

void SetWindowSize(int fd, int columns, int rows)
{
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(fd, TIOCSWINSZ, &size);
}

} // namespace

PtyProcess::PtyProcess(QObject* parent) : QObject(parent)
{
    m_killTimer.setSingleShot(true);
    connect(&m_killTimer, &QTimer::timeout, this, &PtyProcess::KillWhatIsLeft);
    connect(&m_process, &QProcess::finished, this, &PtyProcess::OnProcessFinished);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            OnProcessFinished();
        }
    });
}

PtyProcess::~PtyProcess()
{
    // The process object reports its end while it is destroyed; by then
    // nothing here may react to it.
    disconnect(&m_process, nullptr, this, nullptr);
    if (m_group > 0) {
        ::kill(-static_cast<pid_t>(m_group), SIGKILL);
    }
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
    const QByteArray slave(slaveName);
    SetWindowSize(m_master, columns, rows);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_process.setProgram(program);
    m_process.setArguments(arguments);
    // The terminal is the program's only standard stream.
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
    m_process.setProcessEnvironment(environment);
    m_process.setChildProcessModifier([slave] {
        // In the child, between fork and exec: only async-signal-safe calls.
        // The terminal's keys must work whatever this program was started
        // with: a start from the background inherits ignored SIGINT and
        // SIGQUIT, which the script could then not even trap.
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        for (const int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) {
            ::sigaction(signal, &standard, nullptr);
        }
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setsid();
        const int fd = ::open(slave.constData(), O_RDWR);
        if (fd < 0) {
            ::_exit(127);
        }
        ::ioctl(fd, TIOCSCTTY, 0);
        ::dup2(fd, STDIN_FILENO);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        if (fd > STDERR_FILENO) {
            ::close(fd);
        }
    });
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyProcess::OnReadable);
    m_process.start();
    m_group = m_process.processId();
    return true;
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

bool PtyProcess::IsRunning() const
{
    return m_process.state() != QProcess::NotRunning;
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
