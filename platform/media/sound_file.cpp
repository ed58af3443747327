#include "platform/media/sound_file.h"

#include <SDL.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace media {

namespace {

constexpr int kDeviceRate = 44100;
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 192000;
// The largest sound made ready for the device, a little over six minutes:
// what a damaged or hostile file can make the decoder allocate at most.
constexpr std::size_t kMaxDeviceBytes = std::size_t(64) << 20;

// Room for a conversion, mapped on its own. SDL asks for room for the
// conversion's worst case and uses about half of it: an 8 kHz mono 8-bit
// sound made 44.1 kHz stereo 16-bit asks for 96 times its length and uses
// about 50 (its float stages). Pages never written are never resident, and
// what lies past the result goes back before the result is copied out: a
// spoken text of 28 s then costs 11 MB while it is decoded, not 26.
class ConversionRoom {
public:
    explicit ConversionRoom(std::size_t bytes) : bytes_(RoundUpToPages(bytes)) {
        void* room = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room != MAP_FAILED) data_ = static_cast<Uint8*>(room);
    }
    ConversionRoom(const ConversionRoom&) = delete;
    ConversionRoom& operator=(const ConversionRoom&) = delete;
    ~ConversionRoom() {
        if (data_) munmap(data_, bytes_);
    }

    Uint8* Data() const { return data_; }
    // Gives the pages past the first `keep` bytes back to the system.
    void KeepOnly(std::size_t keep) {
        const std::size_t kept = RoundUpToPages(keep);
        if (!data_ || kept >= bytes_) return;
        munmap(data_ + kept, bytes_ - kept);
        bytes_ = kept;
    }

private:
    static std::size_t RoundUpToPages(std::size_t bytes) {
        const auto page = std::size_t(sysconf(_SC_PAGESIZE));
        return (std::max<std::size_t>(bytes, 1) + page - 1) / page * page;
    }

    std::size_t bytes_;
    Uint8* data_ = nullptr;
};

SoundPtr ConvertToDeviceFormat(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kDeviceRate) < 0)
        return nullptr;
    if (std::size_t(length) * std::size_t(cvt.len_mult) > kMaxDeviceBytes) return nullptr;
    ConversionRoom work(std::size_t(length) * std::size_t(cvt.len_mult) + 16);
    if (!work.Data()) return nullptr;
    std::copy(data, data + length, work.Data());
    cvt.buf = work.Data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
    std::size_t bytes = cvt.needed ? std::size_t(cvt.len_cvt) : std::size_t(length);
    work.KeepOnly(bytes);
    auto sound = std::make_shared<backend::SoundBuffer>();
    sound->samples.resize(bytes / 4 * 2);
    std::copy(work.Data(), work.Data() + sound->samples.size() * 2, reinterpret_cast<Uint8*>(sound->samples.data()));
    return sound;
}

// Decoded sounds kept for playing again take at most this many bytes; the
// least recently played are dropped first. Decoding takes about 7 ms a
// megabyte of decoded sound (the data tree's 8 kHz files made 44.1 kHz
// stereo: 1.2 ms for its median sound of a second, 37 ms for its longest, of
// 27 s), a kept sound about 2 us to find (media_bench). 8 MB keep a screen's
// short sounds, clicks, answers and the like by the dozen, so that they
// start at once, and a long spoken text besides; the whole tree decoded
// would take 219 MB. A sound larger than the budget is decoded each time.
constexpr std::size_t kKeptSoundBytes = std::size_t(8) << 20;

// The file a kept sound was decoded from, as it was then.
struct FileStamp {
    long long mtimeNs = 0;
    long long size = 0;
    bool operator==(const FileStamp&) const = default;
};

std::size_t BytesOf(const backend::SoundBuffer& sound) { return sound.samples.size() * sizeof(std::int16_t); }

// Decoded sounds by their file's real path, within kKeptSoundBytes. The
// device holds what it plays of its own, so dropping a sound here never
// cuts it.
class SoundCache {
public:
    // The kept sound of a file that has not changed since; counts as played.
    SoundPtr Find(const String& path, const FileStamp& stamp) {
        auto found = entries_.find(path);
        if (found == entries_.end()) return nullptr;
        if (found->second.stamp != stamp) {
            Drop(found);
            return nullptr;
        }
        recency_.splice(recency_.begin(), recency_, found->second.recency);
        return found->second.sound;
    }

    void Keep(const String& path, const FileStamp& stamp, SoundPtr sound) {
        if (auto found = entries_.find(path); found != entries_.end()) Drop(found);
        const std::size_t bytes = BytesOf(*sound);
        if (bytes > kKeptSoundBytes) return;
        while (bytes_ + bytes > kKeptSoundBytes) Drop(entries_.find(recency_.back()));
        recency_.push_front(path);
        entries_.emplace(path, Entry{stamp, std::move(sound), recency_.begin()});
        bytes_ += bytes;
    }

    std::size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        FileStamp stamp;
        SoundPtr sound;
        std::list<String>::iterator recency;
    };

    void Drop(std::unordered_map<String, Entry>::iterator entry) {
        bytes_ -= BytesOf(*entry->second.sound);
        recency_.erase(entry->second.recency);
        entries_.erase(entry);
    }

    std::unordered_map<String, Entry> entries_;
    std::list<String> recency_;  // the most recently played first
    std::size_t bytes_ = 0;
};

SoundCache& Cache() {
    static SoundCache cache;
    return cache;
}

