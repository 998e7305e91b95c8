"""Every job from the keyboard and from a screen reader: keys go through the
X server alone (no pointer), the screen reader's actions through AT-SPI."""

import unittest

import pyatspi

from desktop import (PAGE_NAMES, PAUSE_TEXT, DesktopTest, active_window, key, role, type_text,
                     wait_for, walk)

LOCK_PAGE = 2
FUSE_PAGE = 3
READ_COMPLETE = " Read Complete"
WRITTEN = " Results in command window"


def focused(accessible):
    """The focused node at or below `accessible`, or None."""
    return next((a for a in walk(accessible)
                 if a.getState().contains(pyatspi.STATE_FOCUSED)), None)


def do_action(accessible, name):
    """Runs the accessible action `name` (as AT-SPI names it) on `accessible`."""
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if name not in names:
        raise AssertionError(f"{accessible.name!r} has no action {name!r}: {names}")
    actions.doAction(names.index(name))


class KeysAloneTest(DesktopTest):
    settings = None  # a fresh start: nothing chosen yet

    def focus_on(self, page, role_name, name):
        """Waits until the page's focused control is the one named."""
        return wait_for(lambda: (lambda f: f is not None and role(f) == role_name and
                                 f.name == name)(focused(self.korvel.page(page))),
                        f"the focus is not on {role_name} {name!r} of {PAGE_NAMES[page]}")

    def next_page(self, index):
        key("ctrl+Tab")
        wait_for(lambda: self.korvel.current_page() == PAGE_NAMES[index],
                 f"Ctrl+Tab did not reach {PAGE_NAMES[index]}")

    def test_a_lock_read_with_keys_alone(self):
        main = self.korvel.main_window()
        wait_for(lambda: active_window() == main.id, "the main window has not the focus")

        # The part list has the focus at once; typing picks the part.
        self.focus_on(0, "combo box", "Target device")
        type_text("ATm")
        self.focus_on(0, "combo box", "ATmega328P")

        # The programmer and the port on the Setup page.
        self.next_page(1)
        self.focus_on(1, "combo box", "Preset")
        key("Tab")
        self.focus_on(1, "push button", "Save...")
        key("Tab")  # "Delete" waits, disabled, for a preset of the user's
        self.focus_on(1, "combo box", "Programmer")
        type_text("stk")
        self.focus_on(1, "combo box", "stk500v1")
        key("Tab")
        type_text("/dev/null")

        # The Lock Bits page, then Tab to "Read" and Space.
        self.next_page(LOCK_PAGE)
        self.focus_on(LOCK_PAGE, "text", "Lock bits")
        key("Tab")
        self.focus_on(LOCK_PAGE, "push button", "Program")
        key("Tab")
        self.focus_on(LOCK_PAGE, "push button", "Read")
        self.korvel.set_result_bytes("\\074")
        key("space")

        # The command window comes with the focus; a key at its pause closes it.
        window = self.korvel.command_window()
        wait_for(lambda: active_window() == window.id, "the command window has not the focus")
        self.korvel.wait_command_text(PAUSE_TEXT)
        key("Return")
        wait_for(lambda: self.korvel.command_windows() == [], "the command window stayed open")

        wait_for(lambda: self.korvel.status_text(LOCK_PAGE) == READ_COMPLETE,
                 "the read never completed")
        self.assertEqual(self.korvel.bit_text(LOCK_PAGE), "00111100")
        runs = self.korvel.avrdude_runs()
        self.assertEqual(len(runs), 1, runs)
        self.assertIn("-p ATmega328P -c stk500v1 -P /dev/null -U lock:r:", runs[0])

    def test_no_focusable_control_without_a_name(self):
        # Nothing chosen yet, so no list can be named by its choice.
        wait_for(lambda: active_window() == self.korvel.main_window().id,
                 "the main window has not the focus")
        for index, page_name in enumerate(PAGE_NAMES):
            with self.subTest(page=page_name):
                if index > 0:
                    self.next_page(index)
                page = self.korvel.page(index)
                controls = [a for a in walk(page)
                            if a.getState().contains(pyatspi.STATE_FOCUSABLE) and
                            a.getState().contains(pyatspi.STATE_SHOWING)]
                self.assertTrue(controls)
                nameless = [f"{role(a)} ({a.description})" for a in controls
                            if not a.name.strip(" .")]
                self.assertEqual(nameless, [])


class ScreenReaderTest(DesktopTest):

    def test_a_fuse_write_by_press_action(self):
        korvel = self.korvel
        tab = wait_for(lambda: next(a for a in walk(korvel.tab_list())
                                    if role(a) == "page tab" and a.name == "Fuse Bits"),
                       "no tab Fuse Bits")
        do_action(tab, "Press")
        wait_for(lambda: korvel.current_page() == "Fuse Bits", "the Fuse Bits page is not shown")
        do_action(korvel.control(FUSE_PAGE, "radio button", "H Fuse"), "Toggle")
        wait_for(lambda: korvel.control(FUSE_PAGE, "radio button", "H Fuse").getState()
                 .contains(pyatspi.STATE_CHECKED), "H Fuse is not chosen")
        box = korvel.control(FUSE_PAGE, "text", "Fuse bits")
        box.queryEditableText().setTextContents("11011001")
        wait_for(lambda: korvel.bit_text(FUSE_PAGE) == "11011001", "the bits were not set")

        do_action(korvel.control(FUSE_PAGE, "push button", "Program"), "Press")
        korvel.wait_command_text(PAUSE_TEXT)
        wait_for(lambda: korvel.status_text(FUSE_PAGE) == WRITTEN, "the write never finished")
        runs = korvel.avrdude_runs()
        self.assertEqual(len(runs), 1, runs)
        self.assertIn("-U hfuse:w:0xD9:m", runs[0])


if __name__ == "__main__":
    unittest.main()
