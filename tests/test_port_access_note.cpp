/*
 * Checks the one-line notes that tell a user why a port or a USB programmer cannot be opened and
 * what to do about it. The state of the device is handed in as a DeviceAccess value, so the cases
 * need no hardware and no particular group membership. An empty note means there is nothing to
 * say.
 */
#include "jobs/port_access_note.h"

#include <gtest/gtest.h>

namespace {

TEST(PortAccessNote, OneLineForAPortThatCannotBeOpened)
{
    const DeviceAccess missing{};
    const DeviceAccess usable{true, true, true, "dialout"};
    // As the cases use them, the flags say in order that the device is there, that this user may
    // open it, and that joining its group would help. The last one alone is not enough: with the
    // group root or an empty group name the note falls back to the general wording.
    const DeviceAccess notInGroup{true, false, true, "dialout"};
    struct Case
    {
        const char* port;
        DeviceAccess access;
        const char* expected;
    };
    // The question about the board belongs to ttyUSB, ttyACM and by-id ports, so ttyS4 goes
    // without it. Only the port's own name counts: /home/u/ttyUSB.log/x has ttyUSB in a folder
    // name and gets no question either.
    const Case cases[] = {
        // No path: avrdude's own business.
        {"usb", missing, ""},
        {"", missing, ""},
        {"net:localhost:4242", missing, ""},
        {"ttyUSB0", missing, ""},
        // Not there.
        {"/dev/ttyUSB0", missing,
         "Korvel: no device /dev/ttyUSB0 is present. Is the board plugged in?"},
        {"/dev/ttyACM3", missing,
         "Korvel: no device /dev/ttyACM3 is present. Is the board plugged in?"},
        {"/dev/serial/by-id/usb-Arduino_Uno-if00", missing,
         "Korvel: no device /dev/serial/by-id/usb-Arduino_Uno-if00 is present. Is the board "
         "plugged in?"},
        {"/dev/ttyS4", missing, "Korvel: no device /dev/ttyS4 is present."},
        {"/home/u/ttyUSB.log/x", missing, "Korvel: no device /home/u/ttyUSB.log/x is present."},
        // There, and usable.
        {"/dev/ttyUSB0", usable, ""},
        {"/dev/ttyS0", DeviceAccess{true, true, false, "root"}, ""},
        // There, but not for this user.
        {"/dev/ttyUSB0", notInGroup,
         "Korvel: you may not open /dev/ttyUSB0: it belongs to the group dialout. Join it with "
         "'sudo usermod -aG dialout $USER', then log in again."},
        {"/dev/parport0", DeviceAccess{true, false, true, "lp"},
         "Korvel: you may not open /dev/parport0: it belongs to the group lp. Join it with 'sudo "
         "usermod -aG lp $USER', then log in again."},
        {"/dev/ttyUSB0", DeviceAccess{true, false, true, "root"},
         "Korvel: you may not open /dev/ttyUSB0: you need the right to read and write it."},
        {"/dev/ttyUSB0", DeviceAccess{true, false, false, "dialout"},
         "Korvel: you may not open /dev/ttyUSB0: you need the right to read and write it."},
        {"/dev/ttyUSB0", DeviceAccess{true, false, true, ""},
         "Korvel: you may not open /dev/ttyUSB0: you need the right to read and write it."},
        // A typed control sequence must not act on the terminal it is shown in.
        {"/dev/ttyUSB0\x1b]0;x\x07", missing,
         "Korvel: no device /dev/ttyUSB0?]0;x? is present. Is the board plugged in?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortAccessNote(c.port, c.access), c.expected) << c.port;
    }
}

TEST(UsbAccessNote, NamesTheProgrammerItsNodeAndTheFix)
{
    // Where joining a group would not help, the note offers a udev rule instead, with the USB id
    // split at its colon: 16c0:05dc gives idVendor 16c0 and idProduct 05dc.
    const struct
    {
        DeviceAccess access;
        const char* expected;
    } cases[] = {
        {DeviceAccess{true, true, false, "root"}, ""},
        {DeviceAccess{}, ""}, // gone again: avrdude says it finds none
        {DeviceAccess{true, false, true, "plugdev"},
         "Korvel: you may not open the USBasp (16c0:05dc) at /dev/bus/usb/001/004: it belongs to "
         "the group plugdev. Join it with 'sudo usermod -aG plugdev $USER', then log in again."},
        {DeviceAccess{true, false, false, "root"},
         "Korvel: you may not open the USBasp (16c0:05dc) at /dev/bus/usb/001/004. Give yourself "
         "access with a udev rule: put 'SUBSYSTEM==\"usb\", ATTR{idVendor}==\"16c0\", "
         "ATTR{idProduct}==\"05dc\", TAG+=\"uaccess\"' into "
         "/etc/udev/rules.d/70-avr-programmer.rules, then plug it in again."},
    };
    for (const auto& [access, expected] : cases) {
        EXPECT_EQ(UsbAccessNote("USBasp", "16c0:05dc", "/dev/bus/usb/001/004", access), expected);
    }
    EXPECT_EQ(UsbAccessNote("USB\x1b[2Jasp", "16c0:05dc", "/dev/bus/usb/001/004",
                            DeviceAccess{true, false, true, "plugdev"})
                  .find('\x1b'),
              std::string::npos);
    // An id without a colon cannot fill in the vendor and product of a rule, so no note is given
    // rather than a useless one.
    EXPECT_EQ(
        UsbAccessNote("x", "bad", "/dev/bus/usb/001/004", DeviceAccess{true, false, false, ""}),
        "");
}

} // namespace
