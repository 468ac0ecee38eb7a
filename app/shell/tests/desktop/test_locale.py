"""The program under a German desktop's locale (decimal comma): a DXF drawing
with fractional numbers, opened with Ctrl+O, loads and shows its lines."""
import os

from ferro_desktop import DesktopCase, main, program_path

MAGENTA = (255, 0, 255)  # colour 6 of the drawing's lines
# The CAD view in the main window's client area, right of the tools pane.
CAD_VIEW = (600, 100, 800, 600)


def fractional_dxf(path):
    """Two magenta lines across a 100 x 50 box, every number with a fraction."""
    lines = [
        ("0.0", "0.0", "99.75", "49.25"),
        ("0.5", "49.5", "100.0", "0.125"),
    ]
    out = ["0", "SECTION", "2", "ENTITIES"]
    for x1, y1, x2, y2 in lines:
        out += ["0", "LINE", "8", "0", "62", "6", "10", x1, "20", y1, "30", "0.0", "11", x2, "21", y2, "31", "0.0"]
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
        self.assertFalse(d.windows("^Draft$"), "no error box")
        self.stop_program(app)


if __name__ == "__main__":
    main()
