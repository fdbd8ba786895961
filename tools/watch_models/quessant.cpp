#include "quessant.h"

#include "fittings.h"
#include "gear.h"
#include "hand.h"
#include "lathe.h"
#include "lugs.h"

#include <string>

namespace {

// Heights along the dial normal, back to front.
constexpr double kCasebackZ = -1.7;
constexpr double kCasebackInsideZ = -1.45;
constexpr double kPlateBottom = -1.0;
constexpr double kPlateTop = -0.9;
constexpr double kDateBackingTop = 0.05;
constexpr double kDateFrameBottom = 0.06;
constexpr double kDateFrameTop = 0.2;
constexpr double kBridgeBottom = 0.24;
constexpr double kBridgeTop = 0.3;  // the chapter ring rests on the bridges' height
constexpr double kChapterBottom = 0.3;
constexpr double kChapterTop = 0.4;
constexpr double kNumeralTop = 0.45;
constexpr double kBandTop = 0.405;  // the dark band under the numerals and the marks
constexpr double kHourHandBottom = 0.5;
constexpr double kMinuteHandBottom = 0.58;
constexpr double kSecondsHandBottom = 0.66;
constexpr double kHandThickness = 0.035;

// Radii.
constexpr double kCaseRadius = 6.15;
constexpr double kBezelInner = 5.75;
constexpr double kChapterInner = 4.85;
constexpr double kNumeralRadius = 5.3;
constexpr double kNumeralHeight = 0.46;
constexpr double kBandInner = 5.05;
constexpr double kBandOuter = 5.56;
constexpr double kRingScrewRadius = 0.1;
constexpr double kTickInner = 5.58;
constexpr double kTickOuter = 5.72;
constexpr double kPlateRadius = 5.8;

// Where the renderer turns the wheels, and the date it writes at 3 o'clock.
constexpr Vec2 kGear1{-2.7, 0.3};
constexpr Vec2 kGear2{0.1, -2.45};
// The pair of small train wheels that mesh (0.8 copies of gear3, pivots at (2.2, -1) and (2.3, -2)).
constexpr Vec2 kTrainPair[] = {{2.2, -1}, {2.3, -2}};
constexpr double kTrainPairScale = 0.8;
constexpr double kTrainBoreRadius = 0.38;  // room for the half-size copies stacked inside
constexpr double kTrainWheelBottom = 0.07;
constexpr double kTrainWheelTop = 0.1;
constexpr Vec2 kDateCentre{4.0, 0.05};
constexpr double kDateHalfWidth = 0.72;
constexpr double kDateHalfHeight = 0.55;
constexpr double kDateFrameWidth = 0.1;

constexpr int kCaseSegments = 84;

// A bridge from the rim to a pivot: the swelling arm outline that hands use, pivot end round.
Contour bridgeOutline(Vec2 pivot, Vec2 foot, double pivotRadius, double armHalfWidth)
{
    Vec2 d = foot - pivot;
    const HandSpec arm{.length = length(d), .halfWidth = armHalfWidth, .widestAt = 0.85,
                       .tipHalfWidth = armHalfWidth * 1.2, .neckHalfWidth = armHalfWidth * 0.7,
                       .bossRadius = pivotRadius, .bladeSegments = 3, .bossSegments = 5};
    double clockwise = std::atan2(d.x, d.y);
    return transformed(handOutline(arm), pivot, clockwise);
}

struct Bridge {
    Vec2 pivot;
    Vec2 foot;
};
// The third bridge holds the lower wheel of the meshing pair, its foot under the chapter ring.
constexpr Bridge kBridges[] = {{kGear1, {-4.75, 2.3}}, {kGear2, {1.9, -4.5}}, {kTrainPair[1], {3.62, -3.15}}};
// The crossbar under 12 o'clock that carries the emblem.
constexpr Vec2 kTopBridgeCentre{0, 3.7};

Mesh caseMiddle(const WatchFonts&)
{
    Mesh mesh;
    lathe(mesh,
          {{5.9, kCasebackZ + 0.1}, {6.1, -1.2, true}, {kCaseRadius, -0.35, true}, {6.1, 0.3}},
          {kCaseSegments});
    return mesh;
}

Mesh caseBackAndLugs(const WatchFonts&)
{
    Mesh mesh;
    // The crown at 3 o'clock, its axis along x through the middle of the case band.
    Mesh crown;
    lathe(crown, {{0.3, 0}, {0.5, 0.12}, {0.5, 0.33, true}, {0.32, 0.39, true}, {0, 0.4}}, {8, kPi / 8});
    Affine alongX;
    alongX.m = {0, 0, 1, 0, 1, 0, -1, 0, 0};
    mesh.append(crown, alongX.then(Affine::translation({kCaseRadius - 0.05, 0, -0.65})));
    lathe(mesh, {{0, kCasebackZ}, {5.0, kCasebackZ}, {5.9, kCasebackZ + 0.1}}, {36});
    // The inside of the caseback, seen through the skeleton: its normals lean down, so that it
    // reflects the dark floor of the studio at every tilt and the gold works stand out on it.
    Mesh inside;
    flatRing(inside, 0, 6.0, kCasebackInsideZ, true, 36);
    inside.turnNormals([](Vec3) { return normalized(Vec3{0, -0.5, 0.87}); });
    mesh.append(inside);
    // Short lugs that curve back: the case stays on screen at the largest pulse.
    addLugs(mesh, {{{5.7, -1.3}, {6.2, -1.45}, {6.36, -1.35}, {6.44, -1.1}, {6.42, -0.8}, {6.3, -0.5},
                    {6.05, -0.2}, {5.7, 0.1}},
                   0.5, 4.6, 0.7});
    return mesh;
}

Mesh plateAndBridges(const WatchFonts&)
{
    Mesh mesh;
    // The plate, cut away between five arms so the case back shows through.
    const GearSpec frame{.rootRadius = kPlateRadius, .rimWidth = 1.0, .hubRadius = 1.4, .spokeWidth = 0.9,
                         .windowArcSegments = 4};
    constexpr int kArms = 5;
    Shape plate{circleContour({0, 0}, kPlateRadius, 32)};  // its edge lies under the chapter ring
    for (int i = 0; i < kArms; ++i) {
        double from = kPi / 2 + 2 * kPi * i / kArms + 0.3;
        plate.push_back(spokeWindow(frame, from, from + 2 * kPi / kArms));
    }
    extrude(mesh, plate,
            {.bottom = kPlateBottom, .top = kPlateTop, .bottomCap = false, .smoothAngle = degrees(30)});
    for (const Bridge& b : kBridges) {
        extrude(mesh, {bridgeOutline(b.pivot, b.foot, 0.38, 0.3)},
                {.bottom = kBridgeBottom, .top = kBridgeTop, .bottomCap = false, .smoothAngle = degrees(30)});
    }
    const HandSpec bar{.length = 1.9, .halfWidth = 0.42, .widestAt = 0.5, .tipHalfWidth = 0.3,
                       .neckHalfWidth = 0.3, .bossRadius = 0.45, .bladeSegments = 3, .bossSegments = 3};
    for (double side : {-1.0, 1.0}) {
        Contour half = transformed(handOutline(bar), kTopBridgeCentre, side * kPi / 2);
        extrude(mesh, {half},
                {.bottom = kBridgeBottom, .top = kBridgeTop, .bottomCap = false, .smoothAngle = degrees(30)});
    }
    return mesh;
}

Mesh chapterRing(const WatchFonts&)
{
    Mesh mesh;
    lathe(mesh,
          {{kBezelInner + 0.02, kChapterTop}, {kChapterInner, kChapterTop}, {kChapterInner, kChapterBottom}},
          {43});
    // The bore reflects what the top does: upright, it caught the dark horizon and showed as a
    // black hairline round the plate that broke into dashes on a tilted watch.
    mesh.turnNormals([](Vec3 normal) { return normal.z > 0.5 ? normal : Vec3{0, 0, 1}; });
    return mesh;
}

std::vector<Vec2> screwPlaces()
{
    std::vector<Vec2> places;
    for (const Bridge& b : kBridges) {
        places.push_back(b.foot + (b.pivot - b.foot) * (0.3 / length(b.pivot - b.foot)));
    }
    places.push_back(kTopBridgeCentre + Vec2{-1.9, 0});
    places.push_back(kTopBridgeCentre + Vec2{1.9, 0});
    return places;
}

Mesh bolts(const WatchFonts&)
{
    Mesh mesh;
    int n = 0;
    for (Vec2 at : screwPlaces()) {
        addScrewHead(mesh, at, kBridgeTop, 0.2, 0.7 * n++);
    }
    // Screws hold the chapter ring between the hours.
    constexpr int kRingScrews = 12;
    for (int i = 0; i < kRingScrews; ++i) {
        double angle = kPi / 2 - 2 * kPi * (i + 0.5) / kRingScrews;
        addScrewHead(mesh, polar(kBandInner - 0.02 - kRingScrewRadius, angle), kChapterTop, kRingScrewRadius,
                     0.9 * i);
    }
    return mesh;
}

Shape roundedRectangle(Vec2 centre, double halfWidth, double halfHeight, double cornerRadius)
{
    constexpr int kCornerSegments = 3;
    Contour c;
    Vec2 corners[] = {{halfWidth - cornerRadius, halfHeight - cornerRadius},
                      {-halfWidth + cornerRadius, halfHeight - cornerRadius},
                      {-halfWidth + cornerRadius, -halfHeight + cornerRadius},
                      {halfWidth - cornerRadius, -halfHeight + cornerRadius}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            c.push_back(centre + corners[k] +
                        polar(cornerRadius, kPi / 2 * (k + double(i) / kCornerSegments)));
        }
    }
    return {c};
}

