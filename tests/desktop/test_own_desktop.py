"""The desktop a run of the tests gets is its own: nothing else on the
machine can use its X server, and Korvel's files and channel stay in the
run's folders, so that two runs side by side never meet."""

import os
import stat
import subprocess
import unittest

from desktop import ROOT, TIMEOUT, DesktopTest


def xprop_root(env):
    return subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                          capture_output=True, text=True, timeout=TIMEOUT)


class OwnDesktopTest(DesktopTest):

    def test_x_server_opens_only_with_the_runs_cookie(self):
        # The window manager is already there: the run waited for it.
        own = xprop_root(dict(os.environ))
        self.assertIn("window id #", own.stdout)
        for authority in ("/dev/null", None):
            env = dict(os.environ)
            if authority is None:
                env.pop("XAUTHORITY")
            else:
                env["XAUTHORITY"] = authority
            with self.subTest(XAUTHORITY=authority):
                other = xprop_root(env)
                self.assertNotEqual(other.returncode, 0, other.stdout)
                self.assertNotIn("window id #", other.stdout)

    def test_folders_bus_and_channel_are_the_runs_own(self):
        root = os.path.realpath(ROOT)
        for name in ("XAUTHORITY", "XDG_RUNTIME_DIR", "HOME", "XDG_DATA_HOME",
                     "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            with self.subTest(variable=name):
                path = os.path.realpath(os.environ[name])
                self.assertEqual(os.path.commonpath([root, path]), root, path)
        runtime = os.environ["XDG_RUNTIME_DIR"]
        self.assertEqual(stat.S_IMODE(os.stat(runtime).st_mode), 0o700)
        self.assertNotIn("SESSION_MANAGER", os.environ)
        self.assertTrue(os.environ.get("DBUS_SESSION_BUS_ADDRESS"))
        # The running Korvel listens in the run's runtime folder only.
        self.assertTrue(stat.S_ISSOCK(os.stat(os.path.join(runtime, "Korvel.channel")).st_mode))


if __name__ == "__main__":
    unittest.main()
