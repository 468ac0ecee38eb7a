"""Windows whose texts the desktop draws itself: Format > Layers Order opens
its tool window wide enough for the window manager's title bar to show the
title whole. Each case starts the program once (start-up under the
sanitizers takes a while)."""

import os

from ferro_desktop import DesktopCase, main, program_path

# The Format menu and its Layers Order item, in the main window's client area.
FORMAT_MENU, LAYERS_ORDER_ITEM = (133, 9), (173, 75)


def title_ink(d, window):
    """The light pixels of a window's title bar (the title's glyphs, with the
    icon's and the buttons', which do not change with the window's width)."""
    x, y, w, _ = window.geometry
    left, right, top, _ = window.frame_extents
    band = d.grab(x - left, y - top + 2, w + left + right, top - 4)
    return sum(1 for by in range(band.y, band.y + band.height) for bx in range(band.x, band.x + band.width)
               if min(band.pixel(bx, by)) >= 230)


class WindowTexts(DesktopCase):
    def test_layers_order_shows_its_title_whole(self):
        d = self.desktop
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))
        main_window = d.wait_window("Ferrolux", timeout=120)
        d.settle(3)
        x, y, _, _ = main_window.geometry
        d.click(x + FORMAT_MENU[0], y + FORMAT_MENU[1])
        d.settle(0.7)
        d.click(x + LAYERS_ORDER_ITEM[0], y + LAYERS_ORDER_ITEM[1])
        layers = d.wait_window("^Layers Order$", timeout=20)
        d.wait_until(lambda: layers.frame_extents, 10, "the window's frame")
        d.settle(1)
        shown = title_ink(d, layers)
        # Maximised, the title bar has room for any title: the same glyphs.
        width = layers.geometry[2]
        layers.maximise()
        d.wait_until(lambda: layers.geometry[2] > width + 300, 10, "the window maximised")
        d.settle(1)
        whole = title_ink(d, layers)
        self.assertGreater(whole, 50, "the title's glyphs")
        self.assertGreaterEqual(shown, whole - 3, f"the title shows {shown} of its {whole} light pixels")
        self.stop_program(app)


if __name__ == "__main__":
    main()
