// A stand-in for an Arduino board, so that the end-to-end tests can drive the
// real avrdude without hardware. It serves the bootloader side of the STK500
// version 1 protocol (what `avrdude -c arduino` speaks) on a pseudo-terminal
// and keeps an ATmega328P's memories in RAM for the life of the process, so
// a second avrdude run sees what the first one wrote.
//
//   avr_device_emulator --link PATH [--lock 0xNN] [--lfuse 0xNN] [--hfuse 0xNN]
//                       [--efuse 0xNN] [--calibration 0xNN] [--silent]
//                       [--hold-at-page N]
//
// PATH becomes a symbolic link to the terminal's slave side; "ready" on
// stdout says avrdude may open it. The emulator stops on SIGTERM, SIGINT or
// end of file on stdin (a test that holds a pipe to stdin ends it by closing
// the pipe), removes the link and exits 0. --silent makes a device that never
// answers.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// STK500 version 1 answers and commands.
constexpr std::uint8_t kOk = 0x10;
constexpr std::uint8_t kFailed = 0x11;
constexpr std::uint8_t kUnknown = 0x12;
constexpr std::uint8_t kInSync = 0x14;
constexpr std::uint8_t kNoSync = 0x15;
constexpr std::uint8_t kEop = 0x20;

constexpr std::uint8_t kGetSync = 0x30;
constexpr std::uint8_t kGetSignOn = 0x31;
constexpr std::uint8_t kSetParameter = 0x40;
constexpr std::uint8_t kGetParameter = 0x41;
constexpr std::uint8_t kSetDevice = 0x42;
constexpr std::uint8_t kSetDeviceExt = 0x45;
constexpr std::uint8_t kEnterProgmode = 0x50;
constexpr std::uint8_t kLeaveProgmode = 0x51;
constexpr std::uint8_t kChipErase = 0x52;
constexpr std::uint8_t kLoadAddress = 0x55;
constexpr std::uint8_t kUniversal = 0x56;
constexpr std::uint8_t kProgPage = 0x64;
constexpr std::uint8_t kReadPage = 0x74;
constexpr std::uint8_t kReadSign = 0x75;

// Longer blocks than this are line noise, not a page: refusing them at once
// keeps a stray byte from swallowing the next GET_SYNC attempts.
constexpr std::size_t kMaxBlock = 256;
constexpr std::size_t kMaxExtParams = 16;

constexpr std::array<std::uint8_t, 3> kSignature{0x1E, 0x95, 0x0F}; // ATmega328P
constexpr std::size_t kFlashSize = 32768;
constexpr std::size_t kEepromSize = 1024;

struct Options
{
    std::string link;
    std::uint8_t lock = 0xFF;
    std::uint8_t lfuse = 0x62;
    std::uint8_t hfuse = 0xD9;
    std::uint8_t efuse = 0xFF;
    std::uint8_t calibration = 0x9A;
    bool silent = false;
    // Before answering the N-th flash page written (from 1), print "held"
    // and answer nothing until a line arrives on stdin: a test then knows
    // for certain that a write is under way, whatever the machine's load.
    unsigned long holdAtPage = 0;
};

[[noreturn]] void usage()
{
    std::fputs(
        "usage: avr_device_emulator --link PATH [--lock 0xNN] [--lfuse 0xNN] [--hfuse 0xNN]\n"
        "                           [--efuse 0xNN] [--calibration 0xNN] [--silent]\n"
        "                           [--hold-at-page N]\n",
        stderr);
    std::exit(2);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "avr_device_emulator: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

bool parse_byte(const char* text, std::uint8_t& out)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value > 0xFF)
        return false;
    out = static_cast<std::uint8_t>(value);
    return true;
}

Options parse_options(int argc, char** argv)
{
    Options options;
    const std::array<std::pair<std::string_view, std::uint8_t*>, 5> bytes{{
        {"--lock", &options.lock},
        {"--lfuse", &options.lfuse},
        {"--hfuse", &options.hfuse},
        {"--efuse", &options.efuse},
        {"--calibration", &options.calibration},
    }};
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--silent") {
            options.silent = true;
            continue;
        }
        if (i + 1 == argc)
            usage();
        const char* value = argv[++i];
        const auto byte = std::find_if(bytes.begin(), bytes.end(),
                                       [&](const auto& entry) { return entry.first == name; });
        if (name == "--link")
            options.link = value;
        else if (name == "--hold-at-page")
            options.holdAtPage = std::strtoul(value, nullptr, 10);
        else if (byte == bytes.end() || !parse_byte(value, *byte->second))
            usage();
    }
    if (options.link.empty())
        usage();
    return options;
}

