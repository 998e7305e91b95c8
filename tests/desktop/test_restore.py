""""Restore Chip..." driven from outside with keys alone: the window menu,
the folder chooser with its path typed, the one question (Return answers No
and nothing runs; Yes runs avrdude once with every memory in order), and a
tampered backup folder refused with an "Error" box."""

import hashlib
import os
import shutil
import tempfile
import unittest

from desktop import DesktopTest, key, role, transient_for, type_text, wait_for, walk

CHOOSER = "Select a Backup Folder..."
QUESTION = "Restore Chip"
ERROR = "Error"
PROGRAMMING = 0

# The ATmega328P of the desktop catalogue as it leaves the factory, with a
# small program and some EEPROM data.
FLASH = ":100000000C9434000C943E000C943E000C943E0082\n:00000001FF\n"
EEPROM = ":0400100001020304E2\n:00000001FF\n"
RAW = {"efuse": b"\xff", "hfuse": b"\xd9", "lfuse": b"\x62", "lock": b"\xff"}
ORDER = ("flash", "eeprom", "efuse", "hfuse", "lfuse", "lock")


def write_backup(folder):
    """A backup folder as "Back Up Chip..." leaves it: the files and a
    manifest naming each with its size and SHA-256."""
    files = {"flash": ("flash.hex", FLASH.encode()), "eeprom": ("eeprom.hex", EEPROM.encode())}
    files.update({memory: (memory + ".raw", data) for memory, data in RAW.items()})
    manifest = ("# Korvel chip backup\n[backup]\npart=ATmega328P\nprogrammer=stk500v1\n"
                "date=2026-12-18 06:45:12\navrdude=7.1\n")
    for memory in ORDER:
        name, data = files[memory]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        manifest += (f"\n[{memory}]\nfile={name}\nsize={len(data)}\n"
                     f"sha256={hashlib.sha256(data).hexdigest()}\n")
    with open(os.path.join(folder, "backup.ini"), "w") as f:
        f.write(manifest)


class RestoreTest(DesktopTest):

    def setUp(self):
        super().setUp()
        # In the run's home folder, where the chooser opens.
        backups = os.path.join(os.path.expanduser("~"), "korvel-backups")
        os.makedirs(backups, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="ATmega328P-", dir=backups)
        self.addCleanup(shutil.rmtree, self.folder, True)
        write_backup(self.folder)

    def choose_folder(self):
        """Opens "Restore Chip..." from the window menu by keys and types the
        folder's path into the chooser."""
        self.korvel.raise_window(self.korvel.main_window())
        key("shift+F10")
        self.korvel.popup_menu()
        key("r")
        chooser = self.korvel.dialog(CHOOSER)
        self.assertEqual(transient_for(chooser), self.korvel.main_window().id)
        type_text(self.folder)
        key("Return")

    def box(self, title, piece):
        """The text of the open box `title` that holds `piece`, once the main
        window is checked to own it."""
        box = self.korvel.dialog(title)
        self.assertEqual(transient_for(box), self.korvel.main_window().id)
        accessible = wait_for(lambda: self.korvel.top_level(title), f"no accessible {title!r}")
        return wait_for(lambda: next((a.name for a in walk(accessible)
                                      if role(a) == "label" and piece in a.name), None),
                        f"the {title!r} box never said {piece!r}")

    def answer(self, title, keys):
        key(keys)
        wait_for(lambda: self.korvel.windows(title) == [], f"{title!r} stayed up after {keys}")

    def test_return_answers_no_and_yes_restores_in_one_job(self):
        self.choose_folder()
        text = self.box(QUESTION, "Restoring")
        self.assertTrue(text.startswith(
            f'Restoring "{self.folder}" to the ATmega328P through stk500v1 will write:\n'
            "- flash: flash.hex, 16 bytes\n- EEPROM: eeprom.hex, 4 bytes\n"
            "- extended fuse byte: 11111111 (0xFF)\n- high fuse byte: 11011001 (0xD9)\n"
            "- low fuse byte: 01100010 (0x62)\n- lock bits: 11111111 (0xFF)\n\n"
            "The backup was made on 2026-12-18 06:45:12"), text)
        self.answer(QUESTION, "Return")
        self.assertEqual(self.korvel.avrdude_runs(), [])
        self.assertEqual(self.korvel.command_windows(), [])

        self.choose_folder()
        self.box(QUESTION, "Restoring")
        self.answer(QUESTION, "alt+y")
        runs = wait_for(lambda: self.korvel.avrdude_runs(), "the restore never started")
        self.assertEqual(len(runs), 1, runs)
        files = {"flash": "flash.hex:i", "eeprom": "eeprom.hex:i"}
        files.update({memory: memory + ".raw:r" for memory in RAW})
        requests = " ".join(f"-U {memory}:w:{self.folder}/{files[memory]}" for memory in ORDER)
        self.assertTrue(runs[0].endswith(" " + requests), runs[0])
        self.assertIn("-p ATmega328P -c stk500v1 ", runs[0])
        self.assertNotIn("-V", runs[0].split())
        self.korvel.command_window()
        wait_for(lambda: self.korvel.status_text(PROGRAMMING) ==
                 f' Chip restored from "{self.folder}"', "the status line never told the outcome")

    def test_a_tampered_folder_is_refused_and_nothing_runs(self):
        # One byte changed: a low fuse byte without CKDIV8, as a tamperer might.
        changed = b"\xe2"
        with open(os.path.join(self.folder, "lfuse.raw"), "wb") as f:
            f.write(changed)
        self.choose_folder()
        text = self.box(ERROR, "Cannot restore")
        is_now = hashlib.sha256(changed).hexdigest()
        listed = hashlib.sha256(RAW["lfuse"]).hexdigest()
        self.assertTrue(text.startswith(
            f'Cannot restore from "{self.folder}": lfuse.raw: the SHA-256 is {is_now}, the '
            f'manifest says {listed}'), text)
        self.answer(ERROR, "Return")
        self.assertEqual(self.korvel.avrdude_runs(), [])
        self.assertEqual(self.korvel.command_windows(), [])
        self.assertTrue(self.korvel.running())


if __name__ == "__main__":
    unittest.main()
