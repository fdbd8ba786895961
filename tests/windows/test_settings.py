"""settings.exe under Wine: the dialog from its resource templates, driven with the keyboard."""
import os
import unittest

from wine_session import SAVER, SETTINGS, WineSession, wait_until

DIALOG = "^Settings. Quillomb 1.0$"
# The dialog's tab order from "Apply", which has the focus at the start.
TABS_TO_SPEED, TABS_TO_SOUND, TABS_TO_ABOUT = 3, 5, 7

STORED = {"pathToData": "C:\\Quillomb\\", "ReflectionTexture": "C:\\pictures\\sky.bmp", "isReflected": "2",
          "isAnimated": "1", "isAudioEnabled": "1", "Speed": "7", "RotationType": "4", "resolution": "3",
          "WatchType": "1"}


class SettingsDialog(unittest.TestCase):
    def open_dialog(self, session, *program):
        process = session.start(*(program or (SETTINGS, "-c")))
        self.addCleanup(lambda: process.poll() is None and process.kill())
        dialog = session.wait_for_window(DIALOG)
        self.assertIsNotNone(dialog, "no settings dialog")
        session.xdotool("windowfocus", "--sync", dialog)
        return process, dialog

    def test_apply_writes_all_nine_values_in_their_normal_form(self):
        with WineSession() as session:
            session.set_settings(dict(STORED, leftover="not part of the key"))
            process, dialog = self.open_dialog(session)
            session.key(*["Tab"] * TABS_TO_SPEED, "Right", *["Tab"] * (TABS_TO_SOUND - TABS_TO_SPEED), "space",
                        "Return", window=dialog)
            self.assertEqual(process.wait(timeout=20), 0)
            expected = dict(STORED, isReflected="1", Speed="8", isAudioEnabled="0")
            self.assertEqual(session.settings_values(), {name: ("REG_SZ", text) for name, text in expected.items()})

    def test_cancel_and_about_write_nothing(self):
        with WineSession() as session:
            session.set_settings(dict(STORED, leftover="kept"))
            before = session.settings_values()
            process, dialog = self.open_dialog(session)
            session.key(*["Tab"] * TABS_TO_ABOUT, "space", window=dialog)
            about = session.answer("^About$", "Return")
            self.assertIsNotNone(about, "no About box")
            self.assertTrue(wait_until(lambda: not session.windows_named("^About$"), 10), "the About box stayed")
            session.key("Escape", window=dialog)
            self.assertEqual(process.wait(timeout=20), 0)
            self.assertEqual(session.settings_values(), before)

    def test_the_configure_run_starts_the_dialog_from_the_data_folder(self):
        with WineSession() as session:
            session.installed_settings(data_dir=os.path.dirname(SETTINGS))
            saver = session.start(SAVER, "/c")
            self.assertEqual(saver.wait(timeout=30), 1)
            dialog = session.answer(DIALOG, "Escape")
            self.assertIsNotNone(dialog, "the configure run started no settings dialog")

    def test_without_the_key_only_the_registry_message_shows(self):
        with WineSession() as session:
            process = session.start(SETTINGS, "-c")
            message = session.answer("^ERROR$", "Return")
            self.assertIsNotNone(message, "no registry message")
            self.assertEqual(process.wait(timeout=20), 0)
            self.assertEqual(session.windows_named(DIALOG), [])
            self.assertIsNone(session.settings_values())


if __name__ == "__main__":
    unittest.main()
