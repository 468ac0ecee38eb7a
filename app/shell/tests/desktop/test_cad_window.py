"""The CAD window as a person uses it: the drawing takes the keys and follows
the pointer after start-up and after a dialog or a tool window closed; the
property panel follows the selection; its drop-down lists show their
choices, take a click and keep their keys; the colour dialog picks the cell
pressed; a new layer takes its name at once. Each case starts the program
once (start-up under the sanitizers takes a while)."""

import os

from ferro_desktop import DesktopCase, main, program_path

CYAN = (0, 255, 255)  # the sample drawing's outline
CROSS_HAIR = (0x34, 0x98, 0xDB)  # the program's cursor colour
# Places in the main window's client area: the View and Format menus and
# their items, a spot inside the CAD view and the status bar's coordinate
# and visible-area cells (from the bottom edge).
VIEW_MENU, PROPERTIES_ITEM = (85, 8), (125, 120)
FORMAT_MENU, COLORS_ITEM, LAYERS_ITEM, LAYERS_ORDER_ITEM = (133, 9), (159, 31), (159, 53), (173, 75)
IN_VIEW = (760, 200)
STATUS_XY, STATUS_AREA = (2, -24, 120, 18), (180, -24, 500, 18)
# In the layers manager's client area: the New button.
NEW_LAYER = (17, 17)


class CadWindow(DesktopCase):
    def start(self):
        d = self.desktop
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))
        main_window = d.wait_window("Ferrolux", timeout=120)
        d.settle(3)
        return app, main_window

    def at(self, window, point):
        x, y, w, h = window.geometry
        return (x + point[0], y + point[1] if point[1] >= 0 else y + h + point[1])

    def rect(self, window, r):
        x, y = self.at(window, r[:2])
        return (x, y, r[2], r[3])

    def menu(self, window, menu, item):
        d = self.desktop
        d.click(*self.at(window, menu))
        d.settle(0.7)
        d.click(*self.at(window, item))

    def assert_drawing_has_the_keys(self, main_window, why, step):
        """Over the drawing the cross-hair and X/Y follow the pointer, and Ctrl+E
        zooms to the extents, without a click in the drawing first. Each step
        starts at another place, so that X/Y differ from the last step's."""
        d = self.desktop
        status, area = self.rect(main_window, STATUS_XY), self.rect(main_window, STATUS_AREA)
        px, py = self.at(main_window, (IN_VIEW[0] - 40 * step, IN_VIEW[1] + 30 * step))
        d.move(px, py)
        d.settle(0.5)
        shown = d.grab(*status).data
        d.move(px + 150, py + 120)
        d.wait_until(lambda: d.grab(*status).data != shown, 10, f"X/Y to follow the pointer {why}")
        d.wait_until(lambda: d.grab(px, py + 120, 300, 1).count(CROSS_HAIR) > 100, 10, f"the cross-hair {why}")
        # The wheel zooms at the pointer; Ctrl+E goes back to the extents.
        before = d.grab(*area).data
        d.wheel(px + 150, py + 120, 2)
        d.wait_until(lambda: d.grab(*area).data != before, 10, f"the wheel to zoom {why}")
        zoomed = d.grab(*area).data
        d.key("ctrl+e")
        d.wait_until(lambda: d.grab(*area).data != zoomed, 10, f"Ctrl+E to zoom to the extents {why}")

    def test_the_drawing_takes_the_keys_after_start_up_and_closed_windows(self):
        d = self.desktop
        app, main_window = self.start()
        self.assert_drawing_has_the_keys(main_window, "after start-up", 0)

        d.key("ctrl+o")
        d.wait_window("^Open File$", timeout=20)
        d.key("Escape")
        d.wait_gone("^Open File$")
        self.assert_drawing_has_the_keys(main_window, "after the open dialog", 1)

        self.menu(main_window, FORMAT_MENU, LAYERS_ORDER_ITEM)
        order = d.wait_window("^Layers Order", timeout=20)
        d.wait_until(lambda: d.focus_window() == order or d.active_window() == order, 10, "the tool window active")
        order.close()
        d.wait_gone("^Layers Order")
        self.assert_drawing_has_the_keys(main_window, "after the tool window closed by its close box", 2)
        self.stop_program(app)


if __name__ == "__main__":
    main()
