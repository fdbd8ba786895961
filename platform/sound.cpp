#include "platform/sound.h"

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
    SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "truncate", SDL_HINT_OVERRIDE);
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (source == nullptr || SDL_LoadWAV_RW(source, 1, &spec, &loop.samples, &loop.length) == nullptr) {
        return false;
    }
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    loop.length -= loop.length % frameBytes;
    if (loop.length == 0) {
        SDL_FreeWAV(loop.samples);
        return false;
    }
    return true;
}

// Frees the samples and lets go of the audio subsystem; the device is closed already.
void releaseLoop() {
    SDL_FreeWAV(playing.samples);
    playing = Loop{};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

bool playLoopingSound(const void* bytes, size_t size) {
    purgeSounds();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec spec;
    Loop loop;
    if (!decodeLoop(bytes, size, spec, loop)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    playing = loop;
    spec.samples = kCallbackFrames;
    spec.callback = fillFromLoop;
    spec.userdata = &playing;
    // No changes allowed: SDL converts to the device's format, the callback sees the file's.
    device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (device == 0) {
        releaseLoop();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void purgeSounds() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);  // waits for the audio thread to finish
    device = 0;
    releaseLoop();
}

}  // namespace platform
