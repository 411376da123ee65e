// Reading and writing a settings file of many sections (10k to 200k, some
// 130 KB to 3 MB, under the 4 MiB bound). Goal: time in proportion to the
// file, so Google Benchmark's fitted complexity reads O(N) for both; the
// baseline, reading and decoding the same bytes, shows what is left for the
// INI class.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "IniFile.h"
#include "TextFile.h"

namespace {

using mivo::IniFile;

// A settings file of `sections` sections of one short key each (200k of
// them make some 3 MB, under the bound), written once per size.
QString SettingsFile(int sections) {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/UserSysInfo-%1.ini").arg(sections);
    if (!QFile::exists(path)) {
        IniFile ini;
        for (int i = 0; i < sections; ++i) {
            ini.WriteString(QStringLiteral("S%1").arg(i), QStringLiteral("K"), QStringLiteral("1"));
        }
        ini.Save(path);
    }
    return path;
}

void BM_ReadBytes(benchmark::State& state) {
    const QString path = SettingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(mivo::ReadTextFile(path));
    state.SetComplexityN(state.range(0));
}

void BM_Load(benchmark::State& state) {
    const QString path = SettingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        IniFile ini;
        benchmark::DoNotOptimize(ini.Load(path));
    }
    state.SetComplexityN(state.range(0));
}

void BM_LoadAndSave(benchmark::State& state) {
    const QString path = SettingsFile(static_cast<int>(state.range(0)));
    const QString copy = path + QStringLiteral(".copy");
    for (auto _ : state) {
        IniFile ini;
        ini.Load(path);
        ini.WriteString(QStringLiteral("Initial"), QStringLiteral("DefData.Init"), QStringLiteral("1"));
        benchmark::DoNotOptimize(ini.Save(copy));
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ReadBytes)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Load)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadAndSave)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
