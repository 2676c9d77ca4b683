#pragma once

// The main window. How the program starts it:
//
//     MainWindowServices services{skinImages, launcher, dialogs, prompts, &usbWatch, &keyMonitor};
//     CVelmoraDlg window(session, services, options);
//     window.Initialise();  // start-up: files, keyboard, read-back, tray
//
// Its geometry is MainWindowLayout.h, its state and rules are MainWindowModel (and AppSession
// for the steps that need no window), its picture is PaintMainWindow. This view forwards the
// mouse to the model, carries out the actions the model returns, runs the keyboard transfers
// off the window thread and acts on device changes as DeviceChangeSchedule says.

#include <QFileSystemWatcher>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/AppSession.h"
#include "app/BackgroundTransfer.h"
#include "app/DeviceChangeSchedule.h"
#include "app/Launcher.h"
#include "app/MainWindowModel.h"
#include "app/MainWindowPainter.h"
#include "app/SecondaryDialogs.h"
#include "common/UserPrompts.h"
#include "controls/SkinnedDialog.h"
#include "qt/TranslatedPrompts.h"

class QAction;
class QMenu;

namespace solvane {

class CBitSlider;
class DeviceWatch;
class KeyMonitor;

inline constexpr int IDC_SPEED_SLIDER = 1007;
inline constexpr int IDC_REPORT_RATE_SLIDER = 1010;
inline constexpr int IDC_BRIGHTNESS_SLIDER = 1017;

// What the main window works with besides the session. The program passes the desktop's own;
// tests pass fakes.
struct MainWindowServices {
    SkinImageSource& images;
    LaunchService& launcher;
    SecondaryDialogs& dialogs;
    UserPrompts& prompts;
    DeviceWatch* deviceWatch = nullptr;  // none: arrivals and removals go unseen
    KeyMonitor* keyMonitor = nullptr;    // none: launch keys are not watched
};

struct MainWindowOptions {
    bool showSplash = true;
    bool startMinimized = false;        // hidden in the tray even with the keyboard there (a tray is needed)
    std::optional<std::filesystem::path> autostartEntry;  // unset: the desktop's, by the environment
    QString supportUrl;                 // help panel row 0
    std::optional<bool> trayAvailable;  // unset: whether the desktop has a system tray
    int arrivalSettleMs = kArrivalSettleMs;
};

// The main window: one painted picture with the keyboard, the settings panel and the buttons.
class CVelmoraDlg : public SkinnedDialog {
    Q_OBJECT

public:
    CVelmoraDlg(AppSession& session, MainWindowServices services, MainWindowOptions options,
                QWidget* parent = nullptr);
    ~CVelmoraDlg() override;

    // The start-up sequence. Afterwards the window is shown when a keyboard is there (or when
    // there is no system tray to reach it from), else it waits hidden in the tray.
    void Initialise();

    MainWindowModel& model() { return m_model; }
    bool isBusy() const { return m_busy; }
    CBitSlider* slider(int controlId) const;
    // Runs what a click at (x, y) of the window does.
    void ClickAt(int x, int y);
    bool hasTray() const { return m_tray != nullptr; }
    // What the tray's double-click does: the window in front, or the balloon without a keyboard.
    // Also what a second start of the program asks for.
    void ShowFromTray();

signals:
    // A transfer or a read-back has ended and its outcome was handled.
    void transferFinished();
    // The program ends now (the close button, the tray's "退出"); the event loop is asked to end next.
    void programEnding();

protected:
    void PaintSkin(Canvas& canvas) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The sliders are widgets of their own that the window draws.
    void SetUpSlider(CBitSlider* slider, int controlId, int maximum, Point at);
    void SetSlidersFromImage();
    void LayoutSliders();
    void OnSliderDraw(int controlId);
    MainWindowExtras Extras() const;
    void Refresh();