Mesh dateBox(const WatchFonts&)
{
    Shape frame = roundedRectangle(kDateCentre, kDateHalfWidth + kDateFrameWidth,
                                   kDateHalfHeight + kDateFrameWidth, 0.2);
    frame.push_back(roundedRectangle(kDateCentre, kDateHalfWidth, kDateHalfHeight, 0.12)[0]);
    Mesh mesh;
    extrude(
        mesh, frame,
        {.bottom = kDateFrameBottom, .top = kDateFrameTop, .bottomCap = false, .smoothAngle = degrees(30)});
    return mesh;
}

Mesh numerals(const WatchFonts& fonts)
{
    constexpr std::size_t kBudget = 2600;
    Mesh mesh;
    for (int steps = 8; steps >= 1; --steps) {
        mesh = Mesh{};
        extrude(
            mesh, roundedRectangle(kDateCentre, kDateHalfWidth + 0.05, kDateHalfHeight + 0.05, 0.15),
            {.bottom = kDateBackingTop - 0.04, .top = kDateBackingTop, .bottomCap = false, .sides = false});
        for (int hour = 1; hour <= 12; ++hour) {
            Vec2 at = polar(kNumeralRadius, kPi / 2 - 2 * kPi * hour / 12);
            Shape text = fonts.numerals.text(std::to_string(hour), kNumeralHeight, steps);
            for (Contour& c : text) {
                c = transformed(c, at, 0);
            }
            extrude(mesh, text, {.bottom = kBandTop, .top = kNumeralTop, .smoothAngle = degrees(30)});
        }
        if (mesh.triangles().size() <= kBudget) {
            break;
        }
    }
    return mesh;
}

