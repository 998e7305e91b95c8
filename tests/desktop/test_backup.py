"""A whole chip backed up from the keyboard alone: the window menu by
Shift+F10, "Back Up Chip..." by its letter, the suggested folder taken with
Return, and the folder's files and manifest once the job has ended, with the
outcome on the Programming page's status line."""

import hashlib
import os
import re
import unittest

from desktop import DesktopTest, active_window, key, role, text_of, wait_for, walk

PROGRAMMING = 0
TITLE = "Back Up Chip"
# The desktop catalogue's ATmega328P: no signature and no calibration there.
FILES = ["eeprom.hex", "efuse.raw", "flash.hex", "hfuse.raw", "lfuse.raw", "lock.raw"]


class BackupTest(DesktopTest):

    def folder_field(self):
        dialog = wait_for(lambda: self.korvel.top_level(TITLE), "no accessible folder dialog")
        return wait_for(lambda: next(a for a in walk(dialog)
                                     if role(a) == "text" and a.name == "Backup folder"),
                        "no field \"Backup folder\"")

    def test_a_backup_with_keys_alone(self):
        main = self.korvel.main_window()
        wait_for(lambda: active_window() == main.id, "the main window has not the focus")
        self.assertEqual(self.korvel.status_text(PROGRAMMING), " Ready...")

        key("shift+F10")
        self.korvel.popup_menu()
        key("b")
        dialog = self.korvel.dialog(TITLE)
        wait_for(lambda: active_window() == dialog.id, "the folder dialog has not the focus")
        folder = text_of(self.folder_field())
        home = os.environ["HOME"]
        self.assertRegex(folder, "^" + re.escape(home) +
                         r"/korvel-backups/ATmega328P-20\d{6}-\d{6}$")
        names = [a.name for a in walk(self.korvel.top_level(TITLE)) if role(a) == "push button"]
        self.assertIn("Choose backup folder", names)
        key("Return")

        self.korvel.command_window()
        self.korvel.wait_command_text("Press any key")
        status = wait_for(lambda: (lambda s: s if "Backing up" not in s else None)(
            self.korvel.status_text(PROGRAMMING)), "the backup never ended")
        self.assertEqual(status, f' Chip backed up into "{folder}"')

        self.assertEqual(sorted(os.listdir(folder)), sorted(FILES + ["backup.ini"]))
        with open(os.path.join(folder, "backup.ini")) as f:
            manifest = f.read()
        self.assertTrue(manifest.startswith(
            "# Korvel chip backup\n[backup]\npart=ATmega328P\nprogrammer=stk500v1\n"), manifest)
        self.assertIn("\navrdude=7.1\n", manifest)
        for name in FILES:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            memory = name.split(".")[0]
            self.assertIn(f"\n[{memory}]\nfile={name}\nsize={len(data)}\n"
                          f"sha256={hashlib.sha256(data).hexdigest()}\n", manifest)
        runs = self.korvel.avrdude_runs()
        self.assertEqual(len(runs), 1, runs)
        self.assertIn(f"flash:r:{folder}/flash.hex:i", runs[0])


if __name__ == "__main__":
    unittest.main()
