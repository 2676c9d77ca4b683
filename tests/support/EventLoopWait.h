#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace solvane::testing {

// Serves the event loop until `condition` holds or `timeoutMs` passed; whether it holds. The
// bound is generous: it only ends a test that would otherwise hang.
inline bool RunEventsUntil(const std::function<bool()>& condition, int timeoutMs = 60000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return condition();
}

}  // namespace solvane::testing
