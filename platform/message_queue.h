#pragma once

#include <cstdint>

namespace platform {

struct WindowRecord;
using WindowHandle = WindowRecord*;

// What a window procedure is told. The two parameters carry what the window procedure of a
// Windows program would find in them, so its tables read the same:
//   Size           lParam: client width in the low word, height in the high word
//   Activate       wParam: activeState in the low word, minimised flag in the high word
//   KeyDown/KeyUp  wParam: virtual-key code (virtual_keys.h); SystemKey*: the same, for Alt
//                  combinations and F10, with lParam bit `altHeldBit` set while Alt is held
//   SystemCommand  wParam: one of the systemCommand codes
//   Timer          wParam: the timer's identifier
//   Quit           wParam: the exit code given to postQuitMessage
enum class MessageKind { Size, Activate, Close, KeyDown, KeyUp, SystemKeyDown, SystemKeyUp, SystemCommand, Timer, Quit };

struct Message {
    WindowHandle window = nullptr;
    MessageKind kind = MessageKind::Quit;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using WindowProcedure = intptr_t (*)(WindowHandle window, MessageKind kind, uintptr_t wParam, intptr_t lParam);

namespace activeState {
constexpr uintptr_t inactive = 0;
constexpr uintptr_t active = 1;
}  // namespace activeState

namespace systemCommand {
constexpr uintptr_t close = 0xF060;
constexpr uintptr_t screenSave = 0xF140;
constexpr uintptr_t monitorPower = 0xF170;
}  // namespace systemCommand

constexpr intptr_t altHeldBit = intptr_t(1) << 29;

constexpr uint32_t lowWord(uintptr_t value) { return uint32_t(value & 0xFFFF); }
constexpr uint32_t highWord(uintptr_t value) { return uint32_t((value >> 16) & 0xFFFF); }
constexpr uintptr_t makeLong(uint32_t low, uint32_t high) { return (low & 0xFFFF) | (uintptr_t(high & 0xFFFF) << 16); }

// Takes the next message off the queue without waiting: messages posted or made from window
// system events first, then the quit request (also once for a termination signal, see
// termination.h), then one due timer. False when none is waiting.
bool peekMessage(Message& message);

// Waits, without using the processor, until a message may be waiting (a window-system event,
// a posted message, a due timer, a termination signal) or until `deadlineNs` on the monotonic
// clock (clock.h), whichever comes first. Returns at once when something is waiting already.
void waitForMessage(int64_t deadlineNs);

// Hands the message to its window's procedure; a message for no window, or for one already
// destroyed, goes nowhere (result 0).
intptr_t dispatchMessage(const Message& message);

// Appends a message to the queue.
void postMessage(WindowHandle window, MessageKind kind, uintptr_t wParam = 0, intptr_t lParam = 0);

// Asks for the quit message, taken once every other posted message is gone.
void postQuitMessage(int exitCode);

}  // namespace platform
