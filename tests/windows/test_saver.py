"""Quillomb.scr under Wine: the full-screen run, its keys, display modes and the registry."""
import os
import shutil
import subprocess
import time
import unittest

import numpy

from wine_session import SAVER, SCREEN, SETTINGS, WineSession, wait_until, watch_in_the_middle

# A 1024 × 768 mode that Xvfb does not have until a test adds it (the "resolution" row 8); the
# helper that adds it keeps it while its standard input stays open.
RANDR_MODES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window", "randr_modes.py")
EXTRA_MODE_RESOLUTION = 8
REFUSED_MODE_RESOLUTION = 7  # 800 × 600, never added
REFUSED_MODE_QUESTION = "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?\n"


def filled_share(image):
    """The share of lit pixels inside the box around everything lit: near 1 for solid triangles,
    less for lines, little for points, wherever the watch has drifted to."""
    lit = numpy.asarray(image).sum(axis=2) > 30
    rows, columns = numpy.flatnonzero(lit.any(axis=1)), numpy.flatnonzero(lit.any(axis=0))
    if rows.size == 0:
        return 0.0
    return float(lit[rows[0]:rows[-1] + 1, columns[0]:columns[-1] + 1].mean())


class SaverRun(unittest.TestCase):
    def start_saver(self, session, *args, program=SAVER):
        process = session.start(program, *args)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return process

    def wait_for_watch(self, session):
        shot = wait_until(lambda: (lambda image: watch_in_the_middle(image) and image)(session.screenshot()), 40, 0.5)
        self.assertTrue(shot, "no watch on the screen")
        return shot

    def assert_ends(self, process, code=0):
        self.assertEqual(process.wait(timeout=20), code)

    def test_draws_the_watch_and_keys_switch_primitives_or_end_the_run(self):
        with WineSession() as session:
            session.installed_settings(RotationType=0)  # no tilting: the watch faces the camera
            saver = self.start_saver(session, "/s")
            shares = {"start": filled_share(self.wait_for_watch(session))}
            for key in ("F2", "F1", "F3"):
                session.key(key)
                time.sleep(1)
                shares[key] = filled_share(session.screenshot())
                self.assertIsNone(saver.poll(), key + " ended the run")
            # Lines leave gaps between the edges, points far more; F3 fills the watch again as
            # at the start (the share is of the watch's own box, so the size pulse drops out).
            self.assertLess(shares["F2"], shares["start"] - 0.1, shares)
            self.assertLess(shares["F1"], shares["F2"] - 0.1, shares)
            self.assertAlmostEqual(shares["F3"], shares["start"], delta=0.05, msg=shares)
            session.key("space")
            self.assert_ends(saver)

    def test_switches_to_an_added_mode_and_back(self):
        with WineSession() as session:
            modes = subprocess.Popen(["/usr/bin/python3", RANDR_MODES, "1024x768"], env=session.env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            self.addCleanup(modes.stdout.close)
            self.addCleanup(modes.wait)
            self.addCleanup(modes.stdin.close)
            self.assertEqual(modes.stdout.readline().strip(), "ready")
            session.installed_settings(resolution=EXTRA_MODE_RESOLUTION)
            saver = self.start_saver(session, "/s")
            shot = self.wait_for_watch(session)
            self.assertEqual(session.screen_size(), (1024, 768))
            self.assertEqual(shot.size, (1024, 768))
            session.key("Escape")
            self.assert_ends(saver)
            self.assertEqual(session.screen_size(), SCREEN)

    def test_a_refused_mode_asks_and_no_ends_the_run(self):
        with WineSession() as session:
            session.installed_settings(resolution=REFUSED_MODE_RESOLUTION)
            saver = self.start_saver(session, "/s")
            question = session.wait_for_window("^ERROR$")
            self.assertIsNotNone(question, "no question about the refused mode")
            texts = session.window_texts("ERROR")
            self.assertIn(REFUSED_MODE_QUESTION, texts)
            self.assertIn("&Yes\n&No\n", texts)
            session.key("n", window=question)
            closing = wait_until(lambda: [w for w in session.windows_named("^ERROR$") if w != question], 20)
            self.assertTrue(closing, "no closing message after No")
            self.assertIn("Program Will Now Close.\n", session.window_texts("ERROR"))
            session.key("Return", window=closing[0])
            self.assert_ends(saver)
            self.assertEqual(session.screen_size(), SCREEN)

    def test_without_the_key_the_registry_message_shows_and_the_run_goes_on(self):
        with WineSession() as session:
            saver = self.start_saver(session, "/s")
            message = session.wait_for_window("^ERROR$")
            self.assertIsNotNone(message, "no registry message")
            texts = session.window_texts("ERROR")
            self.assertIn("Error accessing to registry. Please reinstall application\n", texts)
            self.assertIn("OK\n", texts)
            session.key("Return", window=message)
            self.wait_for_watch(session)
            session.key("space")
            self.assert_ends(saver)

    def test_renamed_beside_another_program_named_quillomb_scr_it_reads_its_own_image(self):
        with WineSession() as session:
            session.installed_settings()
            folder = os.path.join(session.workdir, "renamed")
            os.makedirs(folder)
            renamed = shutil.copy(SAVER, os.path.join(folder, "Renamed.scr"))
            shutil.copy(SETTINGS, os.path.join(folder, "Quillomb.scr"))  # resources, but not ours
            saver = self.start_saver(session, "/s", program=renamed)
            self.wait_for_watch(session)
            self.assertEqual(session.windows_named("^Error$"), [])
            session.key("space")
            self.assert_ends(saver)

    def test_a_damaged_resolution_reads_as_the_desktop_size(self):
        with WineSession() as session:
            session.installed_settings(resolution="x9")
            saver = self.start_saver(session, "/s")
            shot = self.wait_for_watch(session)
            self.assertEqual(shot.size, SCREEN)
            self.assertEqual(session.windows_named("^ERROR$"), [])
            session.key("space")
            self.assert_ends(saver)


if __name__ == "__main__":
    unittest.main()
