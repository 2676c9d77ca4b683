/*
 * Runs one TransferJob at a time. Start hands the work to BackgroundTransfer, and its finished
 * signal leads to Complete: ending, the job's completion, busy cleared, finished. Progress is the
 * link's paused time since Start over the job's expected pause.
 */
#include "app/TransferJobs.h"

#include <algorithm>
#include <utility>

namespace solvane {
namespace {

constexpr int kProgressRepaintMs = 50;

}  // namespace

TransferJobs::TransferJobs(KeyboardLink& link, std::function<long long()> pausedMs, QObject* parent)
    : QObject(parent), m_link(link), m_pausedMs(std::move(pausedMs)) {
    m_progressTimer.setInterval(kProgressRepaintMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &TransferJobs::progressed);
    connect(&m_transfer, &BackgroundTransfer::finished, this, &TransferJobs::Complete);
    // The worker waits while another program uses the keyboard; the window says so and goes on
    // painting.
    const auto noteKeyboardInUse = [this](bool inUse) {
        QMetaObject::invokeMethod(
            this,
            [this, inUse] {
                // The callbacks arrive from the worker thread, hence the queued hop; a notice
                // landing after the job ended cannot leave the flag set.
                m_keyboardInUse = inUse && m_busy;
                emit keyboardInUseChanged();
            },
            Qt::QueuedConnection);
    };
    m_link.setLockWaiting({[noteKeyboardInUse](const LockHolder&) { noteKeyboardInUse(true); },
                           [noteKeyboardInUse] { noteKeyboardInUse(false); }, std::nullopt});
}

TransferJobs::~TransferJobs() {
    // Joins the worker before removing the callbacks, because they capture this.
    m_transfer.Join();
    m_link.setLockWaiting({});
}

bool TransferJobs::Start(TransferJob job) {
    if (m_busy) {
        return false;
    }
    m_busy = true;
    m_job = std::move(job);
    m_startPausedMs = m_pausedMs();
    m_progressTimer.start();
    m_transfer.Start(m_job.work);
    emit started();
    return true;
}

std::optional<double> TransferJobs::progress() const {
    if (!m_busy || m_job.expectedPauseMs <= 0) {
        return std::nullopt;
    }
    // Example: expectedPauseMs 2000 and 500 ms paused since Start give 0.25; anything past 2000
    // stays at 1.
    return std::clamp(static_cast<double>(m_pausedMs() - m_startPausedMs) / m_job.expectedPauseMs, 0.0, 1.0);
}

void TransferJobs::FinishNow() { m_transfer.Finish(); }

void TransferJobs::Complete(const Status& status) {
    m_keyboardInUse = false;
    m_progressTimer.stop();
    // The bar goes; the window stays busy for the completion, which may ask the user.
    auto done = std::exchange(m_job.done, nullptr);
    // Clearing the job makes progress() none and doing() empty, while busy still refuses a new
    // Start until the completion has run.
    m_job = {};
    emit ending(status);
    if (done) {
        done(status);
    }
    m_busy = false;
    emit finished(status);
}

}  // namespace solvane
