/*
 * Reads the command line before the application object exists. A first pass answers --help or
 * --version wherever they stand. A second pass walks the arguments left to right: it skips the two
 * flags read elsewhere, takes Mivo's capture options with their values, then Qt's own options, and
 * ends with status 2 on anything else. A last check makes --time-lapse and --count come together,
 * and only then are the options handed back.
 */
#include "CommandLine.h"

#include "TimeLapse.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#ifndef MIVO_VERSION
#error "MIVO_VERSION is set by the build"
#endif

namespace mivo {
namespace {

// Printed after the help text and in every usage message.
constexpr const char* kUsage =
    "Usage: Mivo [--simulated-camera] [--frame-statistics]\n"
    "   or: Mivo [--simulated-camera] [--frame-statistics] [--connect] [--format WxH[:MJPG|YUY2]] [--snapshot]\n"
    "            [--time-lapse SECONDS --count N] [--record SECONDS] [--quit-when-done]\n";

constexpr const char* kHelp =
    "\n"
    "Live picture, snapshots, recordings and measurement in millimetres from a\n"
    "USB microscope camera.\n"
    "\n"
    "  --simulated-camera  add a simulated microscope camera showing a stage\n"
    "                      micrometer (for trying Mivo without a camera)\n"
    "  --frame-statistics  print, once a second, the live view's frames\n"
    "                      delivered and shown so far and its size\n"
    "  --connect           connect the first camera Mivo accepts at start\n"
    "  --format WxH[:MJPG|YUY2]\n"
    "                      use this picture size (and kind of frames) for the\n"
    "                      connected camera, e.g. 1280x720:MJPG\n"
    "  --snapshot          take one picture (JPEG, into the JPG folder)\n"
    "  --time-lapse SECONDS --count N\n"
    "                      take N pictures (JPEG), one every SECONDS (0.5 to\n"
    "                      86400)\n"
    "  --record SECONDS    record a video of that length (into the AVI folder)\n"
    "  --quit-when-done    end once the last capture is written\n"
    "  --help              show this help and end\n"
    "  --version           show the version and end\n"
    "\n"
    "Settings, pictures and videos are kept below $USERPROFILE (or $HOME)\n"
    "in \"Corvanta Technology/Mivo-CAM/\".\n"
    "\n"
    "A capture option connects the camera by itself; the captures run in the\n"
    "order snapshot, time-lapse, recording. Each file is printed on standard\n"
    "output as a full path, one a line, once it is complete. A capture that\n"
    "fails prints why on standard error and ends Mivo with status 1; a bad\n"
    "option ends it at once with status 2. The window opens all the same.\n";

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
    // "-platform" and "--platform" are the same option; a lone "-" already returned 0 above.
    arg.remove_prefix(arg.substr(0, 2) == "--" ? 2 : 1);
    const auto equals = arg.find('=');
    const bool valueAttached = equals != std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    for (const auto& option : kQtOptions) {
        if (option.name != name) continue;
        // An attached value ("-platform=xcb") makes one argument; a flag given a value ("-sync=1")
        // is not taken and ends as an unknown option.
        if (valueAttached) return option.takesValue ? 1 : 0;
        if (!option.takesValue) return 1;
        // "-style fusion" takes 2; "-style" as the last argument takes 0 and so falls through to
        // the unknown-option message.
        return i + 1 < argc ? 2 : 0;  // a missing value is an error too
    }
    return 0;
}

// Returns 2 so that callers can pass it straight on as the exit status.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "Mivo: %s\n%sTry \"Mivo --help\" for more.\n", problem.c_str(), kUsage);
    return 2;
}

// A number of seconds from text: finite, within [least, most].
std::optional<double> Seconds(const char* text, double least, double most) {
    bool ok = false;
    const double value = QString::fromLocal8Bit(text).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < least || value > most) return std::nullopt;
    return value;
}

