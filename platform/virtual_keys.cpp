/*
 * Maps an X keysym to a key code numbered as Windows virtual keys. It first checks runs of
 * consecutive keysyms that map by offset, then a table of single keysyms, and gives vk::unassigned
 * for anything else. Several keysyms share one code: both cases of a letter, the left and right
 * modifier keys, and the keypad's navigation keys alongside the main ones.
 */
#include "platform/virtual_keys.h"

#include <X11/keysym.h>

namespace platform {
namespace {

// A run: firstKeysym through lastKeysym, both inclusive, take codes from firstCode upward, one
// apart.
struct KeyRange {
    unsigned long firstKeysym, lastKeysym;
    uint8_t firstCode;
};

// Runs of keysyms whose codes follow each other.
constexpr KeyRange keyRanges[] = {
    {XK_a, XK_z, vk::letterA},
    {XK_A, XK_Z, vk::letterA},
    {XK_0, XK_9, vk::digit0},
    {XK_F1, XK_F24, vk::f1},
    {XK_KP_0, XK_KP_9, vk::numpad0},
};

struct KeyPair {
    unsigned long keysym;
    uint8_t code;
};

// Searched in order, and the first entry with an equal keysym gives the code. A keysym inside one
// of keyRanges never reaches this table.
constexpr KeyPair keyPairs[] = {
    {XK_BackSpace, vk::back}, {XK_Tab, vk::tab}, {XK_ISO_Left_Tab, vk::tab}, {XK_Return, vk::returnKey},
    {XK_KP_Enter, vk::returnKey}, {XK_Shift_L, vk::shift}, {XK_Shift_R, vk::shift},
    {XK_Control_L, vk::control}, {XK_Control_R, vk::control}, {XK_Alt_L, vk::menu}, {XK_Alt_R, vk::menu},
    {XK_Meta_L, vk::menu}, {XK_Meta_R, vk::menu}, {XK_ISO_Level3_Shift, vk::menu},
    {XK_Pause, vk::pause}, {XK_Caps_Lock, vk::capital}, {XK_Escape, vk::escape}, {XK_space, vk::space},
    {XK_Prior, vk::prior}, {XK_Next, vk::next}, {XK_End, vk::end}, {XK_Home, vk::home},
    {XK_Left, vk::left}, {XK_Up, vk::up}, {XK_Right, vk::right}, {XK_Down, vk::down},
    {XK_Print, vk::snapshot}, {XK_Insert, vk::insert}, {XK_Delete, vk::deleteKey},
    {XK_Super_L, vk::leftWindows}, {XK_Super_R, vk::rightWindows}, {XK_Menu, vk::apps},
    {XK_KP_Multiply, vk::multiply}, {XK_KP_Add, vk::add}, {XK_KP_Subtract, vk::subtract},
    {XK_KP_Decimal, vk::decimal}, {XK_KP_Divide, vk::divide},
    {XK_KP_Home, vk::home}, {XK_KP_End, vk::end}, {XK_KP_Prior, vk::prior}, {XK_KP_Next, vk::next},
    {XK_KP_Left, vk::left}, {XK_KP_Up, vk::up}, {XK_KP_Right, vk::right}, {XK_KP_Down, vk::down},
    {XK_KP_Insert, vk::insert}, {XK_KP_Delete, vk::deleteKey},
    {XK_Num_Lock, vk::numLock}, {XK_Scroll_Lock, vk::scroll},
    {XK_semicolon, vk::oem1}, {XK_equal, vk::oemPlus}, {XK_comma, vk::oemComma}, {XK_minus, vk::oemMinus},
    {XK_period, vk::oemPeriod}, {XK_slash, vk::oem2}, {XK_grave, vk::oem3}, {XK_bracketleft, vk::oem4},
    {XK_backslash, vk::oem5}, {XK_bracketright, vk::oem6}, {XK_apostrophe, vk::oem7}, {XK_less, vk::oem102},
};

}  // namespace

uint8_t virtualKeyFromKeysym(unsigned long keysym) {
    for (const KeyRange& range : keyRanges) {
        // Example: XK_F3 lies in the F1..F24 run two past its start, so it gives vk::f1 + 2 =
        // 0x72, which is vk::f3. The longest run, F1..F24, ends at 0x70 + 23 = 0x87, so the sum
        // fits in a byte.
        if (keysym >= range.firstKeysym && keysym <= range.lastKeysym) {
            return uint8_t(range.firstCode + (keysym - range.firstKeysym));
        }
    }
    for (const KeyPair& pair : keyPairs) {
        if (pair.keysym == keysym) return pair.code;
    }
    return vk::unassigned;
}

}  // namespace platform