Mesh jewels(const WatchFonts&)
{
    Mesh mesh;
    for (const Bridge& b : kBridges) {
        addJewel(mesh, b.pivot, kBridgeTop, 0.16);
    }
    return mesh;
}

// A polished dome over the hands' arbor; round, so it needs no turning with them.
void addCentreCap(Mesh& mesh)
{
    constexpr double kBottom = kSecondsHandBottom + kHandThickness + 0.01;
    lathe(mesh, {{0.3, kBottom}, {0.3, kBottom + 0.04, true}, {0.2, kBottom + 0.1, true}, {0, kBottom + 0.12}},
          {16});
}

Mesh logo(const WatchFonts& fonts)
{
    constexpr std::size_t kBudget = 534;
    Mesh mesh;
    for (int steps = 4; steps >= 1; --steps) {
        mesh = Mesh{};
        Shape name = fonts.lettering.text("QUESSANT", 0.3, steps);
        for (Contour& c : name) {
            c = transformed(c, kTopBridgeCentre, 0);
        }
        extrude(
            mesh, name,
            {.bottom = kBridgeTop, .top = kBridgeTop + 0.04, .bottomCap = false, .smoothAngle = degrees(30)});
        addCentreCap(mesh);
        if (mesh.triangles().size() <= kBudget) {
            break;
        }
    }
    return mesh;
}

Mesh bezel(const WatchFonts&)
{
    Mesh mesh;
    // Two profile pieces with a rounded crest, and many steps round: a smooth rim.
    lathe(mesh, {{kCaseRadius, 0.25}, {6.0, 0.88, true}, {kBezelInner, kChapterTop + 0.02}}, {107});
    return mesh;
}

