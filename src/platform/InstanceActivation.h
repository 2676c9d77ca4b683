#pragma once

#include <QtCore/QObject>

#include <filesystem>
#include <memory>

class QSocketNotifier;

namespace solvane {

// How a second start of the program asks the running one to come to the front: the running one
// listens on a local socket beside its single-instance lock (in the user's private runtime
// folder, so no one else can connect), and a connection is the request.
class ActivationListener final : public QObject {
    Q_OBJECT

public:
    // Only the holder of the single-instance lock listens, so a socket left at `path` by a
    // program that ended is replaced.
    explicit ActivationListener(std::filesystem::path path, QObject* parent = nullptr);
    ~ActivationListener() override;

    bool listening() const { return m_fd >= 0; }

signals:
    void activationRequested();

private:
    void Accept();

    std::filesystem::path m_path;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Asks the program listening at `path` to come to the front; false when none listens.
bool RequestActivation(const std::filesystem::path& path);

}  // namespace solvane
