"""The Setup page's presets, from outside and with keys alone: a built-in
preset chosen by typing its name fills the Setup and Programming pages;
"Save...", the question before a preset is replaced and "Delete" are worked
by keys, and the user's presets file holds what they did. A broken presets
file is told once at the start."""

import os
import shutil
import unittest

from desktop import (CATALOGUE, PAGE_NAMES, DesktopTest, active_window, key, role, text_of,
                     transient_for, type_text, wait_for, walk)

import pyatspi

SETUP = 1
PROGRAMMING = 0
SAVED = "Bench Uno"

# The tests' catalogue with the programmer of the Arduino boards.
BOARD_CATALOGUE = CATALOGUE + """
programmer
  id    = "arduino";
  desc  = "Arduino for bootloader using STK500 v1 protocol";
  type  = "arduino";
;
"""


def config_folder():
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "korvel")


def presets_path():
    return os.path.join(config_folder(), "presets.ini")


def unquote(value):
    """A value of the presets file: a text in double quotes, with backslash
    escapes (these tests write nothing that needs more than \\\\ and \\"),
    or a word ("yes")."""
    if not (value.startswith('"') and value.endswith('"')):
        return value
    return value[1:-1].replace('\\"', '"').replace("\\\\", "\\")


def saved_presets():
    """The user's presets as the file holds them: one dict per section."""
    try:
        with open(presets_path()) as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    presets = []
    for line in lines:
        if line.strip() == "[preset]":
            presets.append({})
        elif "=" in line and presets:
            name, _, value = line.partition("=")
            presets[-1][name.strip()] = unquote(value.strip())
    return presets


def focused(accessible):
    """The focused control at or below `accessible`. The current item of a
    list keeps saying it is focused after the focus has left the list, so
    the items of lists are passed over."""
    return next((a for a in walk(accessible)
                 if a.getState().contains(pyatspi.STATE_FOCUSED) and
                 role(a) != "list item"), None)


class PresetTest(DesktopTest):
    catalogue = BOARD_CATALOGUE
    settings = None  # a fresh start: nothing chosen

    def setUp(self):
        # The presets of another test of this run are not this one's.
        shutil.rmtree(config_folder(), ignore_errors=True)
        self.prepare()
        super().setUp()

    def prepare(self):
        """What lies in the user's folders before Korvel starts."""

    def focus_on(self, page, role_name, name):
        return wait_for(lambda: (lambda f: f is not None and role(f) == role_name and
                                 f.name == name)(focused(self.korvel.page(page))),
                        f"the focus is not on {role_name} {name!r} of {PAGE_NAMES[page]}; "
                        f"it is on {self.focus_name(page)}")

    def focus_name(self, page):
        try:
            f = focused(self.korvel.page(page))
            return f"{role(f)} {f.name!r}" if f is not None else "nothing"
        except Exception as error:  # noqa: BLE001 - only for the message
            return repr(error)

    def tab_to(self, page, role_name, name):
        key("Tab")
        self.focus_on(page, role_name, name)

    def baud_rate(self):
        fields = [a for a in self.korvel.controls(SETUP, "text") if a.name == "Baud rate"]
        if len(fields) != 1:
            raise AssertionError(f"{len(fields)} baud rate fields")
        return text_of(fields[0])

    def question(self, title, piece):
        """The box `title`, on top of the main window, once it says `piece`."""
        box = self.korvel.dialog(title)
        self.assertEqual(transient_for(box), self.korvel.main_window().id)
        wait_for(lambda: active_window() == box.id, f"{title!r} has not the focus")
        accessible = wait_for(lambda: self.korvel.top_level(title), f"no accessible {title!r}")
        return wait_for(lambda: next((a.name for a in walk(accessible)
                                      if role(a) == "label" and piece in a.name), None),
                        f"{title!r} never said {piece!r}")

    def gone(self, title):
        wait_for(lambda: self.korvel.windows(title) == [], f"{title!r} stayed open")


