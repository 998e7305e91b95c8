"""The questions before a job that could cost work, answered on a desktop:
a new job or the main window's close while avrdude still runs, and a chip
erase. Return answers No, and No leaves everything as it was."""

import unittest

from desktop import (DesktopTest, click, center, is_alive, key, role, transient_for, wait_for,
                     walk)

PROGRAMMING_PAGE = 0
LOCK_PAGE = 2
CALIBRATION_PAGE = 4
JOB_RUNNING = "Job Running"
ERASE_CHIP = "Erase Chip"
READY = " Ready..."


class JobQuestionsTest(DesktopTest):

    def question(self, title):
        """The open question's text, after checking that the main window owns it."""
        box = self.korvel.dialog(title)
        self.assertEqual(transient_for(box), self.korvel.main_window().id)
        accessible = wait_for(lambda: self.korvel.top_level(title), f"no accessible {title!r}")
        return wait_for(lambda: next((a.name for a in walk(accessible)
                                      if role(a) == "label" and "?" in a.name), None),
                        f"the {title!r} box says nothing")

    def answer(self, title, keys):
        key(keys)
        wait_for(lambda: self.korvel.windows(title) == [], f"{title!r} stayed up after {keys}")

    def running_lock_read(self):
        """A lock read whose avrdude waits for good: its process id and window."""
        self.korvel.make_avrdude_hang()
        window = self.start_lock_read()
        avrdude = wait_for(self.korvel.avrdude_pid, "avrdude never started")
        self.korvel.wait_command_text("waiting for the device")
        return avrdude, window

    def test_a_new_job_asks_before_stopping_a_running_one(self):
        avrdude, window = self.running_lock_read()

        self.korvel.raise_window(self.korvel.main_window())
        self.korvel.show_page(CALIBRATION_PAGE)
        self.korvel.click_control(CALIBRATION_PAGE, "push button", "Read")
        text = self.question(JOB_RUNNING)
        self.assertIn("avrdude is still reading the lock bits of the ATmega328P.", text)
        self.assertIn("Stop it and start the new job?", text)
        self.answer(JOB_RUNNING, "Return")
        # No: the lock read goes on in its window, and nothing else started.
        self.assertTrue(is_alive(avrdude))
        self.assertEqual([w.id for w in self.korvel.command_windows()], [window.id])
        self.assertEqual(len(self.korvel.avrdude_runs()), 1)
        self.assertEqual(self.korvel.status_text(CALIBRATION_PAGE), READY)
        self.assertEqual(self.korvel.status_text(LOCK_PAGE), " Trying to read lockbits...")

        # Yes stops it and starts the new job.
        self.korvel.click_control(CALIBRATION_PAGE, "push button", "Read")
        self.question(JOB_RUNNING)
        self.answer(JOB_RUNNING, "alt+y")
        self.assert_gone([avrdude], 5.0, "the stopped lock read")
        runs = wait_for(lambda: self.korvel.avrdude_runs()[1:], "the new job never started")
        self.assertIn("calibration:r:", runs[0])

    def test_closing_the_main_window_asks_while_a_job_runs(self):
        avrdude, window = self.running_lock_read()
        main = self.korvel.main_window()
        self.korvel.raise_window(main)
        click(*main.close_box())
        text = self.question(JOB_RUNNING)
        self.assertIn("Stop it and close Korvel?", text)
        self.answer(JOB_RUNNING, "Return")
        # No: Korvel, its window and the job are all still there.
        self.assertTrue(self.korvel.running())
        self.assertEqual(self.korvel.main_window().id, main.id)
        self.assertTrue(is_alive(avrdude))
        self.assertEqual([w.id for w in self.korvel.command_windows()], [window.id])

    def test_erase_asks_first_and_no_erases_nothing(self):
        self.korvel.show_page(PROGRAMMING_PAGE)
        self.korvel.click_control(PROGRAMMING_PAGE, "push button", "Erase")
        text = self.question(ERASE_CHIP)
        self.assertIn("Erase the ATmega328P?", text)
        self.assertIn("All of its flash is lost, and all of its EEPROM too unless its EESAVE "
                      "fuse keeps it.", text)
        self.answer(ERASE_CHIP, "Return")
        self.assertEqual(self.korvel.avrdude_runs(), [])
        self.assertEqual(self.korvel.command_windows(), [])

        self.korvel.raise_window(self.korvel.main_window())
        self.korvel.click_control(PROGRAMMING_PAGE, "push button", "Erase")
        self.question(ERASE_CHIP)
        box = wait_for(lambda: self.korvel.top_level(ERASE_CHIP), "no accessible question")
        yes = wait_for(lambda: next(a for a in walk(box)
                                    if role(a) == "push button" and a.name == "Yes"),
                       "no Yes in the question")
        click(*center(yes))
        runs = wait_for(lambda: self.korvel.avrdude_runs(), "no erase started")
        self.assertEqual(len(runs), 1, runs)
        self.assertTrue(runs[0].endswith(" -e"), runs[0])


if __name__ == "__main__":
    unittest.main()
