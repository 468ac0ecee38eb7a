"""The program on the desktop, as a new user starts it: the main window's
icons, the tools pane's tab strip scrolling on a click of its arrows and on
the wheel, and no OpenGL stack mapped while no 3D view is shown. One start of the program serves every check (start-up under the
sanitizers takes a while)."""

import os

from ferro_desktop import DesktopCase, main, program_path

ICON_TILE = (0xC8, 0x50, 0x1E)  # the program icon's tile


class Program(DesktopCase):
    def test_icons_and_tab_strip(self):
        d = self.desktop
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))

        main_window = d.wait_window("Ferrolux", timeout=120)

        # The main window's icons: 16 and 32 pixels, the program's picture.
        d.wait_until(lambda: {(16, 16), (32, 32)} <= set(main_window.icon_sizes), 20, "the program's icons")
        pictures = main_window.icon_pixels()
        self.assertEqual(pictures[(32, 32)][16 * 32 + 3], ICON_TILE)

        # The OpenGL stack (OSMesa, GLU and the rasteriser's libLLVM) waits
        # for the first 3D view.
        with open(f"/proc/{app.proc.pid}/maps") as maps:
            mapped = {line.split()[-1].rsplit("/", 1)[-1] for line in maps if "/" in line}
        self.assertEqual([name for name in mapped if name.startswith(("libOSMesa", "libGLU", "libLLVM"))], [])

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
