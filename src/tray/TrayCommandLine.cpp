/*
 * Decides from argv alone, before Qt starts, whether camtray ends at once. A --help or -h anywhere
 * prints the usage and the help with status 0. Any argument that is not one of Qt's own options,
 * with its value, prints the usage with status 2.
 */
#include "TrayCommandLine.h"

#include <string_view>

namespace camtray {
namespace {

constexpr const char* kUsage = "Usage: camtray [--help]\n";

constexpr const char* kHelp =
    "\n"
    "Shows in the desktop's tray whether the microscope camera is attached and\n"
    "capturing, and offers its effects, still pictures, zoom and controls.\n"
    "Its settings are read from camtray/camtray.ini in the configuration\n"
    "folder ($XDG_CONFIG_HOME or ~/.config, then $XDG_CONFIG_DIRS).\n"
    "\n"
    "  --help  show this help and end\n";

// The options Qt reads itself, and whether each takes a value.
constexpr struct {
    std::string_view name;
    bool takesValue;
} kQtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"display", true},  {"style", true},              {"stylesheet", true},    {"session", true},
    {"reverse", false}, {"nograb", false},            {"dograb", false},       {"sync", false},
};

// How many arguments from `i` on a Qt option takes: 0 when it is not one.
int QtOptionLength(int argc, const char* const argv[], int i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') return 0;
    // One or two leading dashes are accepted. For example, "-style fusion" gives 2 and
    // "--style=fusion" gives 1. "-sync" gives 1, while "-sync=1" and a final "-style" with nothing
    // after it give 0, so camtray ends.
    arg.remove_prefix(arg.substr(0, 2) == "--" ? 2 : 1);
    const auto equals = arg.find('=');
    for (const auto& option : kQtOptions) {
        if (option.name != arg.substr(0, equals)) continue;
        if (equals != std::string_view::npos) return option.takesValue ? 1 : 0;
        if (!option.takesValue) return 1;
        // The next argument is taken as the value whatever it holds, so in "-style -sync" the
        // "-sync" is consumed as the style.
        return i + 1 < argc ? 2 : 0;
    }
    return 0;
}

}  // namespace

std::optional<int> AnswerTerminalOptions(int argc, const char* const argv[], std::FILE* out, std::FILE* err) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            std::fputs(kHelp, out);
            return 0;
        }
    }
    // Help is looked for in a pass of its own first, so it wins over an unknown argument placed
    // before it.
    for (int i = 1; i < argc;) {
        const int qt = QtOptionLength(argc, argv, i);
        if (qt == 0) {
            std::fprintf(err, "camtray: unknown option or argument \"%s\"\n%s", argv[i], kUsage);
            return 2;
        }
        i += qt;
    }
    return std::nullopt;
}

}  // namespace camtray
