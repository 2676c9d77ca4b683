/*
 * Connects the schedule to the running window. Reports of the front application go through the
 * rules to a profile, and Reconsider asks the schedule what to do. It then either starts the
 * window's activation or arms a single-shot timer for the next due time. The window side is a set
 * of callbacks, and each completion calls Reconsider again. The shown status is the active
 * profile, damaged rules and a wait worth telling, and statusChanged is emitted only when one of
 * these changes. Recently seen application names are kept for the dialog's menu.
 */
#include "app/AutoSwitcher.h"

#include <algorithm>
#include <utility>

#include "app/AutoSwitchText.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

QString Tr(std::string_view text) { return Translated(autoswitch_text::kTextContext, text); }

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

AutoSwitcher::AutoSwitcher(std::filesystem::path dataFolder, WindowSide window, AutoSwitchSchedule::Limits limits,
                           QObject* parent)
    : QObject(parent),
      m_dataFolder(std::move(dataFolder)),
      m_window(std::move(window)),
      m_schedule([this] { return AutoSwitchSchedule::Milliseconds(m_clock.elapsed()); }, limits) {
    m_clock.start();
    m_due.setSingleShot(true);
    // When the timer fires, the schedule is asked again.
    connect(&m_due, &QTimer::timeout, this, &AutoSwitcher::Reconsider);
}

void AutoSwitcher::ApplicationInFront(const ApplicationIdentity& application) {
    // The rules are read at every change, so what solvane-cli changed counts at once.
    auto rules = LoadAutoSwitchRules(m_dataFolder);
    // A failed load counts as damaged, and the status changes only on a flip.
    const bool damaged = !rules;
    if (damaged != m_rulesDamaged) {
        m_rulesDamaged = damaged;
        emit statusChanged();
    }
    // The window counts as the program's own when any of its names matches any own name; such a
    // window is not remembered and asks for no profile.
    const bool own = std::any_of(application.names.begin(), application.names.end(), [&](const std::string& name) {
        return std::any_of(m_ownNames.begin(), m_ownNames.end(),
                           [&](const std::string& ownName) { return SameApplicationName(name, ownName); });
    });
    if (!own) {
        Remember(application);
    }
    // Damaged rules or the program's own window give no target, so the keyboard stays as it is.
    m_schedule.InFront(rules && !own ? ProfileFor(rules.value(), application) : std::nullopt);
    Reconsider();
}

void AutoSwitcher::Remember(const ApplicationIdentity& application) {
    m_lastApplication.clear();
    for (const std::string& name : application.names) {
        if (!name.empty()) {
            m_lastApplication.push_back(name);
        }
    }
    if (m_lastApplication.empty()) {
        return;
    }
    // The first name is the one a person knows it by (WM_CLASS instance, app id).
    const std::string& shown = m_lastApplication.front();
    // The name moves to the front: seen [a, b, c] with b in front becomes [b, a, c].
    std::erase_if(m_seen, [&](const std::string& seen) { return SameApplicationName(seen, shown); });
    m_seen.insert(m_seen.begin(), shown);
    // A day of switching between windows stays a short menu.
    constexpr std::size_t kSeenLimit = 20;
    if (m_seen.size() > kSeenLimit) {
        m_seen.resize(kSeenLimit);
    }
}

InFrontNow AutoSwitcher::Observed() const {
    return {m_source, m_lastApplication, m_seen, m_ownNames, m_busReported};
}

void AutoSwitcher::Reconsider() {
    // A missing callback counts as false.
    m_schedule.SetUnsavedChanges(m_window.unsaved && m_window.unsaved());
    m_schedule.SetTransferRunning(m_window.busy && m_window.busy());
    const auto decision = m_schedule.Decide();
    SetWaiting(decision.verdict);
    if (decision.verdict == AutoSwitchSchedule::Verdict::Switch) {
        m_window.activate(decision.profile, [this, profile = decision.profile](const Status& status) {
            // The schedule hears the result before Reconsider, so a following target can be
            // decided at once.
            m_schedule.SwitchEnded(status.ok());
            // A failure was told by the window's save.
            if (status) {
                SetActive(profile);
            }
            Reconsider();
        });
        return;
    }
    if (const auto due = m_schedule.UntilDue()) {
        // The delay is capped at one day, which keeps the milliseconds within QTimer's int.
        m_due.start(static_cast<int>(std::min<long long>(due->count(), 24LL * 3600 * 1000)));
    } else {
        m_due.stop();
    }
}

void AutoSwitcher::KeyboardChangedByHand() {
    // What is on the keyboard is now no profile, so a waiting switch is dropped and no active
    // profile is shown.
    m_schedule.ProfileOnKeyboard(std::nullopt);
    SetActive({});
    Reconsider();
}

void AutoSwitcher::SetWaiting(AutoSwitchSchedule::Verdict verdict) {
    using Verdict = AutoSwitchSchedule::Verdict;
    // Only waits worth telling: settling and running transfers pass by themselves.
    const Verdict told = (verdict == Verdict::WaitingUnsaved || verdict == Verdict::Paused) ? verdict : Verdict::Nothing;
    if (told != m_waiting) {
        m_waiting = told;
        emit statusChanged();
    }
}

void AutoSwitcher::SetActive(std::string profile) {
    if (profile != m_active) {
        m_active = std::move(profile);
        emit activeProfileChanged();
        emit statusChanged();
    }
}

QString AutoSwitcher::StatusText() const {
    QStringList lines;
    if (!m_active.empty()) {
        lines << Tr(autoswitch_text::kActiveProfile).arg(FromUtf8(m_active));
    }
    if (m_rulesDamaged) {
        lines << Tr(autoswitch_text::kRulesDamaged);
    }
    if (m_waiting == AutoSwitchSchedule::Verdict::WaitingUnsaved) {
        lines << Tr(autoswitch_text::kWaitingUnsaved);
    } else if (m_waiting == AutoSwitchSchedule::Verdict::Paused) {
        lines << Tr(autoswitch_text::kPaused);
    }
    return lines.join(QLatin1Char('\n'));
}

void AutoSwitcher::ActivateProfile(const std::string& name, Done done) {
    m_window.activate(name, [this, name, done = std::move(done)](const Status& status) {
        if (status) {
            // A profile activated by hand becomes what the schedule takes as being on the
            // keyboard.
            m_schedule.ProfileOnKeyboard(name);
            SetActive(name);
        }
        done(status);
        Reconsider();
    });
}

Status AutoSwitcher::SetActiveApplication(const std::string& application) {
    // An invalid name returns its status and changes nothing.
    if (auto valid = CheckApplicationName(application); !valid) {
        return valid;
    }
    // From now on, Observed() reports that an application was set this way.
    m_busReported = true;
    ApplicationInFront({{application}});
    return Status::Ok();
}

void AutoSwitcher::Save(Done done) {
    m_window.save([this, done = std::move(done)](const Status& status) {
        done(status);
        Reconsider();
    });
}

Status AutoSwitcher::Reload() {
    Status reloaded = m_window.reload ? m_window.reload() : Status::Ok();
    auto rules = LoadAutoSwitchRules(m_dataFolder);
    // Example: damaged before (true) and read now (ok true) is a change, so the flag flips and the
    // status is told.
    if (rules.ok() == m_rulesDamaged) {
        m_rulesDamaged = !rules.ok();
        emit statusChanged();
    }
    Reconsider();
    // A failed window reload is returned in place of the rules' status.
    if (!reloaded) {
        return reloaded;
    }
    return rules ? Status::Ok() : rules.status();
}

}  // namespace solvane
