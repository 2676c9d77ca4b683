#pragma once

#include "platform/DeviceWatch.h"

#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace solvane {

// Tells of every USB interface that arrives or goes away, as the window's device-change
// handling expects (it does not look at which device it was).
class UsbWatch final : public DeviceWatch {
    Q_OBJECT

public:
    explicit UsbWatch(QObject* parent = nullptr);
    ~UsbWatch() override;

private:
    void ReadEvents();

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace solvane
