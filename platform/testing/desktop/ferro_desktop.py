"""The desktop test harness: an X server (Xvfb) with a window manager
(openbox) started for one test, programs started on Qt's xcb platform with
empty per-user folders, real input through XTest, and the X server's answers
(stacking order, transient owners, window types, geometry, focus, the pixels
of the screen).

    from ferro_desktop import DesktopCase, program_path

    class OwnedWindows(DesktopCase):
        def test_dialog_stays_above(self):
            app = self.desktop.launch([program_path(), "owned"])
            main = self.desktop.wait_window("Desktop probe")
            self.desktop.click(main.x + 10, main.y + 10)
            self.assertEqual(self.desktop.stacking()[-1].title, "Probe dialog")

Every process a desktop starts runs in its own process group and dies with
the test process (PR_SET_PDEATHSIG), so nothing outlives a failed or killed
test; `Desktop.close` ends them in order, programs first.
"""

import ctypes
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

try:
    from Xlib import X, XK, Xatom, display as xdisplay, error as xerror
    from Xlib.ext import xtest
    from Xlib.protocol import event as xevent
except ImportError:  # Debian's python3-xlib lives beside the system interpreter
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import X, XK, Xatom, display as xdisplay, error as xerror
    from Xlib.ext import xtest
    from Xlib.protocol import event as xevent

XK.load_keysym_group("xkb")  # ISO_Level3_Shift, the AltGr of most layouts
XK.load_keysym_group("cyrillic")  # the letters of a Russian layout, for its keys by name
WIDTH, HEIGHT = 1920, 1080
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:")


def program_path(name="FERRO_DESKTOP_PROGRAM"):
    """The program a test drives, as the CMake registration passes it."""
    path = os.environ.get(name)
    if not path:
        raise unittest.SkipTest(f"{name} is not set (run the test through CTest)")
    return path


def helper_path(target):
    """A helper program of the test (ferro_add_desktop_test's HELPERS), by its target name."""
    return program_path(f"FERRO_DESKTOP_HELPER_{target}")


def _die_with_parent():
    os.setpgrp()
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def _end_group(proc, grace=5.0):
    """Ends a process and its group: SIGTERM, then SIGKILL after the grace time."""
    if proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            pass
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass
    if proc.poll() is None:
        proc.wait(5)