// Decoding makes and lets go buffers of up to a few MB (the file, the
// decoder's output, the conversion's room, sounds dropped from the cache),
// and the C library keeps what is let go for its own reuse: once every
// sound of the data tree had played, resident memory had grown by 38 MB
// where 5 MB of sounds were kept. So once as much as the budget has been
// decoded, what lies free is handed back to the system: 15 MB then
// (media_bench).
void NoteDecoded(std::size_t bytes) {
    static std::size_t sinceReturned = 0;
    sinceReturned += bytes;
    if (sinceReturned <= kKeptSoundBytes) return;
    malloc_trim(0);
    sinceReturned = 0;
}

std::uint32_t Le16(const Uint8* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t Le32(const Uint8* p) { return Le16(p) | Le16(p + 2) << 16; }

// What the checked file says of its sound.
struct WaveShape {
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t bits = 0;
    std::size_t dataSize = 0;
};

// The file's RIFF structure, looked at before any decoder sees it: "RIFF"
// and "WAVE", the RIFF extent inside the file (the last chunk's pad byte may
// be missing), every chunk inside that extent, a format chunk of the common
// fields before the first data chunk. The sound must be mono or stereo at a
// rate a sound can have. A decoder would otherwise allocate by what a
// damaged or hostile header claims.
std::optional<WaveShape> CheckWave(const Uint8* d, std::size_t size) {
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return std::nullopt;
    const std::size_t riffEnd = 8 + std::size_t(Le32(d + 4));
    if (riffEnd > size + 1) return std::nullopt;
    const std::size_t end = std::min(riffEnd, size);
    const Uint8* format = nullptr;
    std::optional<std::size_t> dataSize;
    for (std::size_t at = 12; at + 8 <= end;) {
        const std::size_t length = Le32(d + at + 4);
        if (length > end - at - 8) return std::nullopt;
        if (std::memcmp(d + at, "fmt ", 4) == 0 && !format && !dataSize) {
            if (length < 16) return std::nullopt;
            format = d + at + 8;
        } else if (std::memcmp(d + at, "data", 4) == 0 && !dataSize) {
            if (!format) return std::nullopt;
            dataSize = length;
        }
        at += 8 + length + (length & 1);
    }
    if (!format || !dataSize) return std::nullopt;
    WaveShape shape{Le16(format + 2), Le32(format + 4), Le16(format + 12), Le16(format + 14), *dataSize};
    if (shape.channels < 1 || shape.channels > 2) return std::nullopt;
    if (shape.rate < kMinRate || shape.rate > kMaxRate) return std::nullopt;
    if (shape.blockAlign == 0 || shape.bits == 0) return std::nullopt;
    return shape;
}

// The device bytes the data can give at most: every encoding takes at least
// 4 bits a sample.
std::uint64_t MostDeviceBytes(const WaveShape& shape) {
    const std::uint64_t samples = std::uint64_t(shape.dataSize) * 8 / std::max<std::uint32_t>(shape.bits, 4);
    return (samples / shape.channels + 1) * kDeviceRate / shape.rate * 4 + 4;
}

}  // namespace

SoundPtr DecodeWav(const void* data, std::size_t size) {
    if (!data || size == 0 || size > std::size_t(INT_MAX)) return nullptr;
    const auto* bytes = static_cast<const Uint8*>(data);
    const std::optional<WaveShape> shape = CheckWave(bytes, size);
    if (!shape || MostDeviceBytes(*shape) > kMaxDeviceBytes) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    if (!rw) return nullptr;
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length)) return nullptr;
    // A decoder's output out of proportion to the data (4 bits a sample
    // decoded to 16 is the most) is refused as well.
    SoundPtr sound;
    if (std::uint64_t(length) <= 4 * (std::uint64_t(shape->dataSize) + shape->blockAlign))
        sound = ConvertToDeviceFormat(spec, samples, length);
    SDL_FreeWAV(samples);
    return sound;
}

SoundPtr LoadSoundFile(const String& name) {
    String real = ResolvePath(name);
    struct stat st {};
    if (stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    const FileStamp stamp{(long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, (long long)st.st_size};
    if (SoundPtr kept = Cache().Find(real, stamp)) return kept;

    std::string bytes;
    try {
        bytes = ReadDataFile(real, file_limit::kSound);
    } catch (const Exception&) {
        return nullptr;
    }
    SoundPtr sound = DecodeWav(bytes.data(), bytes.size());
    if (sound) {
        Cache().Keep(real, stamp, sound);
        NoteDecoded(BytesOf(*sound));
    }
    return sound;
}

std::size_t CachedSoundBytes() { return Cache().Bytes(); }

SoundPtr DefaultSound() {
    static const SoundPtr tone = [] {
        // 250 ms of 880 Hz with a short fade at both ends, so it does not click.
        constexpr int frames = kDeviceRate / 4;
        constexpr int fade = kDeviceRate / 100;
        auto sound = std::make_shared<backend::SoundBuffer>();
        sound->samples.resize(frames * 2);
        for (int i = 0; i < frames; ++i) {
            double envelope = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
            auto v = std::int16_t(std::lround(8000.0 * envelope * std::sin(2.0 * M_PI * 880.0 * i / kDeviceRate)));
            sound->samples[2 * i] = v;
            sound->samples[2 * i + 1] = v;
        }
        return SoundPtr(sound);
    }();
    return tone;
}

}  // namespace media
