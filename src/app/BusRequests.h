#pragma once

#include <functional>
#include <string>

#include "common/Result.h"

namespace solvane {

// The running window's bus name, object and interface (their introspection is
// data/dbus/io.solvane.Solvane1.xml).
inline constexpr const char* kBusService = "io.solvane.Solvane";
inline constexpr const char* kBusObjectPath = "/io/solvane/Solvane";
inline constexpr const char* kBusInterface = "io.solvane.Solvane1";

// What the running window does for callers on the session bus. Calls that take a keyboard
// transfer answer through `done` once it ended; a failure carries the message the caller sees.
class BusRequests {
public:
    using Done = std::function<void(const Status&)>;

    virtual ~BusRequests() = default;

    // The profile on the keyboard and in keymap.bin.
    virtual void ActivateProfile(const std::string& name, Done done) = 0;
    // The application now in front, as a desktop script saw it.
    virtual Status SetActiveApplication(const std::string& application) = 0;
    // The window's configuration to the keyboard.
    virtual void Save(Done done) = 0;
    // What other programs changed in the data folder, and the rules, taken over.
    virtual Status Reload() = 0;
    // The profile last put on the keyboard; empty when it holds something else.
    virtual std::string ActiveProfile() const = 0;
    // Where the application in front is learnt from.
    virtual std::string Source() const = 0;
};

}  // namespace solvane