// The target chip behind the bootloader: its memories and what the commands
// do to them.
class Device
{
public:
    explicit Device(const Options& options)
        : flash_(kFlashSize, 0xFF), eeprom_(kEepromSize, 0xFF), lock_(options.lock),
          lfuse_(options.lfuse), hfuse_(options.hfuse), efuse_(options.efuse),
          calibration_(options.calibration), hold_at_page_(options.holdAtPage)
    {
    }

    // The answer to one complete, well-formed command (closing EOP included).
    Bytes answer(const Bytes& command)
    {
        const std::uint8_t* p = command.data() + 1;
        switch (command[0]) {
        case kGetSync:
        case kSetParameter:
        case kSetDevice:
        case kSetDeviceExt:
        case kEnterProgmode:
        case kLeaveProgmode:
            return {kInSync, kOk};
        case kGetSignOn:
            return {kInSync, 'A', 'V', 'R', ' ', 'S', 'T', 'K', kOk};
        case kGetParameter:
            return {kInSync, parameter(p[0]), kOk};
        case kChipErase:
            erase();
            return {kInSync, kOk};
        case kLoadAddress:
            address_ = static_cast<unsigned>(p[0] | p[1] << 8);
            return {kInSync, kOk};
        case kUniversal:
            return {kInSync, universal(p), kOk};
        case kReadSign:
            return {kInSync, kSignature[0], kSignature[1], kSignature[2], kOk};
        case kProgPage:
            if (p[2] == 'F' && ++flash_pages_ == hold_at_page_)
                hold();
            return write_block(p[2], static_cast<std::size_t>(p[0] << 8 | p[1]), p + 3);
        case kReadPage:
            return read_block(p[2], static_cast<std::size_t>(p[0] << 8 | p[1]));
        default:
            return {kUnknown};
        }
    }

private:
    static std::uint8_t parameter(std::uint8_t id)
    {
        switch (id) {
        case 0x80:
            return 2; // hardware version
        case 0x81:
            return 1; // firmware major: 1.18 makes avrdude send the
        case 0x82:
            return 18; // four-byte SET_DEVICE_EXT, as it does for a real board
        case 0x84:
            return 50; // target voltage, in tenths of a volt
        case 0x85:
            return 50; // reference voltage
        default:
            return 0;
        }
    }

    // 4-byte serial programming instructions, as passed through by UNIVERSAL.
    std::uint8_t universal(const std::uint8_t* isp)
    {
        const std::size_t word = static_cast<std::size_t>(isp[1] << 8 | isp[2]);
        switch (isp[0]) {
        case 0x30:
            return (isp[2] & 0x03) < 3 ? kSignature[isp[2] & 0x03] : 0xFF;
        case 0x38:
            return calibration_;
        case 0x50:
            return (isp[1] & 0x08) != 0 ? efuse_ : lfuse_;
        case 0x58:
            return (isp[1] & 0x08) != 0 ? hfuse_ : lock_;
        case 0x20:
            return flash_[word * 2 % flash_.size()];
        case 0x28:
            return flash_[(word * 2 + 1) % flash_.size()];
        case 0xA0:
            return eeprom_[word % eeprom_.size()];
        case 0xC0:
            eeprom_[word % eeprom_.size()] = isp[3];
            return 0;
        case 0xAC:
            program(isp[1], isp[3]);
            return 0;
        default:
            return 0; // among others the busy poll 0xF0: never busy
        }
    }

    void program(std::uint8_t what, std::uint8_t value)
    {
        if ((what & 0xE0) == 0x80) {
            erase();
        } else if ((what & 0xE0) == 0xE0) {
            // Lock bits can only be programmed (set to 0) until the next chip
            // erase; the unused top two read as 1.
            lock_ = static_cast<std::uint8_t>((lock_ & value) | 0xC0);
        } else if (what == 0xA0) {
            lfuse_ = value;
        } else if (what == 0xA8) {
            hfuse_ = value;
        } else if (what == 0xA4) {
            efuse_ = static_cast<std::uint8_t>(value | 0xF8); // only bits 2:0 exist
        }
    }

