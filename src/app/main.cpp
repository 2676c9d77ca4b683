#include <QApplication>

#include <QEvent>
#include <QMenu>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppDialogs.h"
#include "app/AppSession.h"
#include "app/AutoSwitcher.h"
#include "app/CVelmoraDlg.h"
#include "app/KWinScript.h"
#include "controls/SkinnedAccessible.h"
#include "app/MainWindowText.h"
#include "app/ProfileNotifications.h"
#include "app/SolvaneBus.h"
#include "common/DataFolder.h"
#include "common/ProcessMemory.h"
#include "controls/QtUserPrompts.h"
#include "controls/SkinImage.h"
#include "platform/ApplicationInFront.h"
#include "profiles/AutoSwitchDialogText.h"
#include "platform/DesktopLauncher.h"
#include "platform/GlobalKeyMonitor.h"
#include "platform/HidapiTransport.h"
#include "platform/InstanceActivation.h"
#include "platform/SingleInstance.h"
#include "platform/UsbWatch.h"
#include "qt/ProgramFolder.h"
#include "qt/TranslatedPrompts.h"
#include "qt/Translation.h"
#include "sim/VirtualKeyboard.h"

#ifndef SOLVANE_SUPPORT_URL
#define SOLVANE_SUPPORT_URL ""
#endif

