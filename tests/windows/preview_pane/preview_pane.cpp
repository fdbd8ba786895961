// A stand-in for the Screen Saver settings' preview pane: a window whose client area the
// screensaver's preview run fills. preview_pane SAVER REPORT SECONDS starts "SAVER /p HWND",
// keeps the pane for SECONDS, writes what it saw into REPORT, then destroys the pane and waits
// for the run to end: "pane HWND", "child WIDTH HEIGHT" (or "child none"), "exit CODE" (or "exit running").
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int paneWidth = 320, paneHeight = 240;
constexpr DWORD endWaitMs = 15000;

LRESULT CALLBACK paneProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND createPane() {
    WNDCLASSA paneClass{};
    paneClass.lpfnWndProc = paneProcedure;
    paneClass.hInstance = GetModuleHandleA(nullptr);
    paneClass.lpszClassName = "PreviewPane";
    RegisterClassA(&paneClass);
    RECT rect{0, 0, paneWidth, paneHeight};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND pane = CreateWindowA("PreviewPane", "Preview pane", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ShowWindow(pane, SW_SHOW);
    return pane;
}

void pumpFor(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    FILE* report = std::fopen(argv[2], "w");
    if (!report) return 1;
    HWND pane = createPane();
    std::fprintf(report, "pane %llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pane)));
    std::fflush(report);

    std::string commandLine = std::string(argv[1]) + " /p " +
                              std::to_string(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pane)));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION saver{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &saver)) {
        return 1;
    }
    pumpFor(DWORD(std::atoi(argv[3]) * 1000));

    RECT child{};
    if (HWND run = GetWindow(pane, GW_CHILD); run && GetClientRect(run, &child)) {
        std::fprintf(report, "child %ld %ld\n", child.right, child.bottom);
    } else {
        std::fprintf(report, "child none\n");
    }
    std::fflush(report);
    DestroyWindow(pane);
    DWORD code = 0;
    if (WaitForSingleObject(saver.hProcess, endWaitMs) == WAIT_OBJECT_0 && GetExitCodeProcess(saver.hProcess, &code)) {
        std::fprintf(report, "exit %lu\n", code);
    } else {
        std::fprintf(report, "exit running\n");
        TerminateProcess(saver.hProcess, 1);
    }
    std::fclose(report);
    return 0;
}
