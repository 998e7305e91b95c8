"""A start with a file, handed to the running window, and the port list's
names for the devices of a made-up machine, read through AT-SPI."""

import os
import subprocess
import unittest

from desktop import (CATALOGUE, TIMEOUT, DesktopTest, click, extents, key, role, text_of,
                     transient_for, walk, wait_for)

PROGRAMMING, SETUP = 0, 1
BOARD = "Arduino Uno (2341:0043)"
PROGRAMMER = "usb \u2014 USBasp (16c0:05dc)"


class StartWithAFileTest(DesktopTest):

    def run_korvel(self, *arguments):
        """A second start, from the test's folder, as a user's shell does it."""
        return subprocess.run([os.path.join(self.korvel.program_dir, "korvel"), *arguments],
                              cwd=self.korvel.folder, timeout=TIMEOUT,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def file_box(self, group):
        """The text box of the Programming page in the FLASH or EEPROM group."""
        return wait_for(lambda: next((a for a in self.korvel.controls(PROGRAMMING, "text")
                                      if group in a.description), None),
                        f"no file box in the {group} group")

    def wait_box_text(self, group, text):
        return wait_for(lambda: text_of(self.file_box(group)) == text,
                        f"the {group} box never read {text!r}, "
                        f"but {text_of(self.file_box(group))!r}")

    def test_a_start_with_a_file_fills_the_running_window(self):
        folder = self.korvel.folder
        for name in ("blink.hex", "Data.EEP"):
            self.korvel.write(folder, name, ":00000001FF\n")
        self.korvel.show_page(PROGRAMMING)
        for name, group in (("blink.hex", "FLASH"), ("Data.EEP", "EEPROM")):
            with self.subTest(name=name):
                start = self.run_korvel(name)
                self.assertEqual(start.returncode, 0, start.stderr)
                self.wait_box_text(group, os.path.join(folder, name))
                # The whole path also reaches a screen reader.
                self.assertIn(os.path.join(folder, name), self.file_box(group).description)
        self.assertEqual(len(self.korvel.windows("Korvel")), 1)

    def test_without_a_window_a_start_with_a_file_opens_one_with_it(self):
        self.korvel.stop()
        self.korvel.write(self.korvel.folder, "first.eep", "")
        self.korvel.arguments = ["first.eep"]
        self.korvel.start()
        self.wait_box_text("EEPROM", os.path.join(self.korvel.folder, "first.eep"))
        self.assertEqual(text_of(self.file_box("FLASH")), "")

    def test_a_missing_file_is_said_and_changes_nothing(self):
        self.korvel.write(self.korvel.folder, "kept.hex", "")
        self.assertEqual(self.run_korvel("kept.hex").returncode, 0)
        kept = os.path.join(self.korvel.folder, "kept.hex")
        self.wait_box_text("FLASH", kept)
        self.assertEqual(self.run_korvel("gone.hex").returncode, 0)
        box = self.korvel.dialog("Error")
        self.assertEqual(transient_for(box), self.korvel.main_window().id)
        error = wait_for(lambda: self.korvel.top_level("Error"), "no accessible error box")
        text = wait_for(lambda: next((a.name for a in walk(error)
                                      if role(a) == "label" and "gone.hex" in a.name), None),
                        "the error box does not name the file")
        self.assertIn(os.path.join(self.korvel.folder, "gone.hex"), text)
        key("Return")
        wait_for(lambda: self.korvel.windows("Error") == [], "the error box stayed up")
        self.assertEqual(text_of(self.file_box("FLASH")), kept)


class PortNamesTest(DesktopTest):

    def test_the_port_list_names_each_device(self):
        # Started again on the made-up machine, with a catalogue that gives
        # the USBasp its USB ids.
        self.korvel.stop()
        machine = lay_out_machine(self.korvel.folder)
        self.korvel.write(self.korvel.program_dir, "avrdude.conf", CATALOGUE.replace(
            'type  = "usbasp";', 'type  = "usbasp";\n  usbvid = 0x16c0;\n  usbpid = 0x05dc;'))
        self.korvel.env.update(KORVEL_DEVICE_FOLDER=machine["dev"],
                               KORVEL_SYSTEM_FOLDER=machine["sys"])
        self.korvel.start()
        self.korvel.show_page(SETUP)
        ports = wait_for(lambda: next((a for a in self.korvel.controls(SETUP, "combo box")
                                       if a.name == "/dev/null"), None),
                         "no port box reading /dev/null")
        # The arrow opens an editable box's list; a click on its text does not.
        x, y, width, height = extents(ports)
        click(x + width - 6, y + height // 2)
        terminal = os.path.join(machine["dev"], "ttyACM0")
        names = wait_for(
            lambda: (lambda items: items if f"{terminal} \u2014 {BOARD}" in items else None)(
                [a.name for a in walk(ports) if role(a) == "list item"]),
            "the open port list never named the board")
        self.assertIn(PROGRAMMER, names)
        self.assertIn("usb", names)
        self.assertIn("/dev/ttyS0", names)
        # Picked, the board's port is its path alone.
        # Once the list is on the screen: up to its first item, whichever was
        # current, then down to the board.
        wait_for(lambda: [w for w in self.korvel.windows(None) if w.override_redirect],
                 "the port list is not on the screen")
        for _ in names:
            key("Up")
        for _ in range(names.index(f"{terminal} \u2014 {BOARD}")):
            key("Down")
        key("Return")
        wait_for(lambda: terminal in [a.name for a in self.korvel.controls(SETUP, "combo box")],
                 f"the port box does not read the board's path ({names}), but "
                 f"{[a.name for a in self.korvel.controls(SETUP, 'combo box')]}")


def lay_out_machine(folder):
    """sysfs and /dev folders with an Arduino Uno on ttyACM0 and a USBasp on
    the bus; the terminal is a character device (a link to /dev/null)."""
    sys_dir = os.path.join(folder, "sys")
    dev_dir = os.path.join(folder, "dev")
    usb = os.path.join(sys_dir, "devices", "usb1")
    board = os.path.join(usb, "1-1")
    terminal = os.path.join(board, "1-1:1.0", "tty", "ttyACM0")
    programmer = os.path.join(usb, "1-2")
    os.makedirs(terminal)
    os.makedirs(programmer)
    for device, values in ((board, {"idVendor": "2341", "idProduct": "0043",
                                    "product": "Arduino Uno"}),
                           (programmer, {"idVendor": "16c0", "idProduct": "05dc",
                                         "product": "USBasp", "busnum": "1", "devnum": "4"})):
        for name, value in values.items():
            with open(os.path.join(device, name), "w") as f:
                f.write(value + "\n")
    os.symlink(os.path.join(board, "1-1:1.0"), os.path.join(terminal, "device"))
    os.makedirs(os.path.join(sys_dir, "class", "tty"))
    os.symlink(terminal, os.path.join(sys_dir, "class", "tty", "ttyACM0"))
    os.makedirs(os.path.join(sys_dir, "bus", "usb", "devices"))
    for device in (board, programmer):
        os.symlink(device, os.path.join(sys_dir, "bus", "usb", "devices",
                                        os.path.basename(device)))
    os.makedirs(dev_dir)
    os.symlink("/dev/null", os.path.join(dev_dir, "ttyACM0"))
    return {"sys": sys_dir, "dev": dev_dir}


if __name__ == "__main__":
    unittest.main()
