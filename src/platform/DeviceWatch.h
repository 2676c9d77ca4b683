#pragma once

#include <QtCore/QObject>

namespace solvane {

// Where the main window hears of USB devices that arrive or go away. The program watches the
// system (UsbWatch); tests emit the signals themselves.
class DeviceWatch : public QObject {
    Q_OBJECT

public:
    explicit DeviceWatch(QObject* parent = nullptr) : QObject(parent) {}

signals:
    void arrived();
    void removed();
};

}  // namespace solvane
