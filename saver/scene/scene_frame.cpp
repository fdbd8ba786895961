#include "saver/scene/scene_frame.h"

#include "saver/scene/scene_lights.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {

struct Camera {
    double eye[3];
    double centre[3];
    double up[3];
};

// Model 0 is looked down on at 45 degrees (its dial faces +Y), from far enough back that its
// case and lugs stay on the screen, with a little to spare, when the pulse and the drift bring
// it largest and nearest under any motion; on a 4:3, 16:9 or portrait screen alike, as the view
// keeps 45 degrees across the narrower side. Model 1 is looked at from the front and a little
// below (its dial faces +Z).
constexpr Camera cameras[] = {
    {{0, 14.1, 14.1}, {0, 0, 0}, {0, 1, 0}},
    {{0, -10, 30}, {0, 0, 0}, {0, 1, 0}},
};
constexpr int32_t watchTypeCount = 2;

// What the scene itself keeps from frame to frame: the swinging light and model 0's balance.
struct SceneWorks {
    SceneLights lights;
    BalanceState balance;
};

SceneWorks& sceneWorks() {
    static SceneWorks works;
    return works;
}

bool knownWatch(int32_t watchType) { return watchType >= 0 && watchType < watchTypeCount; }

// One watch: camera, lights, motion and renderer, each moving on by one frame.
void drawScene(const FrameInput& frame, SceneWorks& works) {
    const int32_t watchType = frame.settings.WatchType;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (knownWatch(watchType)) {
        const Camera& camera = cameras[watchType];
        gluLookAt(camera.eye[0], camera.eye[1], camera.eye[2], camera.centre[0], camera.centre[1],
                  camera.centre[2], camera.up[0], camera.up[1], camera.up[2]);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    updateLights(works.lights, watchType);
    frame.motion.applyMotion(watchType);
    if (frame.model && knownWatch(watchType)) {
        const WatchInput watch{*frame.model, frame.settings, frame.dateFont, frame.dateText, frame.hands, frame.frameAngle};
        (watchType == 0 ? drawWatch0 : drawWatch1)(watch, works.balance);
    }
}

bool sameSize(const Viewport& a, const Viewport& b) { return a.width == b.width && a.height == b.height; }

// The pixels of one view into another of its size, through the fixed pipeline with nothing on
// that would change them; every state and matrix is put back.
void copyView(const Viewport& from, const Viewport& to) {
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glViewport(to.x, to.y, to.width, to.height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);  // the view's bottom-left corner
    glCopyPixels(from.x, from.y, from.width, from.height, GL_COLOR);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

}  // namespace

bool drawFrame(const FrameInput& frame) {
    SceneWorks& works = sceneWorks();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    if (frame.views.size() < 2) {
        drawScene(frame, works);
    } else {
        // Every view starts from the same moment; the last one drawn leaves the scene one frame
        // on. A view of a size drawn already shows the same picture, so it gets a copy.
        const SceneWorks worksBefore = works;
        const WatchMotion motionBefore = frame.motion;
        for (auto view = frame.views.begin(); view != frame.views.end(); ++view) {
            const auto drawn = std::find_if(frame.views.begin(), view, [&](const Viewport& v) { return sameSize(v, *view); });
            if (drawn != view) {
                copyView(*drawn, *view);
                continue;
            }
            works = worksBefore;
            frame.motion = motionBefore;
            applyView(*view);
            drawScene(frame, works);
        }
    }
    frame.frameAngle = advanceFrameCounter(frame.frameAngle);
    return true;
}
