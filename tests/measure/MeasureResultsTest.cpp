// The results table: its rows follow undo, redo and clearing of the history;
// every value of a shape in the unit shown; the CSV read back by Python's csv
// module (values, units, quoting, whatever the locale); the tab-separated
// copy for spreadsheets.
#include "Geometry.h"
#include "IndependentReader.h"
#include "MeasureResults.h"
#include "ScaleMath.h"
#include "TestProfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QLocale>

#include <cmath>

using namespace mivo;

namespace {

// Every row is measured on a 640 x 480 picture, so Set's spans give the same pixels per mm on both
// axes.
constexpr QSize kPicture(640, 480);

// 1.28 mm across 640 pixels: 500 pixels per mm on both axes.
RulerScaleControl Set(const QString& name = QStringLiteral("Default H Magnification")) {
    RulerScaleControl s;
    s.ScaleName = name;
    // Spans are in hundredths of a mm: 1.28 x 0.96 mm over 640 x 480 gives 500 pixels per mm, or
    // 0.002 mm per pixel, horizontally and vertically.
    SetSpans(s, 128, 96);
    // Choice 1 keeps millimetres whatever the span, as the case {1, 35} in
    // UnitShownFollowsTheChoiceOrThePicture shows.
    s.LengthUnit = 1;
    return s;
}

dsRedoUndoList Line(double x1, double y1, double x2, double y2) {
    dsRedoUndoList s;
    s.ShapeType = kShapeLine;
    s.X1 = x1, s.Y1 = y1, s.X2 = x2, s.Y2 = y2;
    return s;
}

dsRedoUndoList Box(int type, double x1, double y1, double x2, double y2) {
    dsRedoUndoList s = Line(x1, y1, x2, y2);
    s.ShapeType = type;
    return s;
}

// Only the second varies, so each row's time identifies the shape it came from; an empty file name
// is written as "live" and the time in the CSV.
ShapeStamp Stamp(int second, const QString& file = QString()) {
    return {QDateTime(QDate(2026, 12, 13), QTime(10, 20, second)), file};
}

// Shown and ShownStamps are read together, so the stamps must follow undo, redo and clear exactly
// as the shapes do.
std::vector<ResultRow> RowsOf(const MeasureHistory& h, const RulerScaleControl& scale = Set()) {
    return ResultRows(h.Shown(), h.ShownStamps(), kPicture, scale);
}

}  // namespace

TEST(MeasureResults, RowsFollowUndoRedoAndClear) {
    MeasureHistory h;
    h.Clear();
    h.Record(Line(0, 0, 100, 0), Stamp(1));
    h.Record(Line(0, 0, 200, 0), Stamp(2));
    h.Record(Line(0, 0, 300, 0), Stamp(3));
    ASSERT_EQ(RowsOf(h).size(), 3u);
    ASSERT_TRUE(h.Undo());
    ASSERT_TRUE(h.Undo());
    ASSERT_EQ(RowsOf(h).size(), 1u);
    ASSERT_TRUE(h.Redo());
    std::vector<ResultRow> rows = RowsOf(h);
    ASSERT_EQ(rows.size(), 2u);
    // The redone shape is 200 pixels long: 200 / 500 = 0.4 mm, with its own stamp restored.
    EXPECT_NEAR(*rows[1].length, 0.4, 1e-12);
    EXPECT_EQ(rows[1].measured, Stamp(2).measured);

    // A new shape after an undo drops the redo steps and their stamps.
    ASSERT_TRUE(h.Undo());
    // 50 pixels: 0.1 mm; the rows are numbered again 1 and 2 from their place in the shown list.
    h.Record(Line(0, 0, 50, 0), Stamp(9, QStringLiteral("Jpg_1.jpg")));
    rows = RowsOf(h);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_NEAR(*rows[1].length, 0.1, 1e-12);
    EXPECT_EQ(rows[1].measured, Stamp(9).measured);
    EXPECT_EQ(rows[1].pictureFile, QStringLiteral("Jpg_1.jpg"));
    EXPECT_FALSE(h.Redo());

    // After a clear, a new shape gets the new stamp and no leftover one.
    h.Clear();
    EXPECT_TRUE(RowsOf(h).empty());
    h.Record(Line(0, 0, 10, 0), Stamp(20));
    rows = RowsOf(h);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].measured, Stamp(20).measured);
}

