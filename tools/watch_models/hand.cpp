#include "hand.h"

#include <cmath>

namespace {

Vec2 quadratic(Vec2 a, Vec2 control, Vec2 b, double t)
{
    double u = 1 - t;
    return a * (u * u) + control * (2 * u * t) + b * (t * t);
}

// Points along an arc about `centre`, angle running down from `from` to `to`, ends included.
void arc(Contour& out, Vec2 centre, double radius, double from, double to, int segments)
{
    for (int i = 0; i <= segments; ++i) {
        out.push_back(centre + polar(radius, from + (to - from) * i / segments));
    }
}

// The right-hand side of the blade, tip first, with the blade disc's right half set in where it sits.
Contour withBladeDisc(const Contour& right, const HandSpec& s)
{
    if (s.bladeDiscRadius <= 0) {
        return right;
    }
    constexpr double kJoin = 1.2;  // radians from the disc's right: where the arc meets the blade
    double centre = s.length * s.bladeDiscAt;
    double reach = s.bladeDiscRadius * std::sin(kJoin);
    Contour out;
    for (Vec2 p : right) {
        if (p.y > centre + reach) {
            out.push_back(p);
        }
    }
    arc(out, {0, centre}, s.bladeDiscRadius, kJoin, -kJoin, s.bladeDiscSegments);
    for (Vec2 p : right) {
        if (p.y < centre - reach) {
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace

Contour handOutline(const HandSpec& s)
{
    double neckY = std::sqrt(s.bossRadius * s.bossRadius - s.neckHalfWidth * s.neckHalfWidth);
    Vec2 neck{s.neckHalfWidth, neckY};
    Vec2 tip{s.tipHalfWidth, s.length};
    // The widest point pulls a curve from the tip to the neck: a smooth swell.
    Vec2 control{s.halfWidth * 2 - (neck.x + tip.x) / 2, s.length * s.widestAt};
    Contour right;
    for (int i = 0; i <= s.bladeSegments; ++i) {
        right.push_back(quadratic(tip, control, neck, double(i) / s.bladeSegments));
    }
    right = withBladeDisc(right, s);
    bool pointed = s.tipHalfWidth == 0;
    Contour outline(right.begin(), right.end());
    double neckAngle = std::atan2(neckY, s.neckHalfWidth);
    // Angles run downwards from the right-hand neck, round the bottom, up to the left neck.
    double leftNeck = -kPi - neckAngle;
    if (s.tail > 0) {
        double tailAngle = -std::acos(s.tailHalfWidth / s.bossRadius);
        arc(outline, {0, 0}, s.bossRadius, neckAngle, tailAngle, s.bossSegments);
        outline.erase(outline.end() - s.bossSegments - 1);  // the neck, already there
        if (s.counterweightRadius > s.tailHalfWidth) {
            double r = s.counterweightRadius;
            double beta = std::atan2(std::sqrt(r * r - s.tailHalfWidth * s.tailHalfWidth), s.tailHalfWidth);
            arc(outline, {0, -s.tail}, r, beta, -kPi - beta, s.counterweightSegments);
        } else {
            outline.push_back({s.tailHalfWidth, -s.tail});
            outline.push_back({-s.tailHalfWidth, -s.tail});
        }
        arc(outline, {0, 0}, s.bossRadius, -kPi - tailAngle, leftNeck, s.bossSegments);
    } else {
        arc(outline, {0, 0}, s.bossRadius, neckAngle, leftNeck, 2 * s.bossSegments);
        outline.erase(outline.end() - 2 * s.bossSegments - 1);
    }
    outline.pop_back();  // the left neck comes with the left side
    for (std::size_t i = right.size(); i-- > (pointed ? 1 : 0);) {
        outline.push_back({-right[i].x, right[i].y});
    }
    return outline;
}
