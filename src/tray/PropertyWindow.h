#pragma once
// camtray's property window: every control the camera offers, with its
// current value, changed on the camera as it is moved.
#include "DriverProperties.h"
#include "TrayTexts.h"

#include <QWidget>

namespace camtray {

class PropertyWindow : public QWidget {
    Q_OBJECT
public:
    PropertyWindow(DriverProperties& properties, const QString& cameraName, Lang lang, QWidget* parent = nullptr);

private:
    QWidget* Editor(const ControlInfo& c);
    DriverProperties& properties_;
};

}  // namespace camtray
