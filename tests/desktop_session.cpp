#include "desktop_session.h"

#include "window_manager_ready.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Only ends a wait that has already failed; a loaded machine with the
// sanitizer build still answers well within it.
constexpr int kSetupBoundMs = 60000;

// One line (without its end) that a child writes to `fd`, or empty when it
// closes the pipe or the bound passes first.
std::string ReadLine(int fd)
{
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kSetupBoundMs);
    pollfd pipe{fd, POLLIN, 0};
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || ::poll(&pipe, 1, static_cast<int>(left)) <= 0) {
            return {};
        }
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1) {
            return {};
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
}

// The children of every thread of this process: its own and the orphans it
// adopted.
std::vector<pid_t> Children()
{
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream list(task.path() / "children");
        for (pid_t pid = 0; list >> pid;) {
            children.push_back(pid);
        }
    }
    return children;
}

void Reap()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Sends `signal` and waits a moment for the processes to be reaped.
bool EndProcesses(const std::vector<pid_t>& pids, int signal)
{
    for (const pid_t pid : pids) {
        ::kill(pid, signal);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        Reap();
        bool left = false;
        for (const pid_t pid : pids) {
            left = left || ::kill(pid, 0) == 0;
        }
        if (!left) {
            return true;
        }
        ::usleep(20000);
    }
    return false;
}

} // namespace

DesktopSession::DesktopSession()
{
    // Daemons that detach themselves (the accessibility bus that the session
    // bus starts on demand) come back to this process, to be ended with it.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    m_started = MakeFolders() && StartServer() && StartSessionBus() && StartWindowManager();
}

DesktopSession::~DesktopSession()
{
    EndAll();
    if (!m_root.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
}

std::string DesktopSession::Failure() const
{
    std::ifstream log(m_root + "/desktop.log");
    std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    if (said.size() > 3000) {
        said.erase(0, said.size() - 3000);
    }
    return m_failure + (said.empty() ? "" : "\nXvfb, dbus-daemon and openbox said:\n" + said);
}

bool DesktopSession::MakeFolders()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/korvel-desktop-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_failure = "no temporary folder for the desktop";
        return false;
    }
    m_root = pattern;
    for (const char* folder : {"/runtime", "/home", "/home/.config", "/home/.cache", "/home/.local",
                               "/home/.local/share"}) {
        if (::mkdir((m_root + folder).c_str(), 0700) != 0) {
            m_failure = "cannot make " + m_root + folder;
            return false;
        }
    }
    if (!WriteCookie(m_root + "/Xauthority")) {
        m_failure = "cannot write " + m_root + "/Xauthority";
        return false;
    }
    const std::string home = m_root + "/home";
    ::setenv("XAUTHORITY", (m_root + "/Xauthority").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (m_root + "/runtime").c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    // Whatever the calling desktop offers stays out of this one.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER",
                             "WAYLAND_DISPLAY", "DISPLAY"}) {
        ::unsetenv(name);
    }
    return true;
}

// An authority file with one cookie for any display number on any host: the
// display number is known only once the server has picked it.
bool DesktopSession::WriteCookie(const std::string& path) const
{
    unsigned char cookie[16];
    if (::getrandom(cookie, sizeof cookie, 0) != static_cast<ssize_t>(sizeof cookie)) {
        return false;
    }
    const auto field = [](std::string& out, const std::string& bytes) {
        out += static_cast<char>(bytes.size() >> 8);
        out += static_cast<char>(bytes.size() & 0xff);
        out += bytes;
    };
    std::string entry("\xff\xff", 2); // FamilyWild
    field(entry, "");                 // any address
    field(entry, "");                 // any display number
    field(entry, "MIT-MAGIC-COOKIE-1");
    field(entry, std::string(reinterpret_cast<const char*>(cookie), sizeof cookie));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    return ::close(fd) == 0 && written;
}

bool DesktopSession::StartServer()
{
    // A server whose display number another one took at the same moment ends
    // without one; the next try finds the next free number.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            break;
        }
        const pid_t server =
            Spawn({"Xvfb", "-displayfd", std::to_string(pipe[1]), "-auth", m_root + "/Xauthority",
                   "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
                  pipe[1]);
        ::close(pipe[1]);
        const std::string display = ReadLine(pipe[0]);
        ::close(pipe[0]);
        if (server > 0) {
            m_processes.push_back(server);
        }
        if (server > 0 && !display.empty()) {
            ::setenv("DISPLAY", (":" + display).c_str(), 1);
            return true;
        }
        EndAll();
    }
    m_failure = "Xvfb did not start";
    return false;
}

bool DesktopSession::StartSessionBus()
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        m_failure = "no pipe for the session bus";
        return false;
    }
    const pid_t bus = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                             "--address=unix:path=" + m_root + "/runtime/bus",
                             "--print-address=" + std::to_string(pipe[1])},
                            pipe[1]);
    ::close(pipe[1]);
    const std::string address = ReadLine(pipe[0]);
    ::close(pipe[0]);
    if (bus > 0) {
        m_processes.push_back(bus);
    }
    if (bus <= 0 || address.empty()) {
        m_failure = "the session bus did not start";
        return false;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    return true;
}

bool DesktopSession::StartWindowManager()
{
    const pid_t windowManager = Spawn({"openbox"}, -1);
    if (windowManager > 0) {
        m_processes.push_back(windowManager);
    }
    // The window manager must own the screen before the first window maps,
    // or that window goes unmanaged and is never activated.
    if (windowManager <= 0 || !WaitForWindowManager(windowManager, kSetupBoundMs)) {
        const char* display = std::getenv("DISPLAY");
        m_failure = std::string("openbox did not take the display ") + (display ? display : "");
        return false;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}

pid_t DesktopSession::Spawn(const std::vector<std::string>& command, int keep) const
{
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    // Killed outright (a test driver's time-out), the test takes its desktop
    // with it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM, 0, 0, 0);
    if (keep >= 0) {
        ::fcntl(keep, F_SETFD, 0);
    }
    const int log = ::open((m_root + "/desktop.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

void DesktopSession::EndAll()
{
    // The window manager and the bus before the server they are clients of.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        if (!EndProcesses({*it}, SIGTERM)) {
            EndProcesses({*it}, SIGKILL);
        }
    }
    m_processes.clear();
    // Whatever is left of the session: adopted daemons.
    for (int round = 0; round < 2; ++round) {
        const std::vector<pid_t> left = Children();
        if (left.empty() || EndProcesses(left, round == 0 ? SIGTERM : SIGKILL)) {
            break;
        }
    }
    Reap();
}