// Reads Mivo's capture options at argv[i]: the number of arguments taken, 0
// when argv[i] is not one of them, -1 after a usage message (in *status).
int CaptureOption(int argc, char* argv[], int i, CaptureOptions& options, int* status) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // An empty text when there is no next argument; it is read only after hasValue has been
    // checked.
    const char* value = hasValue ? argv[i + 1] : "";
    auto missing = [&] {
        *status = Usage("\"" + std::string(arg) + "\" needs a value");
        return -1;
    };
    // The comma operator sets the flag and returns 1, the one argument taken.
    if (arg == "--connect") return options.Connect = true, 1;
    if (arg == "--snapshot") return options.Snapshot = true, 1;
    if (arg == "--quit-when-done") return options.QuitWhenDone = true, 1;
    if (arg == "--format") {
        if (!hasValue) return missing();
        // A bad value still overwrites Format, with nothing.
        options.Format = ParseFormatChoice(QString::fromLocal8Bit(value));
        if (!options.Format) {
            *status = Usage("--format wants WIDTHxHEIGHT, optionally with :MJPG or :YUY2, not \"" +
                            std::string(value) + "\"");
            return -1;
        }
        return 2;
    }
    if (arg == "--time-lapse") {
        if (!hasValue) return missing();
        // The interval limits, kept in milliseconds, are turned into seconds here.
        options.TimeLapse_s = Seconds(value, kMinLapseInterval_ms / 1000.0, kMaxLapseInterval_ms / 1000.0);
        if (!options.TimeLapse_s) {
            *status = Usage("--time-lapse wants seconds from 0.5 to 86400, not \"" + std::string(value) + "\"");
            return -1;
        }
        return 2;
    }
    if (arg == "--count") {
        if (!hasValue) return missing();
        bool ok = false;
        // toInt fails on "3.5", "" or "x", leaving ok false.
        options.Count = QString::fromLocal8Bit(value).toInt(&ok);
        if (!ok || options.Count < 1 || options.Count > kMaxLapsePictures) {
            *status = Usage("--count wants a number of pictures from 1 to " + std::to_string(kMaxLapsePictures) +
                            ", not \"" + std::string(value) + "\"");
            return -1;
        }
        return 2;
    }
    if (arg == "--record") {
        if (!hasValue) return missing();
        // 24 * 3600 makes the upper bound 86400 seconds; 0.1 is the shortest recording.
        options.Record_s = Seconds(value, 0.1, 24 * 3600.0);
        if (!options.Record_s) {
            *status = Usage("--record wants seconds from 0.1 to 86400, not \"" + std::string(value) + "\"");
            return -1;
        }
        return 2;
    }
    // An option given twice keeps its last value: "--count 3 --count 5" asks for 5.
    return 0;
}

}  // namespace

std::optional<FormatChoice> ParseFormatChoice(const QString& text) {
    // One to five digits not starting with 0, an x in either case, and an optional kind; "0x480"
    // fails here and "20000x100" fails the size check below.
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,4})[xX]([1-9][0-9]{0,4})(?::(MJPG|YUY2))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // captured(3) is empty when no kind was given; toUpper turns ":yuy2" into "YUY2".
    FormatChoice choice{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toUpper()};
    if (choice.Width > 16384 || choice.Height > 16384) return std::nullopt;
    return choice;
}

std::optional<int> AnswerTerminalOptions(int argc, char* argv[], CaptureOptions* wanted) {
    // This pass runs before anything else is checked, so "Mivo --bogus --help" prints the help and
    // ends with 0.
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
    CaptureOptions options;
    for (int i = 1; i < argc;) {
        // These two flags take no value and are read elsewhere; here they are only stepped over.
        if (std::strcmp(argv[i], "--simulated-camera") == 0 || std::strcmp(argv[i], "--frame-statistics") == 0) {
            ++i;
            continue;
        }
        int status = 0;
        const int taken = CaptureOption(argc, argv, i, options, &status);
        // CaptureOption has already printed the usage message and put 2 into status.
        if (taken < 0) return status;
        if (taken > 0) {
            i += taken;
            continue;
        }
        // Mivo's own options are tried first; only then Qt's.
        const int qt = QtOptionLength(argc, argv, i);
        if (qt > 0) {
            i += qt;
            continue;
        }
        // A plain argument such as a file name ends here too.
        std::fprintf(stderr, "Mivo: unknown option or argument \"%s\"\n%sTry \"Mivo --help\" for more.\n", argv[i],
                     kUsage);
        return 2;
    }
    // --count rejects anything below 1, so Count is 0 only when --count was never given.
    if (options.TimeLapse_s && options.Count == 0) return Usage("--time-lapse needs --count");
    if (options.Count > 0 && !options.TimeLapse_s) return Usage("--count goes with --time-lapse");
    // The caller's options are written only when the line is accepted; after an error they stay as
    // they were.
    if (wanted) *wanted = options;
    return std::nullopt;
}

}  // namespace mivo
