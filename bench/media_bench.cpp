// Fetching and drawing one 320x240 frame of a scripted video: the decode
// (from its key frame) and the draw onto a window-sized canvas. A sound of
// the data tree decoded for the device, played again while kept decoded,
// and every sound of the tree played in turn.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/backend/headless/headless.h"
#include "platform/core/files.h"
#include "platform/gfx/graphics.h"
#include "platform/media/sound.h"
#include "platform/media/sound_file.h"
#include "platform/media/video.h"
#include "tests/platform/media_avi_writer.h"
#include "tests/platform/media_video1_encoder.h"

namespace {

using namespace media_test;

constexpr int kWidth = 320, kHeight = 240, kFrames = 8;

Picture BenchPicture(int frame) {
    Picture p = MakePicture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            p.At(x, y) = std::uint32_t((x + frame * 3) & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 |
                         std::uint32_t((x ^ y) & 0xFF);
    return p;
}

Bytes UncompressedClip() {
    AviSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.bitCount = 24;
    for (int f = 0; f < kFrames; ++f) spec.frames.push_back({EncodeRgbFrame(BenchPicture(f), 24)});
    return WriteAvi(spec);
}

// Video 1, 16 bit: a key frame and delta frames that change a band of blocks.
Bytes Video1Clip() {
    AviSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.bitCount = 16;
    spec.compression = FourCC("CRAM");
    Video1Encoder encoder(true);
    Video1Picture prev;
    for (int f = 0; f < kFrames; ++f) {
        Video1Picture pic{kWidth, kHeight, std::vector<std::uint16_t>(std::size_t(kWidth) * kHeight)};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool band = (y / 4) % kFrames == f;
                unsigned n = unsigned(x / 4 * 31 + y / 4 * 7 + (band ? f * 101 : 0) + ((x + y) % 2));
                pic.values[std::size_t(y) * kWidth + std::size_t(x)] = std::uint16_t(n * 2731u & 0x7FFF);
            }
        spec.frames.push_back({encoder.Encode(pic, f == 0 ? nullptr : &prev), f == 0});
        prev = pic;
    }
    return WriteAvi(spec);
}

void FetchAndDraw(benchmark::State& state, const Bytes& clip) {
    AVIFileInit();
    PAVISTREAM stream = nullptr;
    if (AVIStreamOpenFromMemory(&stream, clip.data(), clip.size()) != AVIERR_OK) {
        state.SkipWithError("the video module did not open the clip");
        return;
    }
    PGETFRAME getter = AVIStreamGetFrameOpen(stream, nullptr);
    HDRAWDIB drawer = DrawDibOpen();
    Surface window;
    window.width = 640;
    window.height = 480;
    window.pixels.assign(640 * 480 * 3, 0);
    TCanvas canvas(&window);
    LONG pos = 0;
    for (auto _ : state) {
        // Alternating frames, so that every iteration decodes (a delta frame
        // from its key frame every other time).
        pos = pos == kFrames - 1 ? 1 : kFrames - 1;
        auto* header = static_cast<LPBITMAPINFOHEADER>(AVIStreamGetFrame(getter, pos));
        if (!header) {
            state.SkipWithError("frame missing");
            break;
        }
        DrawDibDraw(drawer, &canvas, 100, 150, header->biWidth, header->biHeight, header,
                    reinterpret_cast<Byte*>(header) + header->biSize, 0, 0, header->biWidth, header->biHeight,
                    DDF_SAME_HDC);
        benchmark::DoNotOptimize(window.pixels.data());
    }
    DrawDibClose(drawer);
    AVIStreamGetFrameClose(getter);
    AVIStreamRelease(stream);
    AVIFileExit();
}

void BM_FetchAndDrawUncompressed320x240(benchmark::State& state) {
    static const Bytes clip = UncompressedClip();
    FetchAndDraw(state, clip);
}
BENCHMARK(BM_FetchAndDrawUncompressed320x240)->Unit(benchmark::kMicrosecond);

void BM_FetchAndDrawVideo1_320x240(benchmark::State& state) {
    static const Bytes clip = Video1Clip();
    FetchAndDraw(state, clip);
}
BENCHMARK(BM_FetchAndDrawVideo1_320x240)->Unit(benchmark::kMicrosecond);

// The data tree's sounds, smallest file first.
const std::vector<std::string>& TreeSounds() {
    static const std::vector<std::string> files = [] {
        std::vector<std::pair<std::uintmax_t, std::string>> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(VELAMO_APP_DIR)) {
            String ext = entry.path().extension().string();
            for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (entry.is_regular_file() && ext == ".wav") found.push_back({entry.file_size(), entry.path().string()});
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& f : found) out.push_back(f.second);
        return out;
    }();
    return files;
}

