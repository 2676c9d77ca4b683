/*
 * Turns releases on the profile manager's picture, profile-menu commands and accepted renames into
 * ProfileManager operations, and tells the window what to do next. A click on New or Delete goes
 * through Command like the matching menu item, so both act on the selection the view passes in.
 * Every known command and every rename ends in ShowList, whether it succeeded or not.
 */
#include "profiles/ConfigureModel.h"

#include <algorithm>
#include <array>
#include <utility>

namespace solvane {

ConfigureClick HitTestConfigure(int x, int y) {
    using namespace configure_layout;
    if (kCloseArea.Contains(x, y)) {
        return ConfigureClick::Close;
    }
    if (kNewArea.Contains(x, y)) {
        return ConfigureClick::New;
    }
    if (kDeleteArea.Contains(x, y)) {
        return ConfigureClick::Delete;
    }
    // A point inside none of the areas, such as (100, 300) over the list, gives None.
    return ConfigureClick::None;
}

ConfigureAction ConfigureModel::LeftButtonUp(int x, int y,
                                                   std::optional<std::size_t> selection) {
    switch (HitTestConfigure(x, y)) {
    case ConfigureClick::Close:
        return ConfigureAction::Close;
    case ConfigureClick::New:
        return Command(ID_PROFILE_NEW, selection);
    case ConfigureClick::Delete:
        return Command(ID_PROFILE_DELETE, selection);
    case ConfigureClick::None:
        break;
    }
    return ConfigureAction::None;
}

// Ids are matched against a fixed table of member pointers, one entry per command of kProfileMenu.
ConfigureAction ConfigureModel::Command(int command, std::optional<std::size_t> selection) {
    using Handler = Status (ProfileManager::*)();
    static constexpr std::array<std::pair<int, Handler>, 5> kHandlers{{
        {ID_PROFILE_NEW, &ProfileManager::OnProfileNew},
        {ID_PROFILE_COPY, &ProfileManager::OnProfileCopy},
        {ID_PROFILE_SAVE, &ProfileManager::OnProfileSave},
        {ID_PROFILE_LOAD, &ProfileManager::OnProfileLoad},
        {ID_PROFILE_DELETE, &ProfileManager::OnProfileDelete},
    }};
    // The selection is applied before the id is looked up, so even an unknown id leaves the
    // manager's list selection set to what the view passed.
    m_profiles.list().Select(selection);
    const auto handler = std::find_if(kHandlers.begin(), kHandlers.end(),
                                      [command](const auto& entry) { return entry.first == command; });
    if (handler == kHandlers.end()) {
        return ConfigureAction::None;
    }
    // Ignored: each command has told the user of its failure through the prompts already.
    static_cast<void>((m_profiles.*(handler->second))());
    return ConfigureAction::ShowList;
}

ConfigureAction ConfigureModel::Renamed(std::size_t editStartIndex, std::string typed) {
    // The index is the item the edit started on and is passed on unchanged to the rename.
    if (m_profiles.list().AcceptEdit(editStartIndex, std::move(typed))) {
        static_cast<void>(m_profiles.OnProfileRenamed(editStartIndex));  // ignored: told
    } else {
        // Nothing to rename; the list shows the folder again rather than the typed text.
        m_profiles.RefreshProfiles();
    }
    return ConfigureAction::ShowList;
}

}  // namespace solvane
