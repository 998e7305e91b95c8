"""A chip backed up and restored from outside with keys alone, through the
real avrdude and an emulated ATmega328P on a pseudo-terminal: a user's preset
chosen on the Setup page, "Back Up Chip..." and "Restore Chip..." from the
window menu, and the backup folder checked against its manifest."""

import hashlib
import os
import shutil
import subprocess
import unittest

import pyatspi

from desktop import (BUILD_DIR, COMMAND_TITLE, MAIN_TITLE, PAGE_NAMES, DesktopTest, Korvel,
                     active_window, key, role, type_text, wait_for, walk)

PROGRAMMING = 0
SETUP = 1
PRESET = "Emulated board"
CHOOSER = "Select a Backup Folder..."
NOT_QUESTIONS = (MAIN_TITLE, COMMAND_TITLE, CHOOSER)
SYSTEM_CATALOGUE = "/etc/avrdude.conf"
EMULATOR = os.path.join(BUILD_DIR, "tests", "avr_device_emulator")
# Memories a programmer that reaches the chip itself always backs up.
MEMORIES = {"flash.hex", "eeprom.hex", "lfuse.raw", "hfuse.raw", "efuse.raw", "lock.raw"}
# A small program that is not the erased chip's 0xFF.
FIRMWARE = bytes((i * 7 + 3) & 0xFF for i in range(512))
# Reading and writing a whole ATmega328P through avrdude takes a while.
JOB_TIMEOUT = 90


def intel_hex(data):
    """`data` from address 0 as Intel Hex, 16 bytes a record."""
    lines = []
    for offset in range(0, len(data), 16):
        chunk = data[offset:offset + 16]
        record = bytes([len(chunk), offset >> 8, offset & 0xFF, 0]) + chunk
        lines.append(":" + (record + bytes([-sum(record) & 0xFF])).hex().upper())
    return "\n".join(lines + [":00000001FF"]) + "\n"


def hex_data(text):
    """The bytes of an Intel Hex image from address 0, gaps as 0xFF."""
    image = bytearray()
    for line in text.split():
        record = bytes.fromhex(line[1:])
        if record[3] != 0:
            continue
        address = (record[1] << 8) | record[2]
        image.extend(b"\xff" * (address + record[0] - len(image)))
        image[address:address + record[0]] = record[4:4 + record[0]]
    return bytes(image)


def config_folder():
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "korvel")


def manifest_sections(text):
    """The sections of a backup manifest, each a dict of its keys."""
    sections = {}
    current = None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif "=" in line and current is not None:
            name, _, value = line.partition("=")
            current[name] = value
    return sections


