#include "app/DataFolderWatch.h"

#include <QFileInfo>

#include "profiles/KeyboardHistory.h"

namespace solvane {
namespace {

// How long the data folder must stay still before another program's change is taken over.
constexpr int kFolderSettleMs = 100;

}  // namespace

DataFolderWatch::DataFolderWatch(QObject* parent) : QObject(parent) {
    // A save replaces its file, which changes the folder; a burst of changes settles first.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kFolderSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DataFolderWatch::settled);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
}

void DataFolderWatch::Start(const std::filesystem::path& dataFolder) {
    m_dataFolder = dataFolder;
    m_watcher.addPath(QString::fromStdString(m_dataFolder.string()));
    WatchHistory();
}

void DataFolderWatch::WatchHistory() {
    // Another program's save changes only files in history/.
    const QString history = QString::fromStdString((m_dataFolder / kHistoryFolderName).string());
    if (!m_watcher.directories().contains(history) && QFileInfo(history).isDir()) {
        m_watcher.addPath(history);
    }
}

void DataFolderWatch::TryLater() { m_settle.start(); }

}  // namespace solvane
