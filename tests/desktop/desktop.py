"""Helpers for driving the built Korvel on a desktop from outside.

Input goes through the X server only (xdotool's XTest clicks and keys). What
the windows show is read back from outside the program: the X server and the
window manager for titles, places, stacking and the active window, and the
accessibility tree (AT-SPI) for the controls. Nothing here knows Qt.

Run through run_desktop_tests.py, which provides the display, the window
manager, the session bus and the folders.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import pyatspi

BUILD_DIR = os.environ.get("KORVEL_BUILD_DIR", "")
ROOT = os.environ.get("KORVEL_DESKTOP_ROOT", tempfile.gettempdir())
# Waits poll until their condition holds; this only bounds a failing one.
# The sanitizer build starts and answers several times slower.
TIMEOUT = float(os.environ.get("KORVEL_DESKTOP_TIMEOUT", "30"))

MAIN_TITLE = "Korvel"
COMMAND_TITLE = "Korvel Command Window"
ABOUT_TITLE = "About..."
PAUSE_TEXT = "Press any key to continue . . ."

# Two programmers and two parts, so that a changed selection shows.
CATALOGUE = """# avrdude.conf for the desktop tests
programmer
  id    = "stk500v1";
  desc  = "Atmel STK500 Version 1.x firmware";
  type  = "stk500";
;

programmer
  id    = "usbasp";
  desc  = "USBasp, http://www.fischl.de/usbasp/";
  type  = "usbasp";
;

part
  id    = "m328p";
  desc  = "ATmega328P";
  memory "eeprom"
    size = 1024;
  ;
  memory "flash"
    size = 32768;
  ;
  memory "lock"
    size = 1;
  ;
  memory "lfuse"
    size = 1;
  ;
  memory "hfuse"
    size = 1;
  ;
  memory "efuse"
    size = 1;
  ;
;

part
  id    = "t85";
  desc  = "ATtiny85";
  memory "eeprom"
    size = 512;
  ;
  memory "flash"
    size = 8192;
  ;
;
"""

SETTINGS = ("Device = ATmega328P;\r\nProgrammer = stk500v1;\r\nPort = /dev/null;\r\n"
            "FileFormat = Intel Hex;\r\nVerify = 1;\r\n")

# A stand-in for avrdude. Asked for its version, it answers as avrdude 7.1
# does. A job run records its process id and arguments beside the stub,
# prints a few lines, and then does what avrdude.mode asks: "hang" waits for
# good (a device that never answers); otherwise a raw read writes the bytes of
# avrdude.bytes (printf escapes) into its result file, and an Intel Hex read
# an empty image. It ends with the exit status in avrdude.exit, 0 without one.
STUB = r"""#!/bin/sh
if [ "$*" = "-?" ]; then
    echo "avrdude version 7.1, URL: <https://github.com/avrdudes/avrdude>" >&2
    exit 0
fi
here=$(dirname "$0")
echo $$ > "$here/avrdude.pid.tmp" && mv "$here/avrdude.pid.tmp" "$here/avrdude.pid"
printf '%s\n' "$*" >> "$here/avrdude.args"
echo "avrdude: stub run: $*"
echo "avrdude: warning: this is a stand-in" >&2
if [ "$(cat "$here/avrdude.mode" 2>/dev/null)" = hang ]; then
    echo "avrdude: waiting for the device"
    sleep 600
    exit 1
fi
for a in "$@"; do
    case "$a" in
    *:r:*:r) f=${a#*:r:}; f=${f%:r}; printf "$(cat "$here/avrdude.bytes")" > "$f" ;;
    *:r:*:i) f=${a#*:r:}; f=${f%:i}; printf ':00000001FF\n' > "$f" ;;
    esac
done
echo "avrdude: done.  Thank you."
exit "$(cat "$here/avrdude.exit" 2>/dev/null || echo 0)"
"""


def wait_for(condition, message, timeout=None):
    """Polls `condition` until it returns something true, and returns that.

    An exception inside counts as "not yet" (a window still being built, an
    accessibility object already gone)."""
    deadline = time.monotonic() + (TIMEOUT if timeout is None else timeout)
    last = None
    while True:
        try:
            value = condition()
            if value:
                return value
            last = value
        except Exception as error:  # noqa: BLE001 - polled again
            last = error
        if time.monotonic() >= deadline:
            raise AssertionError(f"{message} (last seen: {last!r})")
        time.sleep(0.05)


# ---------------------------------------------------------------- processes

def _die_with_parent():
    # A test process killed outright takes its Korvel with it.
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def process_state(pid):
    """The state letter of a process, or None when there is none."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None


def is_alive(pid):
    # A zombie has ended; it waits only for its parent to collect it.
    return process_state(pid) not in (None, "Z", "X")


def process_group(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[2])
    except (OSError, IndexError):
        return None


def live_group_members(group):
    members = []
    for entry in os.listdir("/proc"):
        if entry.isdigit() and process_group(int(entry)) == group and is_alive(int(entry)):
            members.append(int(entry))
    return members


def live_descendants(pid):
    found = []
    pending = [pid]
    while pending:
        parent = pending.pop()
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                children = [int(p) for p in f.read().split()]
        except OSError:
            children = []
        pending.extend(children)
        found.extend(c for c in children if is_alive(c))
    return found


# ----------------------------------------------------------------- X server

def _run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT).stdout


