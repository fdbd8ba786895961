#pragma once

#include <cstddef>

namespace platform {

// Decodes the WAV file in `bytes` (PCM or Microsoft ADPCM, exact length from its `fact` chunk)
// and starts it looping on the default audio device, then returns at once; the samples play
// on the audio library's own thread. A sound already playing is stopped first. False, and
// nothing playing, when the bytes are not a WAV that can be decoded or no device opens.
bool playLoopingSound(const void* bytes, size_t size);

// Stops the sound, if any, and releases the audio device.
void purgeSounds();

}  // namespace platform
