#pragma once

#include <QtCore/QObject>

#include <cstdint>

namespace solvane {

// Where the launch keys come from: freshly pressed keys as virtual-key codes, whether the
// program's window is shown or not. The program watches the keyboard (GlobalKeyMonitor); tests
// emit the signal themselves.
class KeyMonitor : public QObject {
    Q_OBJECT

public:
    explicit KeyMonitor(QObject* parent = nullptr) : QObject(parent) {}

    // Starts watching; called again after a device arrival, so a keyboard plugged in later is
    // watched too.
    virtual void Start() = 0;
    // Whether the last Start found a way to see keys typed while other programs have the focus.
    virtual bool SeesKeys() const = 0;

signals:
    void keyPressed(std::uint8_t virtualKey);
};

}  // namespace solvane