class KeysAloneTest(PresetTest):

    def test_choose_save_refuse_to_replace_and_delete_by_keys(self):
        korvel = self.korvel
        main = korvel.main_window()
        wait_for(lambda: active_window() == main.id, "the main window has not the focus")

        # Ctrl+Tab to Setup: the preset list has the focus, nothing chosen.
        key("ctrl+Tab")
        wait_for(lambda: korvel.current_page() == "Setup", "Ctrl+Tab did not reach Setup")
        self.focus_on(SETUP, "combo box", "Preset")
        self.assertEqual(korvel.controls(SETUP, "push button", "Delete")[0].getState()
                         .contains(pyatspi.STATE_ENABLED), False)

        # Typing a name chooses the first preset it begins.
        type_text("Arduino")
        self.focus_on(SETUP, "combo box", "Arduino Uno")
        korvel.control(SETUP, "combo box", "arduino")
        wait_for(lambda: self.baud_rate() == "115200", "the baud rate was not filled")
        korvel.control(PROGRAMMING, "combo box", "ATmega328P")

        # Save... under a new name.
        self.tab_to(SETUP, "push button", "Save...")
        key("space")
        dialog = korvel.dialog("Save Preset")
        self.assertEqual(transient_for(dialog), main.id)
        wait_for(lambda: active_window() == dialog.id, "the dialog has not the focus")
        type_text(SAVED)  # over the chosen preset's name, which stands selected
        key("Return")
        self.gone("Save Preset")
        saved = wait_for(saved_presets, "no presets file")
        self.assertEqual([p["name"] for p in saved], [SAVED])
        self.assertEqual((saved[0]["part"], saved[0]["programmer"], saved[0]["baud_rate"]),
                         ("ATmega328P", "arduino", "115200"))
        korvel.control(SETUP, "combo box", SAVED)
        before = open(presets_path()).read()

        # Another baud rate, then Save... under the same name: Return answers
        # the question No and the file keeps the old preset.
        self.focus_on(SETUP, "push button", "Save...")
        self.tab_to(SETUP, "push button", "Delete")
        self.tab_to(SETUP, "combo box", "arduino")
        key("Tab")  # the port
        key("Tab")  # the baud rate
        key("ctrl+a")
        type_text("57600")
        wait_for(lambda: self.baud_rate() == "57600", "the baud rate was not typed")
        for _ in range(4):
            key("shift+Tab")
        self.focus_on(SETUP, "push button", "Save...")
        key("space")
        korvel.dialog("Save Preset")
        key("Return")  # the name stands as it was
        self.assertEqual(self.question("Replace Preset", "exists"),
                         f'A preset named "{SAVED}" exists. Replace it?')
        key("Return")
        self.gone("Replace Preset")
        self.gone("Save Preset")
        self.assertEqual(open(presets_path()).read(), before)

        # Delete, answered Yes.
        self.focus_on(SETUP, "push button", "Save...")
        self.tab_to(SETUP, "push button", "Delete")
        key("space")
        self.assertEqual(self.question("Delete Preset", "Delete"),
                         f'Delete the preset "{SAVED}"?')
        key("alt+y")
        self.gone("Delete Preset")
        wait_for(lambda: saved_presets() == [], "the preset is still in the file")
        wait_for(lambda: korvel.controls(SETUP, "combo box", SAVED) == [],
                 "the preset is still in the list")
        korvel.control(SETUP, "combo box", "Preset")
        self.assertEqual(korvel.avrdude_runs(), [])
        self.assertEqual(korvel.command_windows(), [])


class BrokenFileTest(PresetTest):
    BROKEN = '[preset]\nname = "no closing quote\n'

    def prepare(self):
        os.makedirs(config_folder(), exist_ok=True)
        with open(presets_path(), "w") as f:
            f.write(self.BROKEN)

    def test_told_once_and_kept_aside(self):
        text = self.question("Presets File", "presets file")
        aside = [n for n in os.listdir(config_folder()) if n.startswith("presets.ini.broken-")]
        self.assertEqual(len(aside), 1, os.listdir(config_folder()))
        self.assertTrue(text.startswith(f'Could not read the presets file "{presets_path()}"'),
                        text)
        self.assertIn(os.path.join(config_folder(), aside[0]), text)
        with open(os.path.join(config_folder(), aside[0])) as f:
            self.assertEqual(f.read(), self.BROKEN)
        key("Return")
        self.gone("Presets File")

        # Korvel goes on with the built-in presets.
        self.korvel.show_page(SETUP)
        presets = self.korvel.control(SETUP, "combo box", "Preset")
        names = [a.name for a in walk(presets) if role(a) == "list item"]
        self.assertEqual(names, ["Arduino Uno", "Arduino Nano (old bootloader)",
                                 "Arduino Mega 2560", "USBasp", "USBtinyISP"])
        self.assertEqual(self.korvel.windows("Presets File"), [])


if __name__ == "__main__":
    unittest.main()
