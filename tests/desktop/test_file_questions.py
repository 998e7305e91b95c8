"""The questions and errors before a flash job, answered on a desktop.

Before a read replaces a file that holds data: Return and Escape answer No,
which leaves the file and the box as they were and runs nothing; Yes runs the
read once. Before a write: a broken record is refused with an error that names
its line, and Intel Hex under "Raw Binary" asks, Return answering Cancel."""

import os
import unittest

from desktop import (DesktopTest, center, click, key, role, text_of, transient_for, type_text,
                     wait_for, walk)

PROGRAMMING = 0
TITLE = "Replace File"
FILE = "blink.hex"
CONTENTS = ":04001000AABBCCDDDE\n:00000001FF\n"


class FileQuestionsTest(DesktopTest):

    def setUp(self):
        super().setUp()
        # Korvel runs in its folder, where a name without a folder lies.
        self.path = self.korvel.write(self.korvel.folder, FILE, CONTENTS)
        self.korvel.show_page(PROGRAMMING)
        self.korvel.click_control(PROGRAMMING, "text", None, "FLASH")
        key("ctrl+a")
        type_text(FILE)
        wait_for(lambda: self.flash_box() == FILE, f"the flash box never read {FILE}")

    def flash_box(self):
        boxes = [a for a in self.korvel.controls(PROGRAMMING, "text") if "FLASH" in a.description]
        return text_of(boxes[0]) if len(boxes) == 1 else None

    def press(self, button, title):
        """Clicks a button of the FLASH group and returns the box that opens,
        after checking who owns it, as the accessibility tree has it."""
        self.korvel.raise_window(self.korvel.main_window())
        self.korvel.click_control(PROGRAMMING, "push button", button, "FLASH")
        box = self.korvel.dialog(title)
        self.assertEqual(transient_for(box), self.korvel.main_window().id)
        return wait_for(lambda: self.korvel.top_level(title), f"no accessible {title!r}")

    def press_read(self):
        return self.press("Read", TITLE)

    @staticmethod
    def box_text(box, piece):
        return wait_for(lambda: next((a.name for a in walk(box)
                                      if role(a) == "label" and piece in a.name), None),
                        f"the box never said {piece!r}")

    def assert_nothing_ran(self, how, title=TITLE, contents=CONTENTS):
        wait_for(lambda: self.korvel.windows(title) == [], f"{title!r} stayed up after {how}")
        self.assertEqual(self.korvel.avrdude_runs(), [])
        self.assertEqual(self.korvel.command_windows(), [])
        with open(self.path) as f:
            self.assertEqual(f.read(), contents)
        self.assertEqual(self.flash_box(), FILE)
        self.assertTrue(self.korvel.running())

    def test_return_and_escape_answer_no(self):
        for answer in ("Return", "Escape"):
            with self.subTest(answer=answer):
                question = self.press_read()
                text = self.box_text(question, "exists")
                self.assertEqual(text, f'"{FILE}" already exists. Replace it with what is '
                                       'read from the chip?')
                names = sorted(a.name for a in walk(question) if role(a) == "push button")
                self.assertEqual(names, ["No", "Yes"])
                key(answer)
                self.assert_nothing_ran(answer)

    def test_yes_reads_once(self):
        self.press_read()
        key("alt+y")
        runs = wait_for(lambda: self.korvel.avrdude_runs(), "no read started")
        self.korvel.command_window()
        self.assertEqual(len(runs), 1, runs)
        self.assertIn(f"-U flash:r:{FILE}:i", runs[0])
        self.assertEqual(self.korvel.windows(TITLE), [])
        self.assertTrue(os.path.exists(self.path))

    def choose_raw_binary(self):
        formats = self.korvel.control(PROGRAMMING, "combo box", "Intel Hex")
        click(*center(formats))
        wait_for(lambda: any(a.name == "Raw Binary" and role(a) == "list item"
                             for a in walk(formats)), "the format list did not open")
        key("Down")
        key("Return")
        wait_for(lambda: self.korvel.controls(PROGRAMMING, "combo box", "Raw Binary"),
                 "Raw Binary was not chosen")

    def test_a_broken_record_is_refused_by_its_line(self):
        broken = CONTENTS.replace("DE\n", "DF\n")
        self.korvel.write(self.korvel.folder, FILE, broken)
        error = self.press("Program", "Error")
        self.assertEqual(self.box_text(error, FILE),
                         f'Cannot use "{FILE}": line 1: the checksum is 0xDF, the record needs '
                         '0xDE. Nothing was started.')
        key("Return")
        self.assert_nothing_ran("Return", "Error", broken)

    def test_intel_hex_under_raw_binary_asks_and_return_cancels(self):
        self.choose_raw_binary()
        question = self.press("Program", "File Format")
        self.assertIn('looks like Intel Hex records, but the chosen file format is "Raw Binary"',
                      self.box_text(question, "looks like"))
        names = sorted(a.name for a in walk(question) if role(a) == "push button")
        self.assertEqual(names, ["Cancel", "No", "Yes"])
        key("Return")
        self.assert_nothing_ran("Return", "File Format")
        self.assertTrue(self.korvel.controls(PROGRAMMING, "combo box", "Raw Binary"))


if __name__ == "__main__":
    unittest.main()
