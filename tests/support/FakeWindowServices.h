#pragma once

#include <optional>

#include "app/SecondaryDialogs.h"
#include "platform/KeyMonitor.h"
#include "support/RecordingLauncher.h"

namespace solvane::testing {

// The secondary dialogs, none of which opens: the key dialog confirms with `keyAnswer` when one
// is set, the others are cancelled. Counts the openings.
class NoDialogs final : public SecondaryDialogs {
public:
    bool RunKeyAssignment(QWidget*, AssignmentDraft& draft) override {
        ++keyDialogs;
        if (!keyAnswer) {
            return false;
        }
        draft = *keyAnswer;
        return true;
    }
    bool RunMacroManager(QWidget*, MacroStore&) override {
        ++macroManagers;
        return false;
    }
    bool RunProfileManager(QWidget*, const QRect&) override {
        ++profileManagers;
        return profileLoaded;
    }

    std::optional<AssignmentDraft> keyAnswer;
    int keyDialogs = 0;
    int macroManagers = 0;
    int profileManagers = 0;
    bool profileLoaded = false;  // what RunProfileManager says
};

// A key monitor whose presses the test emits (keyPressed); counts how often it was started.
class FakeKeyMonitor final : public KeyMonitor {
public:
    void Start() override { ++starts; }
    bool SeesKeys() const override { return seesKeys; }
    int starts = 0;
    bool seesKeys = true;
};

}  // namespace solvane::testing
