#include "CommandLine.h"

#include <cstdio>
#include <cstring>

#ifndef MIVO_VERSION
#error "MIVO_VERSION is set by the build"
#endif

namespace mivo {
namespace {

constexpr const char* kHelp =
    "Usage: Mivo [--simulated-camera]\n"
    "\n"
    "Live picture, snapshots, recordings and measurement in millimetres from a\n"
    "USB microscope camera.\n"
    "\n"
    "  --simulated-camera  add a simulated microscope camera showing a stage\n"
    "                      micrometer (for trying Mivo without a camera)\n"
    "  --help              show this help and end\n"
    "  --version           show the version and end\n"
    "\n"
    "Settings, pictures and videos are kept below $USERPROFILE (or $HOME)\n"
    "in \"Corvanta Technology/Mivo-CAM/\".\n";

}  // namespace

bool AnswerTerminalOptions(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Mivo %s\n", MIVO_VERSION);
            return true;
        }
    }
    return false;
}

}  // namespace mivo
