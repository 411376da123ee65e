#pragma once
// The options Mivo answers on the terminal without opening a window:
// --help and --version. They are read before the application object exists,
// so they work without a display.
namespace mivo {

// Prints the help or the version on standard output when the command line
// asks for one and returns true (the program then ends with 0); false for
// every other command line.
bool AnswerTerminalOptions(int argc, char* argv[]);

}  // namespace mivo
