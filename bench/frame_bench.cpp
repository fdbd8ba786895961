// The watch scene's cost on this GL: the start-up stages of a run in their order, then frames per
// second and processor time per frame of drawFrame, beside a bare loop that sends the same
// triangles with the same calls (the floor of immediate mode here).
//
// Usage: frame_bench WATCHTYPE [SECONDS per loop]. Needs DISPLAY, drawn full screen at its size
// (one watch per monitor); run by bench/run_frame_bench.sh, which starts the Xvfbs. With
// --paced-bare in place of SECONDS it runs the bare loop through the run's own main loop and frame
// pacing until it is sent SIGTERM (bench/run_paced_bench.sh measures it from outside, as it does
// the real program).

#include "saver/model/model_drawing.h"
#include "saver/runtime/display_modes.h"
#include "saver/runtime/gl_window.h"
#include "saver/runtime/hand_clock.h"
#include "saver/runtime/main_loop.h"
#include "saver/runtime/runtime_state.h"
#include "saver/runtime/watch_model_loading.h"
#include "saver/runtime/run_frame.h"
#include "platform/gl_context.h"
#include "platform/message_queue.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int benchResolution = 0;  // the desktop as it is: no mode change

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of the whole process: the GL's worker threads count too.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Resident memory of the process, in megabytes.
double residentMb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm && std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    if (statm) std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Small blocks and the large ones that malloc maps on their own.
double heapInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1 << 20);
}

void stage(const char* name, const std::function<bool()>& step) {
    const double start = wallSeconds(), processorStart = processorSeconds();
    const double residentBefore = residentMb(), heapBefore = heapInUseMb();
    const bool ok = step();
    std::printf("  %-28s %7.1f ms (%6.1f ms processor)  %+6.1f MB resident  %+6.1f MB heap%s\n", name,
                (wallSeconds() - start) * 1e3, (processorSeconds() - processorStart) * 1e3, residentMb() - residentBefore,
                heapInUseMb() - heapBefore, ok ? "" : "  FAILED");
    if (!ok) std::exit(1);
}

// One drawModelGroup call of a frame as the renderer made it.
struct RecordedDraw {
    GLfloat modelview[16];
    int32_t group, sphereMap, drawMode;
};

bool recording = false;
std::vector<RecordedDraw> recordedDraws;

}  // namespace

// The link step routes the renderers' calls of drawModelGroup through here (--wrap), so that one
// frame's draws can be recorded with their matrices. The names are the linker's, unmangled.
extern "C" void __real__Z14drawModelGroupRK5Modeliii(const Model& model, int32_t group,
                                                     int32_t sphereMap, int32_t drawMode);
extern "C" void __wrap__Z14drawModelGroupRK5Modeliii(const Model& model, int32_t group, int32_t sphereMap,
                                          int32_t drawMode) {
    if (recording) {
        RecordedDraw draw{{}, group, sphereMap, drawMode};
        glGetFloatv(GL_MODELVIEW_MATRIX, draw.modelview);
        recordedDraws.push_back(draw);
    }
    __real__Z14drawModelGroupRK5Modeliii(model, group, sphereMap, drawMode);
}

namespace {

struct Corner {
    GLfloat normal[3];
    GLfloat s, t;
    GLfloat position[3];
};

// Every group's corners laid out flat, ready to send without looking anything up.
std::vector<std::vector<Corner>> flatGroups(const Model& model) {
    std::vector<std::vector<Corner>> groups(model.groupCount());
    for (int32_t g = 0; g < model.groupCount(); ++g) {
        const ModelGroup& group = model.groups[g];
        for (int32_t i = 0; i < group.numTriangles; ++i) {
            const ModelTriangle& triangle = model.triangles[group.triangleIndices[i]];
            for (int c = 0; c < 3; ++c) {
                Corner corner{};
                std::memcpy(corner.normal, triangle.normals[c], sizeof corner.normal);
                corner.s = triangle.s[c];
                corner.t = triangle.t[c];
                std::memcpy(corner.position, model.vertices[triangle.vertexIndices[c]].position,
                            sizeof corner.position);
                groups[g].push_back(corner);
            }
        }
    }
    return groups;
}

// The floor: the recorded frame's draws with the same query, material, texture, generation,
// corner and restore calls, the corners from flat arrays, with nothing computed per frame. (The
// date's one list call and the light calls are left out: a few hundred triangles.)
void bareFrame(const Model& model, const std::vector<std::vector<Corner>>& groups) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    for (const RecordedDraw& draw : recordedDraws) {
        glLoadMatrixf(draw.modelview);
        GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
        const ModelGroup& group = model.groups[draw.group];
        applyMaterial(model, group);
        applySphereMap(draw.sphereMap);
        glBegin(static_cast<GLenum>(draw.drawMode));
        for (const Corner& c : groups[draw.group]) {
            glNormal3fv(c.normal);
            glTexCoord2f(c.s, c.t);
            glVertex3fv(c.position);
        }
        glEnd();
        texturing ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
    }
}

struct Rate {
    double framesPerSecond, processorMsPerFrame;
};

