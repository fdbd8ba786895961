/*
 * Draws a watch model by walking its groups in number order against a per-model table of matrix
 * and draw rows, sorted by group. A group with rows runs them in order, usually push, placement, a
 * rotation whose angle comes from the hands, the frame counter or the balance, a draw and a pop;
 * any other group is drawn in place. The date text goes first, under its own pushed matrix.
 * drawWatch0 and drawWatch1 differ only in the table and date placement they pass.
 */
#include "saver/scene/watch_renderers.h"

#include "saver/model/model_drawing.h"
#include "saver/scene/matrix_step.h"

#include <GL/gl.h>

#include <iterator>

namespace {

// Where a rotation's angle comes from. Frame and Balance turn only when gear animation is on.
enum class Angle : uint8_t { Second, Minute, Hour, SubHour, Frame, Balance };
// Push and Pop pair within each group's rows, so every group leaves the matrix as it found it.
enum class Op : uint8_t { Push, Pop, Translate, Scale, Rotate, Draw, UpdateBalance };
// Sphere mapping of a draw: always on, or as the reflection setting says.
enum class Sphere : uint8_t { On, Reflected };

// One row of a table; group names the model group the row belongs to and must not decrease along
// the table.
struct RenderStep {
    int32_t group;
    Op op;
    float x = 0, y = 0, z = 0;  // offset, factors or rotation axis
    Angle angle = Angle::Frame;
    // gear(10, 1, 3, ...) at a frame counter of 300 turns 100 degrees; the default 1 / 1 passes
    // the source angle through.
    float multiplier = 1, divisor = 1;  // rotation angle = source * multiplier / divisor
    Sphere sphere = Sphere::On;
};

constexpr RenderStep push(int32_t g) { return {g, Op::Push}; }
constexpr RenderStep pop(int32_t g) { return {g, Op::Pop}; }
constexpr RenderStep translate(int32_t g, float x, float y, float z) {
    return {g, Op::Translate, x, y, z};
}
constexpr RenderStep scale(int32_t g, float x, float y, float z) { return {g, Op::Scale, x, y, z}; }
// A hand or balance rotation: the source angle as it is, multiplier and divisor left at 1.
constexpr RenderStep turn(int32_t g, Angle angle, float x, float y, float z) {
    return {g, Op::Rotate, x, y, z, angle};
}
// A gear turned by multiplier * F / divisor degrees.
constexpr RenderStep gear(int32_t g, float multiplier, float divisor, float x, float y, float z) {
    return {g, Op::Rotate, x, y, z, Angle::Frame, multiplier, divisor};
}
// Every field before sphere is spelled out because aggregate initialisation fills members in
// declaration order.
constexpr RenderStep draw(int32_t g, Sphere sphere) {
    return {g, Op::Draw, 0, 0, 0, Angle::Frame, 1, 1, sphere};
}
constexpr RenderStep updateBalance(int32_t g) { return {g, Op::UpdateBalance}; }

constexpr Sphere R = Sphere::Reflected;
constexpr Sphere On = Sphere::On;

// Model 0, dial facing +Y: hands turn about -Y. Groups without rows are drawn plainly, with 1.
constexpr RenderStep watch0Steps[] = {
    push(2), turn(2, Angle::Hour, 0, -1, 0), draw(2, R), pop(2),
    push(3), translate(3, -0.5f, 0, 0.6f), gear(3, 10, 1, 0, 1, 0), draw(3, R), pop(3),
    push(4), translate(4, -1.1f, 0, -1.4f), gear(4, 20, 1, 0, 1, 0), draw(4, R), pop(4),
    updateBalance(5), push(5), turn(5, Angle::Balance, 0, -1, 0), draw(5, On), pop(5),
    push(6), turn(6, Angle::Minute, 0, -1, 0), draw(6, R), pop(6),
    // small seconds at 9, a fixed hand at 3, the 12-hour sub-dial at 6
    push(8), translate(8, -1.95f, 0.01f, 0), turn(8, Angle::Second, 0, -1, 0), draw(8, R), pop(8),
    push(8), translate(8, 1.85f, 0, 0), draw(8, R), pop(8),
    push(8), translate(8, 0, 0, 1.9f), turn(8, Angle::SubHour, 0, -1, 0), draw(8, R), pop(8),
    // one gear drawn seven times
    push(10), translate(10, 1, 0, 0), gear(10, 12, 1, 0, -1, 0), draw(10, R), pop(10),
    push(10), scale(10, 0.7f, 0.2f, 0.7f), gear(10, 2, 1, 0, 1, 0), draw(10, On),
    translate(10, 0, -0.3f, 0), scale(10, 1.1f, 1, 1.1f), gear(10, 1, 2, 0, -1, 0), draw(10, On),
    pop(10),
    push(10), translate(10, -1, 0, 1.7f), scale(10, 0.85f, 1, 0.85f), gear(10, 1, 3, 0, -1, 0),
    draw(10, On), pop(10),
    push(10), translate(10, -1.7f, 0.05f, 1.5f), scale(10, 0.5f, 3, 0.5f), gear(10, 1, 1, 0, 1, 0),
    draw(10, On), pop(10),
    push(10), translate(10, 0.5f, -0.1f, 0.5f), scale(10, 0.5f, 0.5f, 0.5f), gear(10, 42, 1, 0, 1, 0),
    draw(10, On), pop(10),
    push(10), translate(10, -0.4f, -0.2f, -1.3f), scale(10, 0.5f, 0.5f, 0.5f), gear(10, 2, 1, 0, 1, 0),
    draw(10, On), pop(10),
    push(11), turn(11, Angle::Second, 0, -1, 0), draw(11, R), pop(11),
};

// Model 1, dial facing +Z: hands turn about -Z.
constexpr RenderStep watch1Steps[] = {
    push(12), translate(12, -2.7f, 0.3f, 0), gear(12, 12, 1, 0, 0, 1), draw(12, R), pop(12),
    push(13), translate(13, 0.1f, -2.45f, 0), gear(13, 5, 1, 0, 0, 1), draw(13, R), pop(13),
    // scaled before the offset, so the offset shrinks with the gear
    push(13), scale(13, 0.65f, 0.65f, 0.65f), translate(13, 3.3f, 4.3f, 0.3f),
    gear(13, 9, 1, 0, 0, -1), draw(13, R), pop(13),
    // one gear drawn nine times, from the centre outwards
    push(14), gear(14, 2, 1, 0, 0, 1.1f), draw(14, R), pop(14),
    push(14), translate(14, 0, 0, -0.1f), scale(14, 0.5f, 0.5f, 5.65f), gear(14, 1, 1, 0, 0, 1.1f),
    draw(14, R), pop(14),
    push(14), translate(14, 1.3f, 2.3f, -0.1f), scale(14, 1.2f, 1.2f, 1), gear(14, 1, 1, 0, 0, 1.1f),
    draw(14, R), pop(14),
    push(14), translate(14, 2.3f, -2, -0.3f), scale(14, 0.8f, 0.8f, 1), gear(14, 1, 1, 0, 0, -1.1f),
    draw(14, R), pop(14),
    push(14), translate(14, 2.2f, -1, -0.2f), scale(14, 0.8f, 0.8f, 1), gear(14, 1, 1, 0, 0, 1.1f),
    draw(14, R), pop(14),
    push(14), translate(14, 2.3f, 0, -0.2f), scale(14, 1.2f, 1.2f, 1.5f), gear(14, 2, 1, 0, 0, 1.1f),
    draw(14, R), pop(14),
    push(14), translate(14, 2.2f, 0, -0.2f), scale(14, 0.5f, 0.5f, 1.5f), gear(14, 3, 1, 0, 0, 1.1f),
    draw(14, R), pop(14),
    push(14), translate(14, -1.8f, 1, -0.6f), scale(14, 1.1f, 1.1f, 1), gear(14, 2, 1, 0, 0, -1.1f),
    draw(14, R), pop(14),
    push(14), translate(14, -0.4f, 2.2f, -0.2f), scale(14, 1.1f, 1.1f, 1), gear(14, 2, 1, 0, 0, -1.1f),
    draw(14, R), pop(14),
    push(15), turn(15, Angle::Minute, 0, 0, -1), draw(15, R), pop(15),
    push(16), turn(16, Angle::Hour, 0, 0, -1), draw(16, R), pop(16),
    push(17), turn(17, Angle::Second, 0, 0, -1), draw(17, R), pop(17),
};

// Where the date digits go: the font builds them in its XY plane at the origin.
constexpr MatrixStep watch0DatePlacement[] = {
    {MatrixStep::Kind::Rotate, 90, -1, 0, 0},  // into the dial plane, facing +Y
    {MatrixStep::Kind::Translate, 0, 1.1f, -1.4f, 0.05f},
    {MatrixStep::Kind::Scale, 0, 0.6f, 0.6f, 0.6f},
    {MatrixStep::Kind::Rotate, 40, 0, 0, -1},
};
// Model 1's dial already lies in the font's XY plane, so its date needs no rotation, only an
// offset and a size.
constexpr MatrixStep watch1DatePlacement[] = {
    {MatrixStep::Kind::Translate, 0, 4.0f, -0.35f, 0.15f},
    {MatrixStep::Kind::Scale, 0, 1.2f, 1.2f, 1.2f},
};

// Half-open ranges over one model's row table and date placement.
struct WatchRenderer {
    const RenderStep* steps;
    const RenderStep* stepsEnd;
    const MatrixStep* date;
    const MatrixStep* dateEnd;
};

constexpr WatchRenderer watch0{std::begin(watch0Steps), std::end(watch0Steps),
                               std::begin(watch0DatePlacement), std::end(watch0DatePlacement)};
constexpr WatchRenderer watch1{std::begin(watch1Steps), std::end(watch1Steps),
                               std::begin(watch1DatePlacement), std::end(watch1DatePlacement)};

// The angle a Rotate row scales; a value outside the enum gives 0.
float sourceAngle(Angle angle, const WatchInput& watch, const BalanceState& balance) {
    switch (angle) {
    case Angle::Second: return watch.hands.second;
    case Angle::Minute: return watch.hands.minute;
    case Angle::Hour: return watch.hands.hour;
    case Angle::SubHour: return watch.hands.subHour;
    case Angle::Frame: return watch.frameAngle;
    case Angle::Balance: return balance.balanceAngle;
    }
    return 0;
}

bool animatedOnly(Angle angle) { return angle == Angle::Frame || angle == Angle::Balance; }

// Runs one table row against GL. A Rotate driven by the frame counter or the balance is skipped
// outright while gear animation is off, leaving that part at its rest pose, yet the hands still
// turn and UpdateBalance still advances the balance, so it resumes mid-swing. A Draw with
// Sphere::On always maps with 1; Reflected takes the settings' isReflected.
void runStep(const RenderStep& step, const WatchInput& watch, BalanceState& balance) {
    const Settings& settings = watch.settings;
    switch (step.op) {
    case Op::Push: glPushMatrix(); break;
    case Op::Pop: glPopMatrix(); break;
    case Op::Translate: glTranslatef(step.x, step.y, step.z); break;
    case Op::Scale: glScalef(step.x, step.y, step.z); break;
    case Op::Rotate:
        if (settings.isAnimated != 0 || !animatedOnly(step.angle)) {
            float angle = sourceAngle(step.angle, watch, balance) * step.multiplier / step.divisor;
            glRotatef(angle, step.x, step.y, step.z);
        }
        break;
    case Op::Draw: {
        int32_t sphereMap = step.sphere == Sphere::On ? 1 : settings.isReflected;
        drawModelGroup(watch.model, step.group, sphereMap, settings.getDrawMode());
        break;
    }
    case Op::UpdateBalance: advanceBalance(balance); break;
    }
}

// The placement rows are multiplied on in listed order, between a push and a pop so they never
// reach the model's groups.
void drawDate(const WatchRenderer& renderer, const WatchInput& watch) {
    glPushMatrix();
    for (const MatrixStep* step = renderer.date; step != renderer.dateEnd; ++step) {
        applyMatrixStep(*step);
    }
    watch.dateFont->setText(watch.dateText);
    watch.dateFont->drawText();
    glPopMatrix();
}

// The date first, then every group in file order: a group with rows in the table runs them,
// any other is drawn in place with sphere mapping.
void drawWatch(const WatchRenderer& renderer, const WatchInput& watch, BalanceState& balance) {
    // Without a font no date is drawn; the groups still are.
    if (watch.dateFont) {
        drawDate(renderer, watch);
    }
    // The row pointer carries across groups, so the table is read through once per call.
    const RenderStep* step = renderer.steps;
    // Rows for group numbers at or past the model's groupCount are never reached.
    for (int32_t group = 0; group < watch.model.groupCount(); ++group) {
        // Rows numbered below the current group, a negative group or one listed out of order, are
        // passed over and never run.
        while (step != renderer.stepsEnd && step->group < group) {
            ++step;
        }
        // A group with no rows, such as 0, 1, 7 and 9 of model 0, is drawn plainly with sphere
        // mapping 1.
        if (step == renderer.stepsEnd || step->group != group) {
            drawModelGroup(watch.model, group, 1, watch.settings.getDrawMode());
            continue;
        }
        // Runs each consecutive row of this group; the pointer stops on the first row of a later
        // group.
        for (; step != renderer.stepsEnd && step->group == group; ++step) {
            runStep(*step, watch, balance);
        }
    }
}

}  // namespace

// Model 0's table holds one UpdateBalance row, in group 5, so each call moves the balance by one
// step when the model has that group.
void drawWatch0(const WatchInput& watch, BalanceState& balance) { drawWatch(watch0, watch, balance); }
void drawWatch1(const WatchInput& watch, BalanceState& balance) { drawWatch(watch1, watch, balance); }