TEST(MeasureResults, EachShapeHasItsValues) {
    // An empty optional means the shape has no such value and the row must leave it empty; for
    // example, the 100 x 50 pixel rectangle is 0.2 x 0.1 mm, with perimeter 0.6 and area 0.02.
    const struct {
        dsRedoUndoList shape;
        std::optional<double> length, perimeter, area, diameter, minor, angle;
    } cases[] = {
        {Line(10, 10, 310, 410), 1.0, {}, {}, {}, {}, {}},  // 500 px = 1 mm
        {Box(kShapeRectangle, 0, 0, 100, 50), {}, 0.6, 0.02, {}, {}, {}},
        {Box(kShapeCircle2, 100, 100, 200, 100), {}, M_PI * 0.2, M_PI * 0.01, 0.2, {}, {}},
        {Box(kShapeEllipse, 0, 0, 200, 100), {}, EllipseCircumference(0.2, 0.1), M_PI * 0.2 * 0.1, 0.4, 0.2, {}},
    };
    for (const auto& c : cases) {
        MeasureHistory h;
        h.Record(c.shape);
        const ResultRow row = RowsOf(h).front();
        SCOPED_TRACE(c.shape.ShapeType);
        auto same = [](const std::optional<double>& got, const std::optional<double>& want, const char* what) {
            ASSERT_EQ(got.has_value(), want.has_value()) << what;
            if (want) {
                // The tolerance is 1e-9 absolute plus 1e-9 of the expected value.
                EXPECT_NEAR(*got, *want, 1e-9 + *want * 1e-9) << what;
            }
        };
        same(row.length, c.length, "length");
        same(row.perimeter, c.perimeter, "perimeter");
        same(row.area, c.area, "area");
        same(row.diameter, c.diameter, "diameter");
        same(row.minorDiameter, c.minor, "minor diameter");
        same(row.angle, c.angle, "angle");
        // Every row carries the set's scale: 1 / 500 = 0.002 mm per pixel on each axis.
        EXPECT_DOUBLE_EQ(row.mmPerPixelX, 0.002);
        EXPECT_DOUBLE_EQ(row.mmPerPixelY, 0.002);
    }

    dsRedoUndoList angle;
    angle.ShapeType = kShapeAngle3;
    // The arms run along x and y from the vertex at the origin, so the angle between them is 90°.
    angle.X3 = 100, angle.Y3 = 0;    // first arm's end
    angle.X4 = 0, angle.Y4 = 0;      // vertex
    angle.X2 = 0, angle.Y2 = 100;    // second arm's end
    angle.X1 = 100, angle.Y1 = 0;
    MeasureHistory h;
    h.Record(angle);
    const ResultRow row = RowsOf(h).front();
    ASSERT_TRUE(row.angle.has_value());
    EXPECT_NEAR(*row.angle, 90.0, 1e-9);
}

TEST(MeasureResults, UnitShownFollowsTheChoiceOrThePicture) {
    const struct {
        int choice;
        int span;  // hundredths of a mm
        LengthUnit unit;
    } cases[] = {
        {0, 35, LengthUnit::Micrometre},  // 0.35 mm across: by the picture
        {0, 49, LengthUnit::Micrometre},
        {0, 50, LengthUnit::Millimetre},
        {0, 560, LengthUnit::Millimetre},
        {1, 35, LengthUnit::Millimetre},
        {2, 560, LengthUnit::Micrometre},
    };
    for (const auto& c : cases) {
        RulerScaleControl s;
        // The vertical span is three quarters of the horizontal, by integer division, so 35 gives
        // 26.
        SetSpans(s, c.span, c.span * 3 / 4);
        s.LengthUnit = c.choice;
        // Choice 0 follows the picture's width: below 0.50 mm across it shows micrometres, from
        // 0.50 mm millimetres; choices 1 and 2 force one unit.
        EXPECT_EQ(ShownUnit(s), c.unit) << c.choice << " " << c.span;
    }
}

class MeasureResultsCsv : public ::testing::TestWithParam<LengthUnit> {
protected:
    test::TestProfile profile_;
};

