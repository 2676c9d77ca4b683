#include "app/AppSession.h"

#include <chrono>
#include <cstring>

namespace solvane {
namespace {

// Another program holds the data folder for the moment of a save; the window waits this long at
// most before it says so instead of freezing.
constexpr auto kFolderPatience = std::chrono::seconds(5);

}  // namespace

AppSession::AppSession(HidTransport& transport, PauseFunction pause, AppFolders folders)
    : m_folders(std::move(folders)),
      m_configuration(std::make_unique<Configuration>()),
      m_macros(std::make_unique<MacroStore>()),
      m_record(m_folders.data),
      m_connection(transport, std::move(pause), *m_configuration, m_record),
      m_sync(m_folders.data, m_folders.keymapPath(), m_folders.macroPath()),
      m_edits(m_sync, *m_configuration, *m_macros, m_folders.data),
      m_readBack(m_connection, data()),
      m_saves(m_connection.link(), data()) {
    std::memset(static_cast<void*>(m_macros->data()), 0, sizeof(MacroStore));
    m_sync.setWaiting({nullptr, kFolderPatience});
}

AppSession::~AppSession() = default;

}  // namespace solvane
