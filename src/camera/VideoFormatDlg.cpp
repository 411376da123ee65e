/*
 * Lists the formats a camera offers, one caption each, and returns the row chosen with OK. Run
 * either shows the dialog modally or hands it to Answer. Chosen maps the current row back into the
 * copied format list, so the result is always one of the formats that were passed in.
 */
#include "VideoFormatDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace mivo {

// JPEG media is shown as MJPG, and an empty pixel format falls back to the media type. The rate
// uses four significant digits, so 30000/1001 gives "29.97 fps". A zero numerator or denominator
// leaves the rate out.
QString VideoFormatCaption(const VideoFormat& f) {
    QString kind = f.pixelFormat;
    if (f.mediaType == QLatin1String("image/jpeg")) kind = QStringLiteral("MJPG");
    if (kind.isEmpty()) kind = f.mediaType;
    QString text = QStringLiteral("%1 %2 x %3").arg(kind).arg(f.width).arg(f.height);
    if (f.fps_num > 0 && f.fps_den > 0) {
        const double fps = double(f.fps_num) / f.fps_den;
        text += QStringLiteral(", %1 fps").arg(fps, 0, 'g', 4);
    }
    return text;
}

TVideoFormatDlg::TVideoFormatDlg(QWidget* owner, const QList<VideoFormat>& formats,
                                 const std::optional<VideoFormat>& current)
    : QDialog(owner), formats_(formats) {
    setObjectName(QStringLiteral("VideoFormatDlg"));
    setWindowTitle(QString());
    FormatList = new QListWidget(this);
    FormatList->setObjectName(QStringLiteral("FormatList"));
    for (const VideoFormat& f : formats_) FormatList->addItem(VideoFormatCaption(f));
    // If the current format is not in the list, indexOf gives -1 and no row is selected, so Chosen
    // stays empty until the user picks one.
    if (current) FormatList->setCurrentRow(int(formats_.indexOf(*current)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FormatList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FormatList);
    layout->addWidget(buttons);
    if (owner) move(owner->mapToGlobal(QPoint(30, 30)));
}

bool TVideoFormatDlg::Run() {
    // OK with no row selected still counts as false.
    if (Answer) return Answer(*this) && Chosen().has_value();
    return exec() == QDialog::Accepted && Chosen().has_value();
}

std::optional<VideoFormat> TVideoFormatDlg::Chosen() const {
    const int row = FormatList->currentRow();
    // Guards against the -1 of an empty selection and against a row outside the list.
    if (row < 0 || row >= formats_.size()) return std::nullopt;
    return formats_[row];
}

}  // namespace mivo
