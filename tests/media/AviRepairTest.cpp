// Mending unfinished AVI files: files written by avimux and then left as a
// recording cut short leaves them (no index, counts 0, sizes covering only
// the headers), cut at every chunk boundary and inside chunks; the frames
// stay as they were, the repaired file reads back to its last whole frame,
// and files the repair does not understand are left alone.
#include "AviFixtures.h"
#include "AviFrameReader.h"
#include "AviHeaders.h"
#include "AviRepair.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace mivo;
using namespace mivo::test;

namespace {

// Little-endian 32-bit write and read at a byte offset, the way RIFF fields are stored.
void Put32(QByteArray& bytes, qsizetype at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }
quint32 Get32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

// The file as a recording that never got its end-of-stream leaves it: no
// index, a RIFF size up to the 'movi' type, a 'movi' size of 4, frame counts 0.
QByteArray Unfinished(const QByteArray& complete) {
    QByteArray bytes = complete;
    // Offset of the movi LIST header: its id and size come 8 bytes before the "movi" type.
    const qsizetype movi = bytes.indexOf("movi") - 8;
    // Drops the idx1 index and whatever follows it.
    bytes.truncate(bytes.lastIndexOf("idx1"));
    // The kept file ends at the movi type, movi + 12 bytes, and the RIFF size leaves out its own
    // 8-byte header; with movi at 2036 the field becomes 2040.
    Put32(bytes, 4, quint32(movi + 12 - 8));
    // A movi size of 4 covers only its type and none of the frames.
    Put32(bytes, movi + 4, 4);
    // Chunk contents start 8 bytes after the id. Offset 16 in avih is the total frame count;
    // offset 32 in the first strh found is the stream length.
    Put32(bytes, bytes.indexOf("avih") + 8 + 16, 0);
    Put32(bytes, bytes.indexOf("strh") + 8 + 32, 0);
    // If the writer put in an OpenDML dmlh header, its first field, the total frame count, is
    // zeroed too.
    if (bytes.indexOf("dmlh") > 0) Put32(bytes, bytes.indexOf("dmlh") + 8, 0);
    return bytes;
}

class AviRepair : public ::testing::Test {
protected:
    // Writes the fixture under the same file name in this test's folder on every call and returns
    // the bytes read back.
    QByteArray Complete(const AviFixture& fixture) {
        const QString path = dir_.filePath(QStringLiteral("complete.avi"));
        QString error;
        EXPECT_TRUE(WriteAvi(path, fixture, &error)) << error.toStdString();
        return ReadFileBytes(path);
    }
    // Repairs in memory; the plan's frame count and a second plan's verdict.
    static QByteArray Repaired(const QByteArray& bytes, std::int64_t expectFrames) {
        AviRepairPlan plan;
        QString error;
        EXPECT_TRUE(PlanAviRepair(bytes, &plan, &error)) << error.toStdString();
        EXPECT_TRUE(plan.NeedsRepair);
        EXPECT_EQ(plan.Frames, expectFrames);
        QByteArray out = bytes;
        // The repair is applied to a copy; planning again must find nothing left to do, so a
        // repaired file stays as it is.
        ApplyAviRepair(&out, plan);
        AviRepairPlan again;
        EXPECT_TRUE(PlanAviRepair(out, &again, &error)) << error.toStdString();
        EXPECT_FALSE(again.NeedsRepair);
        return out;
    }
    QString Save(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    // One temporary folder per test, removed together with the fixture.
    QTemporaryDir dir_;
};

// Every cut a crash can leave: at a chunk's start, inside its header, right
// after its header, inside its contents, at the end of its contents before
// the pad byte. Only frames whose contents are whole are kept, unchanged.
TEST_F(AviRepair, EveryCutKeepsTheWholeFramesBeforeItUnchanged) {
    // Raw I420 frames at 64 x 48 are 4608 bytes each, while MJPEG frames vary in size.
    for (const AviCodec codec : {AviCodec::Mjpeg, AviCodec::RawI420}) {
        const QByteArray complete = Complete({codec, 64, 48, 25, 1, 6});
        const QList<FrameChunk> chunks = FrameChunks(complete);
        ASSERT_EQ(chunks.size(), 6);
        const QByteArray unfinished = Unfinished(complete);
        for (int i = 0; i <= chunks.size(); ++i) {
            // Offsets taken from the complete file still hold in the unfinished one, since
            // Unfinished only rewrites fields and cuts after the frames. Offset marks the
            // contents, 8 bytes past the chunk's start. When i equals the chunk count, the cut is
            // the end of the unfinished file.
            const qsizetype start = i < chunks.size() ? chunks[i].Offset - 8 : unfinished.size();
            QList<qsizetype> cuts{start};
            // For a chunk header at 5000 with 1001 bytes of contents, the cuts are 5000, 5004,
            // 5008, 5508 and 6009.
            if (i < chunks.size())
                cuts << start + 4 << start + 8 << start + 8 + chunks[i].Size / 2 << start + 8 + chunks[i].Size;
            for (const qsizetype cut : cuts) {
                SCOPED_TRACE(testing::Message() << "codec " << int(codec) << ", cut at " << cut);
                // Only a cut exactly at the end of frame i's contents keeps that frame, giving i +
                // 1; every other cut keeps i frames, and the final pass keeps all six.
                const bool whole = i < chunks.size() && cut == start + 8 + chunks[i].Size;
                const int frames = i + (whole ? 1 : 0);
                const QByteArray repaired = Repaired(unfinished.left(cut), frames);
                AviStreamInfo info;
                QString error;
                ASSERT_TRUE(ParseAviHeaders(repaired, repaired.size(), &info, &error)) << error.toStdString();
                EXPECT_EQ(info.FrameCount, frames);
                // The rewritten RIFF size plus its 8-byte header covers exactly the repaired file.
                EXPECT_EQ(Get32(repaired, 4) + 8, quint32(repaired.size()));
                const QList<FrameChunk> kept = FrameChunks(repaired);
                ASSERT_EQ(kept.size(), frames);
                for (int f = 0; f < frames; ++f)
                    EXPECT_EQ(repaired.mid(kept[f].Offset, kept[f].Size),
                              complete.mid(chunks[f].Offset, chunks[f].Size));
            }
        }
    }
}

TEST_F(AviRepair, ARepairedFileOnDiskReadsBackToItsLastFrame) {
    const QByteArray complete = Complete({AviCodec::Mjpeg, 160, 120, 25, 1, 12});
    const QList<FrameChunk> chunks = FrameChunks(complete);
    // Cut inside the twelfth frame: eleven stay.
    const QString path = Save(QStringLiteral("cut.avi"), Unfinished(complete).left(chunks[11].Offset + 10));
    AviFrameReader reader;
    QImage picture;
    // Before the repair the reader fails even on frame 8.
    EXPECT_FALSE(reader.GetAviFrame(path, &picture, 8));
    EXPECT_TRUE(AviNeedsRepair(path));

    const AviRepairReport report = RepairAviFile(path);
    EXPECT_EQ(report.Outcome, AviRepairOutcome::Repaired) << report.Error.toStdString();
    EXPECT_EQ(report.Frames, 11);
    EXPECT_FALSE(AviNeedsRepair(path));
    // A second repair of the same file reports NotNeeded.
    EXPECT_EQ(RepairAviFile(path).Outcome, AviRepairOutcome::NotNeeded);
    for (AviFrameSeek seek : {AviFrameSeek::Accurate, AviFrameSeek::Sequential}) {
        reader.SetSeek(seek);
        for (unsigned index : {8u, 10u}) {
            ASSERT_TRUE(reader.GetAviFrame(path, &picture, index)) << reader.LastError().toStdString();
            // Each frame is told apart by its top colour, TopColour of its index, with a tolerance
            // of 24.
            EXPECT_TRUE(Near(picture.pixel(80, 10), TopColour(int(index)), 24)) << index;
        }
        // Index 11 is the cut frame, which is gone after the repair.
        EXPECT_FALSE(reader.GetAviFrame(path, &picture, 11));
    }
}

TEST_F(AviRepair, ACompleteFileIsLeftAsItIs) {
    const QByteArray complete = Complete({AviCodec::RawBgr, 64, 48, 25, 1, 9});
    AviRepairPlan plan;
    QString error;
    ASSERT_TRUE(PlanAviRepair(complete, &plan, &error)) << error.toStdString();
    EXPECT_FALSE(plan.NeedsRepair);
    EXPECT_EQ(plan.Frames, 9);
    const QString path = Save(QStringLiteral("complete.avi"), complete);
    EXPECT_EQ(RepairAviFile(path).Outcome, AviRepairOutcome::NotNeeded);
    // The byte-for-byte comparison shows that a NotNeeded outcome writes nothing.
    EXPECT_EQ(ReadFileBytes(path), complete);
}

// What may follow the frames or sit between them: some is understood, the
// rest makes the repair refuse and write nothing.
TEST_F(AviRepair, ForeignChunksAndForeignFiles) {
    const QByteArray complete = Complete({AviCodec::Mjpeg, 64, 48, 25, 1, 4});
    const QByteArray unfinished = Unfinished(complete);
    const qsizetype firstFrame = FrameChunks(complete).value(0).Offset - 8;
    ASSERT_GT(firstFrame, 0);
    // Builds an id, a little-endian size, the data and a pad byte for odd sizes; "rec " gives a
    // 12-byte LIST holding an empty list.
    auto chunk = [](const char* id, QByteArray data) {
        QByteArray c(id, 4);
        c.resize(8);
        qToLittleEndian(quint32(data.size()), c.data() + 4);
        return c + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    };
    // The first 4 bytes of the strh contents are the stream type, so this relabels the file's
    // stream.
    auto withStrh = [&](const char* type) {
        QByteArray b = unfinished;
        b.replace(b.indexOf("strh") + 8, 4, type);
        return b;
    };
    // Renames the first JUNK chunk and keeps its size.
    auto withStrlJunkAs = [&](const char* id) {
        QByteArray b = unfinished;
        b.replace(b.indexOf("JUNK"), 4, id);
        return b;
    };
    // A 10-byte JUNK chunk goes right before the first frame, as does the empty rec list below.
    QByteArray junkInside = unfinished;
    junkInside.insert(firstFrame, chunk("JUNK", QByteArray(10, 'j')));
    QByteArray rec = unfinished;
    rec.insert(firstFrame, chunk("LIST", "rec "));
    const struct {
        const char* name;
        QByteArray bytes;
        bool repaired;
        int frames;
    } cases[] = {
        {"zeros after the frames", unfinished + QByteArray(5000, '\0'), true, 4},
        {"junk between frames", junkInside, true, 4},
        {"an old index cut off", unfinished + chunk("idx1", QByteArray(64, 'x')).left(30), true, 4},
        {"text after the frames", unfinished + "not a chunk at all", false, 0},
        {"an OpenDML part after the frames", unfinished + chunk("RIFF", "AVIXLIST"), false, 0},
        {"a frame of a stream not in the header", unfinished + chunk("01dc", "abcd"), false, 0},
        {"frames grouped in lists", rec, false, 0},
        {"an audio stream", withStrh("auds"), false, 0},
        {"an OpenDML index", withStrlJunkAs("indx"), false, 0},
        {"not an AVI", QByteArray("BM") + QByteArray(100, 'x'), false, 0},
        {"empty", QByteArray(), false, 0},
        {"headers cut off", unfinished.left(200), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AviRepairPlan plan;
        QString error;
        // Accepted cases are repaired and checked further down; each refused case must also set an
        // error.
        EXPECT_EQ(PlanAviRepair(c.bytes, &plan, &error), c.repaired) << error.toStdString();
        if (!c.repaired) {
            EXPECT_FALSE(error.isEmpty());
            // A refused file on disk must be reported as Refused by RepairAviFile and stay the
            // same byte for byte.
            const QString path = Save(QStringLiteral("foreign.avi"), c.bytes);
            EXPECT_EQ(RepairAviFile(path).Outcome, AviRepairOutcome::Refused);
            EXPECT_EQ(ReadFileBytes(path), c.bytes);
            continue;
        }
        const QByteArray repaired = Repaired(c.bytes, c.frames);
        AviStreamInfo info;
        ASSERT_TRUE(ParseAviHeaders(repaired, repaired.size(), &info, &error)) << error.toStdString();
        EXPECT_EQ(info.FrameCount, c.frames);
    }
}

TEST_F(AviRepair, AFileHeldOpenByThisProcessIsKnown) {
    const QString path = Save(QStringLiteral("open.avi"), "x");
    {
        // The QFile keeps the file open only until the end of this block.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(FileOpenInThisProcess(path));
    }
    EXPECT_FALSE(FileOpenInThisProcess(path));
    // A path with no file behind it is never reported as open.
    EXPECT_FALSE(FileOpenInThisProcess(dir_.filePath(QStringLiteral("missing.avi"))));
}

}  // namespace