namespace {

struct Options {
    bool simulate = false;
    std::optional<std::string> stateFile;
    std::vector<solvane::SimFault> faults;
    std::optional<std::string> dataDir;
    bool noSplash = false;
    bool minimized = false;
    bool reportFirstPaint = false;
    bool reportMemory = false;
    bool help = false;
    std::optional<std::string> language;
};

constexpr const char* kUsage =
    "Usage: solvane [--simulate[=STATE_FILE]] [--sim-fault=NAME]... [--data-dir DIR] [--lang CODE]\n"
    "               [--no-splash] [--minimized] [--report-first-paint] [--report-memory] [--help]\n"
    "Configures the keyboard: key assignments, macros, lighting, performance and profiles.\n"
    "\n"
    "  --simulate[=STATE_FILE]  use the built-in virtual keyboard; with STATE_FILE it keeps\n"
    "                           its settings across runs\n"
    "  --sim-fault=NAME         switch a fault of the virtual keyboard on (implies --simulate;\n"
    "                           repeatable): silent, garbage, unplug-after:N (reports),\n"
    "                           corrupt-macro-block:N (0..31)\n"
    "  --data-dir DIR           folder of keymap.bin, MacroDefine.bin and the profiles\n"
    "                           (default $SOLVANE_DATA_DIR, else $XDG_DATA_HOME/solvane)\n"
    "  --lang CODE              the language of the window: zh (the program's own Chinese),\n"
    "                           en, or any other it has a translation for (default: the\n"
    "                           desktop's, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG)\n"
    "  --no-splash              start without the splash screen\n"
    "  --minimized              start hidden in the tray, even with the keyboard connected\n"
    "                           (as the login autostart entry does); the tray icon opens it\n"
    "  --report-first-paint     print the milliseconds from start-up to the first paint of the\n"
    "                           main window as one line, then end (for measuring start-up)\n"
    "  --report-memory          print the resident memory in KiB once the main window is\n"
    "                           painted and once it is hidden in the tray, as one line, then\n"
    "                           end (for measuring memory)\n";

// The options, or nothing (and why, on `err`) when they make no sense.
std::optional<Options> Parse(int argc, char** argv, std::ostream& err) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--simulate") {
            options.simulate = true;
        } else if (argument.starts_with("--simulate=") && argument.size() > 11) {
            options.simulate = true;
            options.stateFile = argument.substr(11);
        } else if (argument.starts_with("--sim-fault=")) {
            auto fault = solvane::ParseSimFault(std::string_view(argument).substr(std::string_view("--sim-fault=").size()));
            if (!fault) {
                err << "solvane: " << fault.status().message() << '\n';
                return std::nullopt;
            }
            options.simulate = true;  // a fault belongs to the virtual keyboard
            options.faults.push_back(fault.value());
        } else if (argument == "--data-dir" && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else if (argument == "--lang" && i + 1 < argc) {
            options.language = argv[++i];
        } else if (argument.starts_with("--lang=")) {
            options.language = argument.substr(std::string_view("--lang=").size());
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--no-splash") {
            options.noSplash = true;
        } else if (argument == "--minimized") {
            options.minimized = true;
        } else if (argument == "--report-first-paint") {
            options.reportFirstPaint = true;
        } else if (argument == "--report-memory") {
            options.reportMemory = true;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Prints the time since `start` once the watched window has finished its first paint, then
// ends the event loop.
class FirstPaintReport final : public QObject {
public:
    explicit FirstPaintReport(std::chrono::steady_clock::time_point start) : m_start(start) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Queued, so it runs once the paint itself is done.
            QTimer::singleShot(0, this, [this] {
                const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - m_start;
                std::cout << elapsed.count() << std::endl;
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::chrono::steady_clock::time_point m_start;
    bool m_seen = false;
};

// Starts the program again on the built-in virtual keyboard, in a data folder of its own inside
// the user's, so trying it leaves the real keyboard's files alone; the virtual keyboard keeps its
// settings there across runs.
void StartOnVirtualKeyboard(const std::filesystem::path& dataFolder, const std::optional<std::string>& language) {
    const std::filesystem::path folder = dataFolder / "virtual-keyboard";
    QStringList arguments{QStringLiteral("--simulate=") + QString::fromStdString((folder / "virtual-keyboard.state").string()),
                          QStringLiteral("--data-dir"), QString::fromStdString(folder.string()),
                          QStringLiteral("--no-splash")};
    if (language) {
        arguments << QStringLiteral("--lang") << QString::fromStdString(*language);
    }
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        std::cerr << "solvane: could not start again on the virtual keyboard\n";
    }
}

// Prints the resident memory once the watched window has been painted, hides the window as the
// tray's minimise does and prints it again, then ends the event loop.
class MemoryReport final : public QObject {
public:
    explicit MemoryReport(solvane::CVelmoraDlg& window) : m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                const long shown = solvane::ResidentMemoryKiB().value_or(0);
                m_window.HideToTray();
                // Measured once what hiding posted has run.
                QTimer::singleShot(0, this, [shown] {
                    std::cout << shown << ' ' << solvane::ResidentMemoryKiB().value_or(0) << std::endl;
                    QCoreApplication::exit(0);
                });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    solvane::CVelmoraDlg& m_window;
    bool m_seen = false;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace solvane;
    const auto started = std::chrono::steady_clock::now();
    KeepLargeBlocksOutOfTheHeap();
    const auto options = Parse(argc, argv, std::cerr);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << kUsage;
        return 0;
    }
    QApplication app(argc, argv);
    // The painted windows' parts for screen readers, before any window is made.
    InstallSkinnedAccessibility();
    QApplication::setApplicationName(QStringLiteral("Solvane"));
    // The window hides in the tray; only "退出" or the close button end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::filesystem::path programFolder = ProgramFolderOfThisProcess();
    const std::vector<std::string> translations = AvailableTranslations(programFolder);
    const std::optional<std::string> chosen = ChooseInterfaceLanguage(options->language, translations);
    if (!chosen) {
        std::cerr << "solvane: no translation for the language \"" << *options->language
                  << "\"; the languages are zh (the program's own)";
        for (const std::string& code : translations) {
            std::cerr << ", " << code;
        }
        std::cerr << "\n";
        return 2;
    }
    std::string language = *chosen;
    InterfaceTranslation translation;
    if (Status installed = translation.Install(programFolder, language); !installed) {
        // The program's own texts serve instead.
        std::cerr << "solvane: " << installed.message() << "\n";
        language.clear();
    }

    QtUserPrompts desktopPrompts;
    TranslatedPrompts prompts(desktopPrompts, mainwindow_text::kTextContext);
    std::optional<SingleInstance> instance(std::in_place);
    if (instance->state() == SingleInstance::State::HeldByAnother) {
        // The running copy comes to the front; the message says why this one ends.
        static_cast<void>(RequestActivation(instance->activationPath()));
        prompts.ShowMessage(mainwindow_text::kTitle, mainwindow_text::kAlreadyRunning);
        return 0;
    }
    if (instance->state() == SingleInstance::State::Unavailable) {
        // Nothing says another copy runs; changes to the data folder are serialised anyway.
        std::cerr << "solvane: warning: " << instance->problem().message() << '\n';
    }

    DataFolderSources sources = DataFolderSourcesFromEnvironment();
    sources.option = options->dataDir;
    const auto dataFolder = PrepareDataFolder(sources);
    if (!dataFolder) {
        const Status& failure = dataFolder.status();
        if (failure.code() == ErrorCode::InvalidArgument) {
            prompts.ShowMessage(mainwindow_text::kTitle, mainwindow_text::kNoDataFolder);
        } else {
            prompts.ShowFailure(mainwindow_text::kTitle, mainwindow_text::kDataFolderUnusable, failure);
        }
        return 1;
    }

    std::unique_ptr<HidTransport> transport;
    VirtualKeyboard* virtualKeyboard = nullptr;
    if (options->simulate) {
        VirtualKeyboardOptions sim;
        if (options->stateFile) {
            sim.stateFile = *options->stateFile;
        }
        sim.faults = options->faults;
        auto keyboard = std::make_unique<VirtualKeyboard>(std::move(sim));
        // A typo such as --simulate=keymap.bin names a file that is not the keyboard's: it is
        // refused and left as it is.
        if (const Status& refusal = keyboard->stateFileRefusal(); !refusal) {
            prompts.ShowFailure(mainwindow_text::kTitle, mainwindow_text::kStateFileRefused, refusal);
            return 1;
        }
        virtualKeyboard = keyboard.get();
        transport = std::move(keyboard);
    } else {
        transport = std::make_unique<HidapiTransport>();
    }

    AppSession session(*transport, SleepPause, AppFolders{programFolder, dataFolder.value(), language});
    if (virtualKeyboard != nullptr) {
        session.saves().setKeyboardStateCheck([virtualKeyboard] { return virtualKeyboard->lastSaveStatus(); });
    }
    SkinImageCache images;
    DesktopLauncher launcher;
    AppDialogs dialogs(session.folders(), session.configuration(), session.macros(), session.edits(), desktopPrompts,
                       images);
    UsbWatch usbWatch;
    GlobalKeyMonitor keyMonitor;
    MainWindowOptions windowOptions;
    windowOptions.showSplash = !options->noSplash;
    windowOptions.startMinimized = options->minimized;
    windowOptions.supportUrl = QStringLiteral(SOLVANE_SUPPORT_URL);
    CVelmoraDlg window(session, {images, launcher, dialogs, desktopPrompts, &usbWatch, &keyMonitor}, windowOptions);
    desktopPrompts.setOwner(&window);
    std::optional<ActivationListener> activation;
    if (instance->acquired()) {
        activation.emplace(instance->activationPath());
        QObject::connect(&*activation, &ActivationListener::activationRequested, &window, &CVelmoraDlg::ShowFromTray);
    }
    FirstPaintReport firstPaint(started);
    if (options->reportFirstPaint) {
        window.installEventFilter(&firstPaint);
    }
    MemoryReport memory(window);
    if (options->reportMemory) {
        window.installEventFilter(&memory);
    }
    bool tryVirtualKeyboard = false;
    QObject::connect(&window, &CVelmoraDlg::virtualKeyboardRequested, [&tryVirtualKeyboard] { tryVirtualKeyboard = true; });
    // Profiles that follow the application in front, and the window's interface on the session
    // bus; the window works without them where there is no session bus.
    AutoSwitcher switcher(
        dataFolder.value(),
        {[&window](const std::string& name, BusRequests::Done done) { window.ActivateProfile(name, std::move(done)); },
         [&window](BusRequests::Done done) { window.SaveThen(std::move(done)); },
         [&window] {
             window.TakeOverFolderChanges();
             return Status::Ok();
         },
         [&session] { return session.HasPendingChanges(); },
         // A dialog open on the configuration holds a switch back like a transfer.
         [&window] { return window.isBusy() || QApplication::activeModalWidget() != nullptr; }});
    // Qt names the window after the program on X11 (WM_CLASS) and on Wayland (app id).
    switcher.setOwnNames({QCoreApplication::applicationName().toStdString(), "io.solvane.Solvane"});
    SolvaneBus bus(switcher);
    QObject::connect(&switcher, &AutoSwitcher::activeProfileChanged, &bus, &SolvaneBus::NotifyActiveProfile);
    ProfileNotifications notifications;
    QObject::connect(&switcher, &AutoSwitcher::activeProfileChanged, &notifications, [&] {
        // The rules say whether to notify; read now, as solvane-cli may have changed them.
        const auto rules = LoadAutoSwitchRules(dataFolder.value());
        if (rules && rules->notify && !switcher.ActiveProfile().empty()) {
            notifications.Show(QString::fromStdString(switcher.ActiveProfile()));
        }
    });
    QObject::connect(&switcher, &AutoSwitcher::statusChanged, &window, &CVelmoraDlg::UpdateTrayTip);
    QObject::connect(&window, &CVelmoraDlg::transferFinished, &switcher, &AutoSwitcher::Reconsider);
    QObject::connect(&window, &CVelmoraDlg::keyboardChangedByHand, &switcher, &AutoSwitcher::KeyboardChangedByHand);
    window.setTrayTipLines([&switcher] { return switcher.StatusText(); });
    dialogs.setInFront([&switcher] { return switcher.Observed(); });
    window.setTrayMenuItems([&window, &dialogs](QMenu& menu) {
        menu.addAction(Translated(autoswitch_dialog_text::kTextContext, autoswitch_dialog_text::kOpenItem), &window,
                       [&window, &dialogs] { dialogs.RunAutoSwitch(&window, QRect()); });
    });
    // The application in front, from what the session offers; elsewhere desktop scripts tell
    // the bus interface.
    std::unique_ptr<ApplicationInFront> inFront = ChooseApplicationInFront();
    if (inFront) {
        switcher.setSource(inFront->name());
        QObject::connect(inFront.get(), &ApplicationInFront::changed, &switcher, [&switcher](const QStringList& names) {
            ApplicationIdentity identity;
            for (const QString& name : names) {
                identity.names.push_back(name.toStdString());
            }
            switcher.ApplicationInFront(identity);
        });
    }
    // On KDE Plasma under Wayland, KWin tells through its script.
    KWinScript kwin;
    if (!inFront && KWinScript::InPlasma()) {
        // Beside the program in a build tree; installed, kwin/scripts beside share/solvane.
        std::filesystem::path script = programFolder / "kwin/solvane-follow/contents/code/main.js";
        if (std::error_code error; !std::filesystem::exists(script, error)) {
            script = programFolder.parent_path() / "kwin/scripts/solvane-follow/contents/code/main.js";
        }
        QObject::connect(&kwin, &KWinScript::loaded, &switcher, [&switcher] { switcher.setSource("kwin"); });
        QObject::connect(&kwin, &KWinScript::failed, [](const QString& why) {
            std::cerr << "solvane: KWin did not take the script that follows the window in front: "
                      << why.toStdString() << '\n';
        });
        kwin.Load(QString::fromStdString(script.string()));
    }
    if (QString why; !bus.Register(&why)) {
        std::cerr << "solvane: no session-bus interface: " << why.toStdString() << '\n';
    }
    window.Initialise();
    if (inFront) {
        inFront->ReportCurrent();
    }
    const int status = app.exec();
    if (tryVirtualKeyboard) {
        // The new copy must find the lock free, or it would only bring this one to the front.
        activation.reset();
        instance.reset();
        StartOnVirtualKeyboard(dataFolder.value(), options->language);
    }
    return status;
}
