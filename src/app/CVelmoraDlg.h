#pragma once

// The main window. How the program starts it:
//
//     MainWindowServices services{skinImages, launcher, dialogs, prompts, &usbWatch, &keyMonitor};
//     CVelmoraDlg window(session, services, options);
//     window.Initialise();  // start-up: files, keyboard, read-back, tray
//
// Its geometry is MainWindowLayout.h, its state and rules are MainWindowModel (and the pieces
// AppSession owns for the steps that need no window), its picture is PaintMainWindow. This view forwards the
// mouse to the model and carries out the actions the model returns; its transfers run in
// MainWindowTransfers (as TransferJobs), device changes in DeviceChanges, the tray is TrayIcon.

#include <QPointer>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/AppSession.h"
#include "app/CNoKeyboardDlg.h"
#include "app/DataFolderWatch.h"
#include "app/DeviceChanges.h"
#include "app/KeyboardAccessAdvice.h"
#include "app/Launcher.h"
#include "app/MainWindowMessages.h"
#include "app/MainWindowModel.h"
#include "app/MainWindowPainter.h"
#include "app/MainWindowParts.h"
#include "app/MainWindowTransfers.h"
#include "app/SecondaryDialogs.h"
#include "app/TrayIcon.h"
#include "app/TransferJobs.h"
#include "common/UserPrompts.h"
#include "controls/SkinnedAccessible.h"
#include "controls/SkinnedDialog.h"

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
// Its parts are told to screen readers and reached with the keyboard (MainWindowAccessible.cpp).
class CVelmoraDlg : public SkinnedDialog, public AccessibleParts {
    Q_OBJECT

public:
    CVelmoraDlg(AppSession& session, MainWindowServices services, MainWindowOptions options,
                QWidget* parent = nullptr);
    ~CVelmoraDlg() override;

    // The start-up sequence. Afterwards the window is shown when a keyboard is there (or when
    // there is no system tray to reach it from), else it waits hidden in the tray.
    void Initialise();

    MainWindowModel& model() { return m_model; }
    bool isBusy() const { return m_jobs.busy(); }
    CBitSlider* slider(int controlId) const;
    // Runs what a click at (x, y) of the window does.
    void ClickAt(int x, int y);
    bool hasTray() const { return m_tray != nullptr; }
    // The line under the keyboard: that a transfer is done, or what failed; it stays until the
    // next transfer starts. `text` is in the interface's language.
    void ShowStatusNote(const QString& text, bool failed = false);
    const StatusLine& statusNote() const { return m_statusNote; }
    // What the tray's double-click does: the window in front, or the balloon without a keyboard.
    // Also what a second start of the program asks for.
    void ShowFromTray();
    // The minimise button with a tray: hidden there, keeping nothing only the shown window needs.
    void HideToTray();
    // The tray menu's "打开 Solvane": the window with a keyboard, else the window that says what
    // to check.
    void OpenFromTray();
    // The window that says what to check when no keyboard could be opened; null when not open.
    CNoKeyboardDlg* noKeyboardWindow() const { return m_noKeyboard; }

    // The profile `name` on the keyboard: loaded as the profile manager's load does, then saved;
    // `done` once the keyboard holds it, or at once with why not. Refused while changes that
    // are not on the keyboard or another transfer would be overwritten.
    void ActivateProfile(const std::string& name, std::function<void(const Status&)> done) {
        m_transfers.ActivateProfile(name, std::move(done));
    }
    // "保存", then `done` with its outcome.
    void SaveThen(std::function<void(const Status&)> done) { m_transfers.SaveThen(std::move(done)); }
    // Lines the tray's tooltip adds (automatic switching's state); asked at every update.
    void setTrayTipLines(std::function<QString()> lines) { m_trayTipLines = std::move(lines); }
    // Items the tray menu adds before "退出" (automatic switching's dialog); set before Initialise.
    void setTrayMenuItems(std::function<void(QMenu&)> add) { m_trayMenuItems = std::move(add); }
    // The tray's tooltip: the title, then why the keyboard cannot be opened, whether changes are
    // not on the keyboard, and those lines.
    void UpdateTrayTip();
    // Another program (solvane-cli) changed keymap.bin or MacroDefine.bin: the window takes
    // the change over and shows it (once a running transfer or dialog is done).
    void TakeOverFolderChanges();

