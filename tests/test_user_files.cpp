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
    EXPECT_EQ(FilesDirFor("/usr/local/bin/", true, nullptr, "/root"), "/root/.local/share/korvel/");
}

TEST(PresentSerialPorts, ListsUsbSerialDevicesSorted)
{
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

} // namespace
