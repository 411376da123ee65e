/*
 * Builds results-table rows from recorded shapes. Each row holds its number, the set's name, the
 * millimetres per picture pixel of the set as applied to the picture, the shape's stamp, and
 * values the painter measures through MeasureShape. The painter only measures with the label
 * settings Measured forces. Cells format a value in the chosen length unit and decimal point. The
 * CSV and TSV exports write a header line, then one line per row at twelve significant digits.
 */
#include "MeasureResults.h"

#include "MeasureRender.h"
#include "ScaleMath.h"

namespace mivo {

namespace {

// The shape's values with the label settings that make the painter compute
// each of them.
MeasureInfo Measured(dsRedoUndoList shape, int circleInfo, int rectInfo, const QSize& picture,
                     const RulerScaleControl& scale) {
    // LineInfo is forced to 1 so a line's length is computed whatever label setting the shape was
    // drawn with.
    shape.LineInfo = 1;
    shape.CircleInfo = circleInfo;
    shape.RectInfo = rectInfo;
    return MeasureShape(shape, picture, scale);
}

void FillValues(ResultRow& row, const dsRedoUndoList& shape, const QSize& picture, const RulerScaleControl& scale) {
    switch (shape.ShapeType) {
        // Only the fields a shape type sets get a value. The rest stay empty, so their cells come
        // out blank.
        case kShapeLine: row.length = Measured(shape, 1, 1, picture, scale).LineLength; break;
        case kShapeCircle2:
        case kShapeCircle3: {
            const MeasureInfo m = Measured(shape, 1, 1, picture, scale);
            row.perimeter = m.Circumference;
            row.area = m.CircleArea;
            row.diameter = m.Diameter;
            break;
        }
        case kShapeEllipse: {
            // The painter computes every value of an ellipse at once.
            const MeasureInfo m = Measured(shape, 1, 1, picture, scale);
            row.perimeter = m.Circumference;
            row.area = m.CircleArea;
            row.diameter = m.LongDiameter;
            row.minorDiameter = m.ShortDiameter;
            break;
        }
        // MeasureShape draws a square as the rectangle it was placed as. It is measured twice:
        // RectInfo 1 gives the perimeter and 2 gives the area.
        case kShapeSquare:
        case kShapeRectangle:
            row.perimeter = Measured(shape, 1, 1, picture, scale).RectPerimeter;
            row.area = Measured(shape, 1, 2, picture, scale).RectArea;
            break;
        case kShapeAngle3:
        case kShapeAngle4:
        case kShapeFillet3: row.angle = Measured(shape, 1, 1, picture, scale).Angle; break;
        // kShapeNone and unknown types leave every value empty.
        default: break;
    }
}

// The value of a column in the unit (degrees for angles), if the row has one.
std::optional<double> ValueOf(const ResultRow& row, int column, LengthUnit unit) {
    auto length = [unit](const std::optional<double>& v) -> std::optional<double> {
        return v ? std::optional(InUnit(*v, unit)) : std::nullopt;
    };
    switch (column) {
        case kColLength: return length(row.length);
        case kColPerimeter: return length(row.perimeter);
        // Areas convert with AreaInUnit, which works on the square of the length unit.
        case kColArea: return row.area ? std::optional(AreaInUnit(*row.area, unit)) : std::nullopt;
        case kColDiameter: return length(row.diameter);
        case kColMinorDiameter: return length(row.minorDiameter);
        // Angles stay in degrees whatever the length unit.
        case kColAngle: return row.angle;
        default: return std::nullopt;
    }
}

// A cell; values with the row's decimals, or at full precision.
QString Cell(const ResultRow& row, int column, const ResultTexts& texts, LengthUnit unit, QChar decimalPoint,
             bool fullPrecision) {
    auto number = [&](double v, int decimals) {
        // Exports use 'g' with twelve significant digits and ignore the decimals. The table uses
        // fixed decimals, for example 3.14159 with 3 decimals becomes "3.142".
        QString text = fullPrecision ? QString::number(v, 'g', 12) : QString::number(v, 'f', decimals);
        // QString::number always writes '.'. With ',' as decimal point, "3.142" becomes "3,142".
        if (decimalPoint != u'.') text.replace(u'.', decimalPoint);
        return text;
    };
    switch (column) {
        case kColNumber: return QString::number(row.number);
        // An index of 0 (no shape) or one past texts.shapes gives an empty cell.
        case kColShape: return row.shapeType > 0 && row.shapeType < texts.shapes.size() ? texts.shapes[row.shapeType]
                                                                                        : QString();
        case kColScaleName: return row.scaleName;
        case kColMmPerPixelX: return number(row.mmPerPixelX, 6);
        case kColMmPerPixelY: return number(row.mmPerPixelY, 6);
        case kColPicture:
            // The live picture, or a frozen frame of it, has no file name. It is shown as
            // texts.live followed by the measuring time.
            return row.pictureFile.isEmpty()
                       ? texts.live + u' ' + row.measured.toString(QStringLiteral("HH:mm:ss"))
                       : row.pictureFile;
        case kColTime: return row.measured.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        default: break;
    }
    const std::optional<double> v = ValueOf(row, column, unit);
    if (!v) return {};
    // Angles always take two decimals, and other values take the decimals the shape was recorded
    // with.
    return number(*v, column == kColAngle ? 2 : row.decimals);
}

QString CsvField(const QString& text) {
    // A field holding a comma, quote or line break is wrapped in quotes with inner quotes doubled,
    // so a"b becomes "a""b".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString TsvField(QString text) {
    // TSV has no quoting. Tabs and line breaks become spaces so each row stays one line with the
    // same number of fields.
    for (QChar c : {QChar(u'\t'), QChar(u'\r'), QChar(u'\n')}) text.replace(c, u' ');
    return text;
}

}  // namespace

std::vector<ResultRow> ResultRows(std::span<const dsRedoUndoList> shapes, std::span<const ShapeStamp> stamps,
                                  const QSize& picture, const RulerScaleControl& scale) {
    std::vector<ResultRow> rows;
    // The applied set only gives the per-pixel columns. FillValues gets the set as it is, since
    // MeasureShape applies it to the picture itself.
    const RulerScaleControl applied = ScaleForPicture(scale, picture);
    const MmPerPixel perPixel = MmPerSurfacePixel(applied, picture);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        ResultRow row;
        row.number = int(i) + 1;
        row.shapeType = shapes[i].ShapeType;
        row.decimals = shapes[i].Decimals;
        row.scaleName = scale.ScaleName;
        row.mmPerPixelX = perPixel.x;
        row.mmPerPixelY = perPixel.y;
        // A shape without a stamp keeps the row's default file name and time.
        if (i < stamps.size()) {
            row.pictureFile = stamps[i].pictureFile;
            row.measured = stamps[i].measured;
        }
        FillValues(row, shapes[i], picture, scale);
        rows.push_back(row);
    }
    return rows;
}