class Window:
    """A client window as the X server knows it."""

    def __init__(self, desktop, wid):
        self.desktop = desktop
        self.id = wid
        self._w = desktop.dpy.create_resource_object("window", wid)

    def __repr__(self):
        return f"Window(0x{self.id:x} {self.title!r})"

    def __eq__(self, other):
        return isinstance(other, Window) and other.id == self.id

    def __hash__(self):
        return self.id

    def _prop(self, name, type_=X.AnyPropertyType):
        try:
            p = self._w.get_full_property(self.desktop.atom(name), type_)
        except xerror.XError:
            return None
        return p.value if p else None

    @property
    def title(self):
        v = self._prop("_NET_WM_NAME")
        if v is None:
            v = self._prop("WM_NAME")
        if v is None:
            return ""
        return v.decode("utf-8", "replace") if isinstance(v, bytes) else str(v)

    @property
    def transient_for(self):
        """The window this one is a transient of (WM_TRANSIENT_FOR), or None."""
        v = self._prop("WM_TRANSIENT_FOR", Xatom.WINDOW)
        return Window(self.desktop, int(v[0])) if v is not None and len(v) and v[0] else None

    @property
    def types(self):
        """_NET_WM_WINDOW_TYPE as names, e.g. ["_NET_WM_WINDOW_TYPE_DIALOG"]."""
        v = self._prop("_NET_WM_WINDOW_TYPE", Xatom.ATOM)
        return [self.desktop.dpy.get_atom_name(a) for a in v] if v is not None else []

    @property
    def allowed_actions(self):
        """_NET_WM_ALLOWED_ACTIONS as names: what the window manager offers for the window."""
        v = self._prop("_NET_WM_ALLOWED_ACTIONS", Xatom.ATOM)
        return [self.desktop.dpy.get_atom_name(a) for a in v] if v is not None else []

    @property
    def motif_hints(self):
        """_MOTIF_WM_HINTS as (flags, functions, decorations), or None: the minimise,
        maximise and other buttons and functions the window asks for."""
        v = self._prop("_MOTIF_WM_HINTS")
        return tuple(int(x) for x in v[:3]) if v is not None and len(v) >= 3 else None

    @property
    def states(self):
        v = self._prop("_NET_WM_STATE", Xatom.ATOM)
        return [self.desktop.dpy.get_atom_name(a) for a in v] if v is not None else []

    @property
    def pid(self):
        v = self._prop("_NET_WM_PID", Xatom.CARDINAL)
        return int(v[0]) if v is not None and len(v) else None

    @property
    def icon_sizes(self):
        """The (width, height) of every picture in _NET_WM_ICON."""
        v = self._prop("_NET_WM_ICON", Xatom.CARDINAL)
        sizes, i = [], 0
        while v is not None and i + 2 <= len(v):
            w, h = int(v[i]), int(v[i + 1])
            sizes.append((w, h))
            i += 2 + w * h
        return sizes

    def icon_pixels(self):
        """The pictures of _NET_WM_ICON by (width, height): (r, g, b) rows top down."""
        v = self._prop("_NET_WM_ICON", Xatom.CARDINAL)
        out, i = {}, 0
        while v is not None and i + 2 <= len(v):
            w, h = int(v[i]), int(v[i + 1])
            out[(w, h)] = [((int(p) >> 16) & 255, (int(p) >> 8) & 255, int(p) & 255) for p in v[i + 2:i + 2 + w * h]]
            i += 2 + w * h
        return out

    @property
    def geometry(self):
        """(x, y, width, height) of the client area on the screen."""
        g = self._w.get_geometry()
        t = self.desktop.root.translate_coords(self._w, 0, 0)
        return (t.x, t.y, g.width, g.height)

    @property
    def frame_extents(self):
        """(left, right, top, bottom) of the window manager's frame around the client
        area (_NET_FRAME_EXTENTS: the top one holds the title bar), or None."""
        v = self._prop("_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return tuple(int(e) for e in v[:4]) if v is not None and len(v) >= 4 else None

    @property
    def x(self):
        return self.geometry[0]

    @property
    def y(self):
        return self.geometry[1]

    @property
    def mapped(self):
        try:
            return self._w.get_attributes().map_state == X.IsViewable
        except xerror.XError:
            return False

    def center(self):
        x, y, w, h = self.geometry
        return (x + w // 2, y + h // 2)

    def _send(self, kind, data):
        from Xlib.protocol import event as xevent
        d = self.desktop
        message = xevent.ClientMessage(window=self._w, client_type=d.atom(kind), data=(32, data))
        d.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        d.dpy.sync()

    def minimise(self):
        """Asks the window manager to minimise the window, as its title bar's button
        does (WM_CHANGE_STATE to IconicState)."""
        self._send("WM_CHANGE_STATE", [3, 0, 0, 0, 0])

    def activate(self):
        """Asks the window manager to activate the window (and show it when it is
        minimised), as a task list does (_NET_ACTIVE_WINDOW)."""
        self._send("_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0, 0, 0])

    def maximise(self, on=True):
        """Asks the window manager to maximise the window (or to restore it), as its
        title bar's button does (_NET_WM_STATE)."""
        d = self.desktop
        self._send("_NET_WM_STATE", [1 if on else 0, d.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                     d.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1, 0])

    def close(self):
        """Asks the window manager to close the window, as its title bar's close box
        does (_NET_CLOSE_WINDOW; the window gets WM_DELETE_WINDOW)."""
        self._send("_NET_CLOSE_WINDOW", [0, 2, 0, 0, 0])

    def focus(self):
        """Gives the window the X input focus directly, past the window manager, as
        a client may (XSetInputFocus)."""
        d = self.desktop
        d.dpy.set_input_focus(d.dpy.create_resource_object("window", self.id), X.RevertToPointerRoot,
                              X.CurrentTime)
        d.dpy.sync()


class Image:
    """A grab of part of the screen: pixel(x, y) in screen coordinates gives (r, g, b)."""

    def __init__(self, x, y, width, height, data):
        self.x, self.y, self.width, self.height, self.data = x, y, width, height, data

    def pixel(self, x, y):
        i = ((y - self.y) * self.width + (x - self.x)) * 4
        b, g, r = self.data[i], self.data[i + 1], self.data[i + 2]
        return (r, g, b)

    def region(self, x, y, width, height):
        """The pixels of a rectangle, rows top down, for comparing two grabs."""
        return [self.pixel(x + i, y + j) for j in range(height) for i in range(width)]

    def count(self, colour, x=None, y=None, width=None, height=None):
        """How many pixels of a rectangle (the whole grab by default) have the colour."""
        x = self.x if x is None else x
        y = self.y if y is None else y
        width = self.width if width is None else width
        height = self.height if height is None else height
        return sum(1 for p in self.region(x, y, width, height) if p == colour)

    def save_png(self, path):
        """Writes the grab as a PNG for people to look at."""
        raw = bytearray()
        for row in range(self.height):
            raw.append(0)
            line = self.data[row * self.width * 4:(row + 1) * self.width * 4]
            for i in range(0, len(line), 4):
                raw += bytes((line[i + 2], line[i + 1], line[i]))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            f.write(chunk(b"IEND", b""))


class Program:
    """A program started on the desktop; its output goes to a file in the desktop's folder."""

    def __init__(self, desktop, argv, env, cwd):
        self.desktop = desktop
        self.argv = argv
        self.log_path = os.path.join(desktop.home, f"program-{len(desktop.programs)}.log")
        self._log = open(self.log_path, "wb")
        self.proc = subprocess.Popen(argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=self._log,
                                     stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)

    def output(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def wait_output(self, pattern, timeout=20):
        """Waits until the output matches a regular expression; the match."""
        rx = re.compile(pattern, re.M)
        found = []
        self.desktop.wait_until(lambda: found.append(rx.search(self.output())) or found[-1],
                                timeout, f"output matching {pattern!r}")
        return found[-1]

    def alive(self):
        return self.proc.poll() is None

    def cpu_seconds(self):
        """The CPU time the program has used so far, all its threads (/proc/<pid>/stat)."""
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def wait_idle(self, quiet=0.5, timeout=60):
        """Waits until the program has done its work: no more than a hundredth of a second
        of CPU time used in `quiet` seconds (a paint that the screen does not show as
        going on, for example)."""
        last = [self.cpu_seconds(), time.monotonic()]

        def idle():
            now, used = time.monotonic(), self.cpu_seconds()
            if used - last[0] > 0.01:
                last[:] = [used, now]
            return now - last[1] >= quiet

        self.desktop.wait_until(idle, timeout, f"{os.path.basename(self.argv[0])} to be idle")

    def stop(self, grace=20.0):
        """Ends the program (SIGTERM, as a session ending would) and answers its exit code."""
        _end_group(self.proc, grace)
        self._log.close()
        return self.proc.returncode

    def sanitizer_report(self):
        out = self.output()
        m = SANITIZER_REPORT.search(out)
        return out[max(0, m.start() - 200):m.start() + 3000] if m else None


class Desktop:
    """Xvfb on a free display with openbox; programs started on it see only it."""

    def __init__(self, width=WIDTH, height=HEIGHT, wm=True):
        self.width, self.height = width, height
        self.tmp = tempfile.mkdtemp(prefix="ferro-desktop-")
        self.home = self.tmp
        for sub in ("config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(self.tmp, sub), mode=0o700)
        self.programs = []
        self.helpers = []
        self._logs = []
        self.xvfb = self.wm = self.dpy = None
        try:
            self._start_server()
            if wm:
                self._start_wm()
        except BaseException:
            self.close()
            raise

    # --- processes -------------------------------------------------------

    def _log_file(self, name):
        f = open(os.path.join(self.tmp, name), "wb")
        self._logs.append(f)
        return f

    def _start_server(self):
        if not shutil.which("Xvfb"):
            raise RuntimeError("Xvfb is missing (scripts/deps.sh installs it)")
        rfd, wfd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(wfd), "-screen", "0", f"{self.width}x{self.height}x24", "-nolisten", "tcp",
             "-noreset", "+extension", "XTEST"],
            pass_fds=(wfd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self._log_file("xvfb.log"), preexec_fn=_die_with_parent)
        os.close(wfd)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.xvfb.poll() is not None:
                os.close(rfd)
                raise RuntimeError("Xvfb did not start: " + open(os.path.join(self.tmp, "xvfb.log")).read())
            chunk = os.read(rfd, 16)
            if not chunk:
                break
            number += chunk
        os.close(rfd)
        self.display = ":" + number.decode().strip()
        self.dpy = xdisplay.Display(self.display)
        self.root = self.dpy.screen().root
        self._atoms = {}

    def env(self, extra=None):
        """The environment of a program on this desktop: xcb, this display, empty user folders."""
        e = dict(os.environ)
        for k in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DRAFTEL_UI", "SESSION_MANAGER", "XAUTHORITY"):
            e.pop(k, None)
        e.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.tmp, "config"),
            "XDG_DATA_HOME": os.path.join(self.tmp, "data"),
            "XDG_CACHE_HOME": os.path.join(self.tmp, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.tmp, "runtime"),
            "QT_ACCESSIBILITY": "0",
            "NO_AT_BRIDGE": "1",
        })
        if extra:
            e.update(extra)
        return e

    # Openbox's own configuration, its titles in the face the program draws with: the
    # system's names the titles' face "sans", which fontconfig answers with whatever
    # the machine has (Noto Sans where fonts-noto-core is), and the title bar's
    # height, so a maximised window's client area, would follow that face.
    SYSTEM_WM_CONFIG = "/etc/xdg/openbox/rc.xml"

    def _write_wm_config(self):
        try:
            with open(self.SYSTEM_WM_CONFIG, encoding="utf-8") as f:
                config = f.read()
        except OSError:
            return
        config = re.sub(r"<name>\s*sans\s*</name>", "<name>DejaVu Sans</name>", config, flags=re.IGNORECASE)
        folder = os.path.join(self.tmp, "config", "openbox")
        os.makedirs(folder, mode=0o700, exist_ok=True)
        with open(os.path.join(folder, "rc.xml"), "w", encoding="utf-8") as f:
            f.write(config)

    def _start_wm(self):
        self._write_wm_config()
        env = self.env()
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=self._log_file("wm.log"),
                                   preexec_fn=_die_with_parent)
        self.wait_until(lambda: self._root_prop("_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW), 20, "openbox running")

    def launch(self, argv, env=None, cwd=None):
        """Starts a program on the desktop (xcb platform, the desktop's empty user folders)."""
        p = Program(self, list(argv), self.env(env), cwd or self.tmp)
        self.programs.append(p)
        return p

    def run_headless(self, argv, timeout=60, wait=True):
        """Runs a program to its end without a display (the headless back-end), with the
        desktop's user folders; answers (exit code, standard output, standard error).
        A sanitizer report fails the call. With wait=False the program runs beside the
        test: the call answers at once a function that waits for its end (`timeout`
        seconds from then) and answers the same; closing the desktop ends it."""
        env = self.env()
        for k in ("DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(k, None)
        proc = subprocess.Popen(list(argv), env=env, cwd=self.tmp, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, preexec_fn=_die_with_parent)
        self.helpers.append(proc)

        def finish():
            try:
                out, err = proc.communicate(timeout=timeout)
            except subprocess.TimeoutExpired:
                _end_group(proc, 1)
                raise
            out, err = out.decode("utf-8", "replace"), err.decode("utf-8", "replace")
            if SANITIZER_REPORT.search(err):
                raise AssertionError(f"{argv[0]} reported:\n{err[-4000:]}")
            return proc.returncode, out, err

        return finish() if wait else finish

    def close(self):
        """Ends the programs, the window manager and the server; removes the folder."""
        for proc in self.helpers:
            _end_group(proc, 1)
        self.helpers = []
        for p in reversed(self.programs):
            try:
                p.stop(grace=10)
            except Exception:
                pass
        if self.dpy:
            try:
                self.dpy.close()
            except Exception:
                pass
            self.dpy = None
        for proc in (self.wm, self.xvfb):
            if proc:
                _end_group(proc, 3)
        self.wm = self.xvfb = None
        for f in self._logs:
            f.close()
        self._logs = []
        if not os.environ.get("FERRO_DESKTOP_KEEP"):
            shutil.rmtree(self.tmp, ignore_errors=True)

    # --- waiting ---------------------------------------------------------

    def wait_until(self, predicate, timeout=20, what="the condition", interval=0.05):
        """Calls the predicate every `interval` seconds until it gives a true value (answered)
        or the time is up (failure)."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                v = predicate()
            except xerror.XError:
                v = None
            if v:
                return v
            for p in self.programs:
                if not p.alive() and p.proc.returncode not in (0, None):
                    raise AssertionError(f"{p.argv[0]} ended with {p.proc.returncode} while waiting for {what}:\n"
                                         + p.output()[-4000:])
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out after {timeout} s waiting for {what}")
            time.sleep(interval)

    def settle(self, seconds=0.3):
        """Lets the programs and the window manager answer what was just done."""
        self.dpy.sync()
        time.sleep(seconds)

    # --- what the server knows -------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.dpy.intern_atom(name)
        return self._atoms[name]

    def _root_prop(self, name, type_):
        p = self.root.get_full_property(self.atom(name), type_)
        return p.value if p else None

    def stacking(self):
        """The managed client windows, bottom to top (_NET_CLIENT_LIST_STACKING)."""
        v = self._root_prop("_NET_CLIENT_LIST_STACKING", Xatom.WINDOW)
        return [Window(self, int(w)) for w in v] if v is not None else []

    def windows(self, title=None):
        """The managed windows (bottom to top), those with the title (a regular expression) when given."""
        out = self.stacking()
        if title is not None:
            rx = re.compile(title)
            out = [w for w in out if rx.search(w.title)]
        return out

    def wait_window(self, title, timeout=30, mapped=True):
        """Waits for a managed window whose title matches (a regular expression)."""
        def find():
            for w in reversed(self.windows(title)):
                if not mapped or w.mapped:
                    return w
            return None
        return self.wait_until(find, timeout, f"a window titled {title!r}")

    def wait_gone(self, title, timeout=20):
        self.wait_until(lambda: not [w for w in self.windows(title) if w.mapped], timeout,
                        f"the window {title!r} to go")

    def active_window(self):
        """_NET_ACTIVE_WINDOW: the window the window manager made active."""
        v = self._root_prop("_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return Window(self, int(v[0])) if v is not None and len(v) and v[0] else None

    def focus_window(self):
        """The top-level client window holding the X input focus (None when no client has it)."""
        f = self.dpy.get_input_focus().focus
        if not hasattr(f, "id"):
            return None
        clients = {w.id for w in self.stacking()}
        w = f
        while w and w.id != self.root.id:
            if w.id in clients:
                return Window(self, w.id)
            w = w.query_tree().parent
        return None

    def window_at(self, x, y):
        """The top-most managed window whose client area holds the point."""
        for w in reversed(self.stacking()):
            if not w.mapped:
                continue
            wx, wy, ww, wh = w.geometry
            if wx <= x < wx + ww and wy <= y < wy + wh:
                return w
        return None

    def window_under_pointer(self):
        """The managed window the server has under the pointer, where a click would go
        (None over the desktop or a window manager's own window, such as a frame that is
        still being animated): the server's answer, not the client areas' geometry."""
        clients = {w.id: w for w in self.stacking()}
        w = self.root
        while True:
            child = w.query_pointer().child
            if not child or child == X.NONE:
                return None
            if child.id in clients:
                return clients[child.id]
            w = child

    def clipboard(self, timeout=5):
        """The text the CLIPBOARD selection's owner hands over (UTF8_STRING), None when nobody owns it."""
        owner = self.dpy.get_selection_owner(self.atom("CLIPBOARD"))
        if getattr(owner, "id", owner) == X.NONE:
            return None
        win = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        try:
            win.convert_selection(self.atom("CLIPBOARD"), self.atom("UTF8_STRING"), self.atom("FERRO_CLIP"),
                                  X.CurrentTime)
            self.dpy.flush()
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                while self.dpy.pending_events():
                    e = self.dpy.next_event()
                    if e.type == X.SelectionNotify and e.requestor == win:
                        if e.property == X.NONE:
                            return None
                        p = win.get_full_property(self.atom("FERRO_CLIP"), X.AnyPropertyType)
                        return p.value.decode("utf-8") if p else None
                time.sleep(0.02)
            raise AssertionError("the clipboard's owner did not answer")
        finally:
            win.destroy()
            self.dpy.flush()

    # --- what the server shows -------------------------------------------

    def grab(self, x=0, y=0, width=None, height=None):
        """The screen's pixels in a rectangle (the whole screen by default)."""
        width = self.width - x if width is None else width
        height = self.height - y if height is None else height
        img = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Image(x, y, width, height, img.data)

    def screenshot(self, path):
        """Saves the whole screen as a PNG (for people to look at)."""
        self.grab().save_png(path)
        return path

    # --- real input (XTest) ----------------------------------------------

    def move(self, x, y):
        xtest.fake_input(self.dpy, X.MotionNotify, x=x, y=y)
        self.dpy.sync()

    def press(self, button=1):
        xtest.fake_input(self.dpy, X.ButtonPress, button)
        self.dpy.sync()

    def release(self, button=1):
        xtest.fake_input(self.dpy, X.ButtonRelease, button)
        self.dpy.sync()

    def click(self, x, y, button=1, settle=0.2):
        self.move(x, y)
        time.sleep(0.05)
        self.press(button)
        time.sleep(0.05)
        self.release(button)
        self.settle(settle)

    def wheel(self, x, y, clicks=1, settle=0.2):
        """Turns the wheel over a point: positive clicks away from the user (up), negative down."""
        self.move(x, y)
        time.sleep(0.05)
        button = 4 if clicks > 0 else 5
        for _ in range(abs(clicks)):
            self.press(button)
            self.release(button)
            time.sleep(0.02)
        self.settle(settle)

    def _keycode(self, name):
        sym = XK.string_to_keysym(name)
        if not sym and len(name) == 1:
            sym = ord(name)
        code = self.dpy.keysym_to_keycode(sym)
        if not code:
            raise ValueError(f"no key for {name!r}")
        return code

    def key(self, combo, times=1, settle=0.2, delay=0.01):
        """Presses a key or a combination ("Delete", "ctrl+o", "alt+F4"), `times` times."""
        aliases = {"ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L", "alt": "Alt_L",
                   "super": "Super_L"}
        names = [aliases.get(n.lower(), n) for n in combo.split("+")]
        codes = [self._keycode(n) for n in names]
        for _ in range(times):
            for c in codes:
                xtest.fake_input(self.dpy, X.KeyPress, c)
            for c in reversed(codes):
                xtest.fake_input(self.dpy, X.KeyRelease, c)
            self.dpy.sync()
            if delay:
                time.sleep(delay)
        self.settle(settle)

    def send_key(self, window, name, settle=0.2):
        """Sends a key's press and release to a window by name (X SendEvent), as
        `xdotool key --window` does: the server hands them to that window whatever
        has the focus."""
        target = self.dpy.create_resource_object("window", window.id)
        root = self.dpy.screen().root
        for kind in (xevent.KeyPress, xevent.KeyRelease):
            target.send_event(kind(time=X.CurrentTime, root=root, window=target, same_screen=1, child=X.NONE,
                                   root_x=0, root_y=0, event_x=0, event_y=0, state=0,
                                   detail=self._keycode(name)), propagate=True)
        self.dpy.sync()
        self.settle(settle)

    # The modifiers that reach each column of the core keyboard mapping:
    # plain, Shift, the second group's two (not used) and AltGr's two.
    _LEVELS = {0: (), 1: ("Shift_L",), 4: ("ISO_Level3_Shift",), 5: ("ISO_Level3_Shift", "Shift_L")}

    def _typed_key(self, ch):
        """The key that types ch on the server's layout and the modifiers it needs."""
        name = {" ": "space", "\n": "Return", "\b": "BackSpace", "\t": "Tab"}.get(ch)
        sym = XK.string_to_keysym(name) if name else (ord(ch) if ord(ch) < 0x100 else 0x01000000 + ord(ch))
        found = [(index, code) for code, index in self.dpy.keysym_to_keycodes(sym) if index in self._LEVELS]
        if not found:
            raise ValueError(f"no key types {ch!r} on this layout")
        index, code = min(found)
        return code, [self._keycode(m) for m in self._LEVELS[index]]

    def type(self, text, settle=0.2, delay=0.01):
        """Types text as the server's keyboard layout types it: each character on the key
        that has it, with Shift or AltGr as its place on the key needs; `delay` seconds
        between keys; with 0 every key goes to the server at once, as from a fast typist
        whose keys arrive while the program is busy."""
        for ch in text:
            code, held = self._typed_key(ch)
            for m in held:
                xtest.fake_input(self.dpy, X.KeyPress, m)
            xtest.fake_input(self.dpy, X.KeyPress, code)
            xtest.fake_input(self.dpy, X.KeyRelease, code)
            for m in reversed(held):
                xtest.fake_input(self.dpy, X.KeyRelease, m)
            if delay:
                self.dpy.sync()
                time.sleep(delay)
        self.settle(settle)

    def set_layout(self, layout):
        """Switches the server's keyboard layout (an XKB layout name: "us", "de", "fr"),
        as a user does in the desktop's settings; `type` follows it."""
        subprocess.run(["setxkbmap", "-display", self.display, layout], check=True, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        first = self.dpy.display.info.min_keycode
        self.dpy._update_keymap(first, self.dpy.display.info.max_keycode - first + 1)
        self.settle(0.5)


class DesktopCase(unittest.TestCase):
    """A test case with a fresh desktop for each test. On a failure the screen
    is saved beside the test (FERRO_DESKTOP_SHOTS, else the working folder) and
    the programs' output is printed."""

    desktop_size = (WIDTH, HEIGHT)

    def setUp(self):
        self.desktop = Desktop(*self.desktop_size)
        self.addCleanup(self._finish)

    def _finish(self):
        d = self.desktop
        outcome = self._outcome
        result = getattr(outcome, "result", None)
        failed = outcome is not None and not outcome.success
        if result is not None:
            failed = failed or any(t is self or getattr(t, "test_case", None) is self
                                   for t, _ in result.failures + result.errors)
        if failed and d.dpy:
            folder = os.environ.get("FERRO_DESKTOP_SHOTS", os.getcwd())
            try:
                path = d.screenshot(os.path.join(folder, f"desktop-failure-{self.id().split('.')[-1]}.png"))
                print(f"screen saved as {path}", file=sys.stderr)
            except Exception as e:  # the server may be gone
                print(f"no screenshot: {e}", file=sys.stderr)
        reports = []
        for p in d.programs:
            alive = p.alive()
            code = p.stop()
            report = p.sanitizer_report()
            if report:
                reports.append(f"{p.argv[0]}: {report}")
            if failed or report:
                print(f"--- output of {' '.join(p.argv)} (exit {code}) ---\n{p.output()[-6000:]}", file=sys.stderr)
            elif not alive and code != 0:
                reports.append(f"{p.argv[0]} ended with {code}")
        d.close()
        if reports:
            self.fail("\n".join(reports))

    def start_probe(self):
        """Starts the layer's probe program and waits until its main window has
        the focus; answers the program and that window."""
        d = self.desktop
        probe = d.launch([program_path()])
        probe.wait_output("^ready$")
        window = d.wait_window("^Desktop probe$")
        d.wait_until(lambda: d.focus_window() == window, 10, "the probe's window to take the focus")
        return probe, window

    def stop_program(self, program):
        """Ends a program and checks that it ended cleanly (no sanitizer report, exit code 0)."""
        code = program.stop()
        report = program.sanitizer_report()
        self.assertIsNone(report, report)
        self.assertEqual(code, 0, program.output()[-4000:])


def main():
    """Runs the test module's cases (unittest's runner, verbose)."""
    unittest.main(verbosity=2)
