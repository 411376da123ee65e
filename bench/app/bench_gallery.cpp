// A gallery page of five thumbnails from 12-megapixel JPEG files, measured in
// one run against decoding the same five files at full size:
//   first listing (empty thumbnail cache)  / full decode   goal <= 0.4
//   repeated listing (thumbnails cached)   / full decode   goal <= 0.05
// and the listing of a folder of 10,000 files on its last page, whose cost may
// grow only with the folder scan and the sort (only the page's files are opened).
#include "CameraPicture.h"
#include "GalleryList.h"
#include "PictureFiles.h"
#include "Thumbnails.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace mivo;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kLargeFolderFiles = 10'000;

std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}

// Each page file gets its own seed, so the five pictures differ in colour and no two files share
// bytes.
QImage CameraPicture(int seed) { return bench::CameraPicture(kWidth, kHeight, seed); }

// Built once, on the first call of Files(); the QTemporaryDir removes both folders and all their
// files when the program ends.
struct Fixture {
    QTemporaryDir dir;
    QString pageFolder;   // five 12-megapixel JPEG files
    QString largeFolder;  // 10,000 small JPEG files
    QStringList pageFiles;
    qint64 pageBytes = 0;

    // Any failed page or seed save aborts the run, since every benchmark reads these files; the
    // 10,000 folder files are copies of one small encoded picture, so building the folder costs
    // one encode.
    Fixture() {
        pageFolder = dir.filePath(QStringLiteral("page"));
        largeFolder = dir.filePath(QStringLiteral("large"));
        QDir().mkpath(pageFolder);
        QDir().mkpath(largeFolder);
        for (int i = 0; i < kThumbsPerPage; ++i) {
            // The index is appended as the last digit, so i = 3 gives a name ending in "3.jpg";
            // names stay distinct and of equal length only while kThumbsPerPage is at most 10.
            const QString file = pageFolder + QStringLiteral("/Jpg_2024010112000%1.jpg").arg(i);
            if (!SaveJpgFile(file, CameraPicture(i), kDefaultJpegQuality, nullptr)) std::abort();
            pageFiles.append(file);
            // Summed only for the megabyte figure that main prints above the table.
            pageBytes += QFileInfo(file).size();
        }
        QImage small(320, 240, QImage::Format_BGR888);
        small.fill(Qt::darkCyan);
        const QString first = largeFolder + QStringLiteral("/Jpg_00000.jpg");
        if (!SaveJpgFile(first, small, kDefaultJpegQuality, nullptr)) std::abort();
        for (int i = 1; i < kLargeFolderFiles; ++i)
            QFile::copy(first, largeFolder + QStringLiteral("/Jpg_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    }
};

// Function-local static, so main can build the files before any benchmark and no timed span pays
// for creating them.
Fixture& Files() {
    static Fixture fixture;
    return fixture;
}

// Mean seconds per iteration, e.g. a total of 2.0 s over 40 iterations stores 0.05; a second run
// under the same key overwrites the first.
void Record(benchmark::State& state, const char* name, double total) {
    Results()[name] = total / static_cast<double>(state.iterations());
}

// The baseline: the five files opened at full size, as a double-click would.
void BM_FullDecode(benchmark::State& state) {
    double total = 0;
    // Only the span between start and the end of the decodes is reported, through SetIterationTime
    // and UseManualTime in main.
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const QString& file : Files().pageFiles) {
            QImage picture;
            if (!LoadJpgFile(file, &picture, nullptr)) state.SkipWithError("decode failed");
            // Keeps each decoded picture's pixels observable.
            benchmark::DoNotOptimize(picture.constBits());
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Record(state, "full", total);
}

// The first listing of the page: folder scan, sort, five scaled decodes.
void BM_FirstListing(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        // A new cache and record each iteration, so every listing starts from an empty thumbnail
        // cache and must decode all five files.
        ThumbnailCache cache;
        FileListDate record;
        const auto start = Clock::now();
        const ListedPage page = ListPage(kListJpg, Files().pageFolder, record, cache);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Slots[4] is the fifth and last slot of the page, so touching its picture needs every
        // thumbnail to be made.
        benchmark::DoNotOptimize(page.Slots[4].Picture.constBits());
        // Exactly one decode per page file and a real picture in the last slot, or the run is
        // marked wrong.
        if (cache.DecodeCount() != kThumbsPerPage || page.Slots[4].Placeholder) state.SkipWithError("wrong listing");
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Record(state, "first", total);
}

// The same page listed again (paging back, a tab change): nothing is decoded.
void BM_RepeatedListing(benchmark::State& state) {
    // Cache and record outlive the loop; the untimed listing below fills the cache, so every timed
    // listing finds all five thumbnails already there.
    ThumbnailCache cache;
    FileListDate record;
    ListPage(kListJpg, Files().pageFolder, record, cache);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const ListedPage page = ListPage(kListJpg, Files().pageFolder, record, cache);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(page.Slots[4].Picture.constBits());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    // The count is still five only if no timed listing decoded a file again.
    if (cache.DecodeCount() != kThumbsPerPage) state.SkipWithError("a listing decoded again");
    Record(state, "repeated", total);
}

// 10,000 files, the last page shown after a save into the folder.
void BM_LargeFolderLastPage(benchmark::State& state) {
    // The highest index, 9999, zero-padded to five digits, so the last file is Jpg_09999.jpg.
    const QString last =
        Files().largeFolder + QStringLiteral("/Jpg_%1.jpg").arg(kLargeFolderFiles - 1, 5, 10, QLatin1Char('0'));
    double total = 0;
    int decodes = 0;
    for (auto _ : state) {
        ThumbnailCache cache;
        FileListDate record;
        // Asks the listing to open on the page holding that file; the checks below want it on the
        // last page and in the fifth slot.
        record.JumpToFile = last;
        record.JumpPending = true;
        const auto start = Clock::now();
        const ListedPage page = ListPage(kListJpg, Files().largeFolder, record, cache);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (page.FileCount != kLargeFolderFiles || record.CurrentPage != record.LastPage ||
            page.Slots[4].Path != last)
            state.SkipWithError("wrong page");
        // Overwritten each iteration, so the counter shows the last listing's decodes: a handful,
        // not 10,000, when only the page's files are opened.
        decodes = cache.DecodeCount();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["decodes"] = decodes;
    Record(state, "large", total);
}

// The parts of that listing: the folder scan alone and the sort alone.
void BM_LargeFolderScan(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Timed as two calls, one per extension.
        QStringList files = FindFiles(Files().largeFolder, QStringLiteral("jpg"));
        files += FindFiles(Files().largeFolder, QStringLiteral("jpeg"));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(files.size());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Record(state, "scan", total);
}

// The sort in the program's locale (often C in a test machine) and in a
// locale with a real collation.
void BM_LargeFolderSort(benchmark::State& state, const char* key, const QLocale& locale) {
    // Captured before the change and restored at the end, so later benchmarks and the locale name
    // main prints see the program's own default.
    const QLocale old;
    QLocale::setDefault(locale);
    // Scanned once, untimed; each iteration sorts a fresh copy, made before start, so every sort
    // begins from the same order.
    const QStringList found = FindFiles(Files().largeFolder, QStringLiteral("jpg"));
    double total = 0;
    for (auto _ : state) {
        QStringList files = found;
        const auto start = Clock::now();
        SortListFiles(files);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Record(state, key, total);
    QLocale::setDefault(old);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Flags Google Benchmark does not know end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Builds the fixture before any benchmark is registered or run.
    Files();

    struct Case {
        const char* name;
        void (*run)(benchmark::State&);
    };
    const Case cases[] = {{"FullDecode", BM_FullDecode},
                          {"FirstListing", BM_FirstListing},
                          {"RepeatedListing", BM_RepeatedListing},
                          {"LargeFolderLastPage", BM_LargeFolderLastPage},
                          {"LargeFolderScan", BM_LargeFolderScan}};
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(c.name, c.run)->UseManualTime()->Unit(benchmark::kMillisecond);
    // Registered apart because the sort takes extra arguments: the result key and the locale made
    // default while it runs; QLocale() here is the program's locale at registration.
    benchmark::RegisterBenchmark("LargeFolderSort", BM_LargeFolderSort, "sort", QLocale())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LargeFolderSort/en_US", BM_LargeFolderSort, "sort_en",
                                 QLocale(QLocale::English, QLocale::UnitedStates))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto& r = Results();
    // -1 marks a benchmark a filter left out; row() prints nothing for it.
    const auto ms = [&](const char* key) { return r.count(key) ? r[key] * 1e3 : -1.0; };
    std::printf("\nA page of five %d x %d JPEG files (%.1f MB), quality %d; locale %s\n", kWidth, kHeight,
                Files().pageBytes / 1e6, kDefaultJpegQuality, QLocale().name().toUtf8().constData());
    std::printf("%-34s %9s %9s %6s\n", "", "ms", "x full", "goal");
    const double full = ms("full");
    const auto row = [&](const char* label, const char* key, double goal) {
        const double value = ms(key);
        if (value < 0) return;
        // Ratio to the full decode, e.g. full 400 ms and first listing 120 ms give 0.3, met
        // against the 0.4 goal; 0 when the full decode did not run.
        const double ratio = full > 0 ? value / full : 0;
        // A goal of 0 means the row has none and prints "-".
        std::printf("%-34s %9.2f %9.3f %6s\n", label, value, ratio,
                    goal == 0 ? "-" : ratio <= goal ? "met" : "MISSED");
    };
    row("five files decoded at full size", "full", 0);
    row("first listing (empty cache)", "first", 0.4);
    row("repeated listing (cached)", "repeated", 0.05);
    std::printf("\nA folder of %d files, last page:\n", kLargeFolderFiles);
    // These rows print -1.00 when their benchmark was filtered out.
    std::printf("%-34s %9.2f ms\n", "listing (scan, sort, 5 thumbnails)", ms("large"));
    std::printf("%-34s %9.2f ms\n", "  folder scan alone", ms("scan"));
    std::printf("%-34s %9.2f ms\n", "  sort alone", ms("sort"));
    std::printf("%-34s %9.2f ms\n", "  sort alone, en_US collation", ms("sort_en"));
    return 0;
}
