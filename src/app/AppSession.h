#pragma once

#include <memory>
#include <vector>

#include "app/AppFolders.h"
#include "app/DataFolderSync.h"
#include "app/FolderEdits.h"
#include "app/KeyboardConnection.h"
#include "app/KeyboardReadBack.h"
#include "app/KeyboardRecord.h"
#include "app/KeyboardSaves.h"
#include "keys/Configuration.h"
#include "link/HidTransport.h"
#include "link/Pause.h"
#include "macros/MacroRecord.h"

namespace solvane {

// Everything the application owns, made once and handed out piece by piece: each part of the
// program takes the pieces it works with (StartUp fills them first).
class AppSession {
public:
    AppSession(HidTransport& transport, PauseFunction pause, AppFolders folders);
    ~AppSession();

    const AppFolders& folders() const { return m_folders; }
    Configuration& configuration() { return *m_configuration; }
    MacroStore& macros() { return *m_macros; }
    // The keyboard's link, and what its arrival and removal do.
    KeyboardConnection& connection() { return m_connection; }
    KeyboardLink& link() { return m_connection.link(); }
    // What the keyboard last confirmed, and the snapshots that undo a change (window thread).
    KeyboardRecord& record() { return m_record; }
    const KeyboardRecord& record() const { return m_record; }
    // What this program last read or saved of the data folder's files.
    DataFolderSync& sync() { return m_sync; }
    // The window's changes to the data folder around its dialogs.
    FolderEdits& edits() { return m_edits; }
    KeyboardReadBack& readBack() { return m_readBack; }
    KeyboardSaves& saves() { return m_saves; }
    AppData data() { return {*m_configuration, *m_macros, m_sync, m_record, m_folders.keymapPath()}; }

    // What the configuration holds that the keyboard does not (nothing before the keyboard was
    // read).
    std::vector<ImageDifference> PendingDifferences() const { return m_record.Differences(m_configuration->image); }
    bool HasPendingChanges() const { return m_record.HasPendingChanges(m_configuration->image); }

private:
    AppFolders m_folders;
    std::unique_ptr<Configuration> m_configuration;
    std::unique_ptr<MacroStore> m_macros;
    KeyboardRecord m_record;
    KeyboardConnection m_connection;
    DataFolderSync m_sync;
    FolderEdits m_edits;
    KeyboardReadBack m_readBack;
    KeyboardSaves m_saves;
};

}  // namespace solvane