def click(x, y, button=1):
    # No --sync: it waits for ever when the pointer already stands there.
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", str(button)],
                   check=True, timeout=TIMEOUT)


def key(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True, timeout=TIMEOUT)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True, timeout=TIMEOUT)


class Window:
    """An X window of a client, as the X server and the window manager see it."""

    def __init__(self, wid):
        self.id = int(wid)
        info = _run("xwininfo", "-id", str(self.id))
        fields = {}
        for line in info.splitlines():
            if ":" in line:
                name, _, value = line.strip().partition(":")
                fields[name.strip()] = value.strip()
        self.x = int(fields["Absolute upper-left X"])
        self.y = int(fields["Absolute upper-left Y"])
        self.width = int(fields["Width"])
        self.height = int(fields["Height"])
        self.mapped = fields.get("Map State") == "IsViewable"
        self.override_redirect = fields.get("Override Redirect State") == "yes"
        self.name = _run("xdotool", "getwindowname", str(self.id)).rstrip("\n")
        extents = _run("xprop", "-id", str(self.id), "_NET_FRAME_EXTENTS")
        if "=" in extents:
            self.left, self.right, self.top, self.bottom = (
                int(v) for v in extents.split("=")[1].split(","))
        else:
            self.left = self.right = self.top = self.bottom = 0

    def __repr__(self):
        return (f"Window({self.id:#x} {self.name!r} {self.width}x{self.height}"
                f"+{self.x}+{self.y})")

    def frame(self):
        """The frame's rectangle (left, top, right, bottom), decorations included."""
        return (self.x - self.left, self.y - self.top,
                self.x + self.width + self.right, self.y + self.height + self.bottom)

    def contains(self, x, y):
        left, top, right, bottom = self.frame()
        return left <= x < right and top <= y < bottom

    def close_box(self):
        """The middle of the close button: the last one of the title bar."""
        _, top, right, _ = self.frame()
        return right - self.right - self.top // 2, top + self.top // 2


def transient_for(window):
    """The window that `window` belongs to (a dialog's owner), or 0."""
    value = _run("xprop", "-id", str(window.id), "WM_TRANSIENT_FOR")
    return int(value.split("#")[1], 16) if "#" in value else 0


def active_window():
    value = _run("xprop", "-root", "_NET_ACTIVE_WINDOW")
    return int(value.split("#")[1].split(",")[0], 16) if "#" in value else 0


def stacking():
    """Managed windows from bottom to top."""
    value = _run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    if "#" not in value:
        return []
    return [int(w, 16) for w in value.split("#")[1].split(",") if w.strip()]


def windows_of(pid, name=None):
    """The mapped windows of process `pid`, optionally with exactly `name`."""
    # --all: xdotool joins --pid and --name with OR otherwise.
    found = _run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                 "--name", ".*")
    result = []
    for wid in found.split():
        try:
            window = Window(wid)
        except (KeyError, ValueError):
            continue  # gone while being looked at
        if window.mapped and (name is None or window.name == name):
            result.append(window)
    return result


def _uncovered(window, points):
    order = stacking()
    above = [Window(w) for w in order[order.index(window.id) + 1:]] if window.id in order else []
    for x, y in points:
        if not any(other.mapped and other.contains(x, y) for other in above):
            return x, y
    raise AssertionError(f"{window} is covered where it was to be clicked")


def title_point(window):
    """A point on the window's title bar that no window above it covers."""
    left, top, right, _ = window.frame()
    # Away from the buttons at either end.
    return _uncovered(window, [(x, y) for y in (top + window.top // 2, top + 3)
                               for x in range(left + 40, right - 80, 10)])


def client_point(window):
    """A point inside the window, away from its edges, that no window above
    it covers."""
    return _uncovered(window, [(x, y)
                               for y in range(window.y + window.height // 2, window.y + 20, -20)
                               for x in range(window.x + window.width - 30, window.x + 20, -20)])


# ------------------------------------------------------------------- AT-SPI

def walk(accessible):
    """The accessible and everything below it, depth first, in order."""
    stack = [accessible]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))


