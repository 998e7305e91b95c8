"""The question before a flash read replaces a file that holds data, answered
on a desktop: Return and Escape answer No, which leaves the file and the box
as they were and runs nothing; Yes runs the read once."""

import os
import unittest

from desktop import DesktopTest, key, role, text_of, transient_for, type_text, wait_for, walk

PROGRAMMING = 0
TITLE = "Replace File"
FILE = "blink.hex"
CONTENTS = ":04001000AABBCCDDDE\n:00000001FF\n"


class ReplaceFileTest(DesktopTest):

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

    def press_read(self):
        self.korvel.raise_window(self.korvel.main_window())
        self.korvel.click_control(PROGRAMMING, "push button", "Read", "FLASH")
        box = self.korvel.dialog(TITLE)
        self.assertEqual(transient_for(box), self.korvel.main_window().id)
        return wait_for(lambda: self.korvel.top_level(TITLE), "no accessible question")

    def assert_nothing_ran(self, how):
        wait_for(lambda: self.korvel.windows(TITLE) == [], f"the question stayed up after {how}")
        self.assertEqual(self.korvel.avrdude_runs(), [])
        self.assertEqual(self.korvel.command_windows(), [])
        with open(self.path) as f:
            self.assertEqual(f.read(), CONTENTS)
        self.assertEqual(self.flash_box(), FILE)
        self.assertTrue(self.korvel.running())

    def test_return_and_escape_answer_no(self):
        for answer in ("Return", "Escape"):
            with self.subTest(answer=answer):
                question = self.press_read()
                text = wait_for(lambda: next((a.name for a in walk(question)
                                              if role(a) == "label" and "exists" in a.name),
                                             None), "the question says nothing")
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


if __name__ == "__main__":
    unittest.main()
