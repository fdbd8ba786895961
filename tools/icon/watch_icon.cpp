// Draws the program icon, a small wrist watch showing ten past ten, as an RGBA PNG of the given
// size: watch_icon SIZE OUTPUT.png
#include "tools/png/png_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Straight, not premultiplied, channels from 0 to 1, with a as coverage.
struct Colour {
    float r, g, b, a;
};

constexpr Colour transparent = {0, 0, 0, 0};
constexpr Colour strapBrown = {0.43f, 0.27f, 0.15f, 1};
constexpr Colour strapStitch = {0.30f, 0.18f, 0.09f, 1};
constexpr Colour caseGold = {0.86f, 0.68f, 0.24f, 1};
constexpr Colour caseGoldShaded = {0.76f, 0.58f, 0.18f, 1};
constexpr Colour caseShadow = {0.50f, 0.37f, 0.10f, 1};
constexpr Colour dialCream = {0.97f, 0.95f, 0.88f, 1};
constexpr Colour handDark = {0.12f, 0.12f, 0.18f, 1};
constexpr Colour secondRed = {0.80f, 0.10f, 0.08f, 1};

constexpr int samplesPerAxis = 8;  // supersampling for smooth edges
constexpr double pi = 3.14159265358979323846;

// Geometry in a unit square, y down, the watch centred.
constexpr double centre = 0.5;
constexpr double strapHalfWidth = 0.17;
constexpr double caseRadius = 0.37;
constexpr double caseRimWidth = 0.025;
constexpr double dialRadius = 0.29;
constexpr double crownHalfHeight = 0.06;
constexpr double crownOuterX = 0.93;
constexpr double markerInner = 0.21, markerOuter = 0.27, markerHalfWidth = 0.018;
constexpr double hourLength = 0.15, hourHalfWidth = 0.035;
constexpr double minuteLength = 0.245, minuteHalfWidth = 0.024;
constexpr double secondLength = 0.26, secondHalfWidth = 0.011;
constexpr double pinRadius = 0.035;

// Below this size the markers, the second hand and the strap's stitching are left out, and the
// hands are drawn at least this wide, so that the time still reads at 16 pixels.
constexpr int detailedSize = 24;
constexpr double smallestHandPixels = 1.4;

// Per-size choices: fine enables markers, second hand, its inner pin and strap stitches; the
// widths replace the hand constants.
struct Detail {
    bool fine;
    double hourHalfWidth, minuteHalfWidth;
};

// smallest is half of 1.4 pixels in unit-square terms, and the hour hand gets 1.3 times it. At 16
// pixels it is 0.04375, which widens the minute hand from 0.024 and the hour hand from 0.035 to
// about 0.0569. At 32 pixels both constants are larger and are kept.
Detail detailFor(int size) {
    double smallest = smallestHandPixels / 2 / size;
    return {size >= detailedSize, std::max(hourHalfWidth, smallest * 1.3), std::max(minuteHalfWidth, smallest)};
}

// Projects the point onto the segment, clamping t to 0..1 so points past either end measure to
// that end.
double segmentDistance(double x, double y, double x0, double y0, double x1, double y1) {
    double dx = x1 - x0, dy = y1 - y0;
    double t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// A hand from the centre towards a clock position given in minutes (0 to 60).
bool onHand(double x, double y, double minutes, double length, double halfWidth) {
    // Clockwise from twelve with y pointing down, hence sin for x and minus cos for y: 15 minutes
    // ends length to the right of centre.
    double angle = minutes / 60.0 * 2 * pi;
    return segmentDistance(x, y, centre, centre, centre + length * std::sin(angle),
                           centre - length * std::cos(angle)) <= halfWidth;
}

// Tests layers front to back and returns the first hit: second hand, dark hands and pin, dial,
// case, crown, strap, then transparent. Minute hand at 10, hour hand at 50.8, about a sixth of the
// way from ten to eleven: ten past ten.
Colour colourAt(double x, double y, const Detail& detail) {
    double r = std::hypot(x - centre, y - centre);
    if (detail.fine && (onHand(x, y, 35, secondLength, secondHalfWidth) || r <= pinRadius * 0.5)) return secondRed;
    if (r <= pinRadius || onHand(x, y, 10, minuteLength, detail.minuteHalfWidth) ||
        onHand(x, y, 50.8, hourLength, detail.hourHalfWidth))
        return handDark;
    if (r <= dialRadius) {
        double angle = std::atan2(x - centre, centre - y);
        // Snaps the clockwise angle to the closest of the twelve 30-degree marker directions.
        double nearest = std::round(angle / (pi / 6)) * (pi / 6);
        // along runs out on that marker's radius and across measures the offset from it, so each
        // marker is a small rectangle.
        double along = r * std::cos(angle - nearest), across = r * std::sin(angle - nearest);
        bool marker = detail.fine && along >= markerInner && along <= markerOuter && std::fabs(across) <= markerHalfWidth;
        return marker ? handDark : dialCream;
    }
    if (r <= caseRadius) {
        if (r >= caseRadius - caseRimWidth) return caseShadow;
        bool lit = (x - centre) + (y - centre) < 0;  // light from the upper left
        return lit ? caseGold : caseGoldShaded;
    }
    // The crown's part inside the case has already returned, so only the stub right of the case
    // shows.
    if (x >= centre && x <= crownOuterX && std::fabs(y - centre) <= crownHalfHeight) return caseShadow;
    if (std::fabs(x - centre) <= strapHalfWidth) {
        bool stitch = detail.fine && std::fabs(std::fabs(x - centre) - strapHalfWidth * 0.75) < 0.012;
        return stitch ? strapStitch : strapBrown;
    }
    return transparent;
}

// Sums the 64 samples premultiplied by alpha, divides colour by total alpha to get straight
// colour, and takes alpha as mean coverage. A pixel half covered by opaque strap gets alpha
// round(255 × 32 / 64) = 128 and exactly the strap colour.
std::vector<uint8_t> drawIcon(int size) {
    Detail detail = detailFor(size);
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
            for (int sy = 0; sy < samplesPerAxis; ++sy) {
                for (int sx = 0; sx < samplesPerAxis; ++sx) {
                    Colour c = colourAt((px + (sx + 0.5) / samplesPerAxis) / size,
                                        (py + (sy + 0.5) / samplesPerAxis) / size, detail);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            }
            // A pixel with no coverage gets colour 0 instead of a division by zero.
            auto channel = [a](float sum) { return static_cast<uint8_t>(std::lround(a > 0 ? 255 * sum / a : 0)); };
            rgba.insert(rgba.end(), {channel(r), channel(g), channel(b),
                                     static_cast<uint8_t>(std::lround(255 * a / (samplesPerAxis * samplesPerAxis)))});
        }
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    // Needs exactly two arguments; a non-numeric SIZE reads as 0 and is refused.
    int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size <= 0) {
        std::fprintf(stderr, "usage: watch_icon SIZE OUTPUT.png\n");
        return 2;
    }
    if (!writePng(argv[2], RgbaPicture{size, size, drawIcon(size)})) {
        std::fprintf(stderr, "watch_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