TEST_P(MeasureResultsCsv, ReadBackByACsvReader) {
    const LengthUnit unit = GetParam();
    // Whatever the locale says, the file's numbers use ".".
    const QLocale before;
    // The German locale writes decimals with a comma, so this catches numbers formatted through
    // the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The name contains a non-ASCII sign, a comma and quotes, which must survive quoting and
    // encoding.
    const QString name = QStringLiteral("Objektiv 10\u00D7, \"neu\"");
    MeasureHistory h;
    h.Record(Line(0, 0, 123.25, 0), Stamp(1, QStringLiteral("Jpg_a,b \"c\".jpg")));
    h.Record(Box(kShapeRectangle, 0, 0, 100, 50), Stamp(2));
    const std::vector<ResultRow> rows = RowsOf(h, Set(name));
    const ResultTexts texts;
    const QString path = profile_.Path() + QStringLiteral("/results.csv");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ResultsCsv(rows, texts, unit));
    }
    // The default locale is restored before reading, so it does not carry over into later tests.
    QLocale::setDefault(before);

    const QJsonArray read = test::ReadCsvWithPython(path);
    ASSERT_EQ(read.size(), 3) << "one header row and two rows";
    const QJsonArray header = read[0].toArray();
    ASSERT_EQ(header.size(), kColumnCount);
    const QString symbol = unit == LengthUnit::Micrometre ? QStringLiteral("\u00B5m") : QStringLiteral("mm");
    EXPECT_EQ(header[kColLength].toString(), QStringLiteral("Length (") + symbol + u')');
    EXPECT_EQ(header[kColArea].toString(), QStringLiteral("Area (") + symbol + QStringLiteral("\u00B2)"));
    EXPECT_EQ(header[kColAngle].toString(), QStringLiteral("Angle (\u00B0)"));

    // Lengths scale by k and areas by k squared; in micrometres, 0.02 mm² becomes 20000 µm².
    const double k = unit == LengthUnit::Micrometre ? 1e3 : 1;
    const QJsonArray line = read[1].toArray(), rect = read[2].toArray();
    ASSERT_EQ(line.size(), kColumnCount);
    EXPECT_EQ(line[kColNumber].toString(), QStringLiteral("1"));
    EXPECT_EQ(line[kColShape].toString(), QStringLiteral("Line"));
    // 123.25 pixels / 500 = 0.2465 mm.
    EXPECT_NEAR(line[kColLength].toString().toDouble(), 0.2465 * k, 1e-9 * k);
    EXPECT_TRUE(line[kColArea].toString().isEmpty());
    EXPECT_EQ(line[kColScaleName].toString(), name);
    EXPECT_EQ(line[kColMmPerPixelX].toString().toDouble(), 0.002);
    EXPECT_EQ(line[kColMmPerPixelY].toString().toDouble(), 0.002);
    EXPECT_EQ(line[kColPicture].toString(), QStringLiteral("Jpg_a,b \"c\".jpg"));
    EXPECT_EQ(line[kColTime].toString(), QStringLiteral("2026-12-13 10:20:01"));
    EXPECT_NEAR(rect[kColPerimeter].toString().toDouble(), 0.6 * k, 1e-9 * k);
    EXPECT_NEAR(rect[kColArea].toString().toDouble(), 0.02 * k * k, 1e-9 * k * k);
    // A stamp without a file name is written as "live" followed by the time.
    EXPECT_EQ(rect[kColPicture].toString(), QStringLiteral("live 10:20:02"));
}

// Gives each instance a readable name instead of the parameter's index.
INSTANTIATE_TEST_SUITE_P(Units, MeasureResultsCsv, ::testing::Values(LengthUnit::Millimetre, LengthUnit::Micrometre),
                         [](const auto& info) {
                             return std::string(info.param == LengthUnit::Micrometre ? "Micrometres" : "Millimetres");
                         });

TEST(MeasureResults, CsvLinesAndQuotingAsRfc4180) {
    MeasureHistory h;
    h.Record(Line(0, 0, 500, 0), Stamp(1, QStringLiteral("two\nlines")));
    const QByteArray csv = ResultsCsv(RowsOf(h, Set(QStringLiteral("a \"b\""))), ResultTexts{}, LengthUnit::Millimetre);
    // The file must start without a UTF-8 byte order mark and end each record with CRLF; quotes
    // inside a field are doubled, and a newline stays inside the quoted field.
    EXPECT_FALSE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(csv.endsWith("\r\n"));
    EXPECT_TRUE(csv.contains(",\"a \"\"b\"\"\","));
    EXPECT_TRUE(csv.contains(",\"two\nlines\","));
    // 500 pixels is exactly 1 mm, written as "1" without padding.
    EXPECT_TRUE(csv.contains(",1,"));  // 500 pixels: 1 mm, no trailing zeros
}

TEST(MeasureResults, TabSeparatedCopyForSpreadsheets) {
    MeasureHistory h;
    h.Record(Line(0, 0, 250, 0), Stamp(1, QStringLiteral("a\tb.jpg")));
    // The comma passed here is the decimal separator for the copy; 250 pixels is 0.5 mm, or 500
    // µm.
    const QString tsv = ResultsTsv(RowsOf(h), ResultTexts{}, LengthUnit::Micrometre, u',');
    const QStringList lines = tsv.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList header = lines[0].split(u'\t'), row = lines[1].split(u'\t');
    ASSERT_EQ(header.size(), kColumnCount);
    ASSERT_EQ(row.size(), kColumnCount) << "a tab inside a field splits no cell";
    EXPECT_EQ(header[kColLength], QStringLiteral("Length (\u00B5m)"));
    EXPECT_EQ(row[kColLength], QStringLiteral("500"));
    EXPECT_EQ(row[kColMmPerPixelX], QStringLiteral("0,002"));
    // A tab inside a field is replaced by a space, so it never splits a cell.
    EXPECT_EQ(row[kColPicture], QStringLiteral("a b.jpg"));
}
