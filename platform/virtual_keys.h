#pragma once

#include <cstdint>

namespace platform {

// The key codes that key messages carry: the numbering of Windows virtual keys, so that a
// key array indexed by them reads as it does there.
namespace vk {
constexpr uint8_t back = 0x08, tab = 0x09, returnKey = 0x0D, shift = 0x10, control = 0x11, menu = 0x12;
constexpr uint8_t pause = 0x13, capital = 0x14, escape = 0x1B, space = 0x20;
constexpr uint8_t prior = 0x21, next = 0x22, end = 0x23, home = 0x24;
constexpr uint8_t left = 0x25, up = 0x26, right = 0x27, down = 0x28;
constexpr uint8_t snapshot = 0x2C, insert = 0x2D, deleteKey = 0x2E;
constexpr uint8_t digit0 = 0x30, letterA = 0x41, leftWindows = 0x5B, rightWindows = 0x5C, apps = 0x5D;
constexpr uint8_t numpad0 = 0x60, multiply = 0x6A, add = 0x6B, subtract = 0x6D, decimal = 0x6E, divide = 0x6F;
constexpr uint8_t f1 = 0x70, f2 = 0x71, f3 = 0x72, f4 = 0x73, f10 = 0x79, f24 = 0x87;
constexpr uint8_t numLock = 0x90, scroll = 0x91;
constexpr uint8_t oem1 = 0xBA, oemPlus = 0xBB, oemComma = 0xBC, oemMinus = 0xBD, oemPeriod = 0xBE;
constexpr uint8_t oem2 = 0xBF, oem3 = 0xC0, oem4 = 0xDB, oem5 = 0xDC, oem6 = 0xDD, oem7 = 0xDE, oem102 = 0xE2;
// Keys with no Windows counterpart still arrive, so that pressing them ends a run like any key.
constexpr uint8_t unassigned = 0xFF;
}  // namespace vk

// The virtual-key code of an X keysym, taken without modifiers (XK_a and XK_A both give 'A').
uint8_t virtualKeyFromKeysym(unsigned long keysym);

}  // namespace platform
