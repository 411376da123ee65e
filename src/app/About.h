#pragma once
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace mivo {

// The About box: picture, version, our company, legal and web address lines.
class TAboutMivoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAboutMivoDlg(QWidget* parent = nullptr);
    void AboutDlg_InfoSet();
    // Tells that no web browser took the address (the main window's error
    // message); empty: nothing is told.
    std::function<void(const QString& text)> ShowError;

    QLabel* Image1 = nullptr;
    QLabel* VersionInfo_Lab = nullptr;
    QLabel* CorporationInfo_Lab = nullptr;
    QLabel* CopyRightInfo_Lab = nullptr;
    QPushButton* WebSiteBtn = nullptr;
    QPushButton* OKBtn = nullptr;

public slots:
    void WebSiteBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// The splash shown for two seconds at start.
class TLogoForm : public QWidget {
    Q_OBJECT
public:
    explicit TLogoForm(QWidget* parent = nullptr);
    QLabel* Image1 = nullptr;
    QLabel* VersionInfo_Lab = nullptr;
};

}  // namespace mivo
