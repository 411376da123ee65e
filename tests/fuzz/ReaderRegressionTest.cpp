// Inputs the fuzz targets once failed on (their files are in regressions/<target>/
// and are also replayed by CTest), each with the outcome the reader must give.
#include "IniFile.h"
#include "PictureFiles.h"
#include "StillPicture.h"
#include "Thumbnails.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mivo;

namespace {
QString InputPath(const char* relative) { return QStringLiteral(MIVO_FUZZ_INPUTS "/") + QLatin1String(relative); }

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

// A 728-byte JPEG whose header claims 60000 x 60000 pixels (10.8 GB as BGR): every
// JPEG reader refuses it before allocating the picture. The still picture loader
// once allocated it in full.
struct BombCase {
    const char* name;
    const char* file;
    bool (*load)(const QString& path);
};

class JpegHeaderClaimsHugeSize : public ::testing::TestWithParam<BombCase> {};

TEST_P(JpegHeaderClaimsHugeSize, IsRefusedBeforeAllocating) {
    const BombCase& c = GetParam();
    ASSERT_TRUE(QFile::exists(InputPath(c.file))) << c.file;
    EXPECT_FALSE(c.load(InputPath(c.file))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Readers, JpegHeaderClaimsHugeSize,
    ::testing::Values(
        BombCase{"LoadJpgFile", "regressions/jpg_file/header_claims_60000x60000.jpg",
                 [](const QString& path) {
                     QImage out;
                     QString error;
                     const bool ok = LoadJpgFile(path, &out, &error);
                     return ok || !error.contains(QStringLiteral("too large")) || !out.isNull();
                 }},
        BombCase{"DecodeJpegThumbnail", "regressions/jpeg_thumbnail/header_claims_60000x60000.jpg",
                 [](const QString& path) {
                     QImage out;
                     return DecodeJpegThumbnail(path, &out) || !out.isNull();
                 }},
        BombCase{"LoadStillPicture", "regressions/still_picture/header_claims_60000x60000.jpg",
                 [](const QString& path) {
                     QImage out(2, 2, QImage::Format_BGR888);
                     return LoadStillPicture(path, out) != StillLoad::Failed || out.size() != QSize(2, 2);
                 }},
        BombCase{"DecodeJpeg", "regressions/still_picture/header_claims_60000x60000.jpg",
                 [](const QString& path) {
                     QFile file(path);
                     return !file.open(QIODevice::ReadOnly) || !DecodeJpeg(file.readAll()).isNull();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A 134-byte BMP whose header claims 10000 x 10000 pixels of 24 bits: the
// picture to freeze on is refused from its header, before 300 MB are
// allocated for rows the file does not hold.
TEST(ReaderRegression, StillBmpClaimingFarMorePixelsThanItsBytesIsRefused) {
    const QString path = InputPath("regressions/still_picture/header_claims_10000x10000.bmp");
    ASSERT_TRUE(QFile::exists(path));
    QImage out(2, 2, QImage::Format_BGR888);
    out.fill(Qt::red);
    const QImage before = out;
    EXPECT_EQ(LoadStillPicture(path, out), StillLoad::Failed);
    EXPECT_EQ(out, before);
}
