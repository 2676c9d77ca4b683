#pragma once

namespace solvane {

// The key hook as the macro manager records with it: installed, it reports every press and
// release (key repeats included) to the manager's OnHookKey. The dialog installs the
// platform's key hook; tests and the command line deliver the keys themselves.
class MacroKeyHook {
public:
    virtual ~MacroKeyHook() = default;

    // False when keys cannot be read.
    virtual bool InstallKeyHook() = 0;
    virtual void RemoveKeyHook() = 0;
};

}  // namespace solvane
