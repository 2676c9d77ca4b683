#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AutoSwitchSchedule.h"
#include "app/BusRequests.h"
#include "profiles/AutoSwitchModel.h"
#include "profiles/AutoSwitchRules.h"

namespace solvane {

// Follows the application in front: the rules in the data folder give its profile, the
// schedule says when it may be written, and the window writes it as its own load and save do.
// It also answers the window's session-bus requests.
class AutoSwitcher : public QObject, public BusRequests {
    Q_OBJECT

public:
    // What the switcher asks of the window.
    struct WindowSide {
        // Loads the profile as the profile manager does, then saves; `done` when the keyboard
        // holds it or why not.
        std::function<void(const std::string& name, Done done)> activate;
        std::function<void(Done done)> save;
        std::function<Status()> reload;
        // Changes that are not on the keyboard; another transfer running.
        std::function<bool()> unsaved;
        std::function<bool()> busy;
    };

    AutoSwitcher(std::filesystem::path dataFolder, WindowSide window,
                 AutoSwitchSchedule::Limits limits = {AutoSwitchSchedule::kDefaultSettle,
                                                      AutoSwitchSchedule::kDefaultWritesPerHour},
                 QObject* parent = nullptr);

    // Where the application in front is learnt from ("x11", "sway", "hyprland", "bus").
    void setSource(std::string source) { m_source = std::move(source); }

    // The names the program's own window goes by (WM_CLASS, app id): with it in front the
    // keyboard keeps its profile, so the user configures what is there.
    void setOwnNames(std::vector<std::string> names) { m_ownNames = std::move(names); }

    // Another application came to the front.
    void ApplicationInFront(const ApplicationIdentity& application);
    // Something a waiting switch waits for may have changed: a transfer ended, changes were saved.
    void Reconsider();

    // The user saved changes of their own, undid a save or reset the keyboard: it holds no profile
    // any more, and a switch still waiting is dropped until another application comes to the front.
    void KeyboardChangedByHand();

    // Whether an application in front waits for the clock (its settle time, the hour's budget).
    bool HasPendingSwitch() const { return m_due.isActive(); }

    // What the dialog of automatic switching shows: the source, the last application in front
    // other than this program, the applications seen in front.
    InFrontNow Observed() const;

    // For the tray: the active profile, then why switching waits, if it does.
    QString StatusText() const;

    void ActivateProfile(const std::string& name, Done done) override;
    Status SetActiveApplication(const std::string& application) override;
    void Save(Done done) override;
    Status Reload() override;
    std::string ActiveProfile() const override { return m_active; }
    std::string Source() const override { return m_source; }

signals:
    // The profile on the keyboard changed.
    void activeProfileChanged();
    // StatusText() changed.
    void statusChanged();

private:
    // The keyboard holds `profile` (the schedule learns it from the switch or the caller).
    void SetActive(std::string profile);
    void SetWaiting(AutoSwitchSchedule::Verdict verdict);
    void Remember(const ApplicationIdentity& application);

    std::filesystem::path m_dataFolder;
    WindowSide m_window;
    QElapsedTimer m_clock;
    AutoSwitchSchedule m_schedule;
    QTimer m_due;
    std::string m_active;
    std::string m_source = "bus";
    std::vector<std::string> m_ownNames;
    AutoSwitchSchedule::Verdict m_waiting = AutoSwitchSchedule::Verdict::Nothing;
    bool m_rulesDamaged = false;
    std::vector<std::string> m_lastApplication;
    std::vector<std::string> m_seen;
    bool m_busReported = false;
};

}  // namespace solvane
