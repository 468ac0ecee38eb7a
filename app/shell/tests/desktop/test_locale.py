"""The program under a German desktop's locale (decimal comma): a DXF drawing
with fractional numbers, opened with Ctrl+O, loads and shows its lines; then
one whose name an older system wrote in Latin-1 (no UTF-8), picked from the
open dialog's list of its folder. A native drawing of such a name, opened,
edited and saved, is written over that very file."""
import os
import shutil
import signal

from ferro_desktop import DesktopCase, helper_path, main, program_path

MAGENTA, GREEN = (255, 0, 255), (0, 255, 0)  # colours 6 and 3 of the drawings' lines
# The open dialog's second file row (below "../") in its client area.
SECOND_ROW = (60, 55)
# The CAD view in the main window's client area, right of the tools pane.
CAD_VIEW = (600, 100, 800, 600)


def fractional_dxf(path, colour=6):
    """Two lines of a colour (magenta unless told) across a 100 x 50 box, every number with a fraction."""
    lines = [
        ("0.0", "0.0", "99.75", "49.25"),
        ("0.5", "49.5", "100.0", "0.125"),
    ]
    out = ["0", "SECTION", "2", "ENTITIES"]
    for x1, y1, x2, y2 in lines:
        out += ["0", "LINE", "8", "0", "62", str(colour), "10", x1, "20", y1, "30", "0.0", "11", x2, "21", y2, "31", "0.0"]
    out += ["0", "ENDSEC", "0", "EOF"]
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


class Locale(DesktopCase):
    def test_fractional_dxf_opens_under_german_locale(self):
        d = self.desktop
        exe = program_path()
        env = {"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"}
        app = d.launch([exe], env=env, cwd=os.path.dirname(exe))
        main_window = d.wait_window("Ferrolux", timeout=120)
        d.settle(3)
        x, y, _, _ = main_window.geometry
        view = (x + CAD_VIEW[0], y + CAD_VIEW[1], CAD_VIEW[2], CAD_VIEW[3])
        self.assertEqual(d.grab(*view).count(MAGENTA), 0, "no magenta before the drawing is open")
        plan = os.path.join(d.home, "fractional.dxf")
        fractional_dxf(plan)
        d.key("ctrl+o")
        d.wait_window("^Open File$", timeout=20)
        d.type(plan)
        d.key("Return")
        d.wait_gone("^Open File$")
        # Refused, the file would bring the engine's box ("The DXF file is
        # damaged (line 10).") and no line; read, both lines are drawn.
        d.wait_until(lambda: d.grab(*view).count(MAGENTA) > 200, 30, "the drawing's lines on the screen")
        self.assertFalse(d.windows("^(Draft|Ferrolux)$"), "no error box")

        # The folder typed, the name (which cannot be typed) double-clicked
        # in the list of every file:
        # its lines replace the first drawing's, the title shows the name
        # with a replacement character, and no box comes.
        old = os.path.join(d.home, "old disk")
        os.makedirs(old)
        fractional_dxf(os.path.join(os.fsencode(old), b"caf\xe9.dxf"), colour=3)
        d.key("ctrl+o")
        dialog = d.wait_window("^Open File$", timeout=20)
        d.type(old)
        d.key("Return")
        d.settle(0.5)
        d.key("Tab")  # the file types: the last takes every file
        d.key("End")
        d.settle(0.5)
        dx, dy, _, _ = dialog.geometry
        d.click(dx + SECOND_ROW[0], dy + SECOND_ROW[1], settle=0.05)  # a double click
        d.click(dx + SECOND_ROW[0], dy + SECOND_ROW[1])
        d.wait_gone("^Open File$")
        d.wait_until(lambda: d.grab(*view).count(GREEN) > 200, 30, "the Latin-1 drawing's lines on the screen")
        self.assertEqual(d.grab(*view).count(MAGENTA), 0)
        self.assertTrue(main_window.title.endswith("caf\ufffd.dxf]"), main_window.title)
        self.assertFalse(d.windows("^(Draft|Ferrolux)$"), "no error box")
        self.stop_program(app)

    def test_a_drawing_with_a_latin1_name_saves_under_it(self):
        d = self.desktop
        old = os.path.join(d.home, "old disk")
        os.makedirs(old)
        made = os.path.join(old, "plan.qdt")
        code, _, err = d.run_headless([helper_path("desktop_drawing_texts"), "--write", made, "CAFE PLAN"])
        self.assertEqual(code, 0, err)
        folder = os.fsencode(old)
        drawing, backup = os.path.join(folder, b"caf\xe9.qdt"), os.path.join(folder, b"caf\xe9.bak")
        os.rename(made, drawing)

        def texts(path):
            """The drawing's texts, read from a copy under a name the helper takes."""
            copy = os.path.join(d.home, "copy.qdt")
            shutil.copyfile(path, copy)
            code, out, err = d.run_headless([helper_path("desktop_drawing_texts"), copy])
            self.assertEqual(code, 0, err)
            return out.split()[2:]

        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))
        main_window = d.wait_window("Ferrolux", timeout=120)
        d.settle(3)
        d.key("ctrl+o")
        dialog = d.wait_window("^Open File$", timeout=20)
        d.type(old)
        d.key("Return")
        d.settle(0.5)
        dx, dy, _, _ = dialog.geometry
        d.click(dx + SECOND_ROW[0], dy + SECOND_ROW[1], settle=0.05)  # a double click on the drawing
        d.click(dx + SECOND_ROW[0], dy + SECOND_ROW[1])
        d.wait_gone("^Open File$")
        d.wait_until(lambda: main_window.title.endswith("caf\ufffd.qdt]"), 20, "the drawing's name in the title")
        d.wait_until(lambda: d.focus_window() == main_window, 10, "the focus back on the main window")

        # Its text erased by keys, Ctrl+S writes the very file it came from
        # and keeps the old drawing as its backup; no other file appears.
        d.key("ctrl+a")
        d.key("Delete")
        d.settle(1)
        saved = os.path.getmtime(drawing)
        d.key("ctrl+s")
        d.wait_until(lambda: os.path.getmtime(drawing) != saved, 20, "Ctrl+S to write the drawing")
        d.wait_until(lambda: main_window.title.endswith("caf\ufffd.qdt]"), 10, "the title without its mark")
        self.assertEqual(sorted(os.listdir(folder)), [b"caf\xe9.bak", b"caf\xe9.qdt"])
        self.assertEqual(texts(drawing), [])
        self.assertEqual(texts(backup), ["CAFE", "PLAN"])
        self.assertFalse(d.windows("^(Draft|Ferrolux)$"), "no box")

        # The erase undone, closing the program asks; Yes saves the drawing
        # under its name and the program ends.
        d.key("ctrl+z")
        d.settle(1)
        saved = os.path.getmtime(drawing)
        app.proc.send_signal(signal.SIGTERM)
        d.wait_window("^Ferrolux$", timeout=20)
        d.key("Return")
        d.wait_until(lambda: not app.alive(), 30, "the program to end")
        self.stop_program(app)
        self.assertNotEqual(os.path.getmtime(drawing), saved)
        self.assertEqual(texts(drawing), ["CAFE", "PLAN"])


if __name__ == "__main__":
    main()