    // Blocks until a line (or the end) arrives on stdin. avrdude waits for
    // the answer meanwhile; its own timeout is five seconds.
    static void hold()
    {
        std::fputs("held\n", stdout);
        std::fflush(stdout);
        char c = 0;
        while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        }
    }

    void erase()
    {
        std::fill(flash_.begin(), flash_.end(), 0xFF);
        // EESAVE (high fuse bit 3, active low) keeps the EEPROM through an erase.
        if ((hfuse_ & 0x08) != 0)
            std::fill(eeprom_.begin(), eeprom_.end(), 0xFF);
        lock_ = 0xFF;
    }

    Bytes* memory(std::uint8_t type)
    {
        return type == 'F' ? &flash_ : type == 'E' ? &eeprom_ : nullptr;
    }

    // Like the Arduino bootloaders, take the loaded address as a word address
    // for EEPROM too: avrdude sends it that way to the arduino programmer.
    std::size_t start() const { return std::size_t{address_} * 2; }

    // Addresses past the end wrap round, as the chip ignores the address bits
    // beyond its memory's size.

    Bytes write_block(std::uint8_t type, std::size_t size, const std::uint8_t* data)
    {
        Bytes* mem = memory(type);
        if (mem == nullptr)
            return {kInSync, kFailed};
        for (std::size_t i = 0; i < size; ++i)
            (*mem)[(start() + i) % mem->size()] = data[i];
        return {kInSync, kOk};
    }

    Bytes read_block(std::uint8_t type, std::size_t size)
    {
        const Bytes* mem = memory(type);
        if (mem == nullptr)
            return {kInSync, kFailed};
        Bytes reply{kInSync};
        for (std::size_t i = 0; i < size; ++i)
            reply.push_back((*mem)[(start() + i) % mem->size()]);
        reply.push_back(kOk);
        return reply;
    }

    Bytes flash_;
    Bytes eeprom_;
    std::uint8_t lock_;
    std::uint8_t lfuse_;
    std::uint8_t hfuse_;
    std::uint8_t efuse_;
    std::uint8_t calibration_;
    unsigned address_ = 0;
    unsigned long hold_at_page_;
    unsigned long flash_pages_ = 0;
};

std::size_t fixed_parameter_count(std::uint8_t command)
{
    switch (command) {
    case kGetParameter:
        return 1;
    case kSetParameter:
    case kLoadAddress:
        return 2;
    case kReadPage:
        return 3;
    case kUniversal:
        return 4;
    case kSetDevice:
        return 20;
    default:
        return 0; // also for unknown commands, answered kUnknown when an EOP follows
    }
}

// Length of the first command in `in` with its EOP: 0 while it is still
// incomplete, -1 when it is malformed.
std::ptrdiff_t command_length(const Bytes& in)
{
    if (in.empty())
        return 0;
    std::size_t parameters = fixed_parameter_count(in[0]);
    const bool sized = in[0] == kSetDeviceExt || in[0] == kProgPage || in[0] == kReadPage;
    if (sized && in.size() < 3)
        return 0;
    if (in[0] == kSetDeviceExt) {
        parameters = in[1]; // the count includes itself
        if (parameters == 0 || parameters > kMaxExtParams)
            return -1;
    } else if (sized) {
        const std::size_t block = static_cast<std::size_t>(in[1] << 8 | in[2]);
        if (block > kMaxBlock)
            return -1;
        if (in[0] == kProgPage)
            parameters = 3 + block;
    }
    if (in.size() < parameters + 2)
        return 0;
    return in[parameters + 1] == kEop ? static_cast<std::ptrdiff_t>(parameters + 2) : -1;
}

