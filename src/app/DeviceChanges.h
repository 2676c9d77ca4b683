#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

#include "app/KeyboardConnection.h"
#include "app/DeviceChangeSchedule.h"
#include "app/TransferJobs.h"

namespace solvane {

class DeviceWatch;

// Acts on USB arrivals and removals as DeviceChangeSchedule says: a removal closes the keyboard
// (once a running transfer no longer uses it), a settled arrival reconnects and reads the keyboard
// as a transfer of its own, judged by what really happened. The window shows the outcome.
class DeviceChanges : public QObject {
    Q_OBJECT

public:
    DeviceChanges(KeyboardConnection& keyboard, const Configuration& configuration, TransferJobs& jobs, std::chrono::milliseconds arrivalSettle,
                  QObject* parent = nullptr);

    // Arrivals and removals come from `watch`; none: they go unseen.
    void Watch(DeviceWatch* watch);
    // A transfer and its completion are over: an arrival that waited for it is acted on now.
    void AfterTransfer();

signals:
    // The keyboard was closed because it went away.
    void removed();
    // An arrival's reconnect ended: the keyboard is open again and its values taken over.
    void reconnected();
    // An arrival's reconnect ended without the keyboard; `why` it was not opened.
    void notReconnected(solvane::Status why);

private:
    void Arrived();
    void ArmArrivalTimer();
    void ArrivalSettled();
    void Removed();

    KeyboardConnection& m_keyboard;
    const Configuration& m_configuration;  // what an arrival's read starts from
    TransferJobs& m_jobs;
    DeviceChangeSchedule m_schedule;
    QTimer m_arrivalTimer;
    DeviceChangeSchedule::AfterTransfer m_afterTransfer;  // from a transfer's end to its completion's
};

}  // namespace solvane
