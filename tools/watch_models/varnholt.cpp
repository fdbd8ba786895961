#include "varnholt.h"

#include "fittings.h"
#include "gear.h"
#include "hand.h"
#include "lathe.h"
#include "lugs.h"

#include <cmath>
#include <string>

namespace {

// Heights above the dial plane, bottom to top: nothing at one level touches the next.
constexpr double kCasebackZ = -0.9;
constexpr double kBasePlateZ = -0.3;
constexpr double kDatePlateZ = 0.0;
constexpr double kDateFrameTop = 0.05;
constexpr double kSettingBottom = 0.045;
constexpr double kSettingTop = 0.07;
constexpr double kBalanceBottom = 0.06;
constexpr double kBalanceTop = 0.1;
constexpr double kCockBottom = 0.12;
constexpr double kCockTop = 0.145;
constexpr double kSubDialFloorZ = 0.15;
constexpr double kSubDialRingTop = 0.18;
constexpr double kChapterRingBottom = 0.17;
constexpr double kChapterRingTop = 0.2;
constexpr double kNumeralTop = 0.225;
constexpr double kSmallHandBottom = 0.185;  // the small-seconds copy is lifted another 0.01
constexpr double kHourHandBottom = 0.24;
constexpr double kMinuteHandBottom = 0.28;
constexpr double kSecondsHandBottom = 0.32;
constexpr double kHandThickness = 0.02;
constexpr double kCentreCapBottom = kSecondsHandBottom + kHandThickness + 0.005;

// Radii.
constexpr double kCaseRadius = 3.07;
constexpr double kBezelInner = 2.72;
constexpr double kChapterInner = 2.35;
constexpr double kNumeralRadius = 2.59;  // outside the minute track
constexpr double kNumeralHeight = 0.2;
constexpr double kSubDialRadius = 0.52;
constexpr double kSubDialInner = 0.44;
constexpr double kInnerWallRadius = 2.75;

// Where the renderer puts things, in the dial frame.
constexpr Vec2 kSubDials[] = {{-1.95, 0}, {1.85, 0}, {0, -1.9}};
// The wheel m2 (10 degrees a frame one way) and the small wheel's copy at 3 o'clock (12 the
// other way) mesh: pitch circles touching on the line between them, radii as 12 to 10.
constexpr Vec2 kWheelM2Pivot{-0.5, -0.6};
constexpr Vec2 kSmallGearPivot{1, 0};
constexpr int kWheelM2Teeth = 24;
constexpr int kSmallGearTeeth = 20;
constexpr double kWheelM2Rate = 10, kSmallGearRate = 12;
// The date's text box: its origin, where the renderer sets the digits, turned 40 degrees.
constexpr Vec2 kDateOrigin{1.1, -1.4};
constexpr double kDateTurn = 40.0;
constexpr double kDateHeight = 0.6 * 0.68;  // 0.6 em, digits about 0.68 em tall
constexpr double kDateHalfWidth = 0.36;
constexpr double kDateHalfHeight = 0.27;
constexpr double kDateFrameWidth = 0.05;

constexpr int kCaseSegments = 72;
// Marks at least about a pixel wide on a 1024 x 768 screen at the smallest pulse, so that a
// tilted watch shows them as lines and not as dashes.
constexpr double kMarkHalfWidth = 0.013;

Vec2 dateCentre()
{
    return kDateOrigin + rotateClockwise({0, kDateHeight / 2}, degrees(kDateTurn));
}

void addCase(Mesh& mesh)
{
    // Caseback, the belly of the middle, up to the bezel's seat.
    lathe(mesh,
          {{0, kCasebackZ},
           {1.6, kCasebackZ},
           {2.45, -0.87, true},
           {2.85, -0.79, true},
           {2.98, -0.66, true},
           {3.04, -0.48, true},
           {kCaseRadius, -0.25, true},
           {3.06, 0.0, true},
           {3.04, 0.18}},
          {kCaseSegments});
    // The inside of the case, seen through the open dial.
    lathe(mesh, {{kInnerWallRadius, kChapterRingBottom}, {kInnerWallRadius, kBasePlateZ}}, {kCaseSegments});
}

void addCrown(Mesh& mesh)
{
    Mesh crown;
    const GearSpec knurl{.teeth = 20, .tipRadius = 0.3, .rootRadius = 0.27};
    extrude(crown, gearShape(knurl),
            {.bottom = 0.2, .top = 0.5, .topCap = false, .bottomCap = false, .smoothAngle = degrees(20)});
    lathe(crown, {{0.27, 0.5}, {0.2, 0.55, true}, {0, 0.56}}, {20});
    lathe(crown, {{0.27, 0.2}, {0.13, 0.2}, {0.13, 0.0}}, {20});
    Affine alongX;
    alongX.m = {0, 0, 1, 0, 1, 0, -1, 0, 0};
    mesh.append(crown, alongX.then(Affine::translation({3.0, 0, -0.25})));
}

void addNumerals(Mesh& mesh, const WatchFonts& fonts, int curveSteps)
{
    constexpr int kHours = 24;
    for (int hour = 1; hour <= kHours; ++hour) {
        Vec2 at = polar(kNumeralRadius, kPi / 2 - 2 * kPi * hour / kHours);
        Shape text = fonts.numerals.text(std::to_string(hour), kNumeralHeight, curveSteps);
        for (Contour& c : text) {
            c = transformed(c, at, 0);
        }
        extrude(
            mesh, text,
            {.bottom = kChapterRingTop, .top = kNumeralTop, .bottomCap = false, .smoothAngle = degrees(30)});
    }
}

// The minute track inside the hour numerals: sixty marks, every fifth a round dot, so that
// minutes and seconds read off the track and not from the 24 numerals; a dot beside a numeral
// does not read as a minus sign the way a bar does.
void addMinuteTicks(Mesh& mesh)
{
    constexpr int kTicks = 60;
    constexpr double kTickLength = 0.06, kDotRadius = 0.048;
    constexpr double kTrackInner = kChapterInner + 0.015;
    const Extrusion raised{.bottom = kChapterRingTop, .top = kChapterRingTop + 0.01, .bottomCap = false};
    for (int i = 0; i < kTicks; ++i) {
        double angle = 2 * kPi * i / kTicks;
        if (i % 5 == 0) {
            extrude(mesh, {circleContour(rotateClockwise({0, kTrackInner + kDotRadius}, angle), kDotRadius, 8)},
                    raised);
        } else {
            Vec2 at = rotateClockwise({0, kTrackInner + kTickLength / 2}, angle);
            extrude(mesh, {rectangleContour(at, 1.4 * kMarkHalfWidth, kTickLength / 2, angle)}, raised);
        }
    }
}

void addSubDialMarkers(Mesh& mesh)
{
    constexpr int kMarkers = 12;
    for (Vec2 centre : kSubDials) {
        for (int i = 0; i < kMarkers; ++i) {
            double angle = 2 * kPi * i / kMarkers;
            double length = i % 3 == 0 ? 0.1 : 0.06;
            Vec2 at = centre + rotateClockwise({0, kSubDialInner - 0.02 - length / 2}, angle);
            extrude(mesh, {rectangleContour(at, kMarkHalfWidth * 1.3, length / 2, angle)},
                    {.bottom = kSubDialFloorZ, .top = kSubDialFloorZ + 0.012, .bottomCap = false});
        }
    }
}

void addDateFrame(Mesh& mesh)
{
    double turn = degrees(kDateTurn);
    Shape frame{rectangleContour(dateCentre(), kDateHalfWidth + kDateFrameWidth,
                                 kDateHalfHeight + kDateFrameWidth, turn),
                rectangleContour(dateCentre(), kDateHalfWidth, kDateHalfHeight, turn)};
    extrude(mesh, frame, {.bottom = kDatePlateZ, .top = kDateFrameTop, .bottomCap = false});
}

// Gold jewel settings over the pivots of the wheels. Only round parts stand in the open
// works: anything long and radial there would read as another hand.
void addPivotSettings(Mesh& mesh)
{
    const Vec2 pivots[] = {{1, 0}, {-1.1, 1.4}, {-0.5, -0.6}, {-1, -1.7}, {0.5, -0.5}, {-0.4, 1.3}};
    for (Vec2 at : pivots) {
        Mesh setting;
        lathe(setting,
              {{0.09, kSettingBottom},
               {0.09, kSettingTop},
               {0.06, kSettingTop},
               {0.045, kSettingTop + 0.012, true},
               {0, kSettingTop + 0.015}},
              {14});
        mesh.append(setting, Affine::translation({at.x, at.y, 0}));
    }
}

// Slotted screws holding the base plate, where the open dial shows bare plate between the wheels.
void addPlateScrews(Mesh& mesh)
{
    const Vec2 places[] = {{0.95, 1.25}, {1.6, 0.85}, {-1.5, -1.0}};
    double slot = 0.4;
    for (Vec2 at : places) {
        addScrewHead(mesh, at, kBasePlateZ, 0.12, slot);
        slot += 1.1;
    }
}

// A polished dome over the hands' arbor, so the hands meet under a cap and not over a bare pin.
void addCentreCap(Mesh& mesh)
{
    lathe(mesh,
          {{0.075, kCentreCapBottom},
           {0.075, kCentreCapBottom + 0.012, true},
           {0.05, kCentreCapBottom + 0.03, true},
           {0, kCentreCapBottom + 0.036}},
          {16});
}

Mesh caseAndWorks(const WatchFonts& fonts)
{
    constexpr std::size_t kBudget = 8542;
    Mesh mesh;
    for (int steps = 4; steps >= 1; --steps) {
        mesh = Mesh{};
        addCase(mesh);
        addLugs(mesh, {{{2.75, -0.55}, {3.2, -0.6}, {3.38, -0.53}, {3.46, -0.4}, {3.44, -0.27},
                        {3.33, -0.14}, {3.12, 0.0}, {2.93, 0.09}, {2.75, 0.13}},
                       0.26, 2.6, 0.7});
        addCrown(mesh);
        addMinuteTicks(mesh);
        addSubDialMarkers(mesh);
        addDateFrame(mesh);
        addPivotSettings(mesh);
        addPlateScrews(mesh);
        addCentreCap(mesh);
        addNumerals(mesh, fonts, steps);
        if (mesh.triangles().size() <= kBudget) {
            break;
        }
    }
    return mesh;
}

Mesh floors(const WatchFonts&)
{
    Mesh mesh;
    flatRing(mesh, 0, kInnerWallRadius, kBasePlateZ, true, 48);
    for (Vec2 c : kSubDials) {
        Mesh floor;
        lathe(floor, {{kSubDialRadius, kSubDialFloorZ}, {0.3, kSubDialFloorZ}, {0, kSubDialFloorZ}}, {32});
        mesh.append(floor, Affine::translation({c.x, c.y, 0}));
    }
    // The date's plate ends under the frame's outer edge: a plate edge of its own beside the
    // frame would show as a second, dark outline that breaks into dashes on a tilted watch.
    double turn = degrees(kDateTurn);
    extrude(mesh,
            {rectangleContour(dateCentre(), kDateHalfWidth + kDateFrameWidth, kDateHalfHeight + kDateFrameWidth, turn)},
            {.bottom = kDatePlateZ - 0.03, .top = kDatePlateZ, .bottomCap = false});
    return mesh;
}

Mesh dial(const WatchFonts&)
{
    Mesh mesh;
    lathe(mesh,
          {{kBezelInner + 0.01, kChapterRingTop},
           {kChapterInner, kChapterRingTop},
           {kChapterInner, kChapterRingBottom}},
          {60});
    for (Vec2 c : kSubDials) {
        Mesh ring;
        lathe(ring,
              {{kSubDialRadius, kSubDialFloorZ - 0.01},
               {kSubDialRadius, kSubDialRingTop},
               {kSubDialInner, kSubDialRingTop}},
              {30});
        mesh.append(ring, Affine::translation({c.x, c.y, 0}));
    }
    return mesh;
}

Mesh bezel(const WatchFonts&)
{
    Mesh mesh;
    // Two profile pieces, a rounded crest between them, and many steps round: a smooth rim.
    lathe(mesh, {{3.06, 0.18}, {2.93, 0.46, true}, {kBezelInner, 0.21}}, {76});
    return mesh;
}

// Without reflections a hand shows the part of the gold picture that `uvOrigin` picks: each
// hand its own shade, so that hands that cross still read apart.
Mesh hand(const HandSpec& spec, double bottom, Vec2 uvOrigin)
{
    Mesh mesh;
    extrude(mesh, {handOutline(spec)},
            {.bottom = bottom,
             .top = bottom + kHandThickness,
             .bottomCap = false,
             .smoothAngle = degrees(30),
             .uvScale = 0.04,
             .uvOrigin = uvOrigin});
    return mesh;
}

Mesh hourHand(const WatchFonts&)
{
    const HandSpec s{.length = 2.15, .halfWidth = 0.17, .widestAt = 0.55, .neckHalfWidth = 0.04,
                     .bossRadius = 0.11, .tail = 0.22, .tailHalfWidth = 0.04, .bladeSegments = 5,
                     .bossSegments = 3};
    return hand(s, kHourHandBottom, kRichGold);
}

Mesh minuteHand(const WatchFonts&)
{
    // A baton, as broad at the minute track as near the boss: plainly not the seconds needle.
    const HandSpec s{.length = 2.4, .halfWidth = 0.1, .widestAt = 0.55, .tipHalfWidth = 0.065,
                     .neckHalfWidth = 0.06, .bossRadius = 0.11, .tail = 0.3, .tailHalfWidth = 0.05,
                     .bladeSegments = 5, .bossSegments = 3};
    return hand(s, kMinuteHandBottom, kWarmGold);
}

Mesh secondsHand(const WatchFonts&)
{
    const HandSpec s{.length = 2.46, .halfWidth = 0.016, .widestAt = 0.2, .neckHalfWidth = 0.014,
                     .bossRadius = 0.07, .tail = 0.45, .tailHalfWidth = 0.016, .counterweightRadius = 0.08,
                     .bladeSegments = 2, .bossSegments = 1, .counterweightSegments = 3, .bladeDiscRadius = 0.14,
                     .bladeDiscAt = 0.8, .bladeDiscSegments = 4};
    return hand(s, kSecondsHandBottom, kBrightGold);
}

Mesh smallHand(const WatchFonts&)
{
    const HandSpec s{.length = 0.4, .halfWidth = 0.03, .widestAt = 0.55, .neckHalfWidth = 0.012,
                     .bossRadius = 0.045, .tail = 0.1, .tailHalfWidth = 0.012, .bladeSegments = 4,
                     .bossSegments = 4};
    Mesh mesh = hand(s, kSmallHandBottom, kWarmGold);
    lathe(mesh,
          {{0.03, kSmallHandBottom + kHandThickness},
           {0.02, kSmallHandBottom + kHandThickness + 0.01, true},
           {0, kSmallHandBottom + kHandThickness + 0.012}},
          {10});
    return mesh;
}

// A wheel of the train on its pivot: spoked wheel, pinion below, arbor.
Mesh trainWheel(const GearSpec& wheel, double wheelBottom, double pinionRadius)
{
    constexpr double kWheelThickness = 0.03;
    Mesh mesh;
    extrude(mesh, gearShape(wheel),
            {.bottom = wheelBottom,
             .top = wheelBottom + kWheelThickness,
             .bottomCap = false,
             .smoothAngle = degrees(20)});
    const GearSpec pinion{.teeth = 6, .tipRadius = pinionRadius, .rootRadius = pinionRadius * 0.7,
                          .tooth = ToothForm::Plain};
    extrude(mesh, gearShape(pinion),
            {.bottom = kBasePlateZ,
             .top = wheelBottom,
             .topCap = false,
             .bottomCap = false,
             .smoothAngle = degrees(20)});
    lathe(mesh, {{0.035, wheelBottom}, {0.035, wheelBottom + 0.06}, {0.0, wheelBottom + 0.07}}, {8});
    return mesh;
}

double pairDistance() { return length(kSmallGearPivot - kWheelM2Pivot); }

GearSpec smallGearSpec()
{
    return pitched({.teeth = kSmallGearTeeth, .tooth = ToothForm::Blunt, .spokes = 4, .rimWidth = 0.06,
                    .hubRadius = 0.09, .spokeWidth = 0.05, .windowArcSegments = 2},
                   pairDistance() * kWheelM2Rate / (kWheelM2Rate + kSmallGearRate));
}

Mesh wheelM2(const WatchFonts&)
{
    GearSpec g = pitched({.teeth = kWheelM2Teeth, .tooth = ToothForm::Blunt, .spokes = 3, .rimWidth = 0.07,
                          .hubRadius = 0.1, .spokeWidth = 0.06, .windowArcSegments = 2},
                         pairDistance() * kSmallGearRate / (kWheelM2Rate + kSmallGearRate));
    g.phase = meshingPhase(smallGearSpec(), kSmallGearPivot, kWheelM2Teeth, kWheelM2Pivot);
    // Just under its partner, between the flattened copies at the centre and the small copy
    // beside it, so it meets its partner's teeth and passes the others.
    return trainWheel(g, -0.105, 0.12);
}

Mesh wheelM1(const WatchFonts&)
{
    const GearSpec g{.teeth = 12, .tipRadius = 0.48, .rootRadius = 0.42, .tooth = ToothForm::Plain, .spokes = 3,
                     .rimWidth = 0.06, .hubRadius = 0.09, .spokeWidth = 0.05, .windowArcSegments = 4};
    return trainWheel(g, -0.06, 0.1);
}

Mesh balance(const WatchFonts&)
{
    Mesh mesh;
    constexpr double kRimInner = 0.5, kRimOuter = 0.58;
    extrude(mesh, {circleContour({0, 0}, kRimOuter, 20), circleContour({0, 0}, kRimInner, 20)},
            {.bottom = kBalanceBottom, .top = kBalanceTop, .bottomCap = false, .smoothAngle = degrees(30)});
    extrude(mesh, {rectangleContour({0, 0}, 0.03, (kRimInner + kRimOuter) / 2, 0)},
            {.bottom = kBalanceBottom + 0.01, .top = kBalanceTop - 0.01, .bottomCap = false});
    extrude(mesh, {circleContour({0, 0}, 0.07, 8)},
            {.bottom = kBalanceBottom - 0.01,
             .top = kBalanceTop + 0.005,
             .bottomCap = false,
             .smoothAngle = degrees(50)});
    // The hairspring: a flat spiral strip over the arms.
    constexpr int kSpiralPoints = 28;
    constexpr double kTurns = 2.5, kInner = 0.12, kOuter = 0.38, kStrip = 0.012;
    Contour spiral;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < kSpiralPoints; ++i) {
            int k = side == 0 ? i : kSpiralPoints - 1 - i;
            double t = double(k) / (kSpiralPoints - 1);
            double r = kInner + (kOuter - kInner) * t + (side == 0 ? 0 : kStrip);
            spiral.push_back(polar(r, 2 * kPi * kTurns * t));
        }
    }
    extrude(mesh, {spiral},
            {.bottom = kBalanceTop + 0.002, .top = kBalanceTop + 0.006, .bottomCap = false, .sides = false});
    return mesh;
}

