#pragma once
// Shared by the fuzz targets of the file readers. Each target defines
// LLVMFuzzerTestOneInput; built with MIVO_FUZZ it is a libFuzzer program,
// otherwise ReplayMain.cpp feeds it the files of its corpus and regression
// folders so that every input that once failed is checked by CTest.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace mivo::fuzz {

// Stops the run when a reader breaks one of its promises; libFuzzer keeps the
// input and the replay test fails.
#define MIVO_FUZZ_CHECK(condition)                                                                    \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);      \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)

// Writes the input to `name` in a private folder (on tmpfs when there is one)
// and returns the file's path. The folder lives as long as the process.
QString WriteInputFile(const std::uint8_t* data, std::size_t size, const QString& name);

// Silences Qt's warnings about damaged pictures, which would flood the output.
void QuietQtMessages();

}  // namespace mivo::fuzz
