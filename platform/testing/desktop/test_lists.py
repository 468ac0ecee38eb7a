"""Lists on the desktop: a keyboard move scrolls the new row into view, and
the wheel scrolls the list under the pointer, not the one with the focus.
The probe's lists are owner-drawn (the selected row blue) as the tool
windows' lists are; list A is at (400, 20) of the main window's client
area, list B at (600, 20), each 180 x 300 with 16-pixel rows."""

from ferro_desktop import DesktopCase, main

BLUE = (0, 0, 200)
LIST_A, LIST_B = (400, 20), (600, 20)
SIZE = (160, 290)  # the rows' part of a list, inside its edge and scroll bar


class Lists(DesktopCase):
    def start(self):
        self.probe, self.main = self.start_probe()

    def rows(self, at):
        """A list's rows on the screen: (x, y, width, height)."""
        x, y, _, _ = self.main.geometry
        return (x + at[0] + 3, y + at[1] + 3) + SIZE

    def selected_shown(self, at):
        return self.desktop.grab(*self.rows(at)).count(BLUE) > 0

    def test_keyboard_moves_show_the_new_row(self):
        d = self.desktop
        self.start()
        x, y, w, h = self.rows(LIST_A)
        d.click(x + 20, y + 5)  # row 0
        self.probe.wait_output("list 201 selected 0$")
        d.wait_until(lambda: self.selected_shown(LIST_A), 5, "row 0 shown selected")
        for key, times, row in (("Down", 200, 200), ("End", 1, 299), ("Home", 1, 0), ("Down", 40, 40)):
            with self.subTest(key=key, times=times):
                d.key(key, times=times)
                self.probe.wait_output(f"list 201 selected {row}$")
                d.wait_until(lambda: self.selected_shown(LIST_A), 5, f"row {row} shown after {key}")
        self.stop_program(self.probe)

    def test_wheel_scrolls_the_list_under_the_pointer(self):
        d = self.desktop
        self.start()
        ax, ay, aw, ah = self.rows(LIST_A)
        d.click(ax + 20, ay + 5)  # list A has the focus
        self.probe.wait_output("list 201 selected 0$")
        d.settle()
        before_a = d.grab(*self.rows(LIST_A)).region(*self.rows(LIST_A))
        before_b = d.grab(*self.rows(LIST_B)).region(*self.rows(LIST_B))
        bx, by, bw, bh = self.rows(LIST_B)
        d.wheel(bx + bw // 2, by + bh // 2, -3)
        d.wait_until(lambda: d.grab(*self.rows(LIST_B)).region(*self.rows(LIST_B)) != before_b, 5,
                     "list B to scroll under the wheel")
        self.assertEqual(d.grab(*self.rows(LIST_A)).region(*self.rows(LIST_A)), before_a)
        self.stop_program(self.probe)


if __name__ == "__main__":
    main()
