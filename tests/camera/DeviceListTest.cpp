// Recognising our cameras among the machine's capture devices.
#include "DeviceList.h"

#include "TestProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;

namespace {

// `.arg(vid, pid)` fills %1 and %2, then `.arg(n)` fills both %3 places. For `kOurs` this gives
// `usb#vid_c0de&pid_0a01#SN0#/dev/video0`.
CaptureDevice Cam(const QString& name, const QString& vid, const QString& pid, int n) {
    return {name, QStringLiteral("usb#vid_%1&pid_%2#SN%3#/dev/video%3").arg(vid, pid).arg(n)};
}
const CaptureDevice kOurs = Cam(QStringLiteral("Microscope"), QStringLiteral("c0de"), QStringLiteral("0a01"), 0);
const CaptureDevice kWebcam = Cam(QStringLiteral("Webcam"), QStringLiteral("1111"), QStringLiteral("2222"), 1);

}  // namespace

// Lines starting with `#` or `;` and blank lines are skipped. A pair needs `vid_` before `pid_`,
// each with exactly four hex digits, split by space, comma or tab and trimmed. Both ids are
// lower-cased.
TEST(IdPairs, ParseKeepsWellFormedLinesLowerCased) {
    const QString text = QStringLiteral(
        "# comment\n"
        "; another\n"
        "\n"
        "VID_ABCD PID_12EF\n"
        "vid_0001,pid_0002\n"
        "  vid_0003\tpid_0004  \n"
        "vid_12 pid_3456\n"       // too short
        "vid_12345 pid_3456\n"    // too long
        "pid_0001 vid_0002\n"     // wrong order
        "vid_zzzz pid_0001\n");   // not hex
    const QList<IdPair> want{{"vid_abcd", "pid_12ef"}, {"vid_0001", "pid_0002"}, {"vid_0003", "pid_0004"}};
    EXPECT_EQ(ParseIdPairs(text), want);
}

