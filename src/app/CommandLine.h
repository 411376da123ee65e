#pragma once
// The command line, read before the application object exists so that it
// answers without a display: --help and --version print and end, and a
// command line Mivo does not understand ends with a usage message.
#include <optional>

namespace mivo {

// The exit status when the command line ends the program here: 0 after
// printing the help or the version on standard output, 2 after printing a
// usage message on standard error for an option or argument that is neither
// Mivo's nor one of Qt's own (-platform, -style ...). Nothing when the
// program goes on.
std::optional<int> AnswerTerminalOptions(int argc, char* argv[]);

}  // namespace mivo