QString CellText(const ResultRow& row, int column, const ResultTexts& texts, LengthUnit unit, QChar decimalPoint) {
    return Cell(row, column, texts, unit, decimalPoint, false);
}

QString HeaderText(int column, const ResultTexts& texts, LengthUnit unit) {
    // A column past the given headers gets an empty name, but it still gets its unit suffix.
    const QString name = column < texts.headers.size() ? texts.headers[column] : QString();
    const QString symbol = UnitSymbol(unit);
    switch (column) {
        case kColLength:
        case kColPerimeter:
        case kColDiameter:
        case kColMinorDiameter: return name + QStringLiteral(" (") + symbol + u')';
        // Areas carry the unit symbol squared, and angles carry the degree sign.
        case kColArea: return name + QStringLiteral(" (") + symbol + QStringLiteral("\u00B2)");
        case kColAngle: return name + QStringLiteral(" (\u00B0)");
        default: return name;
    }
}

QByteArray ResultsCsv(std::span<const ResultRow> rows, const ResultTexts& texts, LengthUnit unit) {
    QString csv;
    // Writes one record by asking field for each column's text, then ends it with CRLF.
    auto line = [&](auto field) {
        for (int c = 0; c < kColumnCount; ++c) {
            if (c > 0) csv += u',';
            csv += CsvField(field(c));
        }
        csv += QStringLiteral("\r\n");
    };
    line([&](int c) { return HeaderText(c, texts, unit); });
    // CSV always uses '.' and full precision, so a comma decimal point can never split a field.
    for (const ResultRow& row : rows) line([&](int c) { return Cell(row, c, texts, unit, u'.', true); });
    return csv.toUtf8();
}

QString ResultsTsv(std::span<const ResultRow> rows, const ResultTexts& texts, LengthUnit unit, QChar decimalPoint) {
    QString tsv;
    auto line = [&](auto field) {
        for (int c = 0; c < kColumnCount; ++c) {
            if (c > 0) tsv += u'\t';
            tsv += TsvField(field(c));
        }
        tsv += u'\n';
    };
    line([&](int c) { return HeaderText(c, texts, unit); });
    // TSV takes the caller's decimal point, since tabs separate its fields. Its lines end with a
    // bare newline.
    for (const ResultRow& row : rows) line([&](int c) { return Cell(row, c, texts, unit, decimalPoint, true); });
    return tsv;
}

}  // namespace mivo
