#pragma once
// camtray's command line, read before the application object exists so that
// it answers without a display.
#include <cstdio>
#include <optional>

namespace camtray {

// The exit status when the command line ends camtray here: 0 after printing
// the help to `out`, 2 after printing a usage message to `err` for an
// argument that is neither --help nor one of Qt's own (-platform, -style,
// -display ... with their values). Nothing when camtray goes on.
std::optional<int> AnswerTerminalOptions(int argc, const char* const argv[], std::FILE* out = stdout,
                                         std::FILE* err = stderr);

}  // namespace camtray
