"""Typing on the desktop: keys that reach a program while it is busy with the
keys before them all land in the edit, in order. The probe's edits window (E
on the pad) has an edit at (10, 10) of its client area and an editable combo
box at (10, 50); each change keeps the probe busy for 30 ms."""

from ferro_desktop import DesktopCase, main

PATH = "/tmp/d2/plan_of_six_columns-12000x8000.dxf"


class Typing(DesktopCase):
    def test_fast_typing_keeps_every_key(self):
        d = self.desktop
        probe, _ = self.start_probe()
        d.key("e")
        edits = d.wait_window("^Probe edits$")
        d.wait_until(lambda: d.focus_window() == edits, 10, "the edits window to take the focus")
        x, y, _, _ = edits.geometry
        for what, at in (("edit", (10, 10)), ("combo", (10, 50))):
            with self.subTest(what):
                d.click(x + at[0] + 100, y + at[1] + 10)
                d.type(PATH, delay=0.005)
                last = []

                def typed():
                    lines = [line for line in probe.output().splitlines() if line.startswith(what + " text ")]
                    last[:] = lines[-1:]
                    return last and last[0] == f"{what} text {PATH}"

                try:
                    d.wait_until(typed, 10, f"the {what} to hold the typed path")
                except AssertionError:
                    self.fail(f"the {what} shows {last[0] if last else 'nothing'!r}, typed {PATH!r}")
        self.stop_program(probe)


if __name__ == "__main__":
    main()
