"""What the main window says about a job once avrdude has ended it, seen
from outside: the Programming page's status line after a flash write that
avrdude finished well and after one it failed, and the other pages' bit-text
boxes, which tell the last exit status to a screen reader."""

import unittest

from desktop import DesktopTest, key, text_of, type_text, wait_for

PROGRAMMING = 0
LOCK_PAGE = 2
FILE = "blink.hex"
CONTENTS = ":04001000AABBCCDDDE\n:00000001FF\n"


class OutcomesTest(DesktopTest):

    def setUp(self):
        super().setUp()
        self.korvel.write(self.korvel.folder, FILE, CONTENTS)
        self.korvel.show_page(PROGRAMMING)
        self.korvel.click_control(PROGRAMMING, "text", None, "FLASH")
        key("ctrl+a")
        type_text(FILE)

    def write_flash(self):
        """Presses the FLASH group's "Program", then a key at the command
        window's pause, and returns the status line once the job has ended."""
        self.korvel.raise_window(self.korvel.main_window())
        self.korvel.click_control(PROGRAMMING, "push button", "Program", "FLASH")
        window = self.korvel.command_window()
        self.korvel.wait_command_text("Press any key")
        status = wait_for(lambda: (lambda s: s if "Writing" not in s else None)(
            self.korvel.status_text(PROGRAMMING)), "the write never ended")
        self.korvel.raise_window(window)
        key("space")
        wait_for(lambda: self.korvel.command_windows() == [], "the command window stayed")
        return status

    def lock_box_description(self):
        return self.korvel.control(LOCK_PAGE, "text").description

    def test_the_status_line_tells_a_good_and_a_failed_write(self):
        self.assertEqual(self.korvel.status_text(PROGRAMMING), " Ready...")
        self.assertNotIn("Last job", self.lock_box_description())

        self.assertEqual(self.write_flash(), " Flash written and verified")
        self.assertIn("Last job: avrdude exited with status 0 (success)",
                      self.lock_box_description())

        self.korvel.set_exit_status(1)
        self.assertEqual(self.write_flash(),
                         " Flash write failed: exit status 1, see the command window")
        self.assertIn("Last job: avrdude exited with status 1 (failed)",
                      wait_for(lambda: (lambda d: d if "status 1" in d else None)(
                          self.lock_box_description()), "the lock box never told status 1"))
        self.assertEqual(len(self.korvel.avrdude_runs()), 2)


if __name__ == "__main__":
    unittest.main()
