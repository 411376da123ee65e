#pragma once
// The results table: one row per measurement shown, with every value its
// shape has, in the unit the rulers and labels use, the scale set and its
// millimetres per pixel, the picture and the time; written as CSV (RFC 4180,
// UTF-8, "." as decimal separator) or as tab-separated text for pasting into
// a spreadsheet. No widgets.
#include "MeasureHistory.h"
#include "ScaleMath.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace mivo {

// The columns, in order.
enum ResultColumn {
    kColNumber,
    kColShape,
    kColLength,
    kColPerimeter,
    kColArea,
    kColDiameter,
    kColMinorDiameter,
    kColAngle,
    kColScaleName,
    kColMmPerPixelX,
    kColMmPerPixelY,
    kColPicture,
    kColTime,
    kColumnCount
};

// The interface texts of the table; English unless the language file says
// otherwise. Headers of value columns get the unit added: "Length (mm)".
struct ResultTexts {
    QStringList headers{QStringLiteral("No."),        QStringLiteral("Shape"),
                        QStringLiteral("Length"),     QStringLiteral("Perimeter"),
                        QStringLiteral("Area"),       QStringLiteral("Diameter"),
                        QStringLiteral("Minor diameter"), QStringLiteral("Angle"),
                        QStringLiteral("Scale set"),  QStringLiteral("mm per pixel X"),
                        QStringLiteral("mm per pixel Y"), QStringLiteral("Picture"),
                        QStringLiteral("Time")};
    // By shape type (index 0 unused).
    QStringList shapes{QString(),
                       QStringLiteral("Line"),
                       QStringLiteral("Circle (2 points)"),
                       QStringLiteral("Ellipse"),
                       QStringLiteral("Square"),
                       QStringLiteral("Rectangle"),
                       QStringLiteral("Angle (3 points)"),
                       QStringLiteral("Angle (4 points)"),
                       QStringLiteral("Circle (3 points)"),
                       QStringLiteral("Fillet")};
    QString live = QStringLiteral("live");
};

struct ResultRow {
    int number = 0;  // 1-based
    int shapeType = kShapeNone;
    // Lengths in mm, areas in mm², angles in degrees; empty where the shape
    // has no such value.
    std::optional<double> length, perimeter, area, diameter, minorDiameter, angle;
    int decimals = 3;
    QString scaleName;
    double mmPerPixelX = 0, mmPerPixelY = 0;
    QString pictureFile;
    QDateTime measured;
};

// The rows of the shapes shown, measured on a picture of that size with the
// set in use; stamps[i] belongs to shapes[i] (missing ones are empty).
std::vector<ResultRow> ResultRows(std::span<const dsRedoUndoList> shapes, std::span<const ShapeStamp> stamps,
                                  const QSize& picture, const RulerScaleControl& scale);

// One cell as the table shows it: values with the row's decimals, the decimal
// separator given.
QString CellText(const ResultRow& row, int column, const ResultTexts& texts, LengthUnit unit,
                 QChar decimalPoint = u'.');
// The header of a column, with its unit.
QString HeaderText(int column, const ResultTexts& texts, LengthUnit unit);

// The whole table as CSV: a header row, then one line per row, lines ended
// by CR LF, fields quoted when they hold a comma, a quote or a line break.
// Values at full precision with "." as decimal separator. UTF-8, no BOM.
QByteArray ResultsCsv(std::span<const ResultRow> rows, const ResultTexts& texts, LengthUnit unit);
// The rows as tab-separated text for a spreadsheet: the header, then the
// rows, lines ended by LF; tabs and line breaks within a field become spaces.
QString ResultsTsv(std::span<const ResultRow> rows, const ResultTexts& texts, LengthUnit unit,
                   QChar decimalPoint = u'.');

}  // namespace mivo
