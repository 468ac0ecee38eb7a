"""A user's route over a million lines in the real program, timed as the user
sees it: the program maximised on the desktop harness (Xvfb 1920 x 1080,
openbox, XTest input), the random short lines of the large-drawing benchmarks
as a DXF file (written by the drawing helper once into the working folder and
kept), and each step's wall time from its input to the moment the screen stops
changing:

  open       Return in the open dialog, the name typed, to the whole picture
  wheel      one notch in over the middle of the CAD view
  pan        the end of a middle-button drag of 0.3 s (the time after the drag)
  select     Ctrl+A, every line drawn with the selection pen
  erase      Delete
  undo       Ctrl+Z, the lines back
  redo       Ctrl+Y, erased again
  repaint    after Ctrl+Z brought the lines back once more (not timed), one
             wheel notch out: the first picture of a new view after the edits
  close      No to the save question after the close box, to the program's end

The screen is read as three strips across the CAD view every few
milliseconds (a whole grab takes about 30 ms); a step is settled once the
strips have not changed for QUIET seconds and the program has used no CPU
time meanwhile, and its time is when the strips first showed their last
state. Each run starts a desktop and the program of its own; the figures are
printed per run and as medians.

Run by hand from a Release build (docs/large-drawings.md, "The route on the
desktop"): build/release/bench/large/desktop_route_bench [runs]. Never timed
by a test. The machine's load moves every figure: note it (the script prints
the load average before and after)."""

import os
import statistics
import sys
import time

from ferro_desktop import Desktop, helper_path, program_path

sys.path.insert(0, os.environ["FERRO_ROUTE_TESTS"])
from test_large_drawing import DXF_DRAWING, LINES, lines_over_a_pixel  # noqa: E402

STEPS = ("open", "wheel", "pan", "select", "erase", "undo", "redo", "repaint", "close")
# The CAD view in the maximised main window's client area.
CAD_VIEW = (600, 60, 1280, 940)
# Rows of the strips read, as shares of the CAD view's height, and their height.
STRIPS = (0.25, 0.5, 0.75)
STRIP_ROWS = 8
QUIET = 0.5
PAN_SECONDS, PAN_MOVES, PAN_STEP = 0.3, 15, (12, 6)


