"""The program on the desktop, as a new user starts it: the splash's bar in
the script's colours, the main window's icons, the tools pane's tab strip
showing every tool's tab without arrows, no OpenGL stack or
solid kernel mapped while no 3D view is shown, the property panel docked at the right, the end
by a signal during a modal dialog; Ctrl+O, a failed open's boxes and Delete
after a cancelled open dialog; maximised, the tools that fill the pane,
the open dialog's preview, the influence areas of a six-column plan (its
count boxes closed by keys sent to them while the main window has the focus,
which reach nothing else; saved
through the program's Save As and read back from the file), a modified plan read from a DXF file
saved beside it through Save As when another is opened, and the 3D
view's wheel, the converter's result and unit label, the linear solver's new count, the section
browser's sideways scroll, the graph's track labels apart and its labels of a huge range; a
window place of the screen's size, a user's modified drawing kept through S and O with the pointer off the CAD
view and saved by Ctrl+S, and a print to a PDF file asked for. Each case starts the program once (start-up
under the sanitizers takes a while)."""

import os
from types import SimpleNamespace
import re
import signal
import struct
import time
import zlib

from ferro_desktop import DesktopCase, helper_path, main, program_path

ICON_TILE = (0xC8, 0x50, 0x1E)  # the program icon's tile
# The splash script's bar colours after its first step, in order, and the
# bar's default colour, which the script never shows.
BAR_COLOURS = [(72, 201, 176), (22, 160, 133), (34, 153, 84), (35, 155, 86)]
DEFAULT_BAR = (0, 120, 215)
DIALOG = "_NET_WM_WINDOW_TYPE_DIALOG"
FACE, STOP_RED, WHITE = (240, 240, 240), (204, 41, 31), (255, 255, 255)
CYAN = (0, 255, 255)  # the sample drawing's outline
# The Format menu and two of its items, in the main window's client area.
FORMAT_MENU, LINETYPES_ITEM, TEXT_STYLES_ITEM = (133, 9), (170, 97), (172, 118)
FILE_MENU, PRINT_ITEM = (16, 8), (46, 167)  # the File menu and its Print item
PRINT_OK = (266, 27)  # the print dialog's OK button, from its client area's bottom right
COLUMNS = [(2000, 1500), (6500, 2500), (10500, 1800), (1800, 6200), (6000, 6000), (9800, 6500)]

# The tools pane's tabs in the strip's order, and the strip's colours: its
# lines and background.
TAB_NAMES = ["SecProps", "InflArea", "Convert", "Calculator", "EqnGraph", "EqnContour", "EqnSurface", "Solver",
             "PolySolver", "NLSolver", "CurveFit", "Integrate", "Info"]
STRIP_LINE, STRIP_BACKGROUND = (0x1A, 0x52, 0x76), (0xFE, 0xF5, 0xE7)
# Places in the maximised main window's client area (1920 x 1061 below the
# title bar): the tools pane (strip of two rows and tool), the
# CAD view, the main toolbar's Open, the section
# catalogue box and the influence-area tool's DXF Open, Save As and Draw
# buttons. (The design-input pane above the strip changes its page at a
# layout.)
TOOLS_PANE = (0, 690, 585, 340)
CAD_VIEW = (700, 100, 600, 600)
OPEN_BUTTON = (38, 34)
VIEW_MENU, PROPERTIES_ITEM = (85, 8), (125, 120)  # the View menu and its Properties item
CATALOGUE_BOX = (92, 102)
DXF_OPEN_BUTTON, SAVE_AS_BUTTON, DRAW_AREAS_BUTTON = (441, 974), (491, 974), (550, 998)
# The unit converter's input and output fields, its Feet row of the output
# units, and its input unit label (a blue band from x 223 to the pane's right).
CONVERTER_INPUT, CONVERTER_OUTPUT, OUTPUT_FEET = (118, 987), (118, 1011), (335, 857)
OUTPUT_FIELD_X, INPUT_UNIT_BAND = (68, 218), (223, 978, 350, 20)
SELECTION, UNIT_BLUE = (48, 140, 198), (0, 0, 200)
# The equation graph's expression, X-Max and Plot, and the band of its x axis's labels.
EXPRESSION, X_MAX, PLOT_BUTTON, X_LABELS = (300, 927), (334, 1011), (516, 752), (600, 944, 1320, 10)
# The linear solver's coefficient C1 of Eqn-1, the cells C1..C3 of its three
# equations, the count edit, Update and the solution list's fourth row.
FIRST_COEFFICIENT, COEFFICIENTS, EQUATION_COUNT = (643, 101), (630, 92, 82, 60), (161, 1014)
SOLVER_UPDATE, FOURTH_SOLUTION = (551, 1014), (24, 856, 86, 12)
# The section browser's property list and the right arrow of its scroll bar.
SECTION_PROPERTIES, PROPERTIES_RIGHT = (196, 473, 76, 180), (264, 670)
# The equation graph's plot where its curves run flat near 0, and the colours
# of its curves' track labels (two lines and the scatter).
GRAPH_POINT, TRACK_RED, TRACK_ORANGE = (1000, 400), (255, 51, 51), (255, 153, 51)
# In the open dialogs' client area: the file name and the first file row,
# the preview picture of the drawing dialog.
FILE_NAME, FIRST_FILE = (235, 212), (44, 54)
PREVIEW = (489, 79, 150, 74)


