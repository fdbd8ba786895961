"""The Windows downloads: the installer, silent install and uninstall in a fresh prefix, and the zip."""
import glob
import os
import unittest
import zipfile

from wine_session import BUILD, WineSession, wait_until, watch_in_the_middle

PACKAGE_DIR = os.environ.get("QUILLOMB_PACKAGE_DIR", os.path.join(BUILD, "package"))
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillomb"
DATA_FILES = ["settings.exe", "gold-Modified.bmp", "dark_me-Modified.bmp", "me1.bmp", "me2.bmp"]


def package(pattern):
    found = glob.glob(os.path.join(PACKAGE_DIR, pattern))
    if not found:
        raise AssertionError("no %s in %s: build the windows_package target" % (pattern, PACKAGE_DIR))
    return found[0]


class Installer(unittest.TestCase):
    def test_silent_install_places_everything_and_uninstall_takes_it_away(self):
        setup = package("quillomb-*-win64-setup.exe")
        with WineSession() as session:
            # A value the user already has, and the folder of an earlier install elsewhere.
            session.set_settings({"Speed": "9", "pathToData": "D:\\Old\\"})
            self.assertEqual(session.wine(setup, "/S").returncode, 0)
            session.run("wineserver", "-w")
            system_saver = os.path.join(session.prefix, "drive_c", "windows", "system32", "Quillomb.scr")
            program_dir = os.path.join(session.prefix, "drive_c", "Program Files", "Quillomb")
            self.assertTrue(os.path.isfile(system_saver))
            self.assertEqual(sorted(os.listdir(program_dir)), sorted(DATA_FILES + ["uninstall.exe"]))
            values = {name: data for name, (kind, data) in session.settings_values().items()}
            self.assertEqual(values, {"pathToData": "C:\\Program Files\\Quillomb\\", "ReflectionTexture": "",
                                      "isReflected": "0", "isAnimated": "1", "isAudioEnabled": "1", "Speed": "9",
                                      "RotationType": "3", "resolution": "0", "WatchType": "0"})
            self.assertEqual(session.wine("reg", "query", UNINSTALL_KEY).returncode, 0)

            saver = session.start("C:\\windows\\system32\\Quillomb.scr", "/s")
            self.assertTrue(wait_until(lambda: watch_in_the_middle(session.screenshot()), 40, 0.5), "no watch")
            session.key("space")
            self.assertEqual(saver.wait(timeout=20), 0)

            self.assertEqual(session.wine("C:\\Program Files\\Quillomb\\uninstall.exe", "/S").returncode, 0)
            session.run("wineserver", "-w")  # the uninstaller goes on in a copy of itself
            self.assertFalse(os.path.exists(system_saver))
            self.assertFalse(os.path.exists(program_dir))
            self.assertIsNone(session.settings_values())
            self.assertNotEqual(session.wine("reg", "query", UNINSTALL_KEY).returncode, 0)

    def test_the_zip_holds_the_programs_and_bitmaps(self):
        with zipfile.ZipFile(package("quillomb-*-win64.zip")) as archive:
            names = sorted(os.path.basename(name) for name in archive.namelist() if not name.endswith("/"))
        self.assertEqual(names, sorted(DATA_FILES + ["Quillomb.scr"]))


if __name__ == "__main__":
    unittest.main()