def role(accessible):
    return accessible.getRoleName()


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def is_showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def center(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        raise AssertionError(f"{accessible.name!r} has no place on the screen")
    return box.x + box.width // 2, box.y + box.height // 2


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


GROUP_ROLES = ("grouping", "panel")
PAGE_NAMES = ("Programming", "Setup", "Lock Bits", "Fuse Bits", "Calibration")


class Korvel:
    """One start of the built program, in a program folder of its own.

    The folder holds a copy of the program and its window module (Korvel
    reads avrdude.conf beside its program file), the small catalogue above
    and settings that select a part and a programmer.
    A stub avrdude stands first on the search path."""

    def __init__(self, settings=SETTINGS, environment=None):
        self.folder = tempfile.mkdtemp(prefix="korvel-", dir=ROOT)
        self.program_dir = os.path.join(self.folder, "program")
        self.bin_dir = os.path.join(self.folder, "bin")
        os.mkdir(self.program_dir)
        os.mkdir(self.bin_dir)
        for name in ("korvel", "libkorvel_window.so"):
            shutil.copy2(os.path.join(BUILD_DIR, name), self.program_dir)
        self.write(self.program_dir, "avrdude.conf", CATALOGUE)
        if settings is not None:
            self.write(self.program_dir, "Korvel.ini", settings)
        # Added to the program's environment: a desktop theme, a style.
        self.environment = dict(environment or {})
        stub = self.write(self.bin_dir, "avrdude", STUB)
        os.chmod(stub, 0o755)
        self.set_result_bytes("\\377")
        # More of the program's environment, and its arguments, for a test to
        # set before start().
        self.env = {}
        self.arguments = []
        self.process = None
        self._app = None

    @staticmethod
    def write(folder, name, content):
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write(content)
        return path

    # The stub's behaviour for the next jobs.
    def make_avrdude_hang(self):
        self.write(self.bin_dir, "avrdude.mode", "hang")

    def set_exit_status(self, status):
        self.write(self.bin_dir, "avrdude.exit", str(status))

    def set_result_bytes(self, escapes):
        self.write(self.bin_dir, "avrdude.bytes", escapes)

    def avrdude_pid(self):
        """The process id of the last stub run, once it has started."""
        try:
            with open(os.path.join(self.bin_dir, "avrdude.pid")) as f:
                return int(f.read())
        except (OSError, ValueError):
            return 0

    def avrdude_runs(self):
        try:
            with open(os.path.join(self.bin_dir, "avrdude.args")) as f:
                return f.read().splitlines()
        except OSError:
            return []

    # ---------------------------------------------------------- life

    def start(self):
        env = dict(os.environ)
        env["PATH"] = self.bin_dir + os.pathsep + env.get("PATH", "")
        env.update(self.environment)
        env.update(self.env)
        with open(os.path.join(self.folder, "korvel.log"), "wb") as log:
            self.process = subprocess.Popen(
                [os.path.join(self.program_dir, "korvel"), *self.arguments], cwd=self.folder,
                env=env, stdout=log, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        self.main_window()
        self.app()
        return self

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, message="Korvel has not ended"):
        return wait_for(lambda: self.process.poll() is not None, message) and \
            self.process.returncode

    def stop(self):
        """Ends the program if a test left it running, and whatever it started."""
        if self.process is None:
            return
        started = live_descendants(self.pid)
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for pid in started:
            if is_alive(pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass

    def log(self):
        try:
            with open(os.path.join(self.folder, "korvel.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    # ---------------------------------------------------------- X windows

    def main_window(self):
        return wait_for(lambda: self._one(MAIN_TITLE, managed=True),
                        "the main window is not on the screen")

    def windows(self, name):
        return windows_of(self.pid, name)

    def command_windows(self):
        return windows_of(self.pid, COMMAND_TITLE)

    def command_window(self):
        return wait_for(lambda: self._one(COMMAND_TITLE, managed=True),
                        "no command window on the screen")

    def popup_menu(self):
        return wait_for(lambda: self._one(MAIN_TITLE, managed=False),
                        "no window menu on the screen")

    def dialog(self, title):
        return wait_for(lambda: self._one(title, managed=True), f"no {title!r} on the screen")

    def _one(self, name, managed):
        found = [w for w in windows_of(self.pid, name) if w.override_redirect != managed]
        return found[0] if len(found) == 1 else None

    def raise_window(self, window):
        """Brings a window forward by a click on its title bar."""
        click(*title_point(window))
        wait_for(lambda: active_window() == window.id and stacking()[-1] == window.id,
                 f"{window} did not come forward")

    # ---------------------------------------------------------- AT-SPI

    def app(self):
        """The program's accessible application, read afresh."""
        if self._app is not None:
            try:
                self._app.clear_cache()
                if self._app.childCount >= 0 and self._app.get_process_id() == self.pid:
                    return self._app
            except Exception:  # noqa: BLE001 - looked up again below
                pass
        self._app = wait_for(self._find_app, "Korvel is not in the accessibility tree")
        return self._app

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.pid:
                app.clear_cache()
                return app
        return None

    def top_level(self, name):
        """The accessible window of the program with this name."""
        app = self.app()
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.name == name:
                return child
        return None

    def main_dialog(self):
        return wait_for(lambda: self.top_level(MAIN_TITLE), "no accessible main window")

    def tab_list(self):
        return wait_for(lambda: next(a for a in walk(self.main_dialog())
                                     if role(a) == "page tab list"), "no tab row")

    def pages(self):
        """The accessible pages in page order: the tab host's other children."""
        host = self.tab_list().parent
        pages = [host.getChildAtIndex(i) for i in range(host.childCount)]
        pages = [p for p in pages if p is not None and role(p) != "page tab list"]
        if len(pages) != len(PAGE_NAMES):
            raise AssertionError(f"{len(pages)} pages under the tab host")
        return pages

    def page(self, index):
        return self.pages()[index]

    def controls(self, index, role_name, name=None):
        return [a for a in walk(self.page(index))
                if role(a) == role_name and (name is None or a.name == name)]

    def control(self, index, role_name, name=None):
        found = wait_for(lambda: self.controls(index, role_name, name),
                         f"no {role_name} {name!r} on page {PAGE_NAMES[index]}")
        if len(found) != 1:
            raise AssertionError(f"{len(found)} {role_name}s {name!r} on page "
                                 f"{PAGE_NAMES[index]}")
        return found[0]

    def current_page(self):
        return self.tab_list().name

    def show_page(self, index):
        """Clicks the page's tab and waits until the page is on view."""
        tab = wait_for(lambda: next(a for a in walk(self.tab_list())
                                    if role(a) == "page tab" and a.name == PAGE_NAMES[index]),
                       f"no tab {PAGE_NAMES[index]}")
        click(*center(tab))
        wait_for(lambda: self.current_page() == PAGE_NAMES[index] and
                 is_showing(self.page(index)), f"page {PAGE_NAMES[index]} not shown")

    def click_control(self, index, role_name, name, description=None):
        """Clicks a control of the page on view, found by role and name (and a
        piece of its description when names repeat)."""
        def target():
            found = [a for a in self.controls(index, role_name, name)
                     if description is None or description in a.description]
            return found[0] if len(found) == 1 and is_showing(found[0]) else None
        click(*center(wait_for(target, f"{role_name} {name!r} not on view")))

    def status_text(self, index):
        """The status label of a page with a status: every status text, and
        no fixed text of a page, begins with a blank."""
        labels = [a for a in self.controls(index, "label") if a.name.startswith(" ")]
        if len(labels) != 1:
            raise AssertionError(f"labels on page {PAGE_NAMES[index]}: "
                                 f"{[a.name for a in labels]}")
        return labels[0].name

    def bit_text(self, index):
        return text_of(self.control(index, "text"))

    def command_text(self):
        """What the accessible command window says it shows."""
        window = self.top_level(COMMAND_TITLE)
        if window is None:
            return None
        texts = [a for a in walk(window) if role(a) in ("text", "terminal")]
        return "\n".join(text_of(a) for a in texts) if texts else None

    def wait_command_text(self, piece):
        return wait_for(lambda: (lambda t: t if t and piece in t else None)(self.command_text()),
                        f"the command window never read {piece!r}")


class DesktopTest(unittest.TestCase):
    """A test with a fresh Korvel of its own, ended and removed afterwards.

    A test class may start it without settings (None) or with more in its
    environment."""

    settings = SETTINGS
    environment = None

    def setUp(self):
        self.korvel = Korvel(self.settings, self.environment)
        self.addCleanup(self.korvel.remove)
        self.addCleanup(self._report_log)
        self.addCleanup(self.korvel.stop)
        self.korvel.start()

    def _report_log(self):
        outcome = getattr(self, "_outcome", None)
        failed = outcome is not None and not getattr(outcome, "success", True)
        if failed and self.korvel.log().strip():
            print(f"\n--- Korvel's output ---\n{self.korvel.log()[-3000:]}")

    def start_lock_read(self):
        """Clicks "Read" on the Lock Bits page and waits for the job's window."""
        self.korvel.show_page(2)
        self.korvel.click_control(2, "push button", "Read")
        return self.korvel.command_window()

    def assert_gone(self, pids, within, what):
        deadline = time.monotonic() + within
        while any(is_alive(p) for p in pids) and time.monotonic() < deadline:
            time.sleep(0.01)
        left = [p for p in pids if is_alive(p)]
        self.assertEqual(left, [], f"{what} still running after {within} s")
