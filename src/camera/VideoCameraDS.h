#pragma once
// The camera component: owns the device search, the live picture and its
// picture layers. Until the camera engine lands it finds no camera.
#include <QWidget>

namespace mivo {

class TVideoCameraDS : public QWidget {
    Q_OBJECT
public:
    explicit TVideoCameraDS(QWidget* parent);

    void SetHandle(QWidget* mainWindow) { mainWindow_ = mainWindow; }
    bool CheckVMR_Functuon() const { return true; }
    // Searches for a supported camera; true when one is present.
    bool ReSerachDevice();
    bool DeviceConnect();
    void DeviceDisConnect();
    void ClearData();
    bool ClosePlayer();
    void DeleteTSysDevEnum();
    bool VMR9RepaintVideoAtWindowless();

signals:
    // The three device events: a device arrived, the set of devices changed,
    // a device was removed.
    void DeviceArrived();
    void DeviceNodesChanged();
    void DeviceRemoveComplete();

private:
    QWidget* mainWindow_ = nullptr;
};

}  // namespace mivo
