"""The program on the desktop, as a new user starts it: the splash's bar in
the start-up script's colours, the main window's icons, the tools pane's tab
strip scrolling on a click of its arrows and on the wheel. One start of the
program serves every check (start-up under the sanitizers takes a while)."""

import os

from ferro_desktop import DesktopCase, main, program_path

# The colours the start-up script gives the splash's bar (COLORREF 0x00BBGGRR
# as r, g, b), the last one green.
SCRIPT_BAR_COLOURS = {(0x85, 0xC1, 0xE9), (0x48, 0xC9, 0xB0), (0x16, 0xA0, 0x85), (0x22, 0x99, 0x54),
                      (0x23, 0x9B, 0x56)}
ICON_TILE = (0xC8, 0x50, 0x1E)  # the program icon's tile


class Program(DesktopCase):
    def test_start_up_splash_icons_and_tab_strip(self):
        d = self.desktop
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))

        # The splash: its bar (16 pixels high, 20 above the bottom, from x 4)
        # shows the script's colours while the program starts.
        splash = d.wait_window(".*", timeout=90)
        seen = set()

        def bar_colours():
            for w in d.windows():
                if "Ferrolux" in w.title:
                    return True
                if not w.mapped:
                    continue
                x, y, width, height = w.geometry
                strip = d.grab(x + 6, y + height - 12, min(200, width - 12), 1)
                seen.update(p for p in strip.region(x + 6, y + height - 12, strip.width, 1) if p in SCRIPT_BAR_COLOURS)
            return False

        main_window = d.wait_until(lambda: bar_colours() and d.wait_window("Ferrolux", timeout=1), 120,
                                   "the main window after the splash")
        self.assertTrue(seen, f"the splash {splash} showed none of the script's bar colours")

        # The main window's icons: 16 and 32 pixels, the program's picture.
        d.wait_until(lambda: {(16, 16), (32, 32)} <= set(main_window.icon_sizes), 20, "the program's icons")
        pictures = main_window.icon_pixels()
        self.assertEqual(pictures[(32, 32)][16 * 32 + 3], ICON_TILE)

        # The tools pane's tab strip: a click on the right arrow scrolls it,
        # and so does the wheel over the strip.
        d.settle(3)
        x, y, _, _ = main_window.geometry
        strip = (x + 20, y + 470, 510, 14)  # the tabs' captions, left of the arrows
        arrow_right = (x + 560, y + 474)
        before = d.grab(*strip).region(*strip)
        d.click(*arrow_right)
        d.wait_until(lambda: d.grab(*strip).region(*strip) != before, 10, "the strip to scroll on a click")
        after_click = d.grab(*strip).region(*strip)
        d.wheel(x + 300, y + 476, -2)
        d.wait_until(lambda: d.grab(*strip).region(*strip) != after_click, 10, "the strip to scroll on the wheel")
        self.stop_program(app)


if __name__ == "__main__":
    main()
