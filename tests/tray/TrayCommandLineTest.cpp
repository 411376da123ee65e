// camtray's command line: answered before any display is needed.
#include "TrayCommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace camtray {
namespace {

// An empty code means camtray should go on and start; otherwise it is the exit status.
struct Answer {
    std::optional<int> code;
    std::string out, err;
};

// Reads the stream from the start and closes it, so each stream can be read only once.
std::string ReadBack(std::FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
    std::fclose(f);
    return text;
}

Answer Ask(std::vector<const char*> args) {
    // The program name goes in as argv[0], as on a real command line.
    args.insert(args.begin(), "camtray");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Answer a;
    a.code = AnswerTerminalOptions(int(args.size()), args.data(), out, err);
    a.out = ReadBack(out);
    a.err = ReadBack(err);
    return a;
}

// --help wins anywhere on the line, even after an unknown option; an unknown argument ends with 2
// and the usage on the error stream. Qt's own options pass, but "-platform" without its value and
// "-reverse=1" do not.
TEST(TrayCommandLine, HelpAnswersUnknownArgumentsEndWithUsageQtOptionsGoOn) {
    const struct {
        std::vector<const char*> args;
        std::optional<int> code;
        const char* outStart;
        const char* errStart;
    } cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--help"}, 0, "Usage: camtray [--help]\n", ""},
        {{"-h"}, 0, "Usage: camtray [--help]\n", ""},
        {{"--bogus", "--help"}, 0, "Usage: camtray", ""},
        {{"--bogus"}, 2, "", "camtray: unknown option or argument \"--bogus\"\nUsage: camtray [--help]\n"},
        {{"file.ini"}, 2, "", "camtray: unknown option or argument \"file.ini\""},
        {{"-platform", "offscreen", "-reverse", "--style=Fusion"}, std::nullopt, "", ""},
        {{"-platform"}, 2, "", "camtray: unknown option or argument \"-platform\""},
        {{"-reverse=1"}, 2, "", "camtray: unknown option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        const Answer a = Ask(c.args);
        EXPECT_EQ(a.code, c.code);
        // rfind(prefix, 0) == 0 tests for a prefix; since an empty prefix always matches, the two
        // checks below require the stream to be empty.
        EXPECT_EQ(a.out.rfind(c.outStart, 0), 0u) << a.out;
        EXPECT_EQ(a.err.rfind(c.errStart, 0), 0u) << a.err;
        if (*c.outStart == '\0') EXPECT_EQ(a.out, "");
        if (*c.errStart == '\0') EXPECT_EQ(a.err, "");
    }
}

}  // namespace
}  // namespace camtray