Mesh ticks(const WatchFonts&)
{
    // A dark band under the numerals, and dark marks on the bright outer track: the hours and
    // minutes read against the polished ring however the light falls on it. The group is always
    // drawn sphere-mapped; the texel below is for viewers that draw it without.
    constexpr Vec2 kDarkSteel{0.5, 0.16};
    Mesh mesh;
    constexpr int kMarks = 60;
    flatRing(mesh, kBandInner, kBandOuter, kBandTop, true, kMarks);
    for (int i = 0; i < kMarks; ++i) {
        double angle = 2 * kPi * i / kMarks;
        double halfWidth = i % 5 == 0 ? 0.07 : 0.03;
        auto at = [&](double r, double side) {
            Vec2 p = rotateClockwise({side, r}, angle);
            return Vec3{p.x, p.y, kBandTop};
        };
        Vec3 a = at(kTickInner, -halfWidth), b = at(kTickOuter, -halfWidth);
        Vec3 c = at(kTickOuter, halfWidth), d = at(kTickInner, halfWidth);
        mesh.addFlat(a, c, b, kDarkSteel, kDarkSteel, kDarkSteel);
        mesh.addFlat(a, d, c, kDarkSteel, kDarkSteel, kDarkSteel);
    }
    // Leaned toward 6 o'clock, the viewer's side, the band and marks reflect the steel picture's
    // dark lower half at most angles; flat, they reflected the track's grey and the marks were
    // hard to count.
    mesh.turnNormals([](Vec3) { return normalized(Vec3{0, -0.7, 0.71}); });
    return mesh;
}

Mesh wheel(const GearSpec& spec, double bottom, double top, bool bothCaps)
{
    Mesh mesh;
    extrude(mesh, gearShape(spec),
            {.bottom = bottom, .top = top, .bottomCap = bothCaps, .smoothAngle = degrees(20)});
    return mesh;
}

Mesh gear1(const WatchFonts&)
{
    const GearSpec g{.teeth = 36, .tipRadius = 1.25, .rootRadius = 1.15, .spokes = 5, .rimWidth = 0.14,
                     .hubRadius = 0.25, .spokeWidth = 0.12};
    Mesh mesh = wheel(g, -0.06, 0.06, false);
    lathe(mesh, {{0.09, kPlateTop}, {0.09, kBridgeBottom}}, {12});
    return mesh;
}

Mesh gear2(const WatchFonts&)
{
    const GearSpec g{.teeth = 60, .tipRadius = 1.6, .rootRadius = 1.5, .spokes = 6, .rimWidth = 0.15,
                     .hubRadius = 0.3, .spokeWidth = 0.13};
    Mesh mesh = wheel(g, -0.06, 0.06, true);
    const GearSpec pinion{.teeth = 12, .tipRadius = 0.32, .rootRadius = 0.25};
    extrude(mesh, gearShape(pinion),
            {.bottom = -0.2, .top = -0.06, .topCap = false, .smoothAngle = degrees(20)});
    return mesh;
}

Mesh gear3(const WatchFonts&)
{
    // A toothed ring: the renderer stacks smaller copies inside larger ones (the arbor in the
    // centre wheel, a pinion in the wheel at 3 o'clock), so the middle must stay open.
    // Two 0.8 copies, at kTrainPair, turn one degree a frame in opposite senses: equal wheels
    // whose pitch circles touch half way between the pivots, and whose teeth stand so that a
    // tooth of one meets a space of the other on the line between them.
    constexpr int kTeeth = 22;
    Vec2 line = kTrainPair[1] - kTrainPair[0];
    double toothPitch = 2 * kPi / kTeeth;
    const GearSpec g = pitched({.teeth = kTeeth,
                                .boreRadius = kTrainBoreRadius,
                                .boreSegments = kTeeth,
                                .phase = std::atan2(line.y, line.x) - toothPitch / 4},
                               length(line) / 2 / kTrainPairScale);
    // Above its pivot height: the copies at one height but drawn 1.5 times thicker (the wheel
    // at 3 o'clock) then clear the wheel beside them, and the arbor copy, stretched along the
    // axis, stands between the centre wheel and the hands.
    return wheel(g, kTrainWheelBottom, kTrainWheelTop, true);
}

// Without reflections a hand shows the part of the gold picture that `uvOrigin` picks.
Mesh hand(const HandSpec& spec, double bottom, bool sides, Vec2 uvOrigin)
{
    Mesh mesh;
    extrude(mesh, {handOutline(spec)},
            {.bottom = bottom,
             .top = bottom + kHandThickness,
             .bottomCap = false,
             .sides = sides,
             .smoothAngle = degrees(30),
             .uvScale = 0.02,
             .uvOrigin = uvOrigin});
    return mesh;
}