class Route:
    def __init__(self, desktop):
        self.desktop = desktop

    def write_drawing(self):
        """The drawing helper's DXF file of the million lines in the working folder,
        written once and kept, as the desktop case keeps it."""
        path = os.path.abspath(DXF_DRAWING)
        if not os.path.exists(path):
            part = path + ".part"
            code, _, err = self.desktop.run_headless(
                [helper_path("desktop_drawing_texts"), "--dxf-lines", part, str(LINES)], timeout=240)
            if code != 0:
                raise AssertionError(f"the drawing was not written: {err}")
            os.replace(part, path)
        return path

    def strips(self):
        x, y, w, h = self.view
        return tuple(self.desktop.grab(x, y + int(h * f), w, STRIP_ROWS).data for f in STRIPS)

    def settled(self, sent, before, timeout=60, may_stay=False):
        """Seconds from `sent` to the first reading of the strips' last state, once they
        left `before` and then stayed so for QUIET seconds with the program idle (no
        more than 10 ms of CPU time meanwhile). With `may_stay` the strips may keep
        `before` (read at `sent`): then 0."""
        app = self.app
        last, at = before, sent if may_stay else None
        busy, used = time.monotonic(), app.cpu_seconds()
        start_cpu = used
        while True:
            time.sleep(0.003)
            strips, now, cpu = self.strips(), time.monotonic(), app.cpu_seconds()
            if strips != last:
                last, at, busy = strips, now, now
            if cpu - used > 0.01:
                used, busy = cpu, now
            if at is not None and now - busy >= QUIET:
                self.cpu = used - start_cpu
                return max(0.0, at - sent)
            if now > sent + timeout:
                raise AssertionError(f"the screen did not settle within {timeout} s")

    def key(self, combo):
        d = self.desktop
        before = self.strips()
        d.key(combo, settle=0, delay=0)
        return self.settled(time.monotonic(), before)

    def notch(self, button):
        d = self.desktop
        before = self.strips()
        d.press(button)
        d.release(button)
        return self.settled(time.monotonic(), before)

    def lines_shown(self):
        x, y, w, h = self.view
        return lines_over_a_pixel(self.desktop.grab(x + w // 4, y + h // 4, w // 2, h // 2))[0]

    def run(self, drawing):
        d = self.desktop
        times = {}
        cpu = self.cpu_times = {}
        exe = program_path()
        self.app = app = d.launch([exe], cwd=os.path.dirname(exe))
        window = d.wait_window("Ferrolux", timeout=120)
        app.wait_idle(quiet=0.3, timeout=60)
        window.maximise()
        d.wait_until(lambda: window.geometry[2] >= d.width - 10, 20, "the window maximised")
        app.wait_idle(quiet=0.3, timeout=60)
        x, y, _, _ = window.geometry
        self.view = (x + CAD_VIEW[0], y + CAD_VIEW[1], CAD_VIEW[2], CAD_VIEW[3])
        cx, cy = self.view[0] + self.view[2] // 2, self.view[1] + self.view[3] // 2
        d.move(cx, cy)
        d.key("ctrl+o")
        d.wait_window("^Open File$", timeout=30)
        d.type(drawing, delay=0)
        before = self.strips()
        d.key("Return", settle=0, delay=0)
        times["open"] = self.settled(time.monotonic(), before, timeout=120)
        cpu["open"] = self.cpu
        extents = self.lines_shown()
        times["wheel"] = self.notch(4)
        cpu["wheel"] = self.cpu
        # The drag: pressed over the middle, moved at an even pace, released;
        # timed from the release.
        d.press(2)
        start = time.monotonic()
        for i in range(1, PAN_MOVES + 1):
            time.sleep(max(0.0, start + PAN_SECONDS * i / PAN_MOVES - time.monotonic()))
            d.move(cx + PAN_STEP[0] * i, cy + PAN_STEP[1] * i)
        before = self.strips()
        d.release(2)
        times["pan"] = self.settled(time.monotonic(), before, may_stay=True)
        cpu["pan"] = self.cpu
        shown = self.lines_shown()
        times["select"] = self.key("ctrl+a")
        cpu["select"] = self.cpu
        times["erase"] = self.key("Delete")
        cpu["erase"] = self.cpu
        erased = self.lines_shown()
        times["undo"] = self.key("ctrl+z")
        cpu["undo"] = self.cpu
        times["redo"] = self.key("ctrl+y")
        cpu["redo"] = self.cpu
        self.key("ctrl+z")
        undone = self.lines_shown()
        times["repaint"] = self.notch(5)
        cpu["repaint"] = self.cpu
        # Every step did what it is meant to: the lines are shown, gone, back.
        if not (extents > 2 and shown > 0.5 and erased < 0.01 and undone > 0.5):
            raise AssertionError(f"the route went astray: lines over a pixel at extents {extents:.2f}, "
                                 f"after the pan {shown:.2f}, erased {erased:.3f}, after the undo {undone:.2f}")
        window.close()
        d.wait_window("^Ferrolux$", timeout=20)
        d.key("n", settle=0, delay=0)
        sent = time.monotonic()
        while app.alive() and time.monotonic() < sent + 60:
            time.sleep(0.002)
        times["close"] = time.monotonic() - sent
        cpu["close"] = float("nan")
        if app.alive() or app.stop() != 0:
            raise AssertionError("the program did not end cleanly after No")
        return times


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    print(f"load average before: {os.getloadavg()[0]:.1f} {os.getloadavg()[1]:.1f} {os.getloadavg()[2]:.1f}",
          flush=True)
    program_path()
    helper_path("desktop_drawing_texts")
    results = []
    drawing = None
    for run in range(runs):
        d = Desktop()
        try:
            route = Route(d)
            if drawing is None:
                drawing = route.write_drawing()
            times = route.run(drawing)
        finally:
            d.close()
        results.append(times)
        print(f"run {run + 1}: " + ", ".join(f"{s} {times[s]:.3f} s" for s in STEPS), flush=True)
        print(f"  the program's CPU time (all threads, 10 ms ticks): " +
              ", ".join(f"{s} {route.cpu_times[s]:.2f} s" for s in STEPS[:-1]), flush=True)
    print("medians: " + ", ".join(f"{s} {statistics.median(r[s] for r in results):.3f} s" for s in STEPS))
    print(f"load average after: {os.getloadavg()[0]:.1f} {os.getloadavg()[1]:.1f} {os.getloadavg()[2]:.1f}")


if __name__ == "__main__":
    main()
