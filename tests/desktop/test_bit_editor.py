"""The bit editor, used from the keyboard as a user would: F2 in the Lock
Bits page's box opens "Edit Bits" over the main window, with a check box per
lock bit named from avr-libc; Space ticks the focused bit, Return is OK and
puts the new bit text into the box, Escape leaves the box as it was."""

import unittest

import pyatspi

from desktop import (DesktopTest, key, role, text_of, transient_for, type_text, wait_for,
                     walk)

LOCK_PAGE = 2
TITLE = "Edit Bits"


class BitEditorTest(DesktopTest):

    def setUp(self):
        super().setUp()
        self.korvel.show_page(LOCK_PAGE)
        self.korvel.click_control(LOCK_PAGE, "text", None)
        key("ctrl+a")
        type_text("11111111")
        wait_for(lambda: self.korvel.bit_text(LOCK_PAGE) == "11111111", "the box never read it")

    def open_editor(self):
        key("F2")
        window = self.korvel.dialog(TITLE)
        self.assertEqual(transient_for(window), self.korvel.main_window().id)
        return wait_for(lambda: self.korvel.top_level(TITLE), f"no accessible {TITLE!r}")

    @staticmethod
    def check_boxes(editor):
        return [a for a in walk(editor) if role(a) == "check box"]

    @staticmethod
    def focused(editor):
        return next((a.name for a in walk(editor)
                     if a.getState().contains(pyatspi.STATE_FOCUSED)), None)

    def test_f2_space_and_return_write_the_new_bit_text(self):
        editor = self.open_editor()
        names = [a.name for a in self.check_boxes(editor)]
        # ATmega328P: the memory lock and both boot lock groups, MSB first.
        self.assertEqual(len(names), 8)
        self.assertEqual(names[0], "Bit 7: (unused)")
        self.assertEqual(names[2], "Bit 5: BLB12 (Boot lock, boot loader section)")
        self.assertEqual(names[7], "Bit 0: LB1 (Memory lock)")
        wait_for(lambda: self.focused(editor) == names[0], "Bit 7 does not have the focus")
        key("Tab")
        wait_for(lambda: self.focused(editor) == names[1], "Tab did not go to Bit 6")
        key("space")
        wait_for(lambda: any("0xBF = 10111111" in a.name for a in walk(editor)
                             if role(a) == "label"), "the value never showed the ticked bit")
        key("Return")
        wait_for(lambda: self.korvel.windows(TITLE) == [], f"{TITLE!r} stayed up after Return")
        wait_for(lambda: self.korvel.bit_text(LOCK_PAGE) == "10111111",
                 "the box does not hold the new bits")
        # Nothing went to the chip.
        self.assertEqual(self.korvel.avrdude_runs(), [])

    def test_escape_leaves_the_box(self):
        self.open_editor()
        key("space")
        key("Escape")
        wait_for(lambda: self.korvel.windows(TITLE) == [], f"{TITLE!r} stayed up after Escape")
        self.assertEqual(self.korvel.bit_text(LOCK_PAGE), "11111111")


if __name__ == "__main__":
    unittest.main()
