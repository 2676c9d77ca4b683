#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

#include "app/BackgroundTransfer.h"
#include "app/TransferJob.h"
#include "link/KeyboardLink.h"

namespace solvane {

// Runs the window's keyboard transfers one at a time off the window thread, and keeps what the
// window shows meanwhile: that it is busy, how far the transfer has come, and that it waits while
// another program uses the keyboard. Every transfer ends through the same steps: `ending`, its
// completion, `finished`.
class TransferJobs : public QObject {
    Q_OBJECT

public:
    // `pausedMs`: how long the link has paused so far, read from the window thread.
    TransferJobs(KeyboardLink& link, std::function<long long()> pausedMs, QObject* parent = nullptr);
    ~TransferJobs() override;

    // Starts `job`; false, with nothing started, while another one runs or completes.
    bool Start(TransferJob job);
    // From a job's start until its completion has run.
    bool busy() const { return m_busy; }
    // The running job waits for another program to leave the keyboard.
    bool keyboardInUse() const { return m_keyboardInUse; }
    // What the running job says it does (empty when it says nothing).
    std::string_view doing() const { return m_job.doing; }
    // How far the running job has come by its pauses, 0 to 1; none once its work ended, or for
    // a job without a scale.
    std::optional<double> progress() const;
    // Waits for the running job's work and runs its completion now, as when it ends by itself.
    void FinishNow();

signals:
    // A job started; busy() holds.
    void started();
    // The running job has come further: the progress bar moves.
    void progressed();
    // keyboardInUse() changed.
    void keyboardInUseChanged();
    // The running job's work ended; its completion runs next, still busy.
    void ending(solvane::Status status);
    // The completion has run and nothing is busy any more.
    void finished(solvane::Status status);

private:
    void Complete(const Status& status);

    KeyboardLink& m_link;
    std::function<long long()> m_pausedMs;
    BackgroundTransfer m_transfer;
    TransferJob m_job;
    bool m_busy = false;
    bool m_keyboardInUse = false;
    long long m_startPausedMs = 0;
    QTimer m_progressTimer;
};

}  // namespace solvane