    void RunAction(MainWindowAction action);
    void OpenKeyDialog();
    void OpenMacroManager();
    void OpenProfiles();
    void Save();
    void FactoryReset();
    void OpenWebPage();
    void LaunchUpdater();
    void CheckFirmwareVersion();
    void ReadBackDone(qint64 lParam);
    void ShowAbout();

    void StartTransfer(std::function<Status()> work, int expectedPauseMs,
                       std::function<void(const Status&)> done);
    void TransferEnded(const Status& status);
    void OnUsbArrived();
    void ArmArrivalTimer();
    void OnArrivalSettled();
    void OnUsbRemoved();
    // Another program (solvane-cli) changed keymap.bin or MacroDefine.bin: the window takes
    // the change over and shows it.
    void TakeOverFolderChanges();
    void SetUpTray();
    // The tray's tooltip: the title, then why the keyboard cannot be opened and whether changes
    // are not on the keyboard.
    void UpdateTrayTip();
    // The tray's "开机启动": the autostart entry written or removed.
    void SetAutostart(bool on);
    Result<std::filesystem::path> AutostartEntry() const;
    void TellIfKeyboardDenied();
    // Launch keys are assigned and the keyboard is there, but the key monitor sees no keys.
    bool LaunchKeysUnseen() const;
    void TellIfLaunchKeysUnseen();
    // The close button, the window's close and the tray's "退出": with changes that are not on
    // the keyboard, the user is asked first to save them, discard them or go back. False when
    // the program goes on (it goes back, or it ends once the save succeeded).
    bool RequestExit();
    void EndProgram();
    // Undo: the newest snapshot back to the keyboard, verified, and into keymap.bin.
    void Undo();
    // The undo item as the newest snapshot names it, enabled when it can run now.
    void UpdateUndoAction(QAction& action) const;
    // A message with an OK button: the window's own texts, shown in the interface's language.
    void Tell(std::string_view caption, std::string_view text);
    // The same for a message already in the interface's language; `caption` is the window's.
    void TellTranslated(std::string_view caption, const QString& message);
    // A failure in the interface's language: `headline` (what did not happen), then why.
    void TellFailure(std::string_view caption, std::string_view headline, const Status& failure);
    // A save or an undo that failed: `headline`, then what the keyboard holds otherwise, or why.
    void TellWriteFailure(std::string_view caption, std::string_view headline, const Verified& outcome);

    AppSession& m_session;
    MainWindowServices m_services;
    // The services' prompts, in the interface's language.
    TranslatedPrompts m_prompts;
    MainWindowOptions m_options;
    MainWindowModel m_model;

    CBitSlider* m_speedSlider = nullptr;
    CBitSlider* m_brightnessSlider = nullptr;
    CBitSlider* m_reportRateSlider = nullptr;
    std::array<int, 3> m_lastSliderPosition{};  // speed, brightness, report rate
    int m_reportRateSliderOrigin = 0;
    bool m_settingSliders = false;

    BackgroundTransfer m_transfer;
    std::function<void(const Status&)> m_transferDone;
    bool m_busy = false;
    bool m_keyboardInUse = false;  // the running transfer waits for another program
    long long m_busyStartPausedMs = 0;
    int m_busyExpectedPauseMs = 0;
    QTimer m_busyTimer;

    QFileSystemWatcher m_folderWatch;
    QTimer m_folderSettle;

    DeviceChangeSchedule m_deviceChanges;
    QTimer m_arrivalTimer;
    bool m_toldKeyboardDenied = false;
    bool m_keyMonitorStarted = false;
    bool m_toldLaunchKeysUnseen = false;
    QPointer<QSystemTrayIcon> m_tray;
    std::unique_ptr<QMenu> m_trayMenu;
    bool m_exitAfterSave = false;  // the save was chosen on the way out
    bool m_exitAfterTransfer = false;  // asked to quit while a transfer ran
    bool m_leftButtonHeld = false;
    QPoint m_pressGlobal;
};

}  // namespace solvane
