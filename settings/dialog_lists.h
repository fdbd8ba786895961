#pragma once

#include <cstddef>
#include <iterator>

// The items of the settings dialog's three drop-down lists; an item's position is the value kept
// in the record.
inline constexpr const char* motionItems[] = {"none", "Spin", "Tumble", "See-saw", "Wooble"};

inline constexpr const char* resolutionItems[] = {
    "Current",
    "640 by 480, 16bit color",  "800 by 600, 16bit color",  "1024 by 768, 16bit color",
    "1152 by 864, 16bit color", "1280 by 1024, 16bit color", "640 by 480, 32bit color",
    "800 by 600, 32bit color",  "1024 by 768, 32bit color", "1152 by 864, 32bit color",
    "1280 by 1024, 32bit color",
};

inline constexpr const char* watchModelItems[] = {"Varnholt", "Quessant"};

inline constexpr int motionItemCount = static_cast<int>(std::size(motionItems));
inline constexpr int resolutionItemCount = static_cast<int>(std::size(resolutionItems));
inline constexpr int watchModelItemCount = static_cast<int>(std::size(watchModelItems));
