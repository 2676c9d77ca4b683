#include "app/DeviceChanges.h"

#include <memory>
#include <utility>

#include "platform/DeviceWatch.h"

namespace solvane {
namespace {

std::chrono::milliseconds Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

DeviceChanges::DeviceChanges(KeyboardConnection& keyboard, const Configuration& configuration, TransferJobs& jobs, std::chrono::milliseconds arrivalSettle,
                             QObject* parent)
    : QObject(parent), m_keyboard(keyboard), m_configuration(configuration), m_jobs(jobs), m_schedule(&Now, arrivalSettle) {
    m_arrivalTimer.setSingleShot(true);
    connect(&m_arrivalTimer, &QTimer::timeout, this, [this] {
        if (m_schedule.TakeSettledArrival()) {
            ArrivalSettled();
        } else {
            ArmArrivalTimer();
        }
    });
    connect(&m_jobs, &TransferJobs::started, this, [this] { m_schedule.TransferStarted(); });
    connect(&m_jobs, &TransferJobs::ending, this, [this](const Status& status) {
        m_afterTransfer = m_schedule.TransferEnded();
        // A device that went away meanwhile, or took the keyboard with it, closes the handle now
        // that the transfer no longer uses it.
        if (m_afterTransfer.closeKeyboard || status.code() == ErrorCode::Disconnected) {
            m_keyboard.Removed();
        }
    });
}

void DeviceChanges::Watch(DeviceWatch* watch) {
    if (watch != nullptr) {
        connect(watch, &DeviceWatch::arrived, this, &DeviceChanges::Arrived);
        connect(watch, &DeviceWatch::removed, this, &DeviceChanges::Removed);
    }
}

void DeviceChanges::AfterTransfer() {
    if (std::exchange(m_afterTransfer, {}).arrival) {
        ArrivalSettled();
    } else {
        ArmArrivalTimer();
    }
}

void DeviceChanges::Arrived() {
    m_schedule.Arrived();
    if (!m_arrivalTimer.isActive()) {
        ArmArrivalTimer();
    }
}

void DeviceChanges::ArmArrivalTimer() {
    if (const auto wait = m_schedule.UntilArrival()) {
        m_arrivalTimer.start(static_cast<int>(wait->count()));
    }
}

void DeviceChanges::ArrivalSettled() {
    if (m_keyboard.IsOpen()) {
        return;
    }
    auto readBack = std::make_shared<DeviceImage>(m_configuration.image);
    auto reconnection = std::make_shared<Reconnection>();
    const auto work = [this, readBack, reconnection] {
        *reconnection = m_keyboard.ReconnectAfterArrival(*readBack);
        return Status::Ok();
    };
    const auto done = [this, readBack, reconnection](const Status&) {
        // A removal while the keyboard was read closed it when the transfer ended: what was read
        // is of a keyboard that is gone, and the next arrival finds it again.
        if (reconnection->outcome == ArrivalOutcome::Reconnected && !m_keyboard.IsOpen()) {
            *reconnection = {ArrivalOutcome::NotFound, {ErrorCode::Disconnected, "the keyboard went away while it was read"}};
        }
        m_keyboard.TakeOverArrival(*reconnection, *readBack);
        if (reconnection->outcome == ArrivalOutcome::Reconnected) {
            emit reconnected();
        } else {
            emit notReconnected(reconnection->status);
        }
    };
    // The window takes no input while a transfer runs, and an arrival that settles meanwhile
    // waits for its end: none is running now.
    static_cast<void>(m_jobs.Start({work, done, 0, {}}));
}

void DeviceChanges::Removed() {
    if (m_schedule.Removed()) {
        m_keyboard.Removed();
        emit removed();
    }
}

}  // namespace solvane
