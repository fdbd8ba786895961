/*
 * Shows standard message boxes through MessageBoxA, mapping the icon and button choices to styles
 * and the pressed button back to an answer. Once a recorder is set, it takes every request instead
 * and no box appears.
 */
#include "platform/message_box.h"

#include <windows.h>

namespace platform {
namespace {

MessageRecorder recorder;

UINT iconStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Question: return MB_ICONQUESTION;
    }
    // An icon value outside the four cases gives a box with no icon.
    return 0;
}

}  // namespace

bool startDialogToolkit() { return true; }

// No owner window: the box stands on its own, above the run's window.
MessageAnswer showMessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) {
    if (recorder) return recorder(text, caption, icon, buttons);
    const UINT style = iconStyle(icon) | (buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK);
    switch (MessageBoxA(nullptr, text.c_str(), caption.c_str(), style)) {
    case IDYES: return MessageAnswer::Yes;
    case IDNO: return MessageAnswer::No;
    // Any other result, including OK or a failed call, counts as Ok.
    default: return MessageAnswer::Ok;
    }
}

// An empty recorder turns the real boxes back on.
void setMessageRecorder(MessageRecorder newRecorder) { recorder = std::move(newRecorder); }

}  // namespace platform
