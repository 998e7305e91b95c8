"""The question before a fuse write that could lock the chip out of serial
programming, answered on a desktop: the default answer writes nothing, Yes
writes once, and a harmless text is written without a question. A bit text
that is not one byte of binary digits gets an error and writes nothing, and a
write that changes the clock bits asks first, naming the change.

The fuse bits of the ATmega328P come from avr-libc's own header; its high
fuse holds RSTDISBL at bit 7 and SPIEN at bit 5 (a 0 programs a bit)."""

import unittest

from desktop import (PAUSE_TEXT, DesktopTest, center, click, key, role, transient_for,
                     type_text, wait_for, walk)

FUSE_PAGE = 3
QUESTION_TITLE = "Risky Fuse Write"
ERROR_TITLE = "Error"
READY = " Ready..."
WRITING = " Trying to write fusebits..."
WRITTEN = " Results in command window"

# Bit text, its value as written, and the line the question holds for it.
RESET_DISABLED = ("01011001", "0x59", "- program RSTDISBL (External reset disable)")
SERIAL_OFF = ("11111001", "0xF9", "- unprogram SPIEN (Enable Serial programming")
HARMLESS = ("11011001", "0xD9", None)  # the factory default


class FuseWriteGuardTest(DesktopTest):

    def setUp(self):
        super().setUp()
        self.korvel.show_page(FUSE_PAGE)
        self.korvel.click_control(FUSE_PAGE, "radio button", "H Fuse")
        # The bit box tells the chosen byte's bits once the header is read.
        wait_for(lambda: "7 RSTDISBL" in self.korvel.control(FUSE_PAGE, "text").description,
                 "the bit box never named the high fuse's bits")

    def press_program(self, bits):
        """Types the bits into the page's box and clicks its Program button."""
        self.korvel.raise_window(self.korvel.main_window())
        self.korvel.click_control(FUSE_PAGE, "text", None)
        key("ctrl+a")
        type_text(bits)
        wait_for(lambda: self.korvel.bit_text(FUSE_PAGE) == bits,
                 f"the bit box never read {bits}")
        self.korvel.click_control(FUSE_PAGE, "push button", "Program")

    def question(self):
        """The open question box: its window, after checking who owns it."""
        box = self.korvel.dialog(QUESTION_TITLE)
        self.assertEqual(transient_for(box), self.korvel.main_window().id)
        return box

    def question_text(self):
        box = wait_for(lambda: self.korvel.top_level(QUESTION_TITLE), "no accessible question")
        return wait_for(lambda: next((a.name for a in walk(box)
                                      if role(a) == "label" and "Write it" in a.name), None),
                        "the question box says nothing")

    def question_button(self, name):
        box = wait_for(lambda: self.korvel.top_level(QUESTION_TITLE), "no accessible question")
        return wait_for(lambda: next(a for a in walk(box)
                                     if role(a) == "push button" and a.name == name),
                        f"no button {name!r} in the question")

    def wait_question_gone(self, how, title=QUESTION_TITLE):
        wait_for(lambda: self.korvel.windows(title) == [],
                 f"the box {title!r} stayed up after {how}")

    def box_label(self, title, piece):
        """The text of the open box `title` that holds `piece`, read through
        the accessibility tree."""
        box = wait_for(lambda: self.korvel.top_level(title), f"no accessible box {title!r}")
        return wait_for(lambda: next((a.name for a in walk(box)
                                      if role(a) == "label" and piece in a.name), None),
                        f"the box {title!r} never said {piece!r}")

    def assert_nothing_ran(self):
        self.assertEqual(self.korvel.status_text(FUSE_PAGE), READY)
        self.assertEqual(self.korvel.command_windows(), [])
        self.assertEqual(self.korvel.avrdude_runs(), [])
        self.assertTrue(self.korvel.running())

    def test_the_default_answer_writes_nothing(self):
        for bits, value, line in (RESET_DISABLED, SERIAL_OFF):
            with self.subTest(bits=bits):
                self.press_program(bits)
                self.question()
                text = self.question_text()
                self.assertIn(f"Writing {value} to the ", text)
                self.assertIn(line, text)
                self.question_button("Yes")
                self.question_button("No")

                key("Return")
                self.wait_question_gone("Return")
                self.assertEqual(self.korvel.status_text(FUSE_PAGE), READY)
                self.assertEqual(self.korvel.command_windows(), [])
                self.assertEqual(self.korvel.avrdude_runs(), [])
                self.assertEqual(self.korvel.avrdude_pid(), 0)
                self.assertTrue(self.korvel.running())

    def test_yes_writes_once_and_a_harmless_text_asks_nothing(self):
        def click_yes():
            click(*center(self.question_button("Yes")))

        def mnemonic():
            key("alt+y")

        # Bits, and how the question is answered (None: no question comes).
        cases = [(RESET_DISABLED, click_yes), (SERIAL_OFF, mnemonic), (HARMLESS, None)]
        for (bits, value, _), answer in cases:
            with self.subTest(bits=bits):
                before = len(self.korvel.avrdude_runs())
                self.press_program(bits)
                if answer is not None:
                    self.question()
                    answer()
                    self.wait_question_gone(answer.__name__)
                runs = wait_for(lambda: self.korvel.avrdude_runs()[before:],
                                f"no write of {bits} started")
                if answer is None:
                    # The job runs at once: no question is open or comes.
                    self.assertEqual(self.korvel.windows(QUESTION_TITLE), [])
                self.assertIn(self.korvel.status_text(FUSE_PAGE), (WRITING, WRITTEN))
                self.korvel.wait_command_text(PAUSE_TEXT)
                wait_for(lambda: self.korvel.status_text(FUSE_PAGE) == WRITTEN,
                         "the write never finished")
                runs = self.korvel.avrdude_runs()[before:]
                self.assertEqual(len(runs), 1, runs)
                self.assertIn(f"-U hfuse:w:{value}:m", runs[0])
                self.assertEqual(self.korvel.windows(QUESTION_TITLE), [])

    def test_a_malformed_bit_text_is_refused(self):
        for bits in ("0xFF", "11O11001", "1101 1001", "110110011"):
            with self.subTest(bits=bits):
                self.press_program(bits)
                box = self.korvel.dialog(ERROR_TITLE)
                self.assertEqual(transient_for(box), self.korvel.main_window().id)
                text = self.box_label(ERROR_TITLE, "bit text")
                self.assertIn("eight binary digits (0 or 1)", text)
                self.assertIn("most significant bit first, for example 11011001", text)
                key("Return")
                self.wait_question_gone("Return", ERROR_TITLE)
                self.assertEqual(self.korvel.windows(QUESTION_TITLE), [])
                # The text stays as typed, for the user to mend.
                self.assertEqual(self.korvel.bit_text(FUSE_PAGE), bits)
                self.assert_nothing_ran()

    def test_a_clock_change_asks_naming_the_change(self):
        # The low fuse shows its own text: nothing yet, not the high fuse's.
        self.press_program("11011001")
        self.korvel.wait_command_text(PAUSE_TEXT)
        wait_for(lambda: self.korvel.status_text(FUSE_PAGE) == WRITTEN, "the write never ended")
        self.korvel.raise_window(self.korvel.main_window())
        self.korvel.click_control(FUSE_PAGE, "radio button", "L Fuse")
        wait_for(lambda: self.korvel.bit_text(FUSE_PAGE) == "" and
                 self.korvel.status_text(FUSE_PAGE) == READY,
                 "the low fuse showed another byte's text or status")
        runs = len(self.korvel.avrdude_runs())

        # Unread, the low fuse is taken at its factory default, 01100010:
        # 0xE2 leaves CKDIV8 unprogrammed.
        self.press_program("11100010")
        self.question()
        text = self.question_text()
        self.assertIn("Writing 0xE2 to the Low Fuse Byte of the ATmega328P would:", text)
        self.assertIn("- change CKDIV8 (Divide clock by 8) from programmed (0) to "
                      "unprogrammed (1)", text)
        self.assertIn("factory default (01100010)", text)
        key("Return")
        self.wait_question_gone("Return")
        self.assertEqual(len(self.korvel.avrdude_runs()), runs)

        # Read from the chip, the value read is what a change is counted from.
        self.korvel.set_result_bytes("\\342")
        self.korvel.click_control(FUSE_PAGE, "push button", "Read")
        wait_for(lambda: self.korvel.bit_text(FUSE_PAGE) == "11100010", "the read never came")
        self.korvel.wait_command_text(PAUSE_TEXT)
        runs = len(self.korvel.avrdude_runs())
        self.press_program("11100000")
        self.question()
        text = self.question_text()
        self.assertIn("- change CKSEL1 (Select Clock Source) from unprogrammed (1) to "
                      "programmed (0)", text)
        self.assertIn("the value last read from the chip (11100010)", text)
        key("Escape")
        self.wait_question_gone("Escape")
        self.assertEqual(len(self.korvel.avrdude_runs()), runs)


if __name__ == "__main__":
    unittest.main()