// Our pair comes first whatever the file holds, so the file's own c0de line adds nothing. The
// second `vid_0001` line is dropped as a duplicate. The loop then adds `vid_0002` onward (hex,
// four digits), and the table stops at `kMaxIdPairs`.
TEST(IdPairs, TableStartsWithOurPairSkipsDuplicatesAndStopsAt32) {
    QTemporaryDir dir;
    QString text = QStringLiteral("vid_c0de pid_0a01\nvid_0001 pid_0001\nvid_0001 pid_0001\n");
    for (int i = 2; i < 60; ++i) text += QStringLiteral("vid_%1 pid_0001\n").arg(i, 4, 16, QLatin1Char('0'));
    QFile f(dir.path() + QStringLiteral("/") + kIdPairFileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    const QList<IdPair> table = LoadIdPairTable(dir.path());
    ASSERT_EQ(table.size(), kMaxIdPairs);
    EXPECT_EQ(table[0], CameraIdPair());
    EXPECT_EQ(table[1], (IdPair{"vid_0001", "pid_0001"}));
    EXPECT_EQ(table[2], (IdPair{"vid_0002", "pid_0001"}));
}

TEST(IdPairs, MissingFileGivesOurPairOnly) {
    QTemporaryDir dir;
    EXPECT_EQ(LoadIdPairTable(dir.path() + QStringLiteral("/nowhere")), QList<IdPair>{CameraIdPair()});
}

// The oversized file adds none of its pairs, not even its valid first line. A Latin-1 byte in a
// comment, with CRLF line ends, does not stop the next line from parsing.
TEST(IdPairs, AFileOverTheBoundAddsNothingAndOtherEncodingsDoNoHarm) {
    // Read as the settings files are read: no file of any size is read whole.
    const struct {
        const char* what;
        QByteArray bytes;
        QList<IdPair> table;
    } cases[] = {
        {"over 4 MiB", "vid_0001 pid_0001\n# " + QByteArray(4 * 1024 * 1024, '#') + "\n", {CameraIdPair()}},
        {"a Latin-1 comment", "# Kamera f\xfcr das Labor\r\nvid_0001 pid_0001\r\n",
         {CameraIdPair(), IdPair{"vid_0001", "pid_0001"}}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QFile f(dir.path() + QStringLiteral("/") + kIdPairFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(LoadIdPairTable(dir.path()), c.table) << c.what;
    }
}

// Depends on the working directory holding the `Sys` copy. An empty table would mean the file was
// not found.
TEST(IdPairs, ShippedFileIsReadable) {
    // The build copies the default file beside the tests (bin/Sys).
    const QList<IdPair> table = LoadIdPairTable(QDir::currentPath() + QStringLiteral("/Sys"));
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(table[0], CameraIdPair());
    EXPECT_TRUE(QFile::exists(QDir::currentPath() + QStringLiteral("/Sys/") + kIdPairFileName));
}

struct PathCase {
    const char* what;
    QMap<QString, QString> props;
    QString want;
};

class DevicePath : public ::testing::TestWithParam<PathCase> {};

// Ids are lower-cased, stripped of `0x` and padded to four digits. A missing serial leaves an
// empty segment between the two `#` signs. A missing or non-hex vendor id gives the device node
// alone, and no properties give an empty path.
TEST_P(DevicePath, IsBuiltFromUdevProperties) {
    EXPECT_EQ(DevicePathFromProperties(GetParam().props), GetParam().want) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevicePath,
    ::testing::Values(
        PathCase{"upper-case ids",
                 {{"device.vendor.id", "C0DE"}, {"device.product.id", "0A01"}, {"device.serial", "X1"},
                  {"device.path", "/dev/video2"}},
                 "usb#vid_c0de&pid_0a01#X1#/dev/video2"},
        PathCase{"short and prefixed ids are padded",
                 {{"device.vendor.id", "0x46d"}, {"device.product.id", "82"}, {"device.path", "/dev/video0"}},
                 "usb#vid_046d&pid_0082##/dev/video0"},
        PathCase{"no vendor id: node only", {{"device.product.id", "0a01"}, {"device.path", "/dev/video0"}},
                 "/dev/video0"},
        PathCase{"bad id: node only",
                 {{"device.vendor.id", "xyz"}, {"device.product.id", "0a01"}, {"device.path", "/dev/video0"}},
                 "/dev/video0"},
        PathCase{"nothing at all", {}, ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Upper-case C0DE still matches. The foreign camera at index 1 is marked -1, and the last accepted
// index, 2, is selected.
TEST(SearchDevices, AcceptedCamerasAroundAForeignOneLastIsSelected) {
    DeviceTables t;
    const CaptureDevice second = Cam(QStringLiteral("Microscope"), QStringLiteral("C0DE"), QStringLiteral("0A01"), 2);
    EXPECT_TRUE(SearchDevices({kOurs, kWebcam, second}, {CameraIdPair()}, t));
    EXPECT_EQ(t.DeviceCount, 3);
    EXPECT_EQ(t.Accepted(), (QList<int>{0, 2}));
    EXPECT_EQ(t.MatchedDevices[1], -1);
    EXPECT_EQ(t.SelectedDevice, 2);
    EXPECT_TRUE(t.HasDevice);
}

TEST(SearchDevices, NoMatchKeepsSelectionAndMarksNothing) {
    DeviceTables t;
    t.SelectedDevice = 5;
    // A mark left by an earlier search must be cleared. The nameless device gets
    // `kDefaultFriendlyName`.
    t.MatchedDevices[0] = 0;  // from an earlier search
    EXPECT_FALSE(SearchDevices({kWebcam, {QString(), QString()}}, {CameraIdPair()}, t));
    EXPECT_EQ(t.DeviceCount, 2);
    EXPECT_EQ(t.SelectedDevice, 5);
    EXPECT_FALSE(t.HasDevice);
    EXPECT_TRUE(t.Accepted().isEmpty());
    EXPECT_EQ(t.FriendlyNameList[1], kDefaultFriendlyName);
}

// A device is accepted when any pair in the table matches; a pair that matches nothing changes
// nothing.
TEST(SearchDevices, AnyPairCountsEvenWhenALaterPairMatchesNothing) {
    DeviceTables t;
    EXPECT_TRUE(SearchDevices({kOurs}, {CameraIdPair(), {"vid_9999", "pid_9999"}}, t));
    EXPECT_TRUE(t.HasDevice);
}

TEST(SearchDevices, VendorAndProductMustBothAppear) {
    DeviceTables t;
    const CaptureDevice half = Cam(QStringLiteral("Half"), QStringLiteral("c0de"), QStringLiteral("9999"), 0);
    EXPECT_FALSE(SearchDevices({half}, {CameraIdPair()}, t));
}

// 40 devices, but only `kMaxDevices` slots. Index 39 is ours but beyond the slots and is ignored;
// index 31, the last slot, is the only one accepted.
TEST(SearchDevices, MoreThan32DevicesRecordsTheFirst32Only) {
    QList<CaptureDevice> devices;
    for (int i = 0; i < 40; ++i) devices.append(Cam(QStringLiteral("Other %1").arg(i), "1111", "2222", i));
    devices[40 - 1] = Cam(QStringLiteral("Late microscope"), "c0de", "0a01", 39);  // beyond the slots
    devices[31] = Cam(QStringLiteral("Microscope"), "c0de", "0a01", 31);
    DeviceTables t;
    EXPECT_TRUE(SearchDevices(devices, {CameraIdPair()}, t));
    EXPECT_EQ(t.DeviceCount, kMaxDevices);
    EXPECT_EQ(t.Accepted(), QList<int>{31});
    EXPECT_EQ(t.SelectedDevice, 31);
}

// The second search counts one device. Entry 1 keeps its old friendly name, while its match mark
// is reset to -1.
TEST(SearchDevices, ShorterSearchKeepsOldTextsBeyondTheCount) {
    DeviceTables t;
    SearchDevices({kWebcam, kOurs}, {CameraIdPair()}, t);
    SearchDevices({kWebcam}, {CameraIdPair()}, t);
    EXPECT_EQ(t.DeviceCount, 1);
    EXPECT_EQ(t.FriendlyNameList[1], QStringLiteral("Microscope"));
    EXPECT_EQ(t.MatchedDevices[1], -1);
}
