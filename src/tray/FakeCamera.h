#pragma once
// An in-memory camera for tests and the demonstration build: a device and
// its driver properties. It holds presence, capture state and property
// values, and logs every write.
#include "CameraDevice.h"
#include "DriverProperties.h"

namespace camtray {

class FakeCamera : public CameraDevice, public DriverProperties {
public:
    struct Write {
        PropSet Set;
        int Id;
        int Value;
        bool operator==(const Write&) const = default;
    };

    FakeCamera();

    // The device
    QString Name = QStringLiteral("USB Microscope Camera");
    bool Present = true;
    bool Capturing = false;
    DeviceState Find(const QString& name) override;

    // The driver
    std::map<std::pair<PropSet, int>, int> Values;  // missing: refused (0)
    std::vector<Write> Writes;
    int Stills = 0;
    bool StillsOffered = true;
    std::vector<int> EffectsOffered;  // all 27 by default
    int Holds = 0;
    std::vector<ControlInfo> ControlList;

    void SetNode(const QString& node) override { node_ = node; }
    int Get(PropSet set, int id) override;
    void Set(PropSet set, int id, int value) override;
    bool TriggerStill() override;
    std::vector<int> Effects() override { return EffectsOffered; }
    bool HasStills() override { return StillsOffered; }
    void Hold(bool on) override { Holds += on ? 1 : -1; }
    std::vector<ControlInfo> Controls() override { return ControlList; }
    bool SetControl(unsigned id, int value) override;

private:
    QString node_;
};

}  // namespace camtray
