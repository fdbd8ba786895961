"""Quillomb.scr /p N under Wine: a child of the preview pane's window that fills it and ends with it."""
import os
import re
import unittest

from wine_session import HELPERS, SAVER, SCREEN, WineSession, wait_until, watch_in_the_middle, windows_path

PANE_SIZE = (320, 240)
PANE_SECONDS = 12
PREVIEW_PANE = os.path.join(HELPERS, "preview_pane.exe")


def read_report(path):
    try:
        with open(path) as report:
            return dict(line.split(" ", 1) for line in report.read().splitlines() if " " in line)
    except FileNotFoundError:
        return {}


def windows_of_size(session, size):
    """X windows of exactly that size: the GL child is drawn into an off-screen one of them."""
    tree = session.run("xwininfo", "-root", "-tree", capture_output=True, text=True).stdout
    pattern = re.compile(r"^\s*(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+-?\d+\+-?\d+")
    return [match.group(1) for match in map(pattern.match, tree.splitlines())
            if match and (int(match.group(2)), int(match.group(3))) == size]


class PreviewRun(unittest.TestCase):
    def test_fills_the_pane_draws_and_ends_with_it(self):
        with WineSession() as session:
            # A mode of its own in the settings: the preview changes no display mode all the same.
            session.installed_settings(resolution=7)
            report = os.path.join(session.workdir, "report.txt")
            pane = session.start(PREVIEW_PANE, windows_path(SAVER), windows_path(report), str(PANE_SECONDS))
            self.assertTrue(wait_until(lambda: "pane" in read_report(report), 30), "the pane did not open")

            def drawn_child():
                return any(watch_in_the_middle(session.screenshot(window)) for window in windows_of_size(session, PANE_SIZE))
            self.assertTrue(wait_until(drawn_child, 30, 1), "no watch drawn into the pane's size")
            self.assertEqual(session.screen_size(), SCREEN)

            self.assertEqual(pane.wait(timeout=PANE_SECONDS + 40), 0)
            result = read_report(report)
            self.assertEqual(result.get("child"), "%d %d" % PANE_SIZE)
            self.assertEqual(result.get("exit"), "0", "the run did not end with its pane")


if __name__ == "__main__":
    unittest.main()