Mesh balanceBridge(const WatchFonts&)
{
    // A ring over the balance's rim that guards it; nothing radial, so it never reads as a hand.
    Mesh mesh;
    lathe(mesh, {{0.7, kCockBottom}, {0.7, kCockTop}, {0.63, kCockTop}}, {21});
    return mesh;
}

Mesh smallGear(const WatchFonts&)
{
    // Below its pivot: the full-size copy at 3 o'clock passes under the date plate and under the
    // copy flattened to a fifth at the centre, where they overlap.
    Mesh mesh;
    extrude(mesh, gearShape(smallGearSpec()),
            {.bottom = -0.065, .top = -0.04, .bottomCap = false, .smoothAngle = degrees(20)});
    return mesh;
}

struct GroupRecipe {
    const char* name;
    int material;
    std::size_t triangles;
    Mesh (*build)(const WatchFonts&);
};

enum MaterialIndex { kGold, kWhite, kGray, kMetal };

constexpr GroupRecipe kGroups[] = {
    {"g1", kGold, 8542, caseAndWorks}, {"gray", kGray, 384, floors},         {"hptr", kGold, 72, hourHand},
    {"m2", kMetal, 444, wheelM2},      {"m1", kMetal, 348, wheelM1},         {"m3", kMetal, 222, balance},
    {"mptr", kGold, 72, minuteHand},   {"sPart", kMetal, 84, balanceBridge}, {"smPtr", kGold, 104, smallHand},
    {"white", kWhite, 624, dial},      {"shestern", kMetal, 512, smallGear}, {"sPtr", kGold, 64, secondsHand},
    {"obod", kGold, 306, bezel},
};

constexpr std::size_t kVertices = 8073;

}  // namespace

WatchModel buildVarnholt(const WatchFonts& fonts)
{
    WatchModel model;
    model.materials = {
        {"gold",
         {251, 251, 251},
         {204, 204, 204},
         {255, 255, 255},
         {255, 255, 255},
         0,
         ".\\gold-Modified.bmp"},
        {"white", {94, 113, 103}, {26, 26, 26}, {253, 253, 253}, {21, 21, 21}, 50, ""},
        {"gray", {0, 43, 121}, {29, 29, 29}, {0, 0, 0}, {0, 0, 0}, 0, ""},
        {"metal",
         {255, 255, 255},
         {204, 204, 204},
         {255, 255, 255},
         {255, 255, 255},
         0,
         ".\\dark_me-Modified.bmp"},
    };
    // Dial frame to model frame: x stays, the dial's up becomes +y, 12 o'clock becomes -z.
    Affine toModel;
    toModel.m = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    for (const GroupRecipe& recipe : kGroups) {
        Group group{recipe.name, recipe.material, recipe.triangles, recipe.build(fonts)};
        group.mesh.transform(toModel);
        model.groups.push_back(std::move(group));
    }
    model.vertexTarget = kVertices;
    return model;
}
