#include "CommandLine.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef MIVO_VERSION
#error "MIVO_VERSION is set by the build"
#endif

namespace mivo {
namespace {

constexpr const char* kUsage = "Usage: Mivo [--simulated-camera] [--frame-statistics]\n";

constexpr const char* kHelp =
    "\n"
    "Live picture, snapshots, recordings and measurement in millimetres from a\n"
    "USB microscope camera.\n"
    "\n"
    "  --simulated-camera  add a simulated microscope camera showing a stage\n"
    "                      micrometer (for trying Mivo without a camera)\n"
    "  --frame-statistics  print, once a second, the live view's frames\n"
    "                      delivered and shown so far and its size\n"
    "  --help              show this help and end\n"
    "  --version           show the version and end\n"
    "\n"
    "Settings, pictures and videos are kept below $USERPROFILE (or $HOME)\n"
    "in \"Corvanta Technology/Mivo-CAM/\".\n";

// Qt reads these itself (with one dash or two); the ones that take a value
// also take it as the next argument.
constexpr struct {
    std::string_view name;
    bool takesValue;
} kQtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true}, {"qwindowtitle", true}, {"title", true},
    {"qwindowicon", true}, {"icon", true}, {"display", true}, {"name", true},
    {"session", true}, {"style", true}, {"stylesheet", true}, {"visual", true},
    {"ncols", true}, {"qmljsdebugger", true}, {"reverse", false}, {"widgetcount", false},
    {"nograb", false}, {"dograb", false}, {"sync", false}, {"cmap", false},
    {"testability", false},
};

// How many arguments from `i` on a Qt option takes: 0 when it is not one.
int QtOptionLength(int argc, char* argv[], int i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') return 0;
    arg.remove_prefix(arg.substr(0, 2) == "--" ? 2 : 1);
    const auto equals = arg.find('=');
    const bool valueAttached = equals != std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    for (const auto& option : kQtOptions) {
        if (option.name != name) continue;
        if (valueAttached) return option.takesValue ? 1 : 0;
        if (!option.takesValue) return 1;
        return i + 1 < argc ? 2 : 0;  // a missing value is an error too
    }
    return 0;
}

}  // namespace

std::optional<int> AnswerTerminalOptions(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("Mivo %s\n", MIVO_VERSION);
            return 0;
        }
    }
    for (int i = 1; i < argc;) {
        if (std::strcmp(argv[i], "--simulated-camera") == 0 || std::strcmp(argv[i], "--frame-statistics") == 0) {
            ++i;
            continue;
        }
        const int qt = QtOptionLength(argc, argv, i);
        if (qt > 0) {
            i += qt;
            continue;
        }
        std::fprintf(stderr, "Mivo: unknown option or argument \"%s\"\n%sTry \"Mivo --help\" for more.\n", argv[i],
                     kUsage);
        return 2;
    }
    return std::nullopt;
}

}  // namespace mivo
