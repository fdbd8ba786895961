// window_text TITLE: prints the text of each child of the top-level window titled TITLE, each
// ended by a line break: what a message box says and its buttons. Exit 1 without such a window.
#include <windows.h>

#include <cstdio>

namespace {

constexpr int maxTextLength = 1024;

BOOL CALLBACK printText(HWND window, LPARAM) {
    char text[maxTextLength];
    if (GetWindowTextA(window, text, sizeof text) > 0) std::printf("%s\n", text);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const HWND window = FindWindowA(nullptr, argv[1]);
    if (!window) return 1;
    EnumChildWindows(window, printText, 0);
    return 0;
}