Mesh minuteHand(const WatchFonts&)
{
    // A broad leaf out to the minute marks: it stopped short of them, and read like the seconds hand.
    const HandSpec s{.length = 5.5, .halfWidth = 0.2, .widestAt = 0.45, .neckHalfWidth = 0.07,
                     .bossRadius = 0.22, .tail = 0.6, .tailHalfWidth = 0.06, .bladeSegments = 3,
                     .bossSegments = 1};
    return hand(s, kMinuteHandBottom, true, kBrightGold);
}

Mesh hourHand(const WatchFonts&)
{
    const HandSpec s{.length = 3.2, .halfWidth = 0.36, .widestAt = 0.55, .neckHalfWidth = 0.1,
                     .bossRadius = 0.28, .tail = 0.5, .tailHalfWidth = 0.08, .bladeSegments = 3,
                     .bossSegments = 1};
    return hand(s, kHourHandBottom, true, kWarmGold);
}

Mesh secondsHand(const WatchFonts&)
{
    // Flat, without side walls, so that its few triangles go to a blade, a disc near the tip and
    // a counterweight on a tail long enough to read as part of the hand, not a broken stub. One
    // blade segment: a straight taper from the neck to the tip.
    const HandSpec s{.length = 5.45, .neckHalfWidth = 0.08,
                     .bossRadius = 0.17, .tail = 1.1, .tailHalfWidth = 0.05, .counterweightRadius = 0.2,
                     .bladeSegments = 1, .bossSegments = 1, .counterweightSegments = 5, .bladeDiscRadius = 0.24,
                     .bladeDiscAt = 0.78, .bladeDiscSegments = 4};
    return hand(s, kSecondsHandBottom, false, kBrightGold);
}

Mesh nothing(const WatchFonts&) { return {}; }

struct GroupRecipe {
    const char* name;
    int material;
    std::size_t triangles;
    Mesh (*build)(const WatchFonts&);
};

enum MaterialIndex { kNone = -1, kBlack, kGold, kMe1, kMe2, kChrome, kWhite, kJewels };

constexpr GroupRecipe kGroups[] = {
    {"default", kNone, 0, nothing},          {"body1", kMe1, 508, caseMiddle},
    {"body2", kMe2, 452, plateAndBridges},   {"body3", kMe2, 172, chapterRing},
    {"body11", kMe1, 320, caseBackAndLugs},  {"bolts", kChrome, 1794, bolts},
    {"dateBox", kGold, 108, dateBox},        {"digits", kWhite, 2600, numerals},
    {"jewels", kJewels, 68, jewels},         {"logo", kGold, 534, logo},
    {"obod", kGold, 430, bezel},             {"ticks", kChrome, 240, ticks},
    {"gear1", kGold, 1104, gear1},           {"gear2", kGold, 2244, gear2},
    {"gear3", kGold, 720, gear3},            {"mPtr", kGold, 36, minuteHand},
    {"hPtr", kGold, 36, hourHand},           {"sPtr", kGold, 20, secondsHand},
};

constexpr std::size_t kVertices = 6820;

}  // namespace

WatchModel buildQuessant(const WatchFonts& fonts)
{
    WatchModel model;
    Rgb255 ambient{51, 51, 51}, metal{204, 204, 204}, black{0, 0, 0};
    model.materials = {
        {"black", ambient, {8, 8, 8}, black, black, 0, ""},
        {"Gold", ambient, metal, black, black, 0, ".\\gold-Modified.bmp"},
        {"Me1", ambient, metal, black, black, 0, ".\\me1.bmp"},
        {"Me2", ambient, metal, black, black, 0, ".\\me2.bmp"},
        {"Chrome", ambient, metal, black, black, 0, ".\\dark_me-Modified.bmp"},
        {"white", ambient, {249, 249, 249}, black, black, 0, ""},
        {"Jewels", ambient, {233, 29, 34}, black, black, 0, ".\\gold-Modified.bmp"},
    };
    for (const GroupRecipe& recipe : kGroups) {
        model.groups.push_back({recipe.name, recipe.material, recipe.triangles, recipe.build(fonts)});
    }
    model.vertexTarget = kVertices;
    return model;
}
