// Sound files made ready for the device: WAV decoding into the backend's
// format (44100 Hz, stereo, signed 16 bit) and a cache of decoded files.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/backend/backend.h"
#include "platform/core/types.h"

namespace media {

using SoundPtr = std::shared_ptr<const backend::SoundBuffer>;

// Decodes a WAV file held in memory: PCM of 8 or 16 bits, mono or stereo at
// 1000 to 192000 Hz, MS and IMA ADPCM, a-law and u-law. nullptr when it
// cannot, and for a file whose RIFF structure is damaged (a chunk reaching
// past the file, no format before the data) or whose sound would take more
// than 64 MB on the device: as a missing file.
SoundPtr DecodeWav(const void* data, std::size_t size);

// Loads and decodes the file of a program path (both separators, any letter
// case). The whole file is decoded at once, so the caller may delete it
// while it plays. Decoded sounds are kept within a fixed budget of a few MB,
// the least recently played dropped first; a kept file is decoded again
// when its modification time or size changed. nullptr when it is missing or
// cannot be decoded.
SoundPtr LoadSoundFile(const String& name);

// The bytes of decoded sound kept for playing again.
std::size_t CachedSoundBytes();

// A short tone of our own, played for a missing sound when the caller did
// not ask for silence.
SoundPtr DefaultSound();

}  // namespace media
