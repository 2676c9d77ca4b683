/*
 * Fills a new session in a fixed order and gathers the failures to report. The version comes
 * first, then the profile folder, the folder change, the macros, the connection and finally the
 * keymap.
 */
#include "app/AppStartUp.h"

#include "app/AppSession.h"
#include "keys/KeymapFile.h"
#include "link/FirmwareCheck.h"
#include "macros/MacroFile.h"
#include "profiles/ProfileFiles.h"

namespace solvane {

std::vector<Status> StartUp(AppSession& session) {
    std::vector<Status> problems;
    // Statuses that are ok are dropped, so an empty result means everything succeeded.
    auto note = [&](Status status) {
        if (!status.ok()) {
            problems.push_back(std::move(status));
        }
    };
    const AppFolders& folders = session.folders();
    DataFolderSync& sync = session.sync();
    session.readBack().setDriverVersion(LoadDriverVersion(folders.program / ver_file::kFileName));
    note(PrepareProfileFolder(folders.data).status());
    // The files are created when missing: a change to the folder like any other.
    auto change = sync.Begin();
    note(change.status());
    // The sync records the macros only after a successful load, so it never notes content that was
    // not read.
    if (Status loaded = LoadMacroFile(folders.macroPath(), session.macros()); loaded) {
        sync.NoteMacros(session.macros());
    } else {
        note(std::move(loaded));
    }
    session.connection().Connect();
    Configuration& c = session.configuration();
    // The marks are zeroed before the keymap is loaded.
    c.marks.fill(0);
    if (Status loaded = LoadKeymapAtStartUp(folders.keymapPath(), c.image, c.records); loaded) {
        sync.NoteKeymap(c);
    } else {
        note(std::move(loaded));
    }
    return problems;
}

}  // namespace solvane
