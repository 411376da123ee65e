// Speed of the picture filters on a 12-megapixel (4000 x 3000) BGR picture:
// megapixels per second and the time against one plain memcpy of the same
// picture, measured in the same run. Goals: grey level, complement and binary
// within 4 x memcpy; edge detection and high-pass within 8 x memcpy.
#include "ImageFilters.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr double kMegapixels = kWidth * kHeight / 1e6;

const QImage& Picture() {
    static const QImage picture = [] {
        // Noise over a gradient, so no filter sees a uniform picture.
        QImage p(kWidth, kHeight, QImage::Format_BGR888);
        std::mt19937 random(1);
        for (int y = 0; y < kHeight; ++y) {
            uchar* row = p.scanLine(y);
            for (int i = 0; i < 3 * kWidth; ++i) row[i] = static_cast<uchar>((i / 3 + y) / 28 + random() % 64);
        }
        return p;
    }();
    return picture;
}

using Clock = std::chrono::steady_clock;

// Seconds per pass, keyed by benchmark name, for the summary.
std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}
double g_memcpySeconds = 0;

void BM_Memcpy(benchmark::State& state) {
    const QImage& src = Picture();
    QImage dst(src.size(), src.format());
    const uchar* from = src.constBits();
    uchar* to = dst.bits();
    const auto bytes = static_cast<std::size_t>(src.sizeInBytes());
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::memcpy(to, from, bytes);
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_memcpySeconds = total / static_cast<double>(state.iterations());
    state.counters["MP/s"] = benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}

// When only some filters are run, the memcpy baseline is taken here instead.
double MemcpySeconds() {
    if (g_memcpySeconds > 0) return g_memcpySeconds;
    const QImage& src = Picture();
    QImage dst(src.size(), src.format());
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        std::memcpy(dst.bits(), src.constBits(), static_cast<std::size_t>(src.sizeInBytes()));
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return g_memcpySeconds = best;
}

// The filter into a result picture kept from one run to the next, as the main
// window does while the strength bar moves; `newPicture` allocates it afresh.
void BM_Filter(benchmark::State& state, const char* name, mivo::ImageFilter filter, int strength, bool newPicture) {
    const QImage& original = Picture();
    QImage result;
    mivo::ApplyImageFilter(original, filter, strength, result);
    double total = 0;
    for (auto _ : state) {
        if (newPicture) result = QImage();
        const auto start = Clock::now();
        mivo::ApplyImageFilter(original, filter, strength, result);
        benchmark::DoNotOptimize(result.constBits());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double perPass = total / static_cast<double>(state.iterations());
    Results()[name] = perPass;
    state.counters["MP/s"] = benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_memcpy"] = perPass / MemcpySeconds();
}

struct FilterCase {
    const char* name;
    mivo::ImageFilter filter;
    int strength;
    double goal;  // times memcpy
    bool newPicture;
};

const FilterCase kCases[] = {
    {"GrayLevel", mivo::ImageFilter::GrayLevel, 0, 4, false},
    {"Complement", mivo::ImageFilter::Complement, 100, 4, false},
    {"Binary", mivo::ImageFilter::Binary, 127, 4, false},
    {"EdgeDetection", mivo::ImageFilter::EdgeDetection, 0, 8, false},
    {"HighPass", mivo::ImageFilter::HighPass, 0, 8, false},
    {"GrayLevel_NewPicture", mivo::ImageFilter::GrayLevel, 0, 0, true},
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Picture();

    benchmark::RegisterBenchmark("Memcpy", BM_Memcpy)->UseManualTime()->Unit(benchmark::kMillisecond);
    for (const FilterCase& c : kCases) {
        benchmark::RegisterBenchmark(c.name, BM_Filter, c.name, c.filter, c.strength, c.newPicture)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double memcpySeconds = MemcpySeconds();
    std::printf("\n%d x %d BGR picture (%.0f MB): memcpy %.2f ms\n", kWidth, kHeight,
                Picture().sizeInBytes() / 1e6, memcpySeconds * 1e3);
    std::printf("%-22s %9s %8s %9s %6s\n", "filter", "ms", "MP/s", "x memcpy", "goal");
    for (const FilterCase& c : kCases) {
        const auto found = Results().find(c.name);
        if (found == Results().end()) continue;
        const double ratio = found->second / memcpySeconds;
        std::printf("%-22s %9.2f %8.0f %9.2f %6s\n", c.name, found->second * 1e3, kMegapixels / found->second, ratio,
                    c.goal == 0 ? "-" : ratio <= c.goal ? "met" : "MISSED");
    }
    return 0;
}