def strip_tabs(d, window):
    """The tools pane's tabs as the screen shows them: name -> the middle of
    the tab in the window's client area. The strip's rows are found at its
    left edge (each row's bottom line below 22 rows of background), each tab
    between two of the sides that stand on a row's line."""
    x0, y0, _, h = window.geometry
    edge = d.grab(x0 + 5, y0, 1, h)
    lines = [y for y in range(y0 + 22, y0 + h) if edge.pixel(x0 + 5, y) == STRIP_LINE
             and all(edge.pixel(x0 + 5, y - k) == STRIP_BACKGROUND for k in range(1, 22))]
    places = []
    for line in lines:
        band = d.grab(x0, line - 16, 586, 16)
        sides = [x for x in range(x0 + 3, x0 + 583)
                 if sum(band.pixel(x, y) == STRIP_LINE for y in range(line - 16, line)) >= 10]
        places += [((left + right) // 2 - x0, line - 9 - y0) for left, right in zip(sides, sides[1:])]
    assert len(places) == len(TAB_NAMES), f"the strip shows {len(places)} tabs: {places}"
    return dict(zip(TAB_NAMES, places))


def track_labels(before, after):
    """The value labels beside a chart's track line, top to bottom: (colour,
    height in rows) of each run of rows that show one label colour. The line
    is the column most pixels of which turned black; the labels stand right
    of it."""
    def turned_black(x):
        return sum(after.pixel(x, y) == (0, 0, 0) != before.pixel(x, y) for y in range(after.y, after.y + after.height, 2))
    line = max(range(after.x, after.x + after.width - 40), key=turned_black)
    runs = []
    for y in range(after.y, after.y + after.height):
        row = [after.pixel(x, y) for x in range(line + 5, line + 35)]
        colour = next((c for c in (TRACK_RED, TRACK_ORANGE) if row.count(c) >= 5), None)
        if colour and runs and runs[-1][0] == colour and runs[-1][2] == y - 1:
            runs[-1][1:] = [runs[-1][1] + 1, y]
        elif colour:
            runs.append([colour, 1, y])
    return [(colour, height) for colour, height, _ in runs]


def clipped_voronoi_cell(sites, i, lo, hi):
    """The Voronoi cell of site i inside the rectangle lo-hi: the rectangle cut by the
    half-plane nearer to site i than to each other site."""
    cell = [lo, (hi[0], lo[1]), hi, (lo[0], hi[1])]
    for j, other in enumerate(sites):
        if j == i or not cell:
            continue
        n = (other[0] - sites[i][0], other[1] - sites[i][1])
        m = ((other[0] + sites[i][0]) / 2, (other[1] + sites[i][1]) / 2)
        side = [(p[0] - m[0]) * n[0] + (p[1] - m[1]) * n[1] for p in cell]
        cut = []
        for k, p in enumerate(cell):
            q, sp, sq = cell[(k + 1) % len(cell)], side[k], side[(k + 1) % len(cell)]
            if sp <= 0:
                cut.append(p)
            if sp * sq < 0:
                t = sp / (sp - sq)
                cut.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
        cell = cut
    return cell


def polygon_area(points):
    return abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1]))) / 2


