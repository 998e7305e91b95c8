#!/usr/bin/python3
"""Runs desktop test modules against the built Korvel on a private desktop.

Each run gets an X server of its own (Xvfb, on a free display that the server
picks and names itself) that only the run's own cookie opens, the openbox
window manager, a session bus with the accessibility bus behind it, and its
own runtime, home and data folders: nothing of a neighbouring desktop or test
run. Each is waited for by what it tells (the display number written to a
pipe, the window manager's mark on the root window), never by sleeping. Whatever happens, the run ends
with every process it started gone and its folders removed: the runner
adopts every orphan of the run (it is a child subreaper), so even daemons
that detach themselves, such as the accessibility bus launcher, are its own
to end.

Usage: run_desktop_tests.py --build-dir BUILD MODULE...
"""

import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PR_SET_CHILD_SUBREAPER = 36
PR_SET_PDEATHSIG = 1
TOOLS = ("Xvfb", "openbox", "dbus-run-session", "xdotool", "xprop", "xwininfo")
# Only ends a set-up wait that has already failed.
SETUP_TIMEOUT = 60.0
# Daemons of the session bus notice its end by themselves; give them a moment.
SETTLE_TIMEOUT = 5.0

_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # A runner killed outright (a test driver's timeout) takes the desktop
    # with it.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def _children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def descendants(pid):
    """Every process below `pid`, parents before their children."""
    found = []
    pending = _children(pid)
    while pending:
        child = pending.pop(0)
        found.append(child)
        pending.extend(_children(child))
    return found


def is_alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state not in ("Z", "X")


def command_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        reap()
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def write_cookie(path):
    """An authority file with one cookie for any display number on any host:
    the number is known only once the server has picked it."""
    def field(data):
        return len(data).to_bytes(2, "big") + data
    entry = (b"\xff\xff" + field(b"") + field(b"") + field(b"MIT-MAGIC-COOKIE-1") +
             field(os.urandom(16)))
    with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as f:
        f.write(entry)


def start_xvfb(log, authority):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-auth", authority,
         "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=log, stderr=log, preexec_fn=_die_with_parent)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        number = pipe.readline().strip()
    if not number:
        server.wait()
        return None, None
    return server, ":" + number.decode()


def wait_for_window_manager(build_dir, window_manager, env):
    """Waits on the X server's events until openbox has taken the screen."""
    waiter = os.path.join(build_dir, "tests", "wait_window_manager")
    return subprocess.run([waiter, str(window_manager.pid), str(int(SETUP_TIMEOUT))],
                          env=env).returncode == 0


def end_processes(pids):
    for sig in (signal.SIGTERM, signal.SIGKILL):
        alive = [pid for pid in pids if is_alive(pid)]
        for pid in alive:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        if wait_until(lambda: not any(is_alive(pid) for pid in alive), 3.0):
            return


def missing_tools():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    probe = subprocess.run([sys.executable, "-c", "import pyatspi"], capture_output=True)
    if probe.returncode != 0:
        missing.append("python3-pyatspi (for " + sys.executable + ")")
    return missing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("modules", nargs="+")
    args = parser.parse_args()

    missing = missing_tools()
    if missing:
        print("desktop: missing " + ", ".join(missing) + " (scripts/install-deps installs them)",
              file=sys.stderr)
        return 1
    _libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    # An interrupted run still tears down.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda number, frame: sys.exit(128 + number))

    root = tempfile.mkdtemp(prefix="korvel-desktop-")
    servers = []
    status = 1
    try:
        runtime = os.path.join(root, "runtime")
        home = os.path.join(root, "home")
        os.mkdir(runtime, 0o700)
        os.mkdir(home, 0o700)
        env = dict(os.environ)
        env.update({
            "XDG_RUNTIME_DIR": runtime,
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "KORVEL_BUILD_DIR": os.path.abspath(args.build_dir),
            "KORVEL_DESKTOP_ROOT": root,
            "PYTHONDONTWRITEBYTECODE": "1",
        })
        # Whatever the calling desktop offers stays out of this one.
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER",
                     "WAYLAND_DISPLAY", "DISPLAY"):
            env.pop(name, None)
        authority = os.path.join(root, "Xauthority")
        write_cookie(authority)
        env["XAUTHORITY"] = authority
        log = open(os.path.join(root, "desktop.log"), "wb")

        # A server whose display number another one took at the same moment
        # ends without one; the next try finds the next free number.
        for _ in range(3):
            server, display = start_xvfb(log, authority)
            if server is not None:
                break
        if server is None:
            raise RuntimeError("Xvfb did not start")
        servers.append(server)
        env["DISPLAY"] = display
        window_manager = subprocess.Popen(["openbox"], env=env, stdout=log, stderr=log,
                                          preexec_fn=_die_with_parent)
        servers.append(window_manager)
        if not wait_for_window_manager(env["KORVEL_BUILD_DIR"], window_manager, env):
            raise RuntimeError(f"openbox did not take the display {display}")

        print(f"desktop: display {display}, folders in {root}", flush=True)
        tests = subprocess.Popen(
            ["dbus-run-session", "--", sys.executable, "-W", "ignore::DeprecationWarning",
             "-m", "unittest", "-v", *args.modules],
            env=env, cwd=HERE, preexec_fn=_die_with_parent)
        while tests.poll() is None:
            reap_others(tests.pid)
            time.sleep(0.1)
        status = tests.returncode

        # Everything but the desktop itself must have gone with the tests.
        desktop = {s.pid for s in servers}
        wait_until(lambda: not [p for p in descendants(os.getpid())
                                if p not in desktop and is_alive(p)], SETTLE_TIMEOUT)
        left = [p for p in descendants(os.getpid()) if p not in desktop and is_alive(p)]
        if left:
            print("desktop: processes left behind by the tests:", file=sys.stderr)
            for pid in left:
                print(f"  {pid} {command_of(pid)}", file=sys.stderr)
            status = status or 1
    except (RuntimeError, OSError) as error:
        print(f"desktop: {error}", file=sys.stderr)
        status = 1
    finally:
        end_processes(list(reversed(descendants(os.getpid()))))
        reap()
        log_path = os.path.join(root, "desktop.log")
        if status != 0 and os.path.exists(log_path):
            with open(log_path, errors="replace") as f:
                tail = f.read()[-4000:]
            if tail.strip():
                print("desktop: X server and window manager said:\n" + tail, file=sys.stderr)
        shutil.rmtree(root, ignore_errors=True)
    return status


def reap_others(keep):
    # Orphans adopted from the run end up here; reap them, but leave the
    # tests' own process to Popen.
    for pid in _children(os.getpid()):
        if pid != keep and not is_alive(pid):
            try:
                os.waitpid(pid, os.WNOHANG)
            except ChildProcessError:
                pass


if __name__ == "__main__":
    sys.exit(main())
