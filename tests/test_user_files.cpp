#include "platform/serial_ports.h"
#include "platform/user_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(FilesDirFor, BesideTheProgramWhenWritableElseTheUsersDataFolder)
{
    struct Case
    {
        bool writable;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An XDG data folder counts only when it is an absolute path: null, empty and "relative" fall
    // back to .local/share under home. With neither variable set, the program's own folder is the
    // answer even though it is not writable.
    const Case cases[] = {
        {true, "/x/data", "/home/u", "/opt/korvel/"},
        {false, "/x/data", "/home/u", "/x/data/korvel/"},
        {false, nullptr, "/home/u", "/home/u/.local/share/korvel/"},
        {false, "", "/home/u", "/home/u/.local/share/korvel/"},
        {false, "relative", "/home/u", "/home/u/.local/share/korvel/"},
        {false, nullptr, nullptr, "/opt/korvel/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilesDirFor("/opt/korvel/", c.writable, c.xdgDataHome, c.home), c.expected)
            << c.writable << ' ' << (c.xdgDataHome ? c.xdgDataHome : "null");
    }
    // A writable /usr/local/bin/ is still refused, so a program run by root does not put its files
    // among the system's binaries.
    EXPECT_EQ(FilesDirFor("/usr/local/bin/", true, nullptr, "/root"), "/root/.local/share/korvel/");
}

TEST(PresentSerialPorts, ListsUsbSerialDevicesSorted)
{
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/korvel-dev-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    for (const char* name : {"ttyUSB1", "ttyACM0", "ttyUSB0", "ttyS0", "tty", "usbmon0"}) {
        std::ofstream(dir / name);
    }
    EXPECT_EQ(PresentSerialPorts(dir.string()),
              (std::vector<std::string>{dir / "ttyACM0", dir / "ttyUSB0", dir / "ttyUSB1"}));
    EXPECT_TRUE(PresentSerialPorts((dir / "missing").string()).empty());
    fs::remove_all(dir);
}

TEST(PortListEntries, FixedPortsThenDevicesThenTheirLinksWithoutGoneOnes)
{
    char pattern[] = "/tmp/korvel-dev-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    for (const char* name : {"ttyUSB0", "ttyACM1", "ttyS9"}) {
        std::ofstream(dir / name);
    }
    const fs::path byId = dir / "serial" / "by-id";
    fs::create_directories(byId);
    fs::create_symlink("../../ttyACM1", byId / "usb-Arduino__www.arduino.cc__0043_7573-if00");
    fs::create_symlink("../../ttyUSB0", byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    // Links resolve from by-id, so ../../ttyUSB3 means ttyUSB3 in the test folder. It was never
    // created, and the dangling link must be left out.
    fs::create_symlink("../../ttyUSB3", byId / "usb-unplugged-if00-port0"); // device gone

    const std::vector<std::string> fixed{"/dev/ttyS0",    "/dev/ttyS1",    "/dev/ttyS2",
                                         "/dev/parport0", "/dev/parport1", "usb"};
    std::vector<std::string> expected = fixed;
    for (const fs::path& port :
         {dir / "ttyACM1", dir / "ttyUSB0", byId / "usb-Arduino__www.arduino.cc__0043_7573-if00",
          byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"}) {
        expected.push_back(port.string());
    }
    EXPECT_EQ(PortListEntries(dir.string()), expected);

    fs::remove(dir / "ttyUSB0"); // unplugged: the device and its link go
    // The six fixed ports fill indexes 0 to 5 and ttyACM1 is 6, so 7 is ttyUSB0. Its link is the
    // last entry, which pop_back drops.
    expected.erase(expected.begin() + 7);
    expected.pop_back();
    EXPECT_EQ(PortListEntries(dir.string()), expected);

    fs::remove_all(dir);
    EXPECT_EQ(PortListEntries(dir.string()), fixed);
}

} // namespace
