#pragma once
// The compressor dialogs: TCompressorFilterDlg chooses the compressor of the
// recordings (a drop-down list of the listed compressors, "No Compressor"
// first), TCompressorConfigDlg edits the chosen encoder's properties.
#include "Compressors.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace mivo {

class TCompressorFilterDlg : public QDialog {
    Q_OBJECT
public:
    // `enumerated` gives the long names of the compressors in enumeration
    // order each time the dialog is shown (default: VideoCompressors()).
    explicit TCompressorFilterDlg(QWidget* owner, std::function<QStringList()> enumerated = {});

    // Shows the dialog modally. Returns the compressor number in force
    // afterwards: the chosen one after OK with a changed choice, else
    // `current` (Cancel keeps the old choice, and the name shown for it).
    int Execute(int current);
    // The name chosen last with OK; preselected in the next showing.
    const QString& ChosenName() const { return chosenName_; }
    const CompressorListing& Listing() const { return listing_; }

    QComboBox* ComboBox1 = nullptr;
    QLabel* CompressOptionInfo_Lab = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // When set, Execute() hands the shown dialog to it instead of waiting for
    // a person; it ends the dialog with accept() or reject().
    std::function<void(TCompressorFilterDlg&)> Answer;

private:
    void ApplyTexts();
    void Fill();
    void ComboBox1Change(int position);

    std::function<QStringList()> enumerated_;
    CompressorListing listing_;
    int chosenNumber_ = 0;
    QString chosenName_;
    bool changed_ = false;
};

// The given properties of one encoder, each with an editor of its kind and
// its readable label; OK writes the edited values into Settings(). The title
// names the compressor. Editors take wheel turns only when they have focus.
class TCompressorConfigDlg : public QDialog {
    Q_OBJECT
public:
    TCompressorConfigDlg(QWidget* owner, const QString& compressorName, const QList<EncoderProperty>& properties,
                         const EncoderSettings& settings);
    // Shows the dialog modally; true after OK.
    bool Run();
    // The values: those given, with the edited ones after OK.
    const EncoderSettings& Settings() const { return settings_; }
    // The editor of each property, by name (QCheckBox, QSpinBox,
    // QDoubleSpinBox, QComboBox or QLineEdit).
    const QMap<QString, QWidget*>& Editors() const { return editors_; }

    // When set, Run() hands the shown dialog to it instead of waiting for a
    // person; it ends the dialog with accept() or reject().
    std::function<void(TCompressorConfigDlg&)> Answer;

private:
    void Collect();

    QList<EncoderProperty> properties_;
    EncoderSettings settings_;
    QMap<QString, QWidget*> editors_;
};

}  // namespace mivo
