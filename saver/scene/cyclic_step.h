#pragma once

#include <cmath>

// Everything that advances once per drawn frame (phases, the spin angle, the frame counter) is
// held inside one period, in double. A value that only grows, as a 32-bit float, loses its
// small steps after a few hours at a high frame rate and stops changing at 2^24; a reduced
// double keeps every step exact to about 1e-15 of a period for any length of run.

constexpr double twoPi = 6.283185307179586476925;
constexpr double degreesPerTurn = 360.0;

// `value + step`, reduced into [0, period).
inline double advanceCyclic(double value, double step, double period) {
    double next = value + step;
    if (next >= period || next < 0.0) {
        next = std::fmod(next, period);
        if (next < 0.0) {
            next += period;
        }
    }
    return next;
}