// Write all of `reply`, but give up after a second without progress: when the
// avrdude that asked has gone away, nobody drains the terminal and a blocking
// write would hang the emulator.
void send(int master, const Bytes& reply)
{
    std::size_t done = 0;
    while (done < reply.size()) {
        const ssize_t n = write(master, reply.data() + done, reply.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        pollfd out{master, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && poll(&out, 1, 1000) == 1)
            continue;
        return;
    }
}

void answer_pending(int master, Device& device, Bytes& pending)
{
    for (;;) {
        const std::ptrdiff_t length = command_length(pending);
        if (length == 0)
            return;
        if (length < 0) {
            // Out of step with the sender: forget everything received, as
            // avrdude resynchronises with fresh GET_SYNCs after a NOSYNC.
            pending.clear();
            send(master, {kNoSync});
            return;
        }
        const Bytes command(pending.begin(), pending.begin() + length);
        pending.erase(pending.begin(), pending.begin() + length);
        send(master, device.answer(command));
    }
}

struct Terminal
{
    int master = -1;
    int slave = -1;
    std::string slave_name;
};

void make_raw(int fd)
{
    termios mode{};
    if (tcgetattr(fd, &mode) != 0)
        fail("tcgetattr");
    cfmakeraw(&mode);
    if (tcsetattr(fd, TCSANOW, &mode) != 0)
        fail("tcsetattr");
}

Terminal open_terminal()
{
    Terminal t;
    t.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (t.master < 0)
        fail("posix_openpt");
    if (grantpt(t.master) != 0 || unlockpt(t.master) != 0)
        fail("grantpt/unlockpt");
    const char* name = ptsname(t.master);
    if (name == nullptr)
        fail("ptsname");
    t.slave_name = name;
    // Hold the slave side open for good: while no process has it open, reads
    // on the master fail with EIO, and avrdude closes the port after each
    // run. This descriptor is never read, so it takes no bytes from avrdude.
    t.slave = open(name, O_RDWR | O_NOCTTY);
    if (t.slave < 0)
        fail("open slave");
    make_raw(t.master);
    make_raw(t.slave);
    if (fcntl(t.master, F_SETFL, fcntl(t.master, F_GETFL) | O_NONBLOCK) != 0)
        fail("fcntl");
    return t;
}

void place_link(const std::string& link, const std::string& target)
{
    struct stat status
    {
    };
    if (lstat(link.c_str(), &status) == 0) {
        if (!S_ISLNK(status.st_mode)) {
            std::fprintf(stderr, "avr_device_emulator: %s exists and is not a symbolic link\n",
                         link.c_str());
            std::exit(1);
        }
        if (unlink(link.c_str()) != 0)
            fail("unlink");
    }
    if (symlink(target.c_str(), link.c_str()) != 0)
        fail("symlink");
}

void remove_link(const std::string& link, const std::string& target)
{
    // Another emulator may have taken the name over since: leave its link be.
    std::array<char, PATH_MAX> buffer{};
    const ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
    if (n > 0 && std::string_view(buffer.data(), static_cast<std::size_t>(n)) == target)
        unlink(link.c_str());
}

volatile std::sig_atomic_t stop_requested = 0;

void request_stop(int)
{
    stop_requested = 1;
}

// SIGTERM and SIGINT stay blocked except while waiting in ppoll(), so one that
// arrives between two waits is not lost. Returns the mask to wait with.
sigset_t catch_stop_signals()
{
    struct sigaction action
    {
    };
    action.sa_handler = request_stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigset_t waiting;
    sigprocmask(SIG_BLOCK, &stops, &waiting);
    sigdelset(&waiting, SIGTERM);
    sigdelset(&waiting, SIGINT);
    return waiting;
}

// False once stdin has reached its end (or is unusable).
bool stdin_still_open()
{
    std::array<char, 256> scrap{};
    const ssize_t n = read(STDIN_FILENO, scrap.data(), scrap.size());
    return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
}

// Serves until asked to stop; `device` is null for a device that never answers.
// Returns false on a terminal failure.
bool serve(int master, Device* device, const sigset_t& waiting)
{
    Bytes pending;
    std::array<std::uint8_t, 4096> chunk{};
    while (stop_requested == 0) {
        std::array<pollfd, 2> fds{{{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}}};
        // avrdude never pauses inside a command, so a part left waiting for a
        // second comes from a run that was cut off; the next run's GET_SYNC
        // must not be taken for the rest of it.
        const timespec quiet{1, 0};
        const int ready =
            ppoll(fds.data(), fds.size(), pending.empty() ? nullptr : &quiet, &waiting);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            std::perror("avr_device_emulator: ppoll");
            return false;
        }
        if (ready == 0) {
            pending.clear();
            continue;
        }
        if (fds[1].revents != 0 && !stdin_still_open())
            return true;
        if (fds[0].revents == 0)
            continue;
        const ssize_t n = read(master, chunk.data(), chunk.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            std::perror("avr_device_emulator: reading the terminal");
            return false;
        }
        if (device == nullptr)
            continue;
        pending.insert(pending.end(), chunk.begin(), chunk.begin() + n);
        answer_pending(master, *device, pending);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse_options(argc, argv);
    const Terminal terminal = open_terminal();
    place_link(options.link, terminal.slave_name);
    const sigset_t waiting = catch_stop_signals();
    Device device(options);

    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    const bool served = serve(terminal.master, options.silent ? nullptr : &device, waiting);
    remove_link(options.link, terminal.slave_name);
    return served ? 0 : 1;
}
