// Inputs the fuzz targets once failed on (their files are in regressions/<target>/
// and are also replayed by CTest), each with the outcome the reader must give.
#include "IniFile.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mivo;

namespace {
QByteArray Input(const char* relative) {
    QFile file(QStringLiteral(MIVO_FUZZ_INPUTS "/") + QLatin1String(relative));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool HasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}
}  // namespace

// A UTF-16 language or settings file with a surrogate lacking its partner: the
// text read must be one that a saved (UTF-8) file gives back unchanged.
struct SurrogateCase {
    const char* name;
    QByteArray bytes;
    QString want;
};

class IniUtf16Surrogates : public ::testing::TestWithParam<SurrogateCase> {};

TEST_P(IniUtf16Surrogates, DecodeToTextThatSavesAndReadsBackTheSame) {
    const SurrogateCase& c = GetParam();
    const QString text = IniFile::DecodeText(c.bytes);
    EXPECT_EQ(text, c.want);
    EXPECT_FALSE(HasLoneSurrogate(text));
    EXPECT_EQ(IniFile::DecodeText(text.toUtf8()), text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniUtf16Surrogates,
    ::testing::Values(
        // "[a" + U+1F600 (a valid pair) + "]": kept whole.
        SurrogateCase{"PairKept", QByteArray("\xFF\xFE[\0a\0\x3D\xD8\x00\xDE]\0", 12),
                      QStringLiteral("[a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("]")},
        SurrogateCase{"LowAloneLE", QByteArray("\xFF\xFE[\0\x00\xDF]\0", 8), QStringLiteral("[\uFFFD]")},
        SurrogateCase{"HighAloneLE", QByteArray("\xFF\xFEk\0\x3D\xD8=\0v\0", 10), QStringLiteral("k\uFFFD=v")},
        SurrogateCase{"HighAtEndBE", QByteArray("\xFE\xFF\0v\xD8\x3D", 6), QStringLiteral("v\uFFFD")},
        SurrogateCase{"TwoHighsBE", QByteArray("\xFE\xFF\xD8\x3D\xD8\x3D\xDE\x00", 8),
                      QStringLiteral("\uFFFD") + QString::fromUcs4(U"\U0001F600")}),
    [](const auto& info) { return std::string(info.param.name); });

// The file the fuzzer found: a section name with a lone low surrogate.
TEST(ReaderRegression, IniSectionWithLoneSurrogateSurvivesSaving) {
    const QByteArray bytes = Input("regressions/ini_file/utf16_lone_surrogate_in_section");
    ASSERT_FALSE(bytes.isEmpty());
    IniFile first;
    first.Parse(IniFile::DecodeText(bytes));
    ASSERT_EQ(first.Sections().size(), 1);
    IniFile second;
    second.Parse(IniFile::DecodeText(first.ToText().toUtf8()));
    EXPECT_EQ(second.Sections(), first.Sections());
    EXPECT_EQ(second.ToText(), first.ToText());
}
