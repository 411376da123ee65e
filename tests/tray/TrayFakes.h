#pragma once
// Stand-ins for camtray's surroundings in tests: settings in memory, a tray
// that records what it was told, a peer that records its updates.
#include "TrayController.h"
#include "TraySettings.h"

#include <QString>
#include <vector>

namespace camtray::test {

class MemorySettings : public SettingsSource {
public:
    IniData Data;
    IniData Read() override { return Data; }

    // A complete set for one camera: instance 1, the given name and selection.
    explicit MemorySettings(quint32 displaySelection = 0, const QString& name = QStringLiteral("USB Microscope Camera")) {
        Data.Set(kMainSection, QStringLiteral("InstanceIndex"), QStringLiteral("1"));
        Data.Set(kMainSection, QStringLiteral("ii0001"), QStringLiteral("\\Registry\\MACHINE\\SYSTEM\\Class\\0000\\Settings"));
        Data.Set(kMainSection, QStringLiteral("DisplaySelection"), QString::number(displaySelection));
        Data.Set(QStringLiteral("SYSTEM/Class/0000"), QStringLiteral("DriverDesc"), name);
        Data.Set(QStringLiteral("SYSTEM/Class/0000/Settings"), QStringLiteral("ButtonFunc"), QStringLiteral("0"));
    }
    void SetMain(const QString& name, const QString& value) { Data.Set(kMainSection, name, value); }
    void RemoveMain(const QString& name) { Data.Remove(kMainSection, name); }
};

class RecordingTray : public TrayView {
public:
    struct Icon {
        bool Connected;
        QString ToolTip;
        bool Add;
    };
    std::vector<Icon> Icons;
    std::vector<QString> Balloons;
    std::vector<QString> Notices;
    int Removed = 0;

    void ShowIcon(bool connected, const QString& toolTip, bool add) override { Icons.push_back({connected, toolTip, add}); }
    void ShowBalloon(const QString& title) override { Balloons.push_back(title); }
    void RemoveIcon() override { ++Removed; }
    void ShowNotice(const QString& text) override { Notices.push_back(text); }
};

class RecordingPeer : public PeerChannel {
public:
    std::vector<int> Codes;
    void PageUpdate(int code) override { Codes.push_back(code); }
};

}  // namespace camtray::test
