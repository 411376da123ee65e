#pragma once
// The command line, read before the application object exists so that it
// answers without a display: --help and --version print and end, and a
// command line Mivo does not understand ends with a usage message.
//
// Captures for scripts (--connect, --format, --snapshot, --time-lapse with
// --count, --record, --quit-when-done) are checked here too, so a bad value
// ends at once with status 2; what they ask for is carried out once the
// window is up (ScriptedCapture.h).
#include <optional>
#include <QString>

namespace mivo {

// A format asked for on the command line: "WxH" with an optional ":MJPG" or
// ":YUY2" (empty Kind: whichever the camera offers at that size).
struct FormatChoice {
    int Width = 0;
    int Height = 0;
    QString Kind;
};

// What the command line asks to be captured.
struct CaptureOptions {
    bool Connect = false;
    std::optional<FormatChoice> Format;
    bool Snapshot = false;
    std::optional<double> TimeLapse_s;  // interval of a time-lapse of Count pictures
    int Count = 0;
    std::optional<double> Record_s;  // length of a recording
    bool QuitWhenDone = false;
    // A capture is asked for (it needs the camera connected).
    bool Captures() const { return Snapshot || TimeLapse_s || Record_s; }
    // Anything at all for the scripted run.
    bool Any() const { return Connect || Format || Captures() || QuitWhenDone; }
};

// "640x480", "1280x720:MJPG", "640X480:yuy2"; nothing when the text is not
// such a format.
std::optional<FormatChoice> ParseFormatChoice(const QString& text);

// The exit status when the command line ends the program here: 0 after
// printing the help or the version on standard output, 2 after printing a
// usage message on standard error for an option or argument that is neither
// Mivo's nor one of Qt's own (-platform, -style ...), or for a capture option
// with a bad or missing value. Nothing when the program goes on; `options`
// (when given) then holds the captures asked for.
std::optional<int> AnswerTerminalOptions(int argc, char* argv[], CaptureOptions* options = nullptr);

}  // namespace mivo
