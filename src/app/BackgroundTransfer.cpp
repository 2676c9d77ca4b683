/*
 * Runs each transfer on a worker thread and reports its Status on this object's thread through a
 * queued call to Deliver. Finish may report earlier; the run number and m_running keep the later
 * queued call from reporting twice.
 */
#include "app/BackgroundTransfer.h"

#include <QMetaObject>


namespace solvane {

BackgroundTransfer::BackgroundTransfer(QObject* parent) : QObject(parent) {
    qRegisterMetaType<solvane::Status>("solvane::Status");
}

BackgroundTransfer::~BackgroundTransfer() { Join(); }

bool BackgroundTransfer::Start(std::function<Status()> work) {
    // exchange sets the flag and returns its old value, so a Start while a transfer runs fails
    // here and leaves the thread alone.
    if (m_running.exchange(true)) {
        return false;
    }
    // The last worker has already reported, but its thread must be joined before the member is
    // assigned, since assigning over a joinable std::thread terminates the program.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    const unsigned run = ++m_run;
    m_thread = std::thread([this, run, work = std::move(work)] {
        m_status = work();
        QMetaObject::invokeMethod(this, [this, run] { Deliver(run); }, Qt::QueuedConnection);
    });
    return true;
}

void BackgroundTransfer::Deliver(unsigned run) {
    // A transfer reported early by Finish() is not reported again, nor taken for a later one.
    if (run != m_run || !m_running.load()) {
        return;
    }
    m_running = false;
    emit finished(m_status);
}

void BackgroundTransfer::Finish() {
    Join();
    Deliver(m_run);
}

void BackgroundTransfer::Join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace solvane
