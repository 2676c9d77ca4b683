#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

#include "common/Result.h"

namespace solvane {

// Runs one keyboard transfer off the window thread, so the window keeps painting while the
// protocol's pauses pass, and reports on the window thread when it is done.
class BackgroundTransfer : public QObject {
    Q_OBJECT

public:
    explicit BackgroundTransfer(QObject* parent = nullptr);
    ~BackgroundTransfer() override;

    // `work` runs on a new thread. Whatever it filled is handed over when `finished` arrives on
    // the window thread; the worker has ended by then and touches nothing more. Returns false
    // while another transfer runs.
    bool Start(std::function<Status()> work);
    bool isRunning() const { return m_running.load(); }

    // Waits for a running transfer to end and reports it now, as `finished`; it is reported once,
    // whichever comes first.
    void Finish();
    // Waits for a running transfer to end without reporting it (the owner is going away).
    void Join();

signals:
    void finished(solvane::Status status);

private:
    // Reports the transfer `run` ended, unless it was reported already.
    void Deliver(unsigned run);

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    unsigned m_run = 0;  // counts the transfers started, on the window thread
    Status m_status;     // written by the worker before it ends, read once it has
};

}  // namespace solvane
