"""The command window and the main window side by side on a desktop: keys
and clicks reach both, the close box ends a running job, Ctrl+C ends avrdude
only, and closing the main window takes everything with it."""

import os
import unittest

from desktop import (PAUSE_TEXT, DesktopTest, active_window, click, client_point, key,
                     live_descendants, live_group_members, process_group, stacking,
                     transient_for, type_text, wait_for)

LOCK_PAGE = 2
FUSE_PAGE = 3
CALIBRATION_PAGE = 4
WARNING_TITLE = "No Selection"


class CommandWindowTest(DesktopTest):

    def finished_lock_read(self):
        window = self.start_lock_read()
        self.korvel.wait_command_text(PAUSE_TEXT)
        return window

    def running_job(self):
        """A lock read whose avrdude hangs; its window and its processes."""
        self.korvel.make_avrdude_hang()
        window = self.start_lock_read()
        avrdude = wait_for(self.korvel.avrdude_pid, "avrdude never started")
        self.korvel.wait_command_text("waiting for the device")
        job = live_group_members(process_group(avrdude))
        # The script, avrdude and what avrdude waits on.
        self.assertGreaterEqual(len(job), 3, job)
        return window, avrdude, job

    def activate(self, window):
        """A click inside a window brings it forward and gives it the keys."""
        main = self.korvel.main_window()
        click(*client_point(window))
        wait_for(lambda: active_window() == window.id and
                 stacking().index(window.id) > stacking().index(main.id),
                 f"{window} did not come forward at a click")

    def wait_no_command_window(self, message):
        wait_for(lambda: self.korvel.command_windows() == [], message)

    def test_a_key_at_the_pause_closes_the_window_of_a_finished_read(self):
        self.korvel.set_result_bytes("\\245")
        window = self.finished_lock_read()
        wait_for(lambda: self.korvel.status_text(LOCK_PAGE) == " Read Complete",
                 "the lock read did not complete")
        self.assertEqual(self.korvel.bit_text(LOCK_PAGE), "10100101")
        script = live_descendants(self.korvel.pid)
        self.assertTrue(script, "nothing waits at the pause")

        self.activate(window)
        key("space")
        self.wait_no_command_window("the command window ignored the key at its pause")
        self.assert_gone(script, 5.0, "the finished job's script")
        self.assertEqual(self.korvel.status_text(LOCK_PAGE), " Read Complete")
        self.assertTrue(self.korvel.running())

    def test_the_close_box_ends_a_running_job_at_once(self):
        window, _, job = self.running_job()

        click(*window.close_box())
        self.assert_gone(job, 1.0, "the job's process group")
        self.wait_no_command_window("the close box left the command window up")
        # The main window learns nothing of it and still answers.
        self.assertEqual(self.korvel.status_text(LOCK_PAGE), " Trying to read lockbits...")
        self.korvel.show_page(1)

    def test_the_main_window_takes_clicks_and_keys_beside_a_command_window(self):
        window = self.finished_lock_read()
        main = self.korvel.main_window()

        self.korvel.raise_window(main)
        self.korvel.show_page(FUSE_PAGE)
        self.korvel.click_control(FUSE_PAGE, "text", None)
        key("ctrl+a")
        type_text("10101010")
        wait_for(lambda: self.korvel.bit_text(FUSE_PAGE) == "10101010",
                 "typing into the main window did not reach the field")
        # The command window stays, behind it, and comes forward at a click.
        self.assertEqual([w.id for w in self.korvel.command_windows()], [window.id])
        self.assertLess(stacking().index(window.id), stacking().index(main.id))
        self.activate(window)
        self.assertIn(PAUSE_TEXT, self.korvel.command_text())
        key("Return")
        self.wait_no_command_window("the command window ignored the key at its pause")

    def test_a_message_box_holds_the_main_window_only(self):
        window = self.finished_lock_read()
        main = self.korvel.main_window()

        # Reading a fuse with no fuse chosen warns.
        self.korvel.raise_window(main)
        self.korvel.show_page(FUSE_PAGE)
        self.korvel.click_control(FUSE_PAGE, "push button", "Read")
        box = self.korvel.dialog(WARNING_TITLE)
        self.assertEqual(transient_for(box), main.id)
        # The command window still takes its key.
        self.activate(window)
        key("space")
        self.wait_no_command_window("the message box held the command window too")
        self.assertEqual([w.id for w in self.korvel.windows(WARNING_TITLE)], [box.id])
        self.assertEqual(self.korvel.avrdude_runs()[1:], [])

    def test_a_second_job_replaces_the_window_of_the_first(self):
        first = self.finished_lock_read()
        first_script = live_descendants(self.korvel.pid)

        self.korvel.set_result_bytes("\\001\\200")
        self.korvel.raise_window(self.korvel.main_window())
        self.korvel.show_page(CALIBRATION_PAGE)
        self.korvel.click_control(CALIBRATION_PAGE, "push button", "Read")
        wait_for(lambda: self.korvel.status_text(CALIBRATION_PAGE) == " Read Complete",
                 "the second job did not complete")
        self.assertEqual(self.korvel.bit_text(CALIBRATION_PAGE), "00000001 10000000")
        text = self.korvel.wait_command_text(PAUSE_TEXT)
        self.assertIn("calibration:r:", text)
        self.assertNotIn("lock:r:", text)
        windows = self.korvel.command_windows()
        self.assertEqual(len(windows), 1, windows)
        self.assertNotEqual(windows[0].id, first.id)
        self.assert_gone(first_script, 5.0, "the first job's script")

    def test_ctrl_c_ends_avrdude_and_the_script_carries_on_to_its_pause(self):
        window, avrdude, _ = self.running_job()

        self.activate(window)
        key("ctrl+c")
        self.assert_gone([avrdude], 5.0, "avrdude after Ctrl+C")
        # The notice follows as after any failed job, and the pause keeps the
        # messages readable.
        wait_for(lambda: self.korvel.status_text(LOCK_PAGE) == " Failed to read lockbits",
                 "no notice after Ctrl+C")
        text = self.korvel.wait_command_text(PAUSE_TEXT)
        self.assertIn("waiting for the device", text)
        self.assertEqual([w.id for w in self.korvel.command_windows()], [window.id])
        key("space")
        self.wait_no_command_window("the command window ignored the key at its pause")

    def test_closing_the_main_window_ends_the_command_window_and_its_job(self):
        _, _, job = self.running_job()
        settings = os.path.join(self.korvel.program_dir, "Korvel.ini")
        os.remove(settings)
        main = self.korvel.main_window()

        self.korvel.raise_window(main)
        click(*main.close_box())
        # The job still runs: the close asks first, and Yes goes on.
        self.korvel.dialog("Job Running")
        key("alt+y")
        self.assertEqual(self.korvel.wait_exit(), 0, self.korvel.log())
        self.assert_gone(job, 5.0, "the job of the command window")
        with open(settings) as f:
            self.assertIn("Device = ATmega328P;", f.read())


if __name__ == "__main__":
    unittest.main()
