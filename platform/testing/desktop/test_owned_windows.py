"""Owned windows on the desktop: each is a transient of its owner's top-level
window, typed as a dialog where it is one and kept above the owner; a modal
one keeps input from the owner and gives the focus back when it ends."""

import os

from ferro_desktop import DesktopCase, main, program_path

DIALOG = "_NET_WM_WINDOW_TYPE_DIALOG"
HIDDEN = "_NET_WM_STATE_HIDDEN"
# _MOTIF_WM_HINTS: its flags, and the minimise and maximise bits of its
# functions and decorations.
MWM_FUNCTIONS, MWM_DECORATIONS = 1, 2
MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 1, 8, 16
MWM_DECOR_ALL, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 1, 32, 64
FACE = (240, 240, 240)  # the dialog and window face colour
STOP_RED = (204, 41, 31)  # the stop icon's disc


class OwnedWindows(DesktopCase):
    def start(self):
        self.probe, self.main = self.start_probe()

    def outside(self, owned):
        """A point of the owner's client area that the owned window does not cover."""
        ox, oy, ow, oh = self.main.geometry
        x, y, w, h = owned.geometry
        for px, py in ((ox + 20, oy + oh - 20), (ox + ow - 20, oy + oh - 20), (ox + 20, oy + 20)):
            if not (x - 10 <= px < x + w + 10 and y - 40 <= py < y + h + 10):
                return px, py
        self.fail(f"{owned} covers {self.main}")

    def open_owned(self, key, title, kind):
        """Opens an owned window from the pad, clicks the owner beside it and checks that it
        is the owner's transient, of its kind, and still above the owner."""
        d = self.desktop
        self.start()
        d.key(key)
        owned = d.wait_window(f"^{title}$")
        self.assertEqual(owned.transient_for, self.main)
        self.assertIn(kind, owned.types)
        mark = len(self.probe.output())
        d.click(*self.outside(owned))
        order = d.stacking()
        self.assertGreater(order.index(owned), order.index(self.main), order)
        # The screen shows the owned window's face where it overlaps the owner.
        x, y, w, h = owned.geometry
        self.assertEqual(d.grab(x + 2, y + h - 3, 1, 1).pixel(x + 2, y + h - 3), FACE)
        return owned, mark

    def check_modal(self, key, title, look=None):
        d = self.desktop
        owned, mark = self.open_owned(key, title, DIALOG)
        # A dialog without a sizing border keeps its size: nothing to maximise.
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_HORZ", owned.allowed_actions)
        self.assertNotIn("_NET_WM_ACTION_RESIZE", owned.allowed_actions)
        # It asks for neither a minimise nor a maximise button or function.
        flags, functions, decorations = owned.motif_hints
        self.assertEqual(flags & (MWM_FUNCTIONS | MWM_DECORATIONS), MWM_FUNCTIONS | MWM_DECORATIONS)
        self.assertFalse(functions & (MWM_FUNC_ALL | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE), hex(functions))
        self.assertFalse(decorations & (MWM_DECOR_ALL | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE), hex(decorations))
        if look:
            look(owned)
        # The owner took no input while the modal window runs, and the click
        # gave the activation back to the modal window...
        self.assertNotIn("pad", self.probe.output()[mark:])
        d.wait_until(lambda: d.active_window() == owned and d.focus_window() == owned, 10,
                     "the modal window active again")
        self.assertEqual(d.window_at(*owned.center()), owned)
        # Openbox gives every dialog a minimise button whatever its hints ask:
        # minimised, the modal window takes its owner along, and both come
        # back together with the modal window active.
        place = owned.geometry
        centre = owned.center()
        owned.minimise()
        d.wait_until(lambda: HIDDEN in owned.states and HIDDEN in self.main.states, 10, "both minimised")
        self.main.activate()
        d.wait_until(lambda: HIDDEN not in owned.states and HIDDEN not in self.main.states, 10, "both shown again")
        d.wait_until(lambda: d.active_window() == owned and d.focus_window() == owned, 10,
                     "the modal window active after the minimise")
        self.assertNotIn("pad", self.probe.output()[mark:])
        # The window manager shows a restored window in steps (an animation
        # of its frame): a click before the last step may land on the desktop,
        # which takes the focus. The click waits for the server to show the
        # window at its place again, under the pointer.
        d.move(*centre)
        d.wait_until(lambda: owned.geometry == place and d.window_under_pointer() == owned, 10,
                     "the modal window back at its place")
        d.click(*centre)
        d.key("Escape")
        d.wait_gone(f"^{title}$")
        # ...and has the focus back when it ends: a key reaches the pad.
        d.wait_until(lambda: d.focus_window() == self.main, 10, "the focus back on the owner")
        mark = len(self.probe.output())
        d.key("Delete")
        self.probe.wait_output(r"pad key 46$", 10)
        self.assertNotIn("pad click", self.probe.output()[mark:])
        self.stop_program(self.probe)

    def test_dialog_box(self):
        self.check_modal("d", "Probe dialog")

    def test_message_box(self):
        def stop_icon(box):
            # The stop icon's picture at the top left of the box: its corner
            # shows the face, the disc is red, the cross white in its middle.
            x, y, _, _ = box.geometry
            shot = self.desktop.grab(x, y, 60, 60)
            self.assertEqual(shot.pixel(x + 15, y + 16), FACE)
            self.assertEqual(shot.pixel(x + 31, y + 20), STOP_RED)
            self.assertEqual(shot.pixel(x + 31, y + 32), (255, 255, 255))

        self.check_modal("m", "Probe box", stop_icon)

    def test_a_question_closed_answers_no(self):
        # A yes/no box closed by Escape, by its close button or by Alt+F4
        # answers No (7).
        d = self.desktop
        self.start()
        ways = (lambda box: d.key("Escape"), lambda box: box.close(), lambda box: d.key("alt+F4"))
        for done, close in enumerate(ways, 1):
            # The key goes to the pad only once the focus is back on it.
            d.wait_until(lambda: d.focus_window() == self.main, 10, "the focus on the pad")
            d.key("q")
            box = d.wait_window("^Probe question$")
            d.wait_until(lambda: d.active_window() == box, 10, "the question active")
            close(box)
            d.wait_gone("^Probe question$")
            d.wait_until(lambda: self.probe.output().count("closed question 7") == done, 10, "the answer No")
        self.assertNotIn("closed question 6", self.probe.output())
        self.stop_program(self.probe)

    def test_open_dialog(self):
        self.check_modal("o", "Probe open")

    def test_open_dialog_types_into_its_name_box(self):
        # The name box has the focus when the dialog opens: typing a name and
        # Enter opens it without a click.
        d = self.desktop
        self.start()
        d.key("o")
        d.wait_window("^Probe open$")
        d.type("probe.txt")
        d.key("Return")
        self.probe.wait_output(r"closed open 1$", 10)
        self.stop_program(self.probe)

    def test_open_dialog_opens_a_file_picked_by_the_keys(self):
        # Shift+Tab from the name box to the list; the keys move through it
        # ("../", then the files), each file reached fills the name box, and
        # Enter opens the last one picked.
        d = self.desktop
        folder = os.path.join(d.tmp, "drawings")
        os.makedirs(folder)
        for name in ("a.txt", "b.txt", "c.txt"):
            open(os.path.join(folder, name), "w").close()
        self.probe = d.launch([program_path()], cwd=folder)
        self.probe.wait_output("^ready$")
        self.main = d.wait_window("^Desktop probe$")
        d.wait_until(lambda: d.focus_window() == self.main, 10, "the probe's window to take the focus")
        d.key("o")
        d.wait_window("^Probe open$")
        d.key("shift+Tab")
        d.key("Down", times=2)
        d.key("End")
        d.key("Up")
        d.key("Return")
        self.probe.wait_output(r"closed open 1$", 10)
        self.probe.wait_output(r"opened file .*/drawings/b\.txt$", 10)
        self.stop_program(self.probe)

    def test_tool_window(self):
        d = self.desktop
        owned, _ = self.open_owned("t", "Probe tool", "_NET_WM_WINDOW_TYPE_UTILITY")
        self.probe.wait_output("pad click$", 10)
        self.stop_program(self.probe)


if __name__ == "__main__":
    main()