// Draws frames for `seconds`, swapping each, and keeps the message queue empty as the main
// loop does.
Rate measure(double seconds, const std::function<void()>& frame) {
    RuntimeState& state = runtimeState();
    double wallStart = wallSeconds(), cpuStart = processorSeconds();
    int frames = 0;
    while (wallSeconds() - wallStart < seconds) {
        platform::Message message;
        while (platform::peekMessage(message)) {
            platform::dispatchMessage(message);
        }
        frame();
        platform::swapBuffers(state.hDC);
        ++frames;
    }
    glFinish();
    double wall = wallSeconds() - wallStart, cpu = processorSeconds() - cpuStart;
    return {frames / wall, cpu * 1e3 / frames};
}

// The bare frame as the main loop's frame function, for the paced run.
std::vector<std::vector<Corner>> bareGroups;
bool drawBareFrame(RuntimeState& state) {
    bareFrame(*state.model, bareGroups);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WATCHTYPE [SECONDS]\n", argv[0]);
        return 2;
    }
    const int watchType = std::atoi(argv[1]);
    const bool pacedBare = argc > 2 && std::strcmp(argv[2], "--paced-bare") == 0;
    const double seconds = argc > 2 && !pacedBare ? std::atof(argv[2]) : 5.0;
    // "Quillomb.scr" is found by bare name through PATH, as in a run.
    std::string path = std::string(QUILLOMB_SCR_DIR) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);

    RuntimeState& state = runtimeState();
    Settings& settings = state.settingsRecord;
    std::snprintf(settings.pathToData, sizeof settings.pathToData, "%s", QUILLOMB_ASSETS_DIR "/");
    settings.WatchType = watchType;
    settings.resolution = benchResolution;
    settings.isAudioEnabled = 0;
    state.runMode = RunMode::Saver;
    state.fullscreen = true;

    const DisplayMode mode = displayModeFor(benchResolution);
    std::printf("model %d, %d x %d\nstart-up stages:\n", watchType, mode.width, mode.height);
    double start = wallSeconds();
    stage("model from the resources", [&] { return loadWatchModel(state); });
    stage("GL window and textures", [&] { return openGlWindow(" ", mode.width, mode.height, mode.colourBits); });
    stage("date font", [&] {
        state.dateFont = std::make_unique<OutlineFont>();
        state.dateFont->buildFont();
        return true;
    });
    stage("clock and motion", [&] {
        sampleClock(state, readClocks());
        state.motion.setMotionType(static_cast<uint8_t>(settings.RotationType));
        state.motion.setMotionSpeed(static_cast<float>(static_cast<uint32_t>(settings.Speed)));
        state.motion.setScaleMode(1);
        state.motion.setDriftMode(2);
        return true;
    });
    stage("first frame, swapped", [&] {
        drawRunFrame(state);
        platform::swapBuffers(state.hDC);
        glFinish();
        return true;
    });
    std::printf("  %-28s %7.1f ms (without the program's own loading)\n", "total",
                (wallSeconds() - start) * 1e3);

    recording = true;
    drawRunFrame(state);
    recording = false;
    std::vector<std::vector<Corner>> groups = flatGroups(*state.model);
    size_t corners = 0;
    for (const RecordedDraw& draw : recordedDraws) corners += groups[draw.group].size();
    std::printf("per frame: %zu monitor view(s), %zu group draws, %zu triangles\n",
                std::max<size_t>(state.views.size(), 1), recordedDraws.size(), corners / 3);
    std::fflush(stdout);
    if (pacedBare) {
        bareGroups = groups;
        runMainLoop(state, drawBareFrame);
        state.dateFont.reset();
        closeGlWindow();
        return 0;
    }

    // The two loops take turns, so that a change in the machine's load falls on both alike.
    const int rounds = 5;
    Rate ours{}, bare{};
    for (int round = 0; round < rounds; ++round) {
        Rate o = measure(seconds / rounds, [&] { drawRunFrame(state); });
        Rate b = measure(seconds / rounds, [&] { bareFrame(*state.model, groups); });
        ours = {ours.framesPerSecond + o.framesPerSecond / rounds,
                ours.processorMsPerFrame + o.processorMsPerFrame / rounds};
        bare = {bare.framesPerSecond + b.framesPerSecond / rounds,
                bare.processorMsPerFrame + b.processorMsPerFrame / rounds};
    }
    std::printf("drawFrame: %6.1f frames/s, %6.2f ms processor per frame\n", ours.framesPerSecond,
                ours.processorMsPerFrame);
    std::printf("bare loop: %6.1f frames/s, %6.2f ms processor per frame\n", bare.framesPerSecond,
                bare.processorMsPerFrame);
    std::printf("drawFrame against the bare loop: %+.1f %% frame rate, %+.1f %% processor per frame\n",
                (ours.framesPerSecond / bare.framesPerSecond - 1) * 100,
                (ours.processorMsPerFrame / bare.processorMsPerFrame - 1) * 100);

    state.dateFont.reset();
    closeGlWindow();
    return 0;
}
