#include "platform/sound.h"

#include "platform/shared_library.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// ~23 ms per callback at 44.1 kHz: small enough to start promptly, large enough never to starve.
constexpr Uint16 kCallbackFrames = 1024;

// The decoded samples and the read position. Only the audio thread touches it while the
// device is open; it is set before the device starts and cleared after it has closed.
struct Loop {
    Uint8* samples = nullptr;
    Uint32 length = 0;  // bytes, whole frames
    Uint32 position = 0;
};

Loop playing;
SDL_AudioDeviceID device = 0;

// The audio library is loaded when a sound starts and let go when it stops: a run without
// sound never has it, nor the sound-server libraries it pulls in, in its address space.
platform::SharedLibrary audioLibrary("libSDL2-2.0.so.0");

struct AudioFunctions {
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_Quit) quit;
    decltype(&SDL_SetHintWithPriority) setHintWithPriority;
    decltype(&SDL_RWFromConstMem) rwFromConstMem;
    decltype(&SDL_LoadWAV_RW) loadWav;
    decltype(&SDL_FreeWAV) freeWav;
    decltype(&SDL_OpenAudioDevice) openAudioDevice;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice;
};
AudioFunctions sdl;

bool loadAudioLibrary() {
    if (!audioLibrary.open()) return false;
    const bool complete =
        audioLibrary.resolve(sdl.initSubSystem, "SDL_InitSubSystem") &&
        audioLibrary.resolve(sdl.quitSubSystem, "SDL_QuitSubSystem") && audioLibrary.resolve(sdl.quit, "SDL_Quit") &&
        audioLibrary.resolve(sdl.setHintWithPriority, "SDL_SetHintWithPriority") &&
        audioLibrary.resolve(sdl.rwFromConstMem, "SDL_RWFromConstMem") &&
        audioLibrary.resolve(sdl.loadWav, "SDL_LoadWAV_RW") && audioLibrary.resolve(sdl.freeWav, "SDL_FreeWAV") &&
        audioLibrary.resolve(sdl.openAudioDevice, "SDL_OpenAudioDevice") &&
        audioLibrary.resolve(sdl.pauseAudioDevice, "SDL_PauseAudioDevice") &&
        audioLibrary.resolve(sdl.closeAudioDevice, "SDL_CloseAudioDevice");
    if (!complete) audioLibrary.close();
    return complete;
}

// Once the audio subsystem is down, nothing of the library runs any more.
void unloadAudioLibrary() {
    sdl.quit();
    audioLibrary.close();
}

void stopAudio() {
    sdl.quitSubSystem(SDL_INIT_AUDIO);
    unloadAudioLibrary();
}

// Copies the loop into the device's buffer, going round from the end to the start with no gap.
void SDLCALL fillFromLoop(void* userdata, Uint8* stream, int length) {
    Loop& loop = *static_cast<Loop*>(userdata);
    Uint32 remaining = static_cast<Uint32>(length);
    while (remaining > 0) {
        const Uint32 count = std::min(remaining, loop.length - loop.position);
        std::memcpy(stream, loop.samples + loop.position, count);
        stream += count;
        remaining -= count;
        loop.position = (loop.position + count) % loop.length;
    }
}

bool decodeLoop(const void* bytes, size_t size, SDL_AudioSpec& spec, Loop& loop) {
    if (size > INT_MAX) return false;
    // Without this an ADPCM file would play the padding of its last block, a gap in the loop.
    sdl.setHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "truncate", SDL_HINT_OVERRIDE);
    SDL_RWops* source = sdl.rwFromConstMem(bytes, static_cast<int>(size));
    if (source == nullptr || sdl.loadWav(source, 1, &spec, &loop.samples, &loop.length) == nullptr) {
        return false;
    }
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    loop.length -= loop.length % frameBytes;
    if (loop.length == 0) {
        sdl.freeWav(loop.samples);
        return false;
    }
    return true;
}

// Frees the samples and lets go of the audio subsystem and library; the device is closed already.
void releaseLoop() {
    sdl.freeWav(playing.samples);
    playing = Loop{};
    stopAudio();
}

}  // namespace

bool playLoopingSound(const void* bytes, size_t size) {
    purgeSounds();
    if (!loadAudioLibrary()) return false;
    if (sdl.initSubSystem(SDL_INIT_AUDIO) != 0) {
        unloadAudioLibrary();
        return false;
    }
    SDL_AudioSpec spec;
    Loop loop;
    if (!decodeLoop(bytes, size, spec, loop)) {
        stopAudio();
        return false;
    }
    playing = loop;
    spec.samples = kCallbackFrames;
    spec.callback = fillFromLoop;
    spec.userdata = &playing;
    // No changes allowed: SDL converts to the device's format, the callback sees the file's.
    device = sdl.openAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (device == 0) {
        releaseLoop();
        return false;
    }
    sdl.pauseAudioDevice(device, 0);
    return true;
}

void purgeSounds() {
    if (device == 0) return;
    sdl.closeAudioDevice(device);  // waits for the audio thread to finish
    device = 0;
    releaseLoop();
}

}  // namespace platform
