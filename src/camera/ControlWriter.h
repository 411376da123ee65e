#pragma once
// Writes camera controls on a thread of its own, one writer per connected
// device: a write is a USB control transfer that can take long or hang, and
// the user-interface thread must not wait for it. Writes run in the order
// given; a new value for a control still waiting replaces the waiting one in
// its place (dragging a bar sends many), so the newest value always lands.
// No widgets. Write, Busy and the signals: user-interface thread.
#include <QObject>
#include <memory>

#include "CameraControls.h"
#include "CameraProperties.h"

namespace mivo {

class ControlWriter : public QObject {
    Q_OBJECT
public:
    explicit ControlWriter(std::shared_ptr<CameraControls> controls, QObject* parent = nullptr);
    // Does not wait: the thread finishes the writes given, then ends.
    ~ControlWriter() override;

    void Write(unsigned id, int value);
    void Write(const QList<ControlWrite>& writes);
    // A write of id waits or runs now.
    bool Busy(unsigned id) const;

signals:
    // One write ended (on the user-interface thread); ok false when the
    // device refused it or is gone (CameraControls::Gone tells which).
    void Written(unsigned id, bool ok);

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> shared_;
};

}  // namespace mivo
