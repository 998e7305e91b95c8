"""The main window's own window menu, by mouse and by keyboard, and the
About box it opens."""

import unittest

from desktop import (ABOUT_TITLE, DesktopTest, center, click, extents, key, role,
                     transient_for, walk, wait_for)

ABOUT_TEXT = "Korvel Version 1.0"


class WindowMenuTest(DesktopTest):

    def about_shows_and_closes(self, close):
        """The About box is up, modal to the main window, and goes by `close`."""
        about = self.korvel.dialog(ABOUT_TITLE)
        main = self.korvel.main_window()
        self.assertEqual(transient_for(about), main.id)
        dialog = wait_for(lambda: self.korvel.top_level(ABOUT_TITLE), "no accessible About box")
        self.assertIn(ABOUT_TEXT, [a.name for a in walk(dialog) if role(a) == "label"])
        close(dialog)
        wait_for(lambda: not self.korvel.windows(ABOUT_TITLE), "the About box stayed")
        self.assertEqual(self.korvel.main_window().id, main.id)

    def test_a_right_click_opens_the_menu_whose_first_entry_is_about(self):
        tabs = self.korvel.tab_list().parent
        left, _, width, _ = extents(tabs)
        _, row_y = center(self.korvel.tab_list())
        main = self.korvel.main_window()
        places = {
            "tab row, right of the tabs": (left + width - 10, row_y),
            "window background": (main.x + 3, main.y + main.height - 3),
        }
        for place, point in places.items():
            with self.subTest(place):
                click(*point, button=3)
                menu = self.korvel.popup_menu()
                # Qt 6.4 leaves popup menus out of the accessibility tree: the
                # first entry is picked by its place.
                click(menu.x + menu.width // 2, menu.y + min(12, menu.height // 6))
                self.about_shows_and_closes(
                    lambda dialog: click(*center(next(
                        a for a in walk(dialog) if role(a) == "push button" and a.name == "OK"))))

    def test_the_menu_keys_open_the_menu_and_its_mnemonic_picks_about(self):
        # The keys work wherever the focus is in the main window: on a page's
        # control, as at the start, or on the tab row after a click on a tab.
        tab = next(a for a in walk(self.korvel.tab_list())
                   if role(a) == "page tab" and a.name == "Programming")
        for focus, keys in (("a page control", "Menu"), ("a page control", "shift+F10"),
                            ("the tab row", "Menu")):
            with self.subTest(focus=focus, keys=keys):
                if focus == "the tab row":
                    click(*center(tab))
                key(keys)
                self.korvel.popup_menu()
                key("a")
                self.about_shows_and_closes(lambda dialog: key("Return"))
                self.assertEqual(self.korvel.current_page(), "Programming")


if __name__ == "__main__":
    unittest.main()
