#pragma once

// True when the program's argument asks for the settings dialog: after one optional leading
// "-" or "/", the letter c in either case, whatever follows it.
bool opensSettingsDialog(const char* argument);