    // The painted parts as screen readers see them, and the keyboard focus among them.
    std::vector<AccessiblePart> Parts() const override;
    void PressPart(int id) override;
    void FocusPart(int id) override;
    std::optional<int> FocusedPart() const override;

signals:
    // A transfer or a read-back has ended and its outcome was handled.
    void transferFinished();
    // A save of the user's own changes (not a profile's activation), an undo or a factory reset
    // changed what the keyboard holds, so it holds no profile any more.
    void keyboardChangedByHand();
    // The program ends now (the close button, the tray's "退出"); the event loop is asked to end next.
    void programEnding();
    // The user asked to try the program on the built-in virtual keyboard; the program ends next.
    void virtualKeyboardRequested();

protected:
    void PaintSkin(Canvas& canvas) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The keyboard without a mouse: arrows, Enter and Space, Escape, the shortcuts. True when
    // the key was one of them.
    bool HandleNavigationKey(QKeyEvent* event);
    // The part the focus stands on now: a slider with the focus, else the painted part.
    std::optional<PartId> CurrentFocus() const;
    void MoveFocus(PartId part);
    // The focused part, or where the focus goes when it left the picture.
    std::optional<MainWindowPart> FocusedPartNow(const std::vector<MainWindowPart>& parts) const;
    std::optional<Rect> FocusFrame() const;
    // The tooltip of a part with a shortcut; false elsewhere.
    bool ShowShortcutTip(const QPoint& at, const QPoint& globalAt);
    // Says a save's outcome to screen readers.
    void AnnounceSave(const Status& status);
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
    void OpenWebPage();
    void ShowAbout();

    // What the window does around every transfer: input off while it runs, then the device
    // changes that waited for it, and the way out when quitting waited for it.
    void TransferStarted();
    void TransferEnding();
    void TransferFinished();
    // The keyboard is back after an arrival: the window follows it.
    void Reconnected();
    void SetUpTray();
    void TellIfKeyboardDenied();
    void ShowNoKeyboardWindow();
    void TellIfLaunchKeysUnseen();
    // The close button, the window's close and the tray's "退出": with changes that are not on
    // the keyboard, the user is asked first to save them, discard them or go back. False when
    // the program goes on (it goes back, or it ends once the save succeeded).
    bool RequestExit();
    void EndProgram();
    // Where the window is now, for showing it again there and for the next start.
    void RememberPosition();
    void ReleaseWindowMemory();

    AppSession& m_session;
    MainWindowServices m_services;
    MainWindowMessages m_messages;
    MainWindowOptions m_options;
    MainWindowModel m_model;

    CBitSlider* m_speedSlider = nullptr;
    CBitSlider* m_brightnessSlider = nullptr;
    CBitSlider* m_reportRateSlider = nullptr;
    std::array<int, 3> m_lastSliderPosition{};  // speed, brightness, report rate
    int m_reportRateSliderOrigin = 0;
    bool m_settingSliders = false;

    TransferJobs m_jobs;
    StatusLine m_statusNote;

    DataFolderWatch m_folderWatch;

    DeviceChanges m_devices;
    KeyboardAccessAdvice m_access;
    MainWindowTransfers m_transfers;
    QPointer<TrayIcon> m_tray;
    QPointer<CNoKeyboardDlg> m_noKeyboard;
    bool m_ending = false;         // the program ends; nothing more is asked
    std::optional<QPoint> m_lastPosition;
    std::function<QString()> m_trayTipLines;
    std::function<void(QMenu&)> m_trayMenuItems;
    bool m_exitAfterTransfer = false;  // asked to quit while a transfer ran
    bool m_leftButtonHeld = false;
    QPoint m_pressGlobal;
    PartId m_focus{PartKind::Key, kFirstFocusKey};
    std::uint8_t m_keyboardStop = kFirstFocusKey;
};

}  // namespace solvane
