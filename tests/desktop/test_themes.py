"""The five tab names shown whole under a desktop theme, measured in a
picture of the screen: under qt6ct with its default settings and under
qt6ct's Fusion with a dark palette, each caption's ink is as wide as under
the default look."""

import os
import unittest

from PIL import ImageGrab

from desktop import PAGE_NAMES, Korvel, active_window, extents, role, wait_for, walk

# Pixels of a caption stand out from the tab's background by this much.
INK_CONTRAST = 60
# A tab's frame and shadow lie this near its edges; its caption further in.
FRAME_INSET = 4

DARK_FUSION = """[Appearance]
style=Fusion
custom_palette=true
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
"""


def luminance(pixel):
    red, green, blue = pixel[:3]
    return (red * 11 + green * 16 + blue * 5) // 32


def ink_span(image, box):
    """The first and last column of ink inside a tab's box (x, y, w, h): a
    column where some pixel differs from its row's background, taken just
    inside the frame."""
    x, y, width, height = box
    left, right = x + FRAME_INSET, x + width - 1 - FRAME_INSET
    columns = [c for c in range(left, right + 1)
               if any(abs(luminance(image.getpixel((c, r))) -
                          luminance(image.getpixel((left, r)))) > INK_CONTRAST
                      for r in range(y + FRAME_INSET, y + height - FRAME_INSET))]
    return (columns[0], columns[-1]) if columns else None


class TabNamesTest(unittest.TestCase):

    def captions(self, environment=None, qt6ct_settings=None):
        """Starts Korvel with a look and measures the ink of each tab's
        caption: {name: (ink width, left margin, right margin)}."""
        korvel = Korvel(environment=environment)
        self.addCleanup(korvel.remove)
        self.addCleanup(korvel.stop)
        if qt6ct_settings is not None:
            config = os.path.join(korvel.folder, "config")
            os.makedirs(os.path.join(config, "qt6ct"))
            korvel.write(os.path.join(config, "qt6ct"), "qt6ct.conf", qt6ct_settings)
            korvel.environment["XDG_CONFIG_HOME"] = config
        korvel.start()
        main = korvel.main_window()
        wait_for(lambda: active_window() == main.id, "the main window has not the focus")
        tabs = wait_for(lambda: [a for a in walk(korvel.tab_list()) if role(a) == "page tab"],
                        "no tabs")
        self.assertEqual([a.name for a in tabs], list(PAGE_NAMES))
        boxes = [extents(a) for a in tabs]
        # The theme applies its settings once the window runs; the caption
        # is measured once two pictures agree.
        def measured():
            image = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")
            spans = [ink_span(image, box) for box in boxes]
            if None in spans:
                return None
            return {name: (last - first + 1, first - box[0], box[0] + box[2] - 1 - last)
                    for name, box, (first, last) in zip(PAGE_NAMES, boxes, spans)}
        previous = [None]

        def settled():
            now = measured()
            same = now is not None and now == previous[0]
            previous[0] = now
            return now if same else None
        result = wait_for(settled, "the tab row never settled")
        korvel.stop()
        return result

    def test_tab_names_whole_under_a_desktop_theme(self):
        default = self.captions()
        for name, (width, left, right) in default.items():
            # Centred in its tab, with room on both sides.
            self.assertGreater(width, 0, name)
            self.assertLessEqual(abs(left - right), 2, (name, left, right))
        looks = {
            "qt6ct": ({"QT_QPA_PLATFORMTHEME": "qt6ct"}, None),
            "qt6ct, dark Fusion": ({"QT_QPA_PLATFORMTHEME": "qt6ct"}, DARK_FUSION),
        }
        for look, (environment, settings) in looks.items():
            with self.subTest(look=look):
                shown = self.captions(environment, settings)
                for name in PAGE_NAMES:
                    self.assertLessEqual(abs(shown[name][0] - default[name][0]), 1,
                                         f"{name}: {shown[name]} under {look}, "
                                         f"{default[name]} by default")


if __name__ == "__main__":
    unittest.main()
