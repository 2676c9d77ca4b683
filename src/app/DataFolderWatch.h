#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <filesystem>

namespace solvane {

// Tells when the data folder changed and then stayed still for a moment: another program (the
// CLI, a script) saved keymap.bin, MacroDefine.bin or what it last confirmed in history/.
class DataFolderWatch : public QObject {
    Q_OBJECT

public:
    explicit DataFolderWatch(QObject* parent = nullptr);

    // Watches `dataFolder` and, once it exists, its history/.
    void Start(const std::filesystem::path& dataFolder);
    // history/ appears with the first save; from then on it is watched too.
    void WatchHistory();
    // The change cannot be taken over now: `settled` comes again a moment later.
    void TryLater();

signals:
    void settled();

private:
    std::filesystem::path m_dataFolder;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

}  // namespace solvane