// The tree's sound at range(0) percent of the sizes (50: the median).
const std::string* SoundAtPercentile(benchmark::State& state) {
    const auto& files = TreeSounds();
    if (files.empty()) {
        state.SkipWithError("no data tree beside the program");
        return nullptr;
    }
    return &files[std::min(files.size() - 1, files.size() * std::size_t(state.range(0)) / 100)];
}

long ResidentKB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The most resident memory that `work` adds while it runs: the process's
// peak is reset to its resident memory first. -1 where it cannot be reset.
long PeakGrowthKB(const std::function<void()>& work) {
    malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        if (!reset.flush()) return -1;
    }
    const long before = ResidentKB();
    work();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) - before;
    return -1;
}

// What a sound costs when it is not kept decoded: the file read and decoded
// for the device. Reported: the file's bytes, the decoded bytes, and the most
// resident memory the decoding took at once (its transient buffers and the
// result; 0 where it cannot be measured).
void BM_SoundDecodedWhenPlayed(benchmark::State& state) {
    const std::string* file = SoundAtPercentile(state);
    if (!file) return;
    std::size_t decoded = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string data = ReadDataFile(*file, file_limit::kSound);
        media::SoundPtr sound = media::DecodeWav(data.data(), data.size());
        bytes = data.size();
        decoded = sound ? sound->samples.size() * 2 : 0;
    }
    const long peak = PeakGrowthKB([&] {
        const std::string data = ReadDataFile(*file, file_limit::kSound);
        benchmark::DoNotOptimize(media::DecodeWav(data.data(), data.size()));
    });
    state.counters["file_KB"] = double(bytes) / 1024.0;
    state.counters["decoded_KB"] = double(decoded) / 1024.0;
    state.counters["peak_while_decoding_KB"] = double(std::max(peak, 0L));
}
BENCHMARK(BM_SoundDecodedWhenPlayed)->Arg(50)->Arg(90)->Arg(100)->Unit(benchmark::kMicrosecond);

// What a sound kept decoded costs when it is played again: its file looked
// at (a changed file is decoded anew) and the kept sound found.
void BM_SoundKeptDecoded(benchmark::State& state) {
    const std::string* file = SoundAtPercentile(state);
    if (!file || !media::LoadSoundFile(*file)) return;
    for (auto _ : state) benchmark::DoNotOptimize(media::LoadSoundFile(*file));
}
BENCHMARK(BM_SoundKeptDecoded)->Arg(50)->Arg(90)->Arg(100)->Unit(benchmark::kMicrosecond);

// Every sound of the data tree played in turn, range(0) rounds, on the
// headless backend: what stays is the kept sounds' budget, not the tree.
// Reported: the decoded bytes kept, and the growth of resident memory after
// the first round and after the last (flat: about the same).
void BM_PlayEveryTreeSound(benchmark::State& state) {
    const auto& files = TreeSounds();
    if (files.empty()) {
        state.SkipWithError("no data tree beside the program");
        return;
    }
    backend::Install(std::make_unique<headless::HeadlessBackend>());
    malloc_trim(0);  // what the benchmarks before this one let go does not count
    const long before = ResidentKB();
    long afterFirst = 0;
    for (auto _ : state)
        for (std::int64_t round = 0; round < state.range(0); ++round) {
            for (const std::string& file : files) sndPlaySoundA(file.c_str(), SND_ASYNC | SND_NODEFAULT);
            if (round == 0) afterFirst = ResidentKB();
        }
    sndPlaySoundA(nullptr, 0);
    state.counters["sounds"] = double(files.size());
    state.counters["kept_MB"] = double(media::CachedSoundBytes()) / double(1 << 20);
    state.counters["growth_first_round_MB"] = double(afterFirst - before) / 1024.0;
    state.counters["growth_last_round_MB"] = double(ResidentKB() - before) / 1024.0;
}
BENCHMARK(BM_PlayEveryTreeSound)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
