"""What a screen reader finds in Korvel's windows, read through AT-SPI."""

import unittest

from desktop import (GROUP_ROLES, PAUSE_TEXT, DesktopTest, center, click, key, role, walk,
                     wait_for)

SIZES_328P = "Flash Size:\t32768\nEEPROM Size:\t1024"
SIZES_T85 = "Flash Size:\t8192\nEEPROM Size:\t512"
# The type stands as avrdude.conf writes it, quotes included.
STK500 = 'Atmel STK500 Version 1.x firmware\nType: "stk500"'

# The group frames of every page.
GROUPS = {
    0: ["Target Device", "EEPROM", "FLASH", "Programming Options"],
    1: ["Programmer Interface Select", "Description", "Programmer Options"],
    2: ["Lock Bits"],
    3: ["Fuse Bits"],
    4: ["Calibration Bits"],
}

# Controls whose names repeat or say nothing alone, each with the group it
# lies in: page, role, name, the groups of its matches in page order.
GROUPED_CONTROLS = [
    (0, "push button", "Program", ["FLASH", "EEPROM"]),
    (0, "push button", "Read", ["FLASH", "EEPROM"]),
    (0, "push button", "Verify", ["FLASH", "EEPROM"]),
    (0, "check box", "Verify after programming", ["Programming Options"]),
    (0, "push button", "Erase", ["Programming Options"]),
    (1, "combo box", "stk500v1", ["Programmer Interface Select"]),
    (2, "push button", "Read", ["Lock Bits"]),
    (3, "radio button", "H Fuse", ["Fuse Bits"]),
    (4, "push button", "Program", ["Calibration Bits"]),
]


class AccessibilityTest(DesktopTest):

    def label_named(self, page, text):
        return wait_for(lambda: next((a for a in self.korvel.controls(page, "label")
                                      if a.name == text), None),
                        f"no label on page {page} reads {text!r}; labels: "
                        f"{[a.name for a in self.korvel.controls(page, 'label')]}")

    def test_labels_without_a_caption_read_their_changing_text(self):
        for page, text in ((0, SIZES_328P), (1, STK500)):
            with self.subTest(page=page):
                self.label_named(page, text)

        # Another part: the label reads the new sizes.
        parts = self.korvel.control(0, "combo box", "ATmega328P")
        click(*center(parts))
        wait_for(lambda: any(a.name == "ATtiny85" and role(a) == "list item"
                             for a in walk(parts)), "the part list did not open")
        key("Down")
        key("Return")
        self.label_named(0, SIZES_T85)

    def test_group_frames_are_named_by_their_titles(self):
        for page, titles in GROUPS.items():
            with self.subTest(page=page):
                groups = wait_for(
                    lambda: [a.name for a in walk(self.korvel.page(page))
                             if role(a) in GROUP_ROLES],
                    f"no group frames on page {page}")
                self.assertCountEqual(groups, titles)

    def test_each_control_in_a_group_frame_tells_its_group(self):
        for page, role_name, name, groups in GROUPED_CONTROLS:
            with self.subTest(page=page, control=name):
                controls = wait_for(lambda: self.korvel.controls(page, role_name, name),
                                    f"no {role_name} {name!r} on page {page}")
                self.assertEqual(len(controls), len(groups))
                titles = set(GROUPS[page])
                for control, group in zip(controls, groups):
                    self.assertIn(group, control.description)
                    for other in titles - {group}:
                        self.assertNotIn(other, control.description)

    def test_the_command_window_reads_the_output_it_shows(self):
        self.start_lock_read()
        text = self.korvel.wait_command_text(PAUSE_TEXT)
        for line in (" trying to connect to device...",
                     "avrdude: stub run: -p ATmega328P -c stk500v1 -P /dev/null -U lock:r:",
                     "avrdude: warning: this is a stand-in",
                     "avrdude: done.  Thank you."):
            self.assertIn(line, text)


if __name__ == "__main__":
    unittest.main()
