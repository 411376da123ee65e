#include "VideoCameraDS.h"

namespace mivo {

TVideoCameraDS::TVideoCameraDS(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VideoCameraDS1"));
}

bool TVideoCameraDS::ReSerachDevice() { return false; }
bool TVideoCameraDS::DeviceConnect() { return false; }
void TVideoCameraDS::DeviceDisConnect() {}
void TVideoCameraDS::ClearData() {}
bool TVideoCameraDS::ClosePlayer() { return false; }
void TVideoCameraDS::DeleteTSysDevEnum() {}
bool TVideoCameraDS::VMR9RepaintVideoAtWindowless() { return true; }

}  // namespace mivo