@unittest.skipUnless(shutil.which("avrdude"), "avrdude is not installed")
@unittest.skipUnless(os.path.exists(SYSTEM_CATALOGUE), "avrdude.conf is not installed")
class RealAvrdudeTest(DesktopTest):

    def setUp(self):
        # The emulated board on a link in the test's own folder.
        self.start_device()
        self.write_preset()
        # The program with avrdude's own catalogue, and avrdude itself first
        # on the search path instead of the stand-in.
        with open(SYSTEM_CATALOGUE) as f:
            catalogue = f.read()
        self.korvel = Korvel(None, None, catalogue)
        self.addCleanup(self.korvel.remove)
        self.addCleanup(self._report_log)
        self.addCleanup(self.korvel.stop)
        os.remove(os.path.join(self.korvel.bin_dir, "avrdude"))
        self.korvel.start()

    def start_device(self):
        folder = os.path.join(os.environ["HOME"], "device")
        os.makedirs(folder, exist_ok=True)
        self.link = os.path.join(folder, "avr0")
        if os.path.lexists(self.link):
            os.remove(self.link)
        self.device = subprocess.Popen([EMULATOR, "--link", self.link], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE)
        self.addCleanup(self.stop_device)
        self.assertEqual(self.device.stdout.readline().strip(), b"ready")

    def stop_device(self):
        # The device lives while its standard input stays open.
        self.device.stdin.close()
        try:
            self.device.wait(10)
        except subprocess.TimeoutExpired:
            self.device.kill()
            self.device.wait()

    def write_preset(self):
        shutil.rmtree(config_folder(), ignore_errors=True)
        os.makedirs(config_folder())
        with open(os.path.join(config_folder(), "presets.ini"), "w") as f:
            f.write(f'[preset]\nname = "{PRESET}"\npart = "ATmega328P"\n'
                    f'programmer = "stk500v1"\nport = "{self.link}"\nbaud_rate = "115200"\n')

    def status(self):
        """The Programming page's status line once the job there has ended."""
        return wait_for(lambda: (lambda s: s if not s.endswith("...") else None)(
            self.korvel.status_text(PROGRAMMING)), "the job never ended", JOB_TIMEOUT)

    def to_page(self, keys, page):
        key(keys)
        wait_for(lambda: self.korvel.current_page() == PAGE_NAMES[page],
                 f"{keys} did not reach {PAGE_NAMES[page]}")

    def close_command_window(self):
        window = self.korvel.command_window()
        self.korvel.wait_command_text("Press any key")
        wait_for(lambda: active_window() == window.id, "the command window has not the focus")
        key("space")
        wait_for(lambda: self.korvel.command_windows() == [], "the command window stayed open")

    def choose_preset(self):
        main = self.korvel.main_window()
        wait_for(lambda: active_window() == main.id, "the main window has not the focus")
        self.to_page("ctrl+Tab", SETUP)
        type_text("Emulated")
        self.korvel.control(SETUP, "combo box", PRESET)
        self.korvel.control(SETUP, "combo box", "stk500v1")
        self.to_page("ctrl+shift+Tab", PROGRAMMING)
        self.korvel.control(PROGRAMMING, "combo box", "ATmega328P")

    def focused_name(self, page):
        return next((f"{role(a)} {a.name}" for a in walk(self.korvel.page(page))
                     if a.getState().contains(pyatspi.STATE_FOCUSED) and
                     role(a) != "list item"), None)

    def tab_to(self, page, wanted):
        for _ in range(12):
            if self.focused_name(page) == wanted:
                return
            key("Tab")
            wait_for(lambda: self.focused_name(page), "nothing has the focus")
        self.fail(f"Tab never reached {wanted!r}; the focus is on {self.focused_name(page)!r}")

    def program_flash(self):
        image = os.path.join(os.environ["HOME"], "image.hex")
        with open(image, "w") as f:
            f.write(intel_hex(FIRMWARE))
        self.tab_to(PROGRAMMING, "text Flash file")
        key("ctrl+a")
        type_text(image)
        self.tab_to(PROGRAMMING, "push button Program")
        key("space")
        self.close_command_window()
        self.assertRegex(self.status(), "^ Flash written")

    def back_up(self):
        key("shift+F10")
        self.korvel.popup_menu()
        key("b")
        dialog = self.korvel.dialog("Back Up Chip")
        wait_for(lambda: active_window() == dialog.id, "the folder dialog has not the focus")
        accessible = wait_for(lambda: self.korvel.top_level("Back Up Chip"), "no folder dialog")
        field = next(a for a in walk(accessible)
                     if role(a) == "text" and a.name == "Backup folder")
        folder = field.queryText().getText(0, -1)
        key("Return")
        self.close_command_window()
        self.assertEqual(self.status(), f' Chip backed up into "{folder}"')
        return folder

    def check_backup(self, folder):
        with open(os.path.join(folder, "backup.ini")) as f:
            manifest = f.read()
        self.assertTrue(manifest.startswith(
            "# Korvel chip backup\n[backup]\npart=ATmega328P\nprogrammer=stk500v1\n"), manifest)
        sections = manifest_sections(manifest)
        files = {s["file"]: s for name, s in sections.items() if name != "backup"}
        self.assertEqual(set(files) | {"backup.ini"}, set(os.listdir(folder)))
        self.assertLessEqual(MEMORIES, set(files))
        for name, section in files.items():
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            self.assertEqual((section["size"], section["sha256"]),
                             (str(len(data)), hashlib.sha256(data).hexdigest()), name)

    def restore(self, folder):
        key("shift+F10")
        self.korvel.popup_menu()
        key("r")
        self.korvel.dialog(CHOOSER)
        type_text(folder)
        key("Return")
        # Every question the restore asks (the fuses', when they differ from
        # the last read, then the restore's own) answered Yes by keys.
        answered = []
        while not self.korvel.command_windows():
            box = wait_for(lambda: self.question() or self.korvel.command_windows(),
                           "neither a question nor the job came", JOB_TIMEOUT)
            if isinstance(box, list):
                break
            answered.append(box.name)
            self.assertNotEqual(box.name, "Error", self.box_text(box.name))
            wait_for(lambda: active_window() == box.id, f"{box.name!r} has not the focus")
            key("alt+y")
            wait_for(lambda: self.korvel.windows(box.name) == [], f"{box.name!r} stayed open")
        self.assertEqual(answered[-1], "Restore Chip")
        self.close_command_window()
        self.assertEqual(self.status(), f' Chip restored from "{folder}"')

    def box_text(self, title):
        accessible = wait_for(lambda: self.korvel.top_level(title), f"no accessible {title!r}")
        return "\n".join(a.name for a in walk(accessible) if role(a) == "label")

    def question(self):
        """A box of the program other than its main window, its command
        window and the folder chooser."""
        return next((w for w in self.korvel.windows(None)
                     if not w.override_redirect and w.name not in NOT_QUESTIONS), None)

    def test_back_up_and_restore_with_keys_alone(self):
        self.choose_preset()
        self.assertEqual(self.korvel.status_text(PROGRAMMING), " Ready...")
        self.program_flash()
        folder = self.back_up()
        self.check_backup(folder)
        with open(os.path.join(folder, "flash.hex")) as f:
            self.assertEqual(hex_data(f.read())[:len(FIRMWARE)], FIRMWARE)
        self.restore(folder)
        self.check_backup(folder)


if __name__ == "__main__":
    unittest.main()