def polygon_perimeter(points):
    return sum(((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5 for a, b in zip(points, points[1:] + points[:1]))


def native_drawing_with_preview(path, colour):
    """A native drawing file whose header holds a packed 40 x 20 picture of one colour."""
    w, h = 40, 20
    row = bytes((colour[2], colour[1], colour[0])) * w
    bits = (row + b"\0" * ((4 - len(row) % 4) % 4)) * h
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    bmp = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(bits), 0, 0, 54) + info + bits
    packed = zlib.compress(bmp, 6)
    with open(path, "wb") as f:
        f.write(b"DRD0157\0" + struct.pack("<I", len(packed)) + packed + b"rest of the drawing")


class Program(DesktopCase):
    def test_splash_icons_and_tab_strip(self):
        d = self.desktop
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))

        # The splash's bar (4 .. 788 of the picture's width, 16 pixels high
        # at its foot) follows the script: at an eighth of its length it
        # shows each colour in turn, and at the far end the last one.
        splash = d.wait_window("^Wait while application load its data", timeout=120)
        x, y, _, h = splash.geometry
        near, far = (x + 100, y + h - 12), (x + 780, y + h - 12)
        seen, end = [], None
        deadline = time.monotonic() + 60
        while splash.mapped and time.monotonic() < deadline:
            try:
                shot = d.grab(near[0], near[1], far[0] - near[0] + 1, 1)
            except Exception:  # the splash went while it was grabbed
                break
            if not seen or seen[-1] != shot.pixel(*near):
                seen.append(shot.pixel(*near))
            end = shot.pixel(*far) if splash.mapped else end
            time.sleep(0.01)
        self.assertNotIn(DEFAULT_BAR, seen)
        shown = [c for c in seen if c in BAR_COLOURS]
        self.assertEqual(shown, sorted(set(shown), key=BAR_COLOURS.index), seen)
        self.assertGreaterEqual(len(shown), 3, seen)
        self.assertEqual(shown[-1], BAR_COLOURS[-1], seen)
        self.assertEqual(end, BAR_COLOURS[-1])

        main_window = d.wait_window("Ferrolux", timeout=120)

        # The main window's icons: 16 and 32 pixels, the program's picture.
        d.wait_until(lambda: {(16, 16), (32, 32)} <= set(main_window.icon_sizes), 20, "the program's icons")
        pictures = main_window.icon_pixels()
        self.assertEqual(pictures[(32, 32)][16 * 32 + 3], ICON_TILE)

        # The OpenGL stack (OSMesa, GLU and the rasteriser's libLLVM) and the
        # solid kernel (its library and OpenCASCADE's libTK*) wait for the
        # first 3D view.
        with open(f"/proc/{app.proc.pid}/maps") as maps:
            mapped = {line.split()[-1].rsplit("/", 1)[-1] for line in maps if "/" in line}
        lazy = ("libOSMesa", "libGLU", "libLLVM", "libFerroSolidKernel", "libTK")
        self.assertEqual([name for name in mapped if name.startswith(lazy)], [])

        # The tools pane's tab strip at the default size: every tool's tab in
        # the pane, in rows, with no arrows to scroll them; a click on the
        # last tab shows its tool, and the wheel over the strip moves nothing.
        d.settle(3)
        x, y, _, _ = main_window.geometry
        tabs = strip_tabs(d, main_window)
        rows = sorted({ty for _, ty in tabs.values()})
        self.assertEqual(len(rows), 2, tabs)
        strip = (x, y + rows[0] - 13, 586, rows[-1] - rows[0] + 26)
        caption = (x, y + rows[-1] + 13, 586, 20)  # the shown tool's caption, below the strip
        before, shown = d.grab(*strip).data, d.grab(*caption).data
        d.click(x + tabs["Info"][0], y + tabs["Info"][1])
        d.wait_until(lambda: d.grab(*caption).data != shown, 10, "the last tab's tool")
        self.assertNotEqual(d.grab(*strip).data, before, "the last tab marked")
        d.move(x + 300, y + rows[0])
        d.settle(1)
        marked = d.grab(*strip).data
        d.wheel(x + 300, y + rows[0], -2)
        d.settle(1)
        self.assertEqual(d.grab(*strip).data, marked, "nothing to scroll")

        # View > Properties docks the property panel at the right of the
        # panes, below the toolbar, which it leaves as it was.
        _, _, w, _ = main_window.geometry
        toolbar = (x, y + 24, 700, 24)
        right = (x + w - 180, y + 80, 170, 400)
        toolbar_before, right_before = d.grab(*toolbar).data, d.grab(*right).data
        d.click(x + VIEW_MENU[0], y + VIEW_MENU[1])
        d.settle(1)
        d.click(x + PROPERTIES_ITEM[0], y + PROPERTIES_ITEM[1])
        d.wait_until(lambda: d.grab(*right).data != right_before, 20, "the property panel at the right")
        d.settle(1)
        self.assertEqual(d.grab(*toolbar).data, toolbar_before, "the toolbar stays uncovered")

        # Ended by a signal while a modal dialog runs: the dialog closes
        # first, then the program ends cleanly.
        d.click(x + OPEN_BUTTON[0], y + OPEN_BUTTON[1])
        d.wait_window("^Open File$")
        app.proc.send_signal(signal.SIGTERM)
        d.wait_until(lambda: not app.alive(), 30, "the program to end")
        self.stop_program(app)

    def test_keys_and_boxes(self):
        """Ctrl+O from wherever the focus is; the open dialog's name box takes
        what is typed; a failed open's boxes stay above the main window, keep
        input from it and give the focus back; the managers' picture
        buttons; after a cancelled open dialog Delete reaches the CAD window
        without a click."""
        d = self.desktop
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))
        main_window = d.wait_window("Ferrolux", timeout=120)
        d.settle(3)
        x, y, w, _ = main_window.geometry
        broken = os.path.join(d.home, "broken.qdt")
        with open(broken, "wb") as f:
            f.write(b"not a drawing\x00\x01\x02" * 10)
        d.key("ctrl+o")
        opened = d.wait_window("^Open File$", timeout=20)
        self.assertEqual(opened.transient_for, main_window)
        self.assertIn(DIALOG, opened.types)
        d.type(broken)
        d.key("Return")

        # The engine's box, then the program's, both titled with the
        # program's name: each a transient of the main window, a dialog with
        # the stop icon; a click on the main window neither raises it over
        # the box nor takes the input from the box.
        shown = []
        for title in ("the engine's box", "the program's box"):
            new_box = lambda: [w for w in d.windows("^Ferrolux$") if w not in shown]
            d.wait_until(new_box, 20, title)
            box = new_box()[0]
            shown.append(box)
            self.assertEqual(box.transient_for, main_window)
            self.assertIn(DIALOG, box.types)
            bx, by, _, _ = box.geometry
            d.settle(0.5)
            shot = d.grab(bx, by, 60, 60)
            icon = [shot.pixel(bx + 15, by + 16), shot.pixel(bx + 31, by + 20), shot.pixel(bx + 31, by + 32)]
            self.assertEqual(icon, [FACE, STOP_RED, WHITE], title)
            d.click(x + 20, y + 300)
            order = d.stacking()
            self.assertGreater(order.index(box), order.index(main_window), order)
            d.wait_until(lambda: d.active_window() == box and d.focus_window() == box, 10, f"{title} active again")
            d.key("Return")
            d.wait_until(lambda: box not in d.windows("^Ferrolux$"), 20, f"{title} to close")
        d.wait_until(lambda: d.focus_window() == main_window, 10, "the focus back on the main window")

        # A click selects the drawing's outline; an open dialog cancelled,
        # Delete erases it without another click in the CAD window.
        row = y + 400
        line = d.grab(x + 600, row, w - 700, 1)
        outline = [i for i in range(x + 600, x + w - 100) if line.pixel(i, row) == CYAN]
        self.assertTrue(outline, "the sample drawing's outline crosses the row")
        d.click(outline[len(outline) // 2], row)
        d.key("ctrl+o")
        d.wait_window("^Open File$", timeout=20)
        d.key("Escape")
        d.wait_gone("^Open File$")
        d.key("Delete")
        d.wait_until(lambda: d.grab(x + 600, row, w - 700, 1).count(CYAN) == 0, 10, "the outline erased")

        # Format > Linetypes and Format > Text Styles: the managers' New,
        # Delete and Current buttons show their pictures (their own red and
        # green at the buttons' places), not their texts.
        for item, title in ((LINETYPES_ITEM, "^Linetypes "), (TEXT_STYLES_ITEM, "^Text Styles ")):
            d.click(x + FORMAT_MENU[0], y + FORMAT_MENU[1])
            d.settle(0.7)
            d.click(x + item[0], y + item[1])
            manager = d.wait_window(title, timeout=20)
            self.assertEqual(manager.transient_for, main_window)
            d.settle(1)
            mx, my, _, _ = manager.geometry
            buttons = d.grab(mx + 9, my + 5, 66, 22)
            self.assertGreater(buttons.count((200, 0, 0), mx + 31, my + 5, 22, 22), 40, title)
            self.assertGreater(buttons.count((0, 150, 0), mx + 53, my + 5, 22, 22), 40, title)
            d.key("Escape")
            d.wait_gone(title)

        # Ended by a signal with the drawing changed: No to the save question.
        app.proc.send_signal(signal.SIGTERM)
        d.wait_window("^Ferrolux$", timeout=20)
        d.key("n")
        d.wait_until(lambda: not app.alive(), 30, "the program to end")
        self.stop_program(app)

    def test_screen_size_place_user_drawing_and_pdf_print(self):
        """A window rectangle of the screen's size at its corner, which fits the
        screen but not with the window manager's frame, opens at the default
        place, whole on the screen with its title bar, and close stores that
        place; with a user's drawing open and
        modified and the pointer never over the CAD view, S and O leave it as
        it is, on screen and on disk, and Ctrl+S saves it under its name;
        File > Print on the PDF file printer with no file set asks for the
        file and writes it."""
        d = self.desktop
        config = os.path.join(d.tmp, "config", "Draftel")
        os.makedirs(config)
        settings = os.path.join(config, "Ferrolux.cfg")
        with open(settings, "w") as f:
            f.write(f"APPRECTLEF=0\nAPPRECTTOP=0\nAPPRECTRIG={d.width - 1}\nAPPRECTBOT={d.height - 1}\n")
        # Its name typed into the open dialog takes Shift (the underscore),
        # which the drawing's keys must not find held afterwards.
        plan = os.path.join(d.home, "user_plan.qdt")
        code, _, err = d.run_headless([helper_path("desktop_drawing_texts"), "--write", plan, "USER PLAN"])
        self.assertEqual(code, 0, err)
        d.move(d.width - 1, d.height - 1)  # the pointer starts, and stays, off the CAD view
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))
        main_window = d.wait_window("Ferrolux", timeout=120)
        d.settle(3)
        # The default place: the first of the cascade, three quarters of the
        # screen, its frame and title bar on the screen.
        x, y, w, h = main_window.geometry
        self.assertEqual((x, y, w, h), (60, 40, d.width * 3 // 4, d.height * 3 // 4))
        left, right, top, bottom = main_window.frame_extents
        self.assertGreaterEqual(top, 15, "a title bar")
        self.assertTrue(x - left >= 0 and y - top >= 0 and x + w + right <= d.width and y + h + bottom <= d.height,
                        (main_window.geometry, main_window.frame_extents))

        d.key("ctrl+o")
        d.wait_window("^Open File$", timeout=20)
        d.type(plan)
        d.key("Return")
        d.wait_window(r"plan\.qdt\]$", timeout=20)
        d.wait_until(lambda: d.focus_window() == main_window, 10, "the focus back on the main window")
        d.move(d.width - 1, d.height - 1)
        # The drawing modified by keys alone: its text selected and erased.
        cad = (x + CAD_VIEW[0], y + CAD_VIEW[1], CAD_VIEW[2], CAD_VIEW[3])
        d.settle(1)
        shown = d.grab(*cad).data
        d.key("ctrl+a")
        d.key("Delete")
        d.wait_until(lambda: d.grab(*cad).data != shown, 10, "the text erased")
        d.settle(1)
        erased = d.grab(*cad).data
        for key in ("s", "o"):
            d.key(key)
            d.settle(1)
            self.assertEqual(d.windows("^Ferrolux$"), [], key)
            self.assertTrue(main_window.title.endswith("plan.qdt]"), (key, main_window.title))
            self.assertEqual(d.grab(*cad).data, erased, f"{key}: the CAD view shows the user's drawing as it was")
        code, out, err = d.run_headless([helper_path("desktop_drawing_texts"), plan])
        self.assertEqual((code, out.split()[2:]), (0, ["USER", "PLAN"]), err)
        # Ctrl+S saves it as it is shown, under its own name, asking nothing.
        saved = os.path.getmtime(plan)
        d.key("ctrl+s")
        d.wait_until(lambda: os.path.exists(plan) and os.path.getmtime(plan) != saved, 20, "Ctrl+S to write the drawing")
        d.settle(1)
        self.assertEqual(d.windows("^Save File As$"), [])
        self.assertTrue(main_window.title.endswith("plan.qdt]"), main_window.title)
        self.assertEqual(d.grab(*cad).data, erased)
        code, out, err = d.run_headless([helper_path("desktop_drawing_texts"), plan])
        self.assertEqual((code, out), (0, ""), err)

        # File > Print, OK: the save dialog asks for the PDF file.
        pdf = os.path.join(d.home, "plan.pdf")
        d.click(x + FILE_MENU[0], y + FILE_MENU[1])
        d.settle(0.7)
        d.click(x + PRINT_ITEM[0], y + PRINT_ITEM[1])
        printing = d.wait_window("^Print$", timeout=20)
        d.settle(1)
        px, py, pw, ph = printing.geometry
        d.click(px + pw - PRINT_OK[0], py + ph - PRINT_OK[1])
        asked = d.wait_window("^Print to PDF file$", timeout=20)
        self.assertEqual(asked.transient_for, main_window)
        d.wait_until(lambda: d.focus_window() == asked, 10, "the save dialog to take the focus")
        d.type(pdf)
        d.key("Return")
        d.wait_gone("^Print to PDF file$")
        d.wait_until(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, 30, "the PDF file")
        with open(pdf, "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")

        # Saved: ended, it asks nothing; it stores the place it took.
        app.proc.send_signal(signal.SIGTERM)
        d.wait_until(lambda: not app.alive(), 30, "the program to end")
        self.stop_program(app)
        with open(settings) as f:
            place = dict(line.strip().split("=", 1) for line in f if "=" in line)
        stored = [int(place[k]) for k in ("APPRECTLEF", "APPRECTTOP", "APPRECTRIG", "APPRECTBOT")]
        self.assertEqual(stored, [x, y, x + w - 1, y + h - 1], place)

    def start_maximisable(self):
        """The program with its plans folder, and the helpers of the cases that maximise its main window."""
        d = self.desktop
        folder = os.path.join(d.home, "plans")
        os.makedirs(folder)
        native_drawing_with_preview(os.path.join(folder, "picture.qdt"), (200, 0, 0))
        with open(os.path.join(folder, "plan.dxf"), "w") as f:
            f.write("0\nSECTION\n2\nENTITIES\n")
            for x, y in COLUMNS:
                f.write(f"0\nPOINT\n8\nNODES\n10\n{x}\n20\n{y}\n")
            f.write("0\nLWPOLYLINE\n8\nBOUNDARY\n70\n1\n10\n0\n20\n0\n10\n12000\n20\n0\n10\n12000\n20\n8000\n"
                    "10\n0\n20\n8000\n0\nENDSEC\n0\nEOF\n")
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))
        main_window = d.wait_window("Ferrolux", timeout=120)
        d.settle(3)

        def maximise(on=True):
            main_window.maximise(on)
            # Maximised, the window covers the screen's corner; restored, the bare screen shows there.
            corner = (d.width - 3, d.height - 3)
            d.wait_until(lambda: (main_window.geometry[2] == d.width) == on
                         and (d.grab(*corner, 1, 1).pixel(*corner) != (0, 0, 0)) == on, 20, "the main window's new size")
            d.settle(1.5)

        def at(point):
            x, y, _, _ = main_window.geometry
            return (x + point[0], y + point[1])

        def placed(title):
            """A dialog once the program has put it where it stays (it moves the open dialogs)."""
            dialog = d.wait_window(title)
            last = []
            d.wait_until(lambda: last.append(dialog.geometry) or (len(last) > 4 and len(set(last[-5:])) == 1), 10,
                         f"{title} in its place")
            d.wait_until(lambda: d.focus_window() == dialog, 10, f"{title} to take the focus")
            return dialog

        def steady(rect):
            """The picture of a rectangle once the program has finished drawing it."""
            last = [grab(rect).data]
            d.wait_until(lambda: d.settle(1) or last.append(grab(rect).data) or last[-1] == last[-2], 30,
                         "the picture to settle")
            return grab(rect)

        def grab(rect):
            x, y = at(rect[:2])
            return d.grab(x, y, rect[2], rect[3])

        return SimpleNamespace(d=d, app=app, folder=folder, main_window=main_window, maximise=maximise, at=at,
                               placed=placed, steady=steady, grab=grab)

    def test_maximised_open_preview(self):
        s = self.start_maximisable()
        d, app, folder, at, placed, steady, grab = s.d, s.app, s.folder, s.at, s.placed, s.steady, s.grab
        maximise = s.maximise
        # The open dialog shows the preview of a native drawing.
        d.click(*at(OPEN_BUTTON))
        dialog = placed("^Open File$")
        x, y, _, _ = dialog.geometry
        d.click(x + FILE_NAME[0], y + FILE_NAME[1])
        d.type(folder + "\n", delay=0.02, settle=1)
        d.click(x + FIRST_FILE[0], y + FIRST_FILE[1])
        preview = (x + PREVIEW[0], y + PREVIEW[1]) + PREVIEW[2:]
        d.wait_until(lambda: d.grab(*preview).count((200, 0, 0)) > 1000, 10, "the preview's picture")
        d.key("Escape")
        d.wait_gone("^Open File$")

        maximise()
        # The 3D view (the catalogue box's "sgCore"): the wheel zooms.
        d.click(*at(CATALOGUE_BOX))
        d.key("End")
        d.key("Up")
        d.key("Return")
        d.settle(3)
        before = grab(CAD_VIEW).data
        d.wheel(*at((CAD_VIEW[0] + 300, CAD_VIEW[1] + 300)), 3)
        d.wait_until(lambda: grab(CAD_VIEW).data != before, 10, "the 3D view to zoom on the wheel")
        # Its scene was made by the solid kernel, loaded for it.
        with open(f"/proc/{app.proc.pid}/maps") as maps:
            self.assertIn("libFerroSolidKernel.so", maps.read())

        self.stop_program(app)

    def test_maximised_tools_fill_the_pane(self):
        s = self.start_maximisable()
        d, app, folder, at, placed, steady, grab = s.d, s.app, s.folder, s.at, s.placed, s.steady, s.grab
        maximise = s.maximise
        maximise()
        # Every tool shown fills the pane, whatever was resized while it was
        # hidden: shown again after a resize while another tool was shown, it
        # is what a resize while it was shown laid out. The test waits for
        # that picture, so a tool still drawing under load is waited for.
        tabs = strip_tabs(d, s.main_window)

        def show(tab):
            # Shown when the strip marks its tab and the pane shows its caption.
            bands = [(0, TOOLS_PANE[1], TOOLS_PANE[2], 48), (0, TOOLS_PANE[1] + 45, TOOLS_PANE[2], 20)]
            before = [grab(band).data for band in bands]
            d.click(*at(tabs[tab]))
            d.wait_until(lambda: all(grab(band).data != was for band, was in zip(bands, before)), 30,
                         f"{tab} to be shown")

        def resize():
            maximise(False)
            maximise()

        names = ["InflArea", "Convert", "Calculator", "EqnGraph"]
        for i, tab in enumerate(names):
            with self.subTest(tab):
                show(tab)
                resize()
                laid_out = steady(TOOLS_PANE)
                show(names[(i + 1) % len(names)])
                resize()
                show(tab)
                try:
                    d.wait_until(lambda: grab(TOOLS_PANE).data == laid_out.data, 30, f"{tab} as laid out")
                except AssertionError as waited:
                    if "timed out" not in str(waited):
                        raise
                    folder = os.environ.get("FERRO_DESKTOP_SHOTS", os.getcwd())
                    grab(TOOLS_PANE).save_png(os.path.join(folder, f"desktop-{tab}-shown.png"))
                    laid_out.save_png(os.path.join(folder, f"desktop-{tab}-laid-out.png"))
                    self.fail(f"{tab} as shown differs from {tab} laid out by a resize (pictures beside the test)")

        self.stop_program(app)

    def test_maximised_tool_texts(self):
        s = self.start_maximisable()
        d, app, at, grab = s.d, s.app, s.at, s.grab
        s.maximise()
        tabs = strip_tabs(d, s.main_window)
        # The converter: 123456789 m in feet shows the start of the value,
        # whole inside its field, which takes a selection and a copy.
        d.click(*at(tabs["Convert"]))
        d.settle(1)
        d.click(*at(CONVERTER_INPUT))
        d.key("ctrl+a")
        d.type("123456789")
        d.click(*at(OUTPUT_FEET))
        d.click(*at(CONVERTER_OUTPUT))
        d.key("ctrl+a")
        d.key("ctrl+c")
        d.wait_until(lambda: d.clipboard() == "405041958.7", 10, "the result copied from its field")
        # The selection's columns over the field's height: a glyph's ink hides it on
        # some rows, never on all.
        band = range(CONVERTER_OUTPUT[1] - 8, CONVERTER_OUTPUT[1] + 9)
        field = grab((0, band[0], 600, len(band)))
        selected = [x for x in range(*OUTPUT_FIELD_X)
                    if any(field.pixel(*at((x, y))) == SELECTION for y in band)]
        self.assertTrue(selected, "the result is selected")
        self.assertLessEqual(min(selected), OUTPUT_FIELD_X[0] + 6, "the field shows the result's start")
        self.assertLessEqual(max(selected), OUTPUT_FIELD_X[1] - 10, "the field shows the whole result")
        # The input unit's label takes the row to the pane's right, its name in white.
        band = grab(INPUT_UNIT_BAND)
        bx, by = at(INPUT_UNIT_BAND[:2])
        self.assertGreater(band.count(UNIT_BLUE, bx + 250, by + 10, 90, 1), 80, "the label reaches the right")
        self.assertGreater(band.count(WHITE, bx, by, 20, 20), 5, "the unit's name in white")

        # The linear solver: an edited coefficient, then four equations and
        # Update: the grid starts again from zeros and the lists show four rows.
        d.click(*at(tabs["Solver"]))
        zeros = s.steady(COEFFICIENTS).data
        fourth = grab(FOURTH_SOLUTION)
        self.assertEqual(fourth.count(WHITE), FOURTH_SOLUTION[2] * FOURTH_SOLUTION[3], "three solutions")
        d.click(*at(FIRST_COEFFICIENT))
        d.type("5\n")
        d.wait_until(lambda: grab(COEFFICIENTS).data != zeros, 10, "the edited coefficient")
        d.click(*at(EQUATION_COUNT))
        d.key("ctrl+a")
        d.type("4")
        d.click(*at(SOLVER_UPDATE))
        d.wait_until(lambda: grab(FOURTH_SOLUTION).count(WHITE) < FOURTH_SOLUTION[2] * FOURTH_SOLUTION[3], 10,
                     "a fourth solution row")
        self.assertEqual(s.steady(COEFFICIENTS).data, zeros, "the grid of four equations starts from zeros")

        # The section browser's property list scrolls sideways to its longest value.
        properties = grab(SECTION_PROPERTIES).data
        for _ in range(6):
            d.click(*at(PROPERTIES_RIGHT))
        d.wait_until(lambda: grab(SECTION_PROPERTIES).data != properties, 10, "the property list to scroll")

        # The equation graph's track line where its three curves run 0.2
        # apart, closer than a label's height: their value labels (two red,
        # the scatter's orange) stand one under the other, each whole.
        grid = grab(X_LABELS).data
        d.click(*at(tabs["EqnGraph"]))
        d.wait_until(lambda: grab(X_LABELS).data != grid, 20, "the graph in place of the grid")
        default = s.steady(X_LABELS).data
        plot = (GRAPH_POINT[0] - 300, GRAPH_POINT[1] - 250, 600, 800)
        before = grab(plot)
        d.move(*at(GRAPH_POINT))
        d.wait_until(lambda: grab(plot).data != before.data, 20, "the track line")
        labels = track_labels(before, s.steady(plot))
        self.assertEqual(sorted(colour for colour, _ in labels), [TRACK_RED, TRACK_RED, TRACK_ORANGE], labels)
        self.assertEqual(len({height for _, height in labels}), 1, f"a label covered by another: {labels}")

        # The equation graph of x from 0 to 1e300: the x axis's eleven labels
        # (0, 1e+299 .. 1e+300) stand apart, none longer than a short number.
        d.click(*at(EXPRESSION))
        d.key("ctrl+a")
        d.type("x")
        d.click(*at(X_MAX))
        d.key("ctrl+a")
        d.type("1e300")
        d.click(*at(PLOT_BUTTON))
        d.wait_until(lambda: grab(X_LABELS).data != default, 20, "the new graph's labels")
        labels = s.steady(X_LABELS)
        lx, ly = at(X_LABELS[:2])
        inked = [x for x in range(lx, lx + X_LABELS[2])
                 if any(sum(labels.pixel(x, y)) < 300 for y in range(ly, ly + X_LABELS[3]))]
        runs = []
        for x in inked:
            if runs and x - runs[-1][1] < 8:
                runs[-1][1] = x
            else:
                runs.append([x, x])
        self.assertEqual(len(runs), 11, runs)
        self.assertLess(max(b - a for a, b in runs), 60, runs)
        self.stop_program(app)

    def test_maximised_imported_plan_saved_beside(self):
        """A modified plan read from a DXF file, left for another through the tool's DXF Open: Yes to
        the save question saves it through Save As as a native drawing beside the DXF file, and Cancel
        there cancels the open; the DXF file is never written over."""
        s = self.start_maximisable()
        d, app, folder, at, placed = s.d, s.app, s.folder, s.at, s.placed
        s.maximise()
        first = os.path.join(folder, "cols_only.dxf")
        with open(first, "w") as f:
            f.write("0\nSECTION\n2\nENTITIES\n")
            for x, y in COLUMNS[:3]:
                f.write(f"0\nPOINT\n8\nNODES\n10\n{x}\n20\n{y}\n")
            f.write("0\nLWPOLYLINE\n8\nBOUNDARY\n70\n1\n10\n0\n20\n0\n10\n12000\n20\n0\n10\n12000\n20\n4000\n"
                    "10\n0\n20\n4000\n0\nENDSEC\n0\nEOF\n")
        with open(first, "rb") as f:
            dxf_bytes = f.read()
        native = os.path.join(folder, "cols_only.qdt")

        def open_dxf(path):
            d.click(*at(DXF_OPEN_BUTTON))
            dialog = placed("^Title-1$")
            x, y, _, _ = dialog.geometry
            d.click(x + FILE_NAME[0], y + FILE_NAME[1])
            d.key("ctrl+a")
            d.type(path + "\n", delay=0.02)
            d.wait_gone("^Title-1$")

        def caption_names(name):
            d.wait_until(lambda: name in s.main_window.title, 20, f"the caption to name {name}")

        d.click(*at(strip_tabs(d, s.main_window)["InflArea"]))
        open_dxf(first)
        caption_names("cols_only.dxf")
        # Drawing the areas changes the plan.
        d.click(*at(DRAW_AREAS_BUTTON))
        for title in ("^Extract_Col_Point_Wall_Line_for_Voronoi_V0", "^load_File_Extract_Col_Point_Wall_Line"):
            d.wait_window(title)
            d.key("Return")
            d.wait_gone(title)
        app.wait_output(r"Cell #2 contains a point", 20)

        for accept in (False, True):
            with self.subTest(save_as="Save" if accept else "Cancel"):
                open_dxf(os.path.join(folder, "plan.dxf"))
                d.wait_window("^Ferrolux$")  # the engine's question
                d.key("Return")  # Yes, the default answer
                d.wait_gone("^Ferrolux$")
                dialog = placed("^Save File As$")
                # It offers the native drawing beside the DXF file.
                x, y, _, _ = dialog.geometry
                d.click(x + FILE_NAME[0], y + FILE_NAME[1])
                d.key("ctrl+a")
                d.key("ctrl+c")
                d.wait_until(lambda: d.clipboard().endswith("cols_only.qdt"), 10, "the native name offered")
                d.key("Return" if accept else "Escape")
                d.wait_gone("^Save File As$")
                d.settle(1)
                self.assertFalse([w for w in d.windows() if w.title == "Ferrolux" and w.mapped], "no message follows")
                caption_names("plan.dxf" if accept else "cols_only.dxf")
                self.assertEqual(os.path.exists(native), accept)
                with open(first, "rb") as f:
                    self.assertEqual(f.read(), dxf_bytes, "the DXF file as it was")
                self.assertFalse(os.path.exists(os.path.join(folder, "cols_only.bak")))
        with open(native, "rb") as f:
            self.assertEqual(f.read(7), b"DRD0157", "a native drawing")
        self.stop_program(app)

    def test_maximised_influence_areas(self):
        s = self.start_maximisable()
        d, app, folder, at, placed, steady, grab = s.d, s.app, s.folder, s.at, s.placed, s.steady, s.grab
        maximise = s.maximise
        maximise()
        # The six-column plan in the influence-area tool: each column gets its cell.
        d.click(*at(strip_tabs(d, s.main_window)["InflArea"]))
        d.click(*at(DXF_OPEN_BUTTON))
        dialog = placed("^Title-1$")
        x, y, _, _ = dialog.geometry
        d.click(x + FILE_NAME[0], y + FILE_NAME[1])
        d.type(os.path.join(folder, "plan.dxf") + "\n", delay=0.02)
        d.wait_gone("^Title-1$")
        d.settle(1)
        d.click(*at(DRAW_AREAS_BUTTON))
        # The count boxes are closed by keys sent to them (as a script sends
        # them), the focus given to the main window first: the keys close the
        # boxes and reach neither the drawing nor the menus' shortcuts.
        drawing_title = s.main_window.title
        for title in ("^Extract_Col_Point_Wall_Line_for_Voronoi_V0", "^load_File_Extract_Col_Point_Wall_Line"):
            box = d.wait_window(title)
            d.wait_until(lambda: d.focus_window() == box, 10, f"{title} to take the focus")
            s.main_window.focus()
            d.settle(0.5)
            d.send_key(box, "Return")
            d.wait_gone(title)
        app.wait_output(r"Cell #5 contains a point", 20)
        d.settle(1)
        self.assertEqual(s.main_window.title, drawing_title, "the drawing was replaced")
        self.assertEqual(sorted(os.listdir(folder)), ["picture.qdt", "plan.dxf"], "a drawing was saved")
        cells = re.findall(r"Cell #(\d+) contains a point: \((\d+), (\d+)\)", app.output())
        self.assertEqual(sorted((int(a), int(b)) for _, a, b in cells), sorted(COLUMNS))

        # The areas shown: saved through the tool's Save As, the drawing's
        # area texts are read back from the file by a reader of the engine's
        # library. The results lie around the origin, relative to the centre
        # of the columns' box; each text stands inside its column's cell and
        # shows that cell's area, worked out here. The clipper takes the
        # cells' corners to whole units (each moves less than 1 in x and y),
        # so an area may differ by up to its cell's perimeter.
        saved = os.path.join(folder, "areas.qdt")
        d.click(*at(SAVE_AS_BUTTON))
        dialog = placed("^Save File As$")
        x, y, _, _ = dialog.geometry
        d.click(x + FILE_NAME[0], y + FILE_NAME[1])
        d.key("ctrl+a")
        d.type(saved + "\n", delay=0.02)
        d.wait_gone("^Save File As$")
        d.wait_until(lambda: os.path.exists(saved), 20, "the saved drawing")
        code, out, err = d.run_headless([helper_path("desktop_drawing_texts"), saved])
        self.assertEqual(code, 0, err)
        shown = [line.split(" ", 2) for line in out.splitlines()]
        shown = [(float(tx), float(ty), text[2:]) for tx, ty, text in shown if text.startswith("A=")]
        self.assertEqual(len(shown), len(COLUMNS), out)
        xs, ys = [c[0] for c in COLUMNS], [c[1] for c in COLUMNS]
        centre = ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)
        found = set()
        for tx, ty, value in shown:
            at_plan = (tx + centre[0], ty + centre[1])
            i = min(range(len(COLUMNS)), key=lambda k: (COLUMNS[k][0] - at_plan[0]) ** 2 + (COLUMNS[k][1] - at_plan[1]) ** 2)
            cell = clipped_voronoi_cell(COLUMNS, i, (0, 0), (12000, 8000))
            with self.subTest(column=COLUMNS[i]):
                self.assertAlmostEqual(float(value.replace(",", "")), polygon_area(cell), delta=polygon_perimeter(cell))
            found.add(i)
        self.assertEqual(found, set(range(len(COLUMNS))), "one area in each column's cell")

        # The drawing was saved with its areas: ended as by the close box, the
        # program asks nothing.
        app.proc.send_signal(signal.SIGTERM)
        d.wait_until(lambda: not app.alive(), 30, "the program to end")
        self.stop_program(app)


if __name__ == "__main__":
    main()
