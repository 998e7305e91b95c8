/*
 * Checks how ports and USB programmers get readable names, and how programmer ids are read from
 * avrdude's configuration text. MachineFixture builds a system folder and a device folder under a
 * temporary root, and its tests pass these paths to the functions, so the hardware of the real
 * machine plays no part. UsbDevice writes a device's id files and Terminal adds the links that
 * lead from a terminal's name to that device. The later tests need no such machine; one reads the
 * installed configuration and is skipped where there is none.
 */
#include "platform/port_names.h"
#include "platform/usb_programmers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A made-up machine: its sysfs and /dev folders as the kernel and udev lay
// them out, with an Arduino Uno on ttyACM0, an FTDI cable whose product name
// holds control characters on ttyUSB0, a USBasp and an AVRISP mkII without a
// product name on the bus, and a USB hub that is no programmer.
class MachineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep runs at the same time apart; a folder left over
        // under the same name is cleared before use.
        root = fs::temp_directory_path() /
               ("korvel-ports-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        sys = root / "sys";
        dev = root / "dev";
        const fs::path bus = sys / "devices/pci0000:00/0000:00:14.0/usb1";
        UsbDevice(bus / "1-1", "2341", "0043", "Arduino Uno", "Arduino (www.arduino.cc)", 1, 2);
        Terminal(bus / "1-1/1-1:1.0", "tty/ttyACM0", "ttyACM0");
        UsbDevice(bus / "1-2", "0403", "6001", "FT232R\x1b]0;owned\x07 UART", "FTDI", 1, 3);
        // A USB serial converter puts one more folder between its terminal
        // and the interface.
        Terminal(bus / "1-2/1-2:1.0", "ttyUSB0/tty/ttyUSB0", "ttyUSB0");
        // Ids in capitals: the tests expect 16c0:05dc, so both matching and display must not
        // depend on case. Bus 1 and device 4 end up in the node's path as 001/004.
        UsbDevice(bus / "1-3", "16C0", "05DC", "USBasp", "www.fischl.de", 1, 4);
        // With no product name of its own, this one is shown under the id from the programmer
        // list, avrispmkII.
        UsbDevice(bus / "1-4", "03eb", "2104", "", "", 1, 5);
        UsbDevice(bus / "1-5", "05e3", "0610", "USB2.0 Hub", "", 1, 6);
        fs::create_directories(bus / "1-3/1-3:1.0"); // an interface: no ids
        fs::create_directories(sys / "bus/usb/devices");
        // The bus folder is flat and holds interfaces next to devices. 1-3:1.0 has no id files and
        // has to be passed over.
        for (const char* device : {"1-1", "1-2", "1-3", "1-3:1.0", "1-4", "1-5"}) {
            fs::create_directory_symlink(bus / device, sys / "bus/usb/devices" / device);
        }
        // The terminals are character devices (stood in for by /dev/null);
        // by-id links lead to them, one to a plain file, one nowhere.
        fs::create_directories(dev / "serial/by-id");
        fs::create_symlink("/dev/null", dev / "ttyACM0");
        fs::create_symlink("/dev/null", dev / "ttyUSB0");
        // Opening the stream is enough to create an empty plain file.
        std::ofstream(dev / "ttyACM9");
        fs::create_symlink("../../ttyACM0", dev / "serial/by-id/usb-Arduino_Uno_7573-if00");
        fs::create_symlink("../../ttyACM9", dev / "serial/by-id/usb-Plain_File-if00");
        // Neither this link nor the one to the plain file may be listed; of the three by-id links
        // only the one to ttyACM0 leads to a character device.
        fs::create_symlink("../../ttyACM5", dev / "serial/by-id/usb-Gone-if00");
    }

    // remove_all deletes links without following them, so /dev/null survives.
    void TearDown() override { fs::remove_all(root); }

    static void Write(const fs::path& file, const std::string& text)
    {
        // The line end is written as sysfs does it, so the readers have to strip it.
        std::ofstream(file) << text << '\n';
    }

    static void UsbDevice(const fs::path& dir, const std::string& vid, const std::string& pid,
                          const std::string& product, const std::string& maker, int bus, int device)
    {
        fs::create_directories(dir);
        Write(dir / "idVendor", vid);
        Write(dir / "idProduct", pid);
        // An empty argument means no file at all, which is how a device without that text looks.
        if (!product.empty()) {
            Write(dir / "product", product);
        }
        if (!maker.empty()) {
            Write(dir / "manufacturer", maker);
        }
        Write(dir / "busnum", std::to_string(bus));
        Write(dir / "devnum", std::to_string(device));
    }

    // /sys/class/tty/<name> leads to the terminal's folder below the
    // interface, whose "device" leads back up to where the terminal hangs.
    void Terminal(const fs::path& interface, const std::string& below, const std::string& name)
    {
        const fs::path terminal = interface / below;
        fs::create_directories(terminal);
        // Two levels up from the terminal. For tty/ttyACM0 that is the interface itself, for
        // ttyUSB0/tty/ttyUSB0 the ttyUSB0 folder below it, so the search for the ids must climb
        // one folder further there.
        fs::create_directory_symlink(terminal.parent_path().parent_path(), terminal / "device");
        fs::create_directories(sys / "class/tty");
        fs::create_directory_symlink(terminal, sys / "class/tty" / name);
    }

    fs::path root, sys, dev;
};

