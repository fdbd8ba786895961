"""The Windows programs import only libraries that every Windows has, and ask for the display's
own pixels."""
import os
import subprocess
import unittest

from wine_session import SAVER, SETTINGS

ALLOWED = {"kernel32.dll", "user32.dll", "gdi32.dll", "opengl32.dll", "glu32.dll", "advapi32.dll", "winmm.dll",
           "comctl32.dll", "shell32.dll", "msvcrt.dll"}


def imported_libraries(program):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", program], capture_output=True, text=True, check=True)
    return {line.split(":", 1)[1].strip().lower() for line in dump.stdout.splitlines() if "DLL Name:" in line}


class Imports(unittest.TestCase):
    def test_programs_import_only_system_libraries(self):
        for program in (SAVER, SETTINGS):
            with self.subTest(program=os.path.basename(program)):
                libraries = imported_libraries(program)
                self.assertIn("opengl32.dll" if program == SAVER else "user32.dll", libraries)
                self.assertLessEqual(libraries, ALLOWED)


    def test_programs_declare_themselves_aware_of_display_scaling(self):
        for program in (SAVER, SETTINGS):
            with self.subTest(program=os.path.basename(program)), open(program, "rb") as image:
                self.assertIn(b"<dpiAware", image.read())


if __name__ == "__main__":
    unittest.main()
