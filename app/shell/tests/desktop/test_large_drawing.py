"""A wheel zoom over a million lines as a person makes it: the random lines
of the large-drawing benchmarks (written by the drawing helper once per build
folder and kept there) opened in the program, then wheel steps over the CAD
view at a person's pace, each step's picture whole on the screen before the
next step is sent.

A person turning the wheel to zoom in sends a notch about every quarter of a
second. That is the pace held in a build without the sanitizers; the
sanitized test build paints several times slower than the program people
run, so its registration passes FERRO_DESKTOP_FRAME_SCALE (see
app/shell/CMakeLists.txt), which stretches the pace, and the test prints the
pace it held. Without the variable the scale is 1. The first step after the
drawing is opened is given ten times the pace (the painter's index of the
drawing is made by the drawing's first paint), and the steps at the pace
follow once the program is idle again.

The lines are spread evenly and drawn white on the black background, so the
share of background pixels tells how closely the view looks at them: with
lambda = -ln(background share), the number of lines over a pixel, one wheel
step in (by the window's factor 1.3) divides lambda by 1.3. A step's
picture that is only partly painted, the previous step's picture, or two
steps in one (a step that never got its own picture) do not.

The same lines as a DXF file (written by the helper once per build folder)
opened through the program's Open come up as the whole picture of them; the
case prints how long after the open dialog's Return the picture was whole on
the screen (docs/large-drawings.md has the figures of a Release build)."""

import math
import os
import re
import time

from ferro_desktop import DesktopCase, helper_path, main, program_path

LINES = 1000000
DRAWING = "million-lines.qdt"
DXF_DRAWING = "million-lines.dxf"
# A person's pace: seconds from one wheel notch to the next.
STEP_PACE = 0.25
STEPS = 3
# Seconds between the notches sent faster than the pictures are painted.
QUICK_STEP = 0.1
WHEEL_FACTOR = 1.3
# The CAD view in the main window's client area (inside the drawing at
# zoom extents, so every pixel of it shows the lines' field).
CAD_VIEW = (700, 100, 600, 600)
BACKGROUND, LINE = 0x000000, 0xFFFFFF


def frame_scale():
    return float(os.environ.get("FERRO_DESKTOP_FRAME_SCALE", "1"))


def lines_over_a_pixel(image):
    """-ln of the share of background pixels: how many lines cover a pixel on average."""
    pixels = memoryview(image.data).cast("I")
    background = sum(1 for p in pixels if p & 0xFFFFFF == BACKGROUND)
    return -math.log(max(background, 1) / len(pixels)), background