// usbtiny is not plugged into the made-up machine, so it must not turn up in any result.
const std::vector<UsbProgrammerId> kProgrammers = {
    {"usbasp", 0x16c0, 0x05dc}, {"avrispmkII", 0x03eb, 0x2104}, {"usbtiny", 0x1781, 0x0c9f}};

TEST_F(MachineFixture, EachPortShowsWhatTheSystemKnowsOfItsDevice)
{
    const std::string d = dev.string();
    // The order counts too. A plain "usb" stays, followed by one more per programmer found, each
    // still with "usb" as its port. The hub is missing because its ids are not in kProgrammers.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/dev/ttyS0", "/dev/ttyS0"},
        {"/dev/ttyS1", "/dev/ttyS1"},
        {"/dev/ttyS2", "/dev/ttyS2"},
        {"/dev/parport0", "/dev/parport0"},
        {"/dev/parport1", "/dev/parport1"},
        {"usb", "usb"},
        {"usb", "usb \u2014 USBasp (16c0:05dc)"},
        {"usb", "usb \u2014 avrispmkII (03eb:2104)"},
        {d + "/ttyACM0", d + "/ttyACM0 \u2014 Arduino Uno, Arduino (www.arduino.cc) (2341:0043)"},
        // A plain file is listed as before, only without a name.
        {d + "/ttyACM9", d + "/ttyACM9"},
        {d + "/ttyUSB0", d + "/ttyUSB0 \u2014 FT232R?]0;owned? UART, FTDI (0403:6001)"},
        {d + "/serial/by-id/usb-Arduino_Uno_7573-if00",
         d + "/serial/by-id/usb-Arduino_Uno_7573-if00 \u2014 Arduino Uno, Arduino "
             "(www.arduino.cc) (2341:0043)"},
    };
    std::vector<std::pair<std::string, std::string>> entries;
    for (const PortListEntry& entry : NamedPortListEntries(d, sys.string(), kProgrammers)) {
        entries.emplace_back(entry.port, entry.label);
    }
    EXPECT_EQ(entries, expected);
}

TEST_F(MachineFixture, ProgrammersOnTheBusWithTheirDeviceNodes)
{
    // The node's path is put together from busnum and devnum, each padded to three digits: 1 and 5
    // give /dev/bus/usb/001/005.
    const std::vector<PresentUsbProgrammer> present =
        PresentUsbProgrammers(sys.string(), "/dev", kProgrammers);
    // Stops the test here on a wrong count, as the lines below index both elements.
    ASSERT_EQ(present.size(), 2u);
    EXPECT_EQ(present[0].name, "USBasp");
    EXPECT_EQ(present[0].usbId, "16c0:05dc");
    EXPECT_EQ(present[0].deviceNode, "/dev/bus/usb/001/004");
    EXPECT_EQ(present[1].name, "avrispmkII");
    EXPECT_EQ(present[1].deviceNode, "/dev/bus/usb/001/005");
    EXPECT_TRUE(PresentUsbProgrammers(sys.string(), "/dev", {}).empty());
}

TEST_F(MachineFixture, NoSystemFolderLeavesThePortsUnnamed)
{
    const std::vector<PortListEntry> entries =
        NamedPortListEntries(dev.string(), (root / "no-sys").string(), kProgrammers);
    ASSERT_EQ(entries.size(), 10u); // six fixed, two terminals, a plain file, one link
    for (const PortListEntry& entry : entries) {
        EXPECT_EQ(entry.label, entry.port);
    }
    // The made-up machine has no class/tty entry for ttyS0, so there is no name to give. A name
    // with folder parts in it gives none either.
    EXPECT_EQ(SerialDeviceName(sys.string(), "ttyS0"), "");
    EXPECT_EQ(SerialDeviceName(sys.string(), "../../etc"), "");
}

