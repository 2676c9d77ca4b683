#include <QApplication>

#include <QEvent>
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
#include "app/CVelmoraDlg.h"
#include "controls/SkinnedAccessible.h"
#include "app/MainWindowText.h"
#include "common/DataFolder.h"
#include "controls/QtUserPrompts.h"
#include "controls/SkinImage.h"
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
    bool help = false;
    std::optional<std::string> language;
};

constexpr const char* kUsage =
    "Usage: solvane [--simulate[=STATE_FILE]] [--sim-fault=NAME]... [--data-dir DIR] [--lang CODE]\n"
    "               [--no-splash] [--minimized] [--report-first-paint] [--help]\n"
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
    "                           main window as one line, then end (for measuring start-up)\n";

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

}  // namespace

int main(int argc, char** argv) {
    using namespace solvane;
    const auto started = std::chrono::steady_clock::now();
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
    SingleInstance instance;
    if (instance.state() == SingleInstance::State::HeldByAnother) {
        // The running copy comes to the front; the message says why this one ends.
        static_cast<void>(RequestActivation(instance.activationPath()));
        prompts.ShowMessage(mainwindow_text::kTitle, mainwindow_text::kAlreadyRunning);
        return 0;
    }
    if (instance.state() == SingleInstance::State::Unavailable) {
        // Nothing says another copy runs; changes to the data folder are serialised anyway.
        std::cerr << "solvane: warning: " << instance.problem().message() << '\n';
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
        session.setKeyboardStateCheck([virtualKeyboard] { return virtualKeyboard->lastSaveStatus(); });
    }
    SkinImageCache images;
    DesktopLauncher launcher;
    AppDialogs dialogs(session, desktopPrompts, images);
    UsbWatch usbWatch;
    GlobalKeyMonitor keyMonitor;
    MainWindowOptions windowOptions;
    windowOptions.showSplash = !options->noSplash;
    windowOptions.startMinimized = options->minimized;
    windowOptions.supportUrl = QStringLiteral(SOLVANE_SUPPORT_URL);
    CVelmoraDlg window(session, {images, launcher, dialogs, desktopPrompts, &usbWatch, &keyMonitor}, windowOptions);
    desktopPrompts.setOwner(&window);
    std::optional<ActivationListener> activation;
    if (instance.acquired()) {
        activation.emplace(instance.activationPath());
        QObject::connect(&*activation, &ActivationListener::activationRequested, &window, &CVelmoraDlg::ShowFromTray);
    }
    FirstPaintReport firstPaint(started);
    if (options->reportFirstPaint) {
        window.installEventFilter(&firstPaint);
    }
    window.Initialise();
    return app.exec();
}