class LargeDrawing(DesktopCase):
    def write_drawing(self, name=DRAWING, option="--lines"):
        """Starts writing the million lines into the test's build folder, once; answers
        a function that waits for the drawing and answers its path."""
        path = os.path.abspath(name)
        if os.path.exists(path):
            return lambda: path
        stem, extension = os.path.splitext(path)
        part = stem + "-part" + extension
        written = self.desktop.run_headless([helper_path("desktop_drawing_texts"), option, part, str(LINES)],
                                            timeout=240, wait=False)

        def done():
            code, _, err = written()
            self.assertEqual(code, 0, err)
            os.replace(part, path)
            return path

        return done

    def open_drawing(self, written):
        """The program started while the drawing is written, then the drawing opened
        through Ctrl+O and its name typed: the program, the CAD view's rectangle on
        the screen (the pointer at its centre), its picture before and when Return
        was sent."""
        d = self.desktop
        exe = program_path()
        app = d.launch([exe], cwd=os.path.dirname(exe))
        main_window = d.wait_window("Ferrolux", timeout=120)
        app.wait_idle(quiet=0.3, timeout=60)
        drawing = written()
        d.key("ctrl+o")
        d.wait_window("^Open File$", timeout=30)
        d.type(drawing, delay=0)
        x, y, _, _ = main_window.geometry
        cad = (x + CAD_VIEW[0], y + CAD_VIEW[1], CAD_VIEW[2], CAD_VIEW[3])
        before = d.grab(*cad)
        d.key("Return")
        sent = time.monotonic()
        d.wait_window(re.escape(os.path.basename(drawing)) + r"\]$", timeout=120)
        d.move(cad[0] + cad[2] // 2, cad[1] + cad[3] // 2)
        return app, cad, before, sent

    def pictures_after(self, cad, before):
        """A grab of the CAD view that answers None while it shows `before`, else the
        picture, when it was first seen and now."""
        seen = {}

        def grab():
            shot, now = self.desktop.grab(*cad), time.monotonic()
            if shot.data == before.data:
                return None
            if seen.get("shot") is None or seen["shot"].data != shot.data:
                seen.update(shot=shot, at=now)
            return seen["shot"], seen["at"], now

        return grab

    def whole_picture(self, cad, before):
        """The drawing's picture at zoom extents, whole (the lines cover all but a
        few pixels) and the same for 50 ms, with the cross hair over it at the
        pointer, and when it was first seen. The screen is grabbed every 10 ms;
        a picture is looked at closely only once a sample of its pixels is
        nearly all lines."""
        cx, cy = cad[0] + cad[2] // 2, cad[1] + cad[3] // 2
        hair = ((cx, cy - 100), (cx, cy + 100), (cx - 100, cy), (cx + 100, cy))
        grab = self.pictures_after(cad, before)

        def extents():
            got = grab()
            if got is None:
                return None
            shot, at, now = got
            pixels = memoryview(shot.data).cast("I")
            if now - at < 0.05 or sum(1 for p in pixels[::97] if p & 0xFFFFFF == LINE) < 0.85 * len(pixels[::97]):
                return None
            if lines_over_a_pixel(shot)[0] < 5:
                return None
            if sum(1 for p in pixels if p & 0xFFFFFF == LINE) < 0.9 * cad[2] * cad[3]:
                return None  # not the lines yet (the view before the drawing is read)
            colours = {shot.pixel(*p) for p in hair}
            return (shot, at) if len(colours) == 1 and colours.isdisjoint({(0, 0, 0), (255, 255, 255)}) else None

        return self.desktop.wait_until(extents, 60, "the drawing's picture", interval=0.01)

    def test_a_million_line_dxf_opens_to_its_whole_picture(self):
        app, cad, before, sent = self.open_drawing(self.write_drawing(DXF_DRAWING, "--dxf-lines"))
        _, at = self.whole_picture(cad, before)
        print(f"the DXF drawing's whole picture {at - sent:.3f} s after the open dialog's Return", flush=True)
        self.stop_program(app)

    def test_wheel_zoom_answers_before_the_next_step(self):
        d = self.desktop
        # The drawing is written while the program starts.
        app, cad, before, _ = self.open_drawing(self.write_drawing())
        cx, cy = cad[0] + cad[2] // 2, cad[1] + cad[3] // 2

        def whole(before, sent, pace, what):
            """The picture that replaces `before` once it stops changing (the same for
            50 ms), and when it was first seen, which is to be within the pace."""
            grab = self.pictures_after(cad, before)

            def new_picture():
                got = grab()
                if got is None:
                    return None
                shot, at, now = got
                if at == now and now > sent + pace:
                    raise AssertionError(f"{what} came {now - sent:.3f} s after the step, past the {pace:.2f} s "
                                         "pace: after the next step")
                return (shot, at) if now - at >= 0.05 else None

            return d.wait_until(new_picture, max(0.0, sent + pace - time.monotonic()) + 5 * frame_scale(), what,
                                interval=0.01)

        def step(number, before, pace, keep_pace=True):
            """One wheel notch away from the user (in) and its picture: checks that the
            picture is the lines one step closer, waits for the pace's end and answers
            the picture."""
            sent = time.monotonic()
            d.press(4)
            d.release(4)
            picture, at = whole(before, sent, pace, f"wheel step {number}'s picture")
            closer, background = lines_over_a_pixel(picture)
            lam, before_background = lines_over_a_pixel(before)
            print(f"wheel step {number}: picture after {at - sent:.3f} s; {background} background pixels, "
                  f"{lam / closer:.3f} times fewer lines over a pixel", flush=True)
            if before_background >= 20:
                self.assertAlmostEqual(lam / closer, WHEEL_FACTOR, delta=0.12,
                                       msg=f"wheel step {number}'s picture is not the lines one step closer")
            else:
                self.assertLess(closer, lam, f"wheel step {number}'s picture is not closer")
            if keep_pace:
                time.sleep(max(0.0, sent + pace - time.monotonic()))
            return picture

        shown, _ = self.whole_picture(cad, before)
        # A paint may still be going on behind the picture on the screen; the
        # person starts once the program is idle. The first step is given ten
        # times the pace.
        app.wait_idle(timeout=60)
        pace = STEP_PACE * frame_scale()
        shown = step(1, shown, 10 * pace, keep_pace=False)
        app.wait_idle(timeout=60)
        print(f"the pace held from here: {pace:.2f} s a step (frame scale {frame_scale():g})", flush=True)
        for number in range(2, STEPS + 2):
            shown = step(number, shown, pace)

        # The notches back out to zoom extents in quick succession, each
        # while the picture before (of more lines at each notch, so a longer
        # paint) is painted: a paint cut short by the next notch never shows
        # what it had drawn, so every picture on the screen is a whole one,
        # the lines some steps farther, and the last one is all of them.
        app.wait_idle(timeout=60)
        lam, _ = lines_over_a_pixel(shown)
        for notch in range(STEPS + 1):
            if notch:
                time.sleep(QUICK_STEP)
            d.press(5)
            d.release(5)
        # Every picture shown until the program is idle again, the screen
        # unchanged meanwhile.
        pictures, last = [], shown.data
        busy = [app.cpu_seconds(), time.monotonic()]
        deadline = time.monotonic() + 20 * pace + 10
        while time.monotonic() < deadline:
            shot, now, used = d.grab(*cad), time.monotonic(), app.cpu_seconds()
            if shot.data != last:
                last = shot.data
                pictures.append(shot)
                busy = [used, now]
            elif used - busy[0] > 0.01:
                busy = [used, now]
            elif pictures and now - busy[1] >= 0.5:
                break
        self.assertTrue(pictures, "no picture after the quick steps")
        for number, picture in enumerate(pictures):
            steps = lines_over_a_pixel(picture)[0] / lam
            nearest = min(range(STEPS + 2), key=lambda k: abs(steps - WHEEL_FACTOR**k))
            print(f"quick steps out, picture {number + 1}: {steps:.3f} times more lines over a pixel", flush=True)
            self.assertAlmostEqual(steps, WHEEL_FACTOR**nearest, delta=0.12 * WHEEL_FACTOR**nearest,
                                   msg=f"picture {number + 1} of the quick steps is not a whole one")
        final = lines_over_a_pixel(pictures[-1])[0] / lam
        self.assertAlmostEqual(final, WHEEL_FACTOR**(STEPS + 1), delta=0.12 * WHEEL_FACTOR**(STEPS + 1),
                               msg="the last quick step's picture was never shown")
        self.stop_program(app)


if __name__ == "__main__":
    main()