TEST(UsbDeviceName, ProductMakerAndIds)
{
    const fs::path dir =
        fs::temp_directory_path() / ("korvel-usb-name-" + std::to_string(::getpid()));
    // A null pointer leaves the file out. The maker is dropped when the product already contains
    // it in any case: "Arduino Uno" by "arduino" shows the product alone.
    const struct
    {
        const char* product;
        const char* maker;
        const char* name;
    } cases[] = {
        {"Uno R3", "Arduino SA", "Uno R3, Arduino SA (2341:0043)"},
        {"Arduino Uno", "arduino", "Arduino Uno (2341:0043)"},
        {nullptr, "Arduino SA", "Arduino SA (2341:0043)"},
        {nullptr, nullptr, "(2341:0043)"},
        {"Tab\there", nullptr, "Tab?here (2341:0043)"},
    };
    for (const auto& c : cases) {
        // Starts from an empty folder, or a product or maker file from the case before would leak
        // into this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "idVendor") << "2341\n";
        std::ofstream(dir / "idProduct") << "0043\n";
        if (c.product != nullptr) {
            // Ends in CR and LF: both must be cut off, while the tab inside a name turns into a
            // question mark.
            std::ofstream(dir / "product") << c.product << "\r\n";
        }
        if (c.maker != nullptr) {
            std::ofstream(dir / "manufacturer") << c.maker << '\n';
        }
        EXPECT_EQ(UsbDeviceName(dir.string()), c.name);
    }
    // The last case left a product file, yet without a vendor id there is no name at all.
    fs::remove(dir / "idVendor");
    EXPECT_EQ(UsbDeviceName(dir.string()), "");
    fs::remove_all(dir);
}

TEST(PrintableName, ControlCharactersNeverShowRaw)
{
    EXPECT_EQ(PrintableName("plain \xc3\xa9"), "plain \xc3\xa9");
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // DEL, 0x7f, counts as a control character, while the UTF-8 bytes above pass unchanged.
    EXPECT_EQ(PrintableName(std::string("a\0b\nc\x1b\x7f", 7)), "a?b?c??");
}

TEST(ScanUsbProgrammerIds, ReadsIdsWithTheirParentsAndSkipsParts)
{
    // What must drop out: ids in comments, ids of a part, a programmer without an id, and values
    // that are no number or exceed 16 bits, such as 0x10000. "loop" names itself as parent, so
    // following parents has to end. The last definition lacks its closing semicolon and still
    // counts.
    const std::string conf = R"(# usbvid = 0x1111; in a comment
programmer
    id       = "usbasp";
    desc     = "USBasp, http://www.fischl.de/usbasp/";
    usbvid   = 0x16c0; # VOTI
    usbpid   = 0x05dc;
;
programmer parent "usbasp"
    id       = "usbasp-clone";
    usbpid   = 0x05dc, 0X05DD ,bad, 0x10000;
;
programmer parent "usbasp"
    id       = "nibobee";
;
programmer
    id       = "stk500";
;
part
    id       = "m328p";
    usbvid   = 0x2222;
    usbpid   = 0x3333;
;
programmer parent "loop"
    id       = "loop";
;
programmer
    usbvid   = 0x4444;
    usbpid   = 0x5555;
;
programmer
    id       = "avrispmkII";
    type     = "stk500v2";
    connection_type = usb;
;
programmer parent "avrispmkII"
    id       = "avrisp2";
;
programmer
    id       = "atmelice";
    type     = "jtagice3";
    connection_type = usb;
    usbpid   = 0x2141;
;
programmer
    id       = "stk500v2-serial";
    type     = "stk500v2";
    connection_type = serial;
;
programmer
    id       = "decimal";
    usbvid   = 5824;
    usbpid   = 1500;
)";
    // usbasp-clone has two product ids and so two entries, both with its parent's vendor 0x16c0.
    // atmelice gives only 0x2141 and gets the vendor filled in; stk500v2-serial gets nothing, as
    // its connection is not USB.
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {"usbasp", 0x16c0, 0x05dc},
        {"usbasp-clone", 0x16c0, 0x05dc},
        {"usbasp-clone", 0x16c0, 0x05dd},
        {"nibobee", 0x16c0, 0x05dc},
        // avrdude's own ids where the definition gives none or no vendor.
        {"avrispmkII", 0x03eb, 0x2104},
        {"avrisp2", 0x03eb, 0x2104},
        {"atmelice", 0x03eb, 0x2141},
        {"decimal", 5824, 1500},
    };
    std::vector<std::tuple<std::string, int, int>> ids;
    for (const UsbProgrammerId& id : ScanUsbProgrammerIds(conf)) {
        ids.emplace_back(id.id, id.vid, id.pid);
    }
    EXPECT_EQ(ids, expected);
}

TEST(ScanUsbProgrammerIds, FindsTheCommonProgrammersInTheSystemsConfiguration)
{
    std::ifstream file("/etc/avrdude.conf");
    if (!file) {
        GTEST_SKIP() << "no /etc/avrdude.conf";
    }
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    const std::vector<UsbProgrammerId> ids = ScanUsbProgrammerIds(text);
    // Looks for single entries, since an installed configuration may list many others in an order
    // of its own.
    const auto has = [&](const char* id, std::uint16_t vid, std::uint16_t pid) {
        return std::any_of(ids.begin(), ids.end(), [&](const UsbProgrammerId& p) {
            return p.id == id && p.vid == vid && p.pid == pid;
        });
    };
    EXPECT_TRUE(has("usbasp", 0x16c0, 0x05dc));
    EXPECT_TRUE(has("usbtiny", 0x1781, 0x0c9f));
    EXPECT_TRUE(has("avrispmkII", 0x03eb, 0x2104));
    EXPECT_TRUE(has("atmelice", 0x03eb, 0x2141));
}

} // namespace
