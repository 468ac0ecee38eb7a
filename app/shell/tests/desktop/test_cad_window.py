"""The CAD window as a person uses it: the drawing takes the keys and follows
the pointer after start-up and after a dialog or a tool window closed,
Ctrl+S saves it through the Save As dialog while it has no name and from a
text field, whose Ctrl+C stays the field's copy; typed command names and
points draw, on the US and on a German layout under a German locale, the
typed text shown in the prompt box; the property panel follows the
selection; its drop-down lists show their choices, take a click and keep
their keys until Escape gives the drawing its keys back, one Escape after a
click picked an entry; Undo, Redo and Delete reach the menu from the section
browser's lists and the Input grid, and a shortcut's letter never enters the
typed line; the menu bar moves between its menus by pointer and arrows and
opens by F10 and Alt with a letter; the colour dialog picks the cell
pressed; a new layer takes its name at once; the program ends cleanly when
the X server goes away under it. Each case starts the program
once (start-up under the sanitizers takes a while)."""

import os
import signal
import subprocess

from ferro_desktop import DesktopCase, helper_path, main, program_path

CYAN = (0, 255, 255)  # the sample drawing's outline
CROSS_HAIR = (0x34, 0x98, 0xDB)  # the program's cursor colour
# Places in the main window's client area: the View and Format menus and
# their items, a spot inside the CAD view and the status bar's coordinate
# and visible-area cells (from the bottom edge).
VIEW_MENU, PROPERTIES_ITEM = (85, 8), (125, 120)
FORMAT_MENU, COLORS_ITEM, LAYERS_ITEM, LAYERS_ORDER_ITEM = (133, 9), (159, 31), (159, 53), (173, 75)
IN_VIEW = (760, 200)
STATUS_XY, STATUS_AREA = (2, -24, 120, 18), (180, -24, 500, 18)
RED, YELLOW, GREEN, BLUE = (255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 0, 255)
# The property panel, docked at the right of the main window's client area:
# its top (the selection box and the first rows), the Color row's value, the
# list dropped below it with its Yellow entry, the Xmin to Ymax rows of a
# picked shape; the row of the view through the sample drawing's left strut.
PANEL_TOP = (1193, 53, 244, 130)
COLOR_VALUE, COLOR_ROW, DROPPED_LIST, YELLOW_ENTRY = (1380, 144), (1280, 137, 150, 14), (1260, 152, 170, 200), (1345, 209)
GEOMETRY_ROWS = (1193, 224, 244, 68)
STRUT_ROW = (740, 403, 200)
# In the colour dialog's client area: the palette cell pressed, the blue
# standard swatch and the new colour's sample; in the layers manager's: New
# and the second row's name.
PALETTE_CELL, BLUE_SWATCH, NEW_SAMPLE = (100, 81), (140, 174), (355, 247, 90, 28)
NEW_LAYER, NAME_CELL = (17, 17), (60, 76, 145, 14)
NO_BUTTON = (156, 77)  # in the box asking whether to save the drawing
# The tools pane's Convert tab and the unit converter's input field.
CONVERT_TAB, CONVERTER_INPUT = (221, 453), (118, 737)
# The File menu and its Save As item; the prompt box at the CAD view's top
# left, which shows the running command's prompt and the typed text, and its
# background.
FILE_MENU, SAVE_AS_ITEM = (12, 8), (40, 145)
PROMPT_BOX, PROMPT_BACK = (586, 46, 220, 24), (255, 255, 200)
# The Color list's Red entry (above Yellow); a row of the section browser's
# Section and Profile lists and a cell of the Input grid.
RED_ENTRY = (1345, 195)
SECTION_ROW, PROFILE_ROW, INPUT_CELL = (217, 101), (109, 196), (452, 220)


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

    def open_panel(self, main_window):
        """View > Properties: the panel's top with no selection, and a point
        on the sample drawing's left strut."""
        d = self.desktop
        at = lambda p: self.at(main_window, p)
        self.menu(main_window, VIEW_MENU, PROPERTIES_ITEM)
        d.move(*at((PANEL_TOP[0] + 100, PANEL_TOP[1] + 300)))
        d.settle(2)
        nothing = d.grab(*self.rect(main_window, PANEL_TOP)).data
        x, y, width = STRUT_ROW
        row = d.grab(*self.rect(main_window, (x, y, width, 1)))
        return nothing, at((x + next(i for i in range(width) if row.pixel(row.x + i, row.y) == CYAN), y))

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

        # Ctrl+S over the untitled drawing asks for its name and writes it.
        drawing = os.path.join(d.home, "plan.qdt")
        d.key("ctrl+s")
        asked = d.wait_window("^Save File As$", timeout=20)
        d.wait_until(lambda: d.focus_window() == asked, 10, "the save dialog to take the focus")
        d.type(drawing)
        d.key("Return")
        d.wait_gone("^Save File As$")
        d.wait_until(lambda: main_window.title.endswith("plan.qdt]"), 20, "the drawing's name in the title")
        with open(drawing, "rb") as f:
            self.assertEqual(f.read(4), b"DRD0")

        # A text field keeps Ctrl+C, its own copy; Ctrl+S from it saves.
        d.click(*self.at(main_window, CONVERT_TAB))
        d.settle(1)
        d.click(*self.at(main_window, CONVERTER_INPUT))
        d.key("ctrl+a")
        d.type("123")
        d.key("ctrl+a")
        d.key("ctrl+c")
        d.wait_until(lambda: d.clipboard() == "123", 10, "the field's text on the clipboard")
        saved = os.path.getmtime(drawing)
        d.key("ctrl+s")
        d.wait_until(lambda: os.path.exists(drawing) and os.path.getmtime(drawing) != saved, 20, "Ctrl+S to save")

        # On a Russian layout the key of S types a Cyrillic letter; Ctrl with it still saves.
        d.set_layout("ru")
        saved = os.path.getmtime(drawing)
        d.settle(1.1)
        d.key("ctrl+Cyrillic_yeru")
        d.wait_until(lambda: os.path.getmtime(drawing) != saved, 20, "Ctrl+S on a Russian layout to save")
        self.stop_program(app)


    def test_typed_commands_and_points_draw_on_every_layout(self):
        d = self.desktop
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe), env={"LC_ALL": "de_DE.UTF-8"})
        main_window = d.wait_window("Ferrolux", timeout=120)
        d.settle(3)
        region = lambda: d.grab(*self.rect(main_window, PROMPT_BOX))
        box = lambda: region().count(PROMPT_BACK)
        d.move(*self.at(main_window, IN_VIEW))
        d.settle(0.5)
        self.assertEqual(box(), 0, "a prompt box before anything was typed")

        # The name, shown as typed; Backspace takes a wrong letter back.
        d.type("LINX")
        d.wait_until(lambda: box() > 300, 10, "the typed name in the prompt box")
        typed = box()
        d.type("\b")
        d.wait_until(lambda: 0 < box() < typed, 10, "Backspace to take the last letter back")
        short = box()
        d.type("E")
        d.wait_until(lambda: box() > short, 10, "the name typed whole")
        named = region().data
        d.type("\n")
        d.wait_until(lambda: box() > 0 and region().data != named, 10, "the line command's prompt")
        d.settle(0.5)
        prompt_box = box()
        # Two points, absolute and relative; each shown while typed.
        d.type("10,10")
        d.wait_until(lambda: box() > prompt_box, 10, "the typed point after the prompt")
        d.type("\n@20,0\n")
        d.wait_until(lambda: box() == prompt_box, 10, "the prompt alone after the points")
        d.key("Escape")
        d.wait_until(lambda: box() == 0, 10, "Escape to end the command")

        # A German layout ("@" with AltGr, "<" on a key of its own) under a
        # German locale with its decimal comma: the same points, typed in
        # lower case, Space submitting.
        d.set_layout("de")
        d.type("line 10.5,3 @20<90\n")
        d.wait_until(lambda: box() > 0, 10, "the line command started on the German layout")
        d.key("Escape")
        d.wait_until(lambda: box() == 0, 10, "Escape to end the command")

        self.menu(main_window, FILE_MENU, SAVE_AS_ITEM)
        dialog = d.wait_window("^Save", timeout=20)
        d.wait_until(lambda: d.focus_window() == dialog, 10, "the save dialog to take the focus")
        folder = d.home
        saved = os.path.join(folder, "typed.qdt")
        d.type(saved + "\n", delay=0.02)
        d.wait_gone("^Save")
        d.wait_until(lambda: os.path.exists(saved), 20, "the saved drawing")
        code, out, err = d.run_headless([helper_path("desktop_drawing_texts"), "--list-lines", saved])
        self.assertEqual(code, 0, err)
        lines = [tuple(round(float(v), 6) for v in row.split()) for row in out.splitlines()]
        self.assertIn((10.0, 10.0, 30.0, 10.0), lines, "the typed points' line")
        self.assertIn((10.5, 3.0, 10.5, 23.0), lines, "the line typed on the German layout")
        self.stop_program(app)

    def test_the_panel_its_lists_the_colour_dialog_and_a_new_layer(self):
        d = self.desktop
        app, main_window = self.start()
        at = lambda p: self.at(main_window, p)
        grab = lambda r: d.grab(*self.rect(main_window, r))
        nothing, strut = self.open_panel(main_window)

        # The panel follows a pick and Escape at once.
        d.click(*strut)
        d.wait_until(lambda: grab(PANEL_TOP).data != nothing, 10, "the panel to show the picked shape")
        d.key("Escape")
        d.wait_until(lambda: grab(PANEL_TOP).data == nothing, 10, "the panel to show no selection after Escape")

        # The Color row's list shows every choice, takes a click, and keeps
        # its keys: the shape does not move.
        d.click(*strut)
        d.settle(1)
        geometry = grab(GEOMETRY_ROWS).data
        d.click(*at(COLOR_VALUE))
        d.wait_until(lambda: grab(DROPPED_LIST).count(YELLOW) > 20, 10, "the Color list to show its choices")
        d.click(*at(YELLOW_ENTRY))
        d.wait_until(lambda: grab(COLOR_ROW).count(YELLOW) > 20 and grab(DROPPED_LIST).count(GREEN) == 0, 10,
                     "a click on Yellow to pick it and close the list")
        # The closed list keeps the keys: Down picks the next colour. Escape
        # ends it with that choice and gives the drawing its keys back, no
        # click needed: the next Escape ends the selection.
        d.key("Down")
        d.wait_until(lambda: grab(COLOR_ROW).count(GREEN) > 20, 10, "Down after the pick to take Green")
        self.assertEqual(grab(GEOMETRY_ROWS).data, geometry, "a Down after the pick moved the shape")
        d.key("Escape")
        d.settle(0.5)
        self.assertNotEqual(grab(PANEL_TOP).data, nothing, "the list's Escape ended the selection too")
        d.key("Escape")
        d.wait_until(lambda: grab(PANEL_TOP).data == nothing, 10, "the next Escape to end the selection")
        d.click(*strut)
        d.wait_until(lambda: grab(COLOR_ROW).count(GREEN) > 20, 10, "the shape picked again, green")
        d.click(*at(COLOR_VALUE))
        d.wait_until(lambda: grab(DROPPED_LIST).count(GREEN) > 20, 10, "the Color list to show again")
        d.key("Down")
        d.key("Return")
        d.wait_until(lambda: grab(COLOR_ROW).count(CYAN) > 20, 10, "Down and Enter to pick Cyan")
        self.assertEqual(grab(GEOMETRY_ROWS).data, geometry, "the list's keys moved the shape")
        d.key("Escape")

        # The colour dialog picks the swatch and the palette cell pressed.
        self.menu(main_window, FORMAT_MENU, COLORS_ITEM)
        colours = d.wait_window("^Select Color$", timeout=20)
        d.settle(1)
        cat = lambda p: self.at(colours, p)
        d.click(*cat(BLUE_SWATCH))
        d.wait_until(lambda: d.grab(*self.rect(colours, NEW_SAMPLE)).count(BLUE) > 1000, 10, "the blue swatch picked")
        cell = d.grab(*cat(PALETTE_CELL), 1, 1).pixel(*cat(PALETTE_CELL))
        d.move(*cat(PALETTE_CELL))
        d.press()
        d.wait_until(lambda: d.grab(*self.rect(colours, NEW_SAMPLE)).count(cell) > 1000, 10, "the cell pressed picked")
        d.release()
        d.key("Escape")
        d.wait_gone("^Select Color$")

        # A new layer takes its name at once; Enter ends the name, the next
        # Enter the dialog, which kept one new layer.
        self.menu(main_window, FORMAT_MENU, LAYERS_ITEM)
        layers = d.wait_window(r"^Layers  \(1\)$", timeout=20)
        d.settle(1)
        d.click(*self.at(layers, NEW_LAYER))
        d.wait_until(lambda: layers.title == "Layers  (2)", 10, "a new layer")
        d.settle(0.5)
        d.type("walls")
        d.key("Return")
        d.settle(1)
        self.assertEqual(layers.title, "Layers  (2)", "Enter in the name made another layer or ended the dialog")
        name = d.grab(*self.rect(layers, NAME_CELL)).data
        d.type("x")
        d.settle(1)
        self.assertEqual(d.grab(*self.rect(layers, NAME_CELL)).data, name, "the name still took keys after Enter")
        # Escape ends only a name being typed, not the dialog.
        d.click(*self.at(layers, NEW_LAYER))
        d.wait_until(lambda: layers.title == "Layers  (3)", 10, "another new layer")
        d.settle(0.5)
        d.type("temp")
        d.key("Escape")
        d.settle(1)
        self.assertTrue(layers.mapped, "Escape in the name ended the dialog")
        d.key("Return")
        d.wait_gone(r"^Layers  \(3\)$")
        self.menu(main_window, FORMAT_MENU, LAYERS_ITEM)
        d.wait_window(r"^Layers  \(3\)$", timeout=20)
        d.settle(1)
        d.key("Escape")
        d.wait_gone(r"^Layers  \(3\)$")
        # The drawing was changed: the end asks whether to save it.
        app.proc.send_signal(signal.SIGTERM)
        box = d.wait_window("^Ferrolux$", timeout=20)
        d.settle(1)
        d.click(*self.at(box, NO_BUTTON))
        d.wait_until(lambda: not app.alive(), 30, "the program to end")
        self.stop_program(app)

    def test_one_escape_after_a_pick_and_the_menus_shortcuts_from_every_pane(self):
        d = self.desktop
        app, main_window = self.start()
        at = lambda p: self.at(main_window, p)
        grab = lambda r: d.grab(*self.rect(main_window, r))
        box = lambda: grab(PROMPT_BOX).count(PROMPT_BACK)
        nothing, strut = self.open_panel(main_window)

        # Red clicked in the Color list, the pointer over the drawing: one
        # Escape gives the drawing its keys, and the typed name shows.
        d.click(*strut)
        d.wait_until(lambda: grab(PANEL_TOP).data != nothing, 10, "the panel to show the picked shape")
        d.click(*at(COLOR_VALUE))
        d.wait_until(lambda: grab(DROPPED_LIST).count(RED) > 20, 10, "the Color list to show its choices")
        d.click(*at(RED_ENTRY))
        d.wait_until(lambda: grab(COLOR_ROW).count(RED) > 20 and grab(DROPPED_LIST).count(GREEN) == 0, 10,
                     "a click on Red to pick it and close the list")
        d.move(*at(IN_VIEW))
        d.settle(0.5)
        d.key("Escape")
        d.type("li")
        d.wait_until(lambda: box() > 300, 10, "one Escape after the pick to give the drawing the typed name")
        typed = box()
        d.type("\b\b")
        d.wait_until(lambda: box() == 0, 10, "Backspace to take the name back")

        # Undo, Redo and Delete from the browser's lists and the Input grid.
        for place, key, done, what in (
                (SECTION_ROW, "ctrl+z", lambda: grab(COLOR_ROW).count(RED) == 0, "Ctrl+Z from the Section list"),
                (PROFILE_ROW, "ctrl+y", lambda: grab(COLOR_ROW).count(RED) > 20, "Ctrl+Y from the Profile list"),
                (INPUT_CELL, "Delete", lambda: grab(PANEL_TOP).data == nothing, "Delete from the Input grid")):
            d.click(*at(place))
            d.settle(0.5)
            d.key(key)
            d.wait_until(done, 10, what)

        # Ctrl+Shift+S in the drawing asks to save the changed drawing;
        # cancelled, the shortcut's letter is not in the typed line.
        d.click(*at(IN_VIEW))
        d.settle(0.5)
        d.key("ctrl+shift+s")
        question = d.wait_window("^Ferrolux$", timeout=20)
        d.wait_until(lambda: d.focus_window() == question, 10, "the save question to take the focus")
        d.key("Escape")
        d.wait_gone("^Ferrolux$")
        d.settle(0.5)
        d.type("li")
        d.wait_until(lambda: box() > 0, 10, "the typed name after the cancelled question")
        d.settle(0.5)
        self.assertEqual(box(), typed, "the shortcut's letter went into the typed line")
        d.key("Escape")

        # The menu bar as in every desktop program: with File open the pointer
        # moved onto View opens View; Left from Format, Right from File and
        # Alt+V open it too. Each time its Properties item shows or hides the
        # panel.
        shown = lambda: grab(PANEL_TOP).data == nothing
        file_x, file_y = at(FILE_MENU)
        for step, (how, open_view) in enumerate((
                ("the pointer moved from File onto View", lambda: [
                    d.click(file_x, file_y), d.settle(0.7),
                    *(d.move(x, file_y) for x in range(file_x, at(VIEW_MENU)[0] + 1, 12))]),
                ("Left from Format", lambda: [d.click(*at(FORMAT_MENU)), d.settle(0.7), d.key("Left")]),
                ("F10 and Right twice", lambda: [d.key("F10"), d.settle(0.7), d.key("Right"), d.key("Right")]),
                ("Alt+V", lambda: [d.key("alt+v")]))):
            visible = shown()
            open_view()
            d.settle(0.7)
            d.click(*at(PROPERTIES_ITEM))
            d.wait_until(lambda: shown() != visible, 10, f"View opened by {how}")
            d.move(*at(IN_VIEW))
        app.proc.send_signal(signal.SIGTERM)
        d.wait_window("^Ferrolux$", timeout=20)
        d.settle(1)
        d.click(*self.at(d.wait_window("^Ferrolux$"), NO_BUTTON))
        d.wait_until(lambda: not app.alive(), 30, "the program to end")
        self.stop_program(app)

    def test_the_program_ends_without_a_crash_when_the_display_goes(self):
        # A session ending or a forwarded display dropping takes the X server
        # away under the open windows: the program ends with code 1, as the
        # display library's exit asks, not with a crash in the exit handlers.
        # What is still allocated when that exit runs is not looked for: the
        # program's own teardown never ran.
        d = self.desktop
        exe = program_path()
        asan = os.environ.get("ASAN_OPTIONS", "")
        app = d.launch([exe], env={"ASAN_OPTIONS": f"{asan}:detect_leaks=0" if asan else "detect_leaks=0"},
                       cwd=os.path.dirname(exe))
        d.wait_window("Ferrolux", timeout=120)
        d.settle(3)
        d.dpy.close()
        d.dpy = None
        os.killpg(d.xvfb.pid, signal.SIGKILL)
        d.xvfb.wait(10)
        try:
            code = app.proc.wait(60)
        except subprocess.TimeoutExpired:
            code = None
        # Its exit code is this case's to judge, not the harness's.
        d.programs.remove(app)
        app.stop()
        report = app.sanitizer_report()
        self.assertIsNone(report, report)
        self.assertEqual(code, 1, app.output()[-4000:])


if __name__ == "__main__":
    main()
