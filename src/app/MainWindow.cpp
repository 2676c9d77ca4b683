/*
 * Drives the main window. It paints the skin, the settings panel and the key highlights from the
 * session's configuration, and turns mouse input into model actions. Each keyboard transfer runs
 * off the window thread: StartTransfer sets m_busy, which makes the input handlers ignore the
 * mouse, and the transfer's finished signal clears it before calling the stored done callback. The
 * start-up read-back and the end of a profile load both arrive as WM_READBACK_DONE, which
 * refreshes the sliders and may offer a firmware update. USB arrivals wait two seconds before a
 * reconnection transfer, and a removal during a transfer is deferred until the transfer finishes.
 */
#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QUrl>

#include "app/PanelValues.h"
#include "app/SplashScreen.h"
#include "controls/CBitSlider.h"
#include "controls/ResourceBitmaps.h"
#include "controls/WindowMessages.h"
#include "keys/ApplyAssignment.h"
#include "keys/ConfigurationUpdates.h"
#include "keys/KeySlotTable.h"
#include "link/Commands.h"
#include "link/Sequences.h"
#include "platform/GlobalKeyMonitor.h"
#include "platform/UsbWatch.h"

namespace solvane {
namespace {

constexpr int kSliderWidth = 30;
constexpr int kSliderHeight = 10;
constexpr QPoint kBrightnessSliderAt{28, 230};
constexpr QPoint kSpeedSliderAt{28, 278};
constexpr QPoint kReportRateSliderAt{28, 530};
constexpr int kSpeedMaximum = 9;
constexpr int kBrightnessMaximum = 50;
constexpr int kReportRateMaximum = 3;
constexpr int kAfterProfilesMs = 50;
// The busy timer repaints at this interval, so the progress bar moves during a transfer.
constexpr int kBusyRepaintMs = 50;
// What the two long transfers pause in all: the progress bar's scale.
constexpr int kSavePauseMs = 2638;
constexpr int kFactoryResetPauseMs = 1025;

const QString kAppTitle = QStringLiteral("Solvane");
const QString kNoKeyboard = QStringLiteral("系统没有检测到游戏键盘！");
const QString kKeyboardDenied = QStringLiteral(
    "检测到游戏键盘，但没有权限打开它。\n"
    "请安装 udev 规则 70-solvane.rules（见 README），然后重新插拔键盘。");

// What went wrong, then the transport's own reason on a line of its own.
QString StatusText(const Status& status) {
    const QString reason = QString::fromStdString(status.message());
    switch (status.code()) {
        case ErrorCode::NoKeyboard:
            return kNoKeyboard;
        case ErrorCode::Disconnected:
            return QStringLiteral("键盘已断开连接。\n") + reason;
        case ErrorCode::Timeout:
            return QStringLiteral("键盘没有响应。\n") + reason;
        // Other codes show only the transport's reason.
        default:
            return reason;
    }
}

LabelStyle White(int height) { return LabelStyle::MainWindow(height); }

// Built from pointer and size, so the view need not be null-terminated.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The model starts from the session's image; the sliders, tray and watchers are created later, in
// Initialise.
CVelmoraDlg::CVelmoraDlg(AppSession& session, SkinImageSource& images, LaunchService& launcher,
                         SecondaryDialogs& dialogs, UserPrompts& prompts, MainWindowOptions options,
                         QWidget* parent)
    : SkinnedDialog(SkinFolder(session.folders().program, ""), "main.png", images, parent),
      m_session(session),
      m_launcher(launcher),
      m_dialogs(dialogs),
      m_prompts(prompts),
      m_options(std::move(options)),
      m_model(session.configuration().image) {
    setWindowTitle(kAppTitle);
    setWindowFlag(Qt::Window);
    setMouseTracking(true);
    m_busyTimer.setInterval(kBusyRepaintMs);
    connect(&m_busyTimer, &QTimer::timeout, this, [this] { update(); });
    // Runs on the window thread when the worker ends. It clears busy first, then closes a deferred
    // removal, then calls the done callback, then repaints, so the callback sees m_busy false and
    // a removed device already closed.
    connect(&m_transfer, &BackgroundTransfer::finished, this, [this](Status status) {
        m_busy = false;
        m_busyTimer.stop();
        unsetCursor();
        // A device that went away meanwhile, or took the keyboard with it, closes the handle
        // now that the transfer no longer uses it.
        if (m_removalPending || status.code() == ErrorCode::Disconnected) {
            m_removalPending = false;
            m_session.Removed();
        }
        // Moved out before the call, so a callback that starts another transfer keeps the new
        // m_transferDone instead of having it overwritten.
        if (auto done = std::move(m_transferDone)) {
            done(status);
        }
        Refresh();
        emit transferFinished();
    });
}

// Join waits for a running worker before the members its lambdas use are destroyed.
CVelmoraDlg::~CVelmoraDlg() {
    m_transfer.Join();
    if (m_tray) {
        m_tray->hide();
    }
}

// Any id other than speed or brightness maps to the report-rate slider.
CBitSlider* CVelmoraDlg::slider(int controlId) const {
    switch (controlId) {
        case IDC_SPEED_SLIDER:
            return m_speedSlider;
        case IDC_BRIGHTNESS_SLIDER:
            return m_brightnessSlider;
        default:
            return m_reportRateSlider;
    }
}

// Range and steps of 1 make each slider a set of whole positions from 0 to maximum; the slider
// stays hidden until LayoutSliders shows it.
void CVelmoraDlg::SetUpSlider(CBitSlider* slider, int controlId, int maximum, QPoint at) {
    slider->setGeometry(at.x(), at.y(), kSliderWidth, kSliderHeight);
    slider->CreateThumb();
    slider->LoadSkin();
    slider->SetThumbOffset(0);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->SetCtrlId(controlId);
    slider->SetOwner(this);
    slider->hide();
    // m_settingSliders stops the values SetSlidersFromImage pushes from being fed back into the
    // model as user moves.
    connect(slider, &QSlider::valueChanged, this, [this, controlId](int value) {
        if (!m_settingSliders) {
            m_model.SliderMoved(controlId == IDC_SPEED_SLIDER        ? PanelSlider::Speed
                                : controlId == IDC_BRIGHTNESS_SLIDER ? PanelSlider::Brightness
                                                                     : PanelSlider::ReportRate,
                                value);
        }
    });
}

void CVelmoraDlg::Initialise() {
    m_speedSlider = new CBitSlider(this);
    m_brightnessSlider = new CBitSlider(this);
    m_reportRateSlider = new CBitSlider(this);
    StartSkin();
    if (m_options.watchDevices) {
        m_usbWatch = std::make_unique<UsbWatch>();
        connect(m_usbWatch.get(), &UsbWatch::arrived, this, &CVelmoraDlg::OnUsbArrived);
        connect(m_usbWatch.get(), &UsbWatch::removed, this, &CVelmoraDlg::OnUsbRemoved);
    }
    m_model.CollapseAll();
    SetUpSlider(m_speedSlider, IDC_SPEED_SLIDER, kSpeedMaximum, kSpeedSliderAt);
    SetUpSlider(m_brightnessSlider, IDC_BRIGHTNESS_SLIDER, kBrightnessMaximum, kBrightnessSliderAt);
    // This starting value is replaced by SetSlidersFromImage once StartUp has loaded the
    // configuration.
    m_brightnessSlider->setValue(1);
    // The splash runs modally, so start-up waits here until it is closed.
    if (m_options.showSplash) {
        CSplashScreen splash(SkinFolder(m_session.folders().program, "").Find("SplashScreen.png").value_or(""));
        splash.exec();
    }
    SetUpSlider(m_reportRateSlider, IDC_REPORT_RATE_SLIDER, kReportRateMaximum, kReportRateSliderAt);
    m_reportRateSlider->setValue(1);

    // Each start-up problem gets its own message box before the sliders read the image.
    for (const Status& problem : m_session.StartUp()) {
        Tell(kAppTitle, problem.message());
    }
    // The sliders show the values keymap.bin brought until the keyboard's own arrive.
    SetSlidersFromImage();
    SetUpTray();
    TellIfKeyboardDenied();
    m_model.setCurrentSlot(kNoSlot);

    // The job starts from the current image and is shared by the worker lambda and the done
    // callback, so it lives until both have run; an expected pause of 0 means no progress bar is
    // drawn for the read-back.
    if (m_session.TakeReadBackTurn()) {
        auto job = std::make_shared<ReadBackJob>();
        job->image = m_session.configuration().image;
        StartTransfer(
            [this, job] {
                m_session.RunReadBack(*job);
                return job->status;
            },
            0,
            [this, job](const Status&) {
                m_session.TakeOverReadBack(*job);
                SendWindowMessage(this, WM_READBACK_DONE, 0, 0);
            });
    }
    if (m_options.watchDevices) {
        m_keyMonitor = std::make_unique<GlobalKeyMonitor>();
        connect(m_keyMonitor.get(), &GlobalKeyMonitor::keyPressed, this,
                [this](std::uint8_t key) { PostWindowMessage(this, WM_LAUNCH_KEY, key, 0); });
        m_keyMonitor->Start();
    }
    // With a keyboard, or with no tray to restore from, the window shows at once; otherwise it
    // starts hidden behind the tray icon.
    if (m_session.link().IsOpen() || m_tray == nullptr) {
        show();
    }
    Refresh();
}

void CVelmoraDlg::SetUpTray() {
    // An option overrides the system's answer; with no tray, Hide minimises instead (see
    // RunAction).
    if (!m_options.trayAvailable.value_or(QSystemTrayIcon::isSystemTrayAvailable())) {
        return;
    }
    QIcon icon;
    if (auto logo = SkinFolder(m_session.folders().program, "").Find("logo.png")) {
        icon = QIcon(QString::fromStdString(logo->string()));
    }
    m_tray = new QSystemTrayIcon(icon, this);
    m_tray->setToolTip(kAppTitle);
    m_trayMenu = std::make_unique<QMenu>();
    m_trayMenu->addAction(QStringLiteral("退出"), this, &CVelmoraDlg::EndProgram);
    m_tray->setContextMenu(m_trayMenu.get());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick) {
            ShowFromTray();
        }
    });
    m_tray->show();
}

void CVelmoraDlg::TellIfKeyboardDenied() {
    // Only a permission failure with no open link is told. The tooltip is set each time, but
    // m_toldKeyboardDenied limits the message box and the warning to one per run.
    if (m_session.connection().code() != ErrorCode::PermissionDenied || m_session.link().IsOpen()) {
        return;
    }
    if (m_tray) {
        m_tray->setToolTip(kAppTitle + QStringLiteral("\n") + kKeyboardDenied);
    }
    if (!m_toldKeyboardDenied) {
        m_toldKeyboardDenied = true;
        // Also on standard error, for a terminal or the session's journal.
        qWarning().noquote() << kKeyboardDenied;
        Tell(kAppTitle, kKeyboardDenied);
    }
}

void CVelmoraDlg::ShowFromTray() {
    if (m_session.link().IsOpen()) {
        showNormal();
        raise();
        activateWindow();
    } else {
        // The event handler shows the tray balloon only for this wParam value.
        PostWindowMessage(this, WM_SHOW_NO_KEYBOARD, 15, 0);
    }
}

void CVelmoraDlg::Tell(const QString& caption, const QString& text) {
    m_prompts.ShowMessage(caption.toStdString(), text.toStdString());
}

void CVelmoraDlg::Tell(const QString& caption, const std::string& text) {
    m_prompts.ShowMessage(caption.toStdString(), text);
}

void CVelmoraDlg::EndProgram() {
    // A running transfer is waited for before the event loop is asked to quit.
    m_transfer.Join();
    QApplication::quit();
}

// ---- painting ----------------------------------------------------------------------------

void CVelmoraDlg::PaintSkin(Canvas& canvas) {
    // Draw order is layering: later images paint over earlier ones, so highlights sit on the
    // keyboard picture and the progress bar sits over the buttons.
    const PanelFlags& flags = m_model.flags();
    canvas.DrawSkinImage("button-help-normal.png", 936, 5);
    if (flags.helpPanelOpen) {
        canvas.DrawSkinImage("HelpWindow.png", 830, 22);
        const LabelStyle black = LabelStyle::MainWindow(15, Rgb(0, 0, 0));
        canvas.DrawLabel(m_options.supportUrl, 850, 25, black);
        canvas.DrawLabel(QStringLiteral("Update驱动更新"), 850, 50, black);
        canvas.DrawLabel(QStringLiteral("Ver1.0"), 850, 75, black);
    }
    canvas.DrawSkinImage("button-min-normal.png", 957, 5);
    canvas.DrawSkinImage("button-close-normal.png", 978, 5);
    canvas.DrawSkinImage("logo.png", 19, 32);
    canvas.DrawSkinImage("kb_BK.png", kKeyboardPictureOrigin.x, kKeyboardPictureOrigin.y);
    // Copies the matching part of the highlight picture over the key; a slot with no rectangle
    // draws nothing.
    auto highlight = [&](std::size_t slot) {
        if (const auto rect = KeyRectangle(slot)) {
            canvas.DrawSkinImagePart("kb_hl.png", *rect, kKeyboardPictureOrigin.x + rect->left,
                                     kKeyboardPictureOrigin.y + rect->top);
        }
    };
    if (m_model.currentSlot() != kNoSlot) {
        highlight(m_model.currentSlot());
    }
    // marks is indexed by slot; any non-zero entry highlights that key as changed.
    const auto& marks = m_session.configuration().marks;
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        // The left Windows key's slot is never shown as changed.
        if (marks[slot] != 0 && slot != kLeftWindowsSlot) {
            highlight(slot);
        }
    }
    canvas.DrawSkinImage("button-cancel-normal.png", 800, 605);
    canvas.DrawSkinImage("button-cancel-normal.png", 862, 605);
    canvas.DrawSkinImage("button-save-normal.png", 924, 605);
    canvas.DrawSkinImage("text.png", 96, 610);
    canvas.DrawSkinImage("Config.png", 17, 603);
    canvas.DrawLabel(QStringLiteral("恢复"), 810, 612, White(15));
    canvas.DrawLabel(QStringLiteral("取消"), 872, 612, White(15));
    canvas.DrawLabel(QStringLiteral("保存"), 934, 612, White(15));
    PaintPanel(canvas);

    // The fraction is pause time since the transfer began over the expected pause. For example,
    // 410 ms of a factory reset's 1025 gives 0.4, which fills 240 of the track's 600 pixels; the
    // clamp keeps the bar inside the track. Transfers started with 0 draw no bar.
    if (m_busy && m_busyExpectedPauseMs > 0) {
        // How far the transfer has come, over the buttons it blocks.
        const double done = std::clamp(
            static_cast<double>(m_session.pausedMs() - m_busyStartPausedMs) / m_busyExpectedPauseMs, 0.0, 1.0);
        const Rect track{300, 585, 900, 593};
        canvas.FillRect(track, Rgb(59, 59, 59));
        canvas.FillRect({track.left, track.top, track.left + static_cast<int>(track.Width() * done), track.bottom},
                        Rgb(220, 40, 50));
    }
}

// Sections whose position depends on those above read it from the model's layout; items inside the
// lighting section use fixed coordinates.
void CVelmoraDlg::PaintPanel(Canvas& canvas) {
    const PanelFlags& flags = m_model.flags();
    const PanelLayout l = m_model.layout();
    const DeviceImage& image = m_session.configuration().image;
    const LightingValues lighting = image.lighting();
    const SliderVisibility sliders = m_model.Sliders();

    canvas.DrawSkinImage("itemBK.png", l.lighting.x, l.lighting.y);
    canvas.DrawLabel(QStringLiteral("灯光"), 30, 112, White(15));
    if (!flags.lightingCollapsed) {
        canvas.DrawSkinImage("LEDEffect_open.png", 19, 130);
        canvas.DrawLabel(QStringLiteral("效果"), 28, 137, White(15));
        canvas.DrawSkinImage("灯光选项条.png", 28, 158);
        if (sliders.speed) {
            DrawSlider(canvas, m_speedSlider);
            canvas.DrawLabel(QStringLiteral("频率"), 28, 265, White(15));
            canvas.DrawLabel(QStringLiteral("慢"), 30, 295, White(13));
            canvas.DrawLabel(QStringLiteral("快"), 230, 295, White(13));
        }
        canvas.DrawLabel(QStringLiteral("亮度"), 28, 217, White(15));
        canvas.DrawLabel(QStringLiteral("暗"), 30, 247, White(13));
        canvas.DrawLabel(QStringLiteral("亮"), 230, 247, White(13));
        if (sliders.brightness) {
            DrawSlider(canvas, m_brightnessSlider);
        }
        // All four direction buttons are drawn disabled, then the current direction's button is
        // drawn enabled over its own; an unknown direction leaves all four disabled.
        if (EffectHasDirection(lighting.effect)) {
            canvas.DrawLabel(QStringLiteral("方向"), 29, 177, White(15));
            canvas.DrawSkinImage("Direction-T-Disable.png", 29, 197);
            canvas.DrawSkinImage("Direction-B-Disable.png", 79, 197);
            canvas.DrawSkinImage("Direction-R-Disable.png", 129, 197);
            canvas.DrawSkinImage("Direction-L-Disable.png", 179, 197);
            switch (lighting.direction) {
                case kDirectionLeft:
                    canvas.DrawSkinImage("Direction-L-Enable.png", 179, 197);
                    break;
                case kDirectionRight:
                    canvas.DrawSkinImage("Direction-R-Enable.png", 129, 197);
                    break;
                case kDirectionTop:
                    canvas.DrawSkinImage("Direction-T-Enable.png", 29, 197);
                    break;
                case kDirectionBottom:
                    canvas.DrawSkinImage("Direction-B-Enable.png", 79, 197);
                    break;
                default:
                    break;
            }
        }
        // An effect with no name gets no label.
        if (const auto name = EffectName(lighting.effect)) {
            canvas.DrawLabel(Utf8(*name), 28, 158, White(14));
        }
    }

    canvas.DrawSkinImage("MacroManagementBK.png", l.macroRow.x, l.macroRow.y);
    canvas.DrawSkinImage("宏管理器按钮-3.png", 28, l.a + 120);
    canvas.DrawLabel(QStringLiteral("宏管理器"), 29, l.a + 122, White(15));

    const int y2 = l.gameMode.y;
    const QString gameTitle = QStringLiteral("游戏模式      Win Lock模式");
    if (flags.gameModeCollapsed) {
        canvas.DrawSkinImage("gamemode_Close.png", l.gameMode.x, y2);
        canvas.DrawLabel(gameTitle, 28, y2 + 3, White(15));
    } else {
        canvas.DrawSkinImage("gamemode_open.png", l.gameMode.x, y2);
        canvas.DrawLabel(gameTitle, 28, y2 + 3, White(15));
        // Each mode has an on and an off button, and exactly one of the pair shows Enable: the on
        // button when the image's value is non-zero.
        const bool game = image.gameMode() != 0;
        canvas.DrawSkinImage(game ? "Enable.png" : "Disable.png", 27, y2 + 33);
        canvas.DrawSkinImage(game ? "Disable.png" : "Enable.png", 78, y2 + 33);
        canvas.DrawLabel(QStringLiteral("开启"), 43, y2 + 31, White(13));
        canvas.DrawLabel(QStringLiteral("关闭"), 94, y2 + 31, White(13));
        const bool lock = image.winLockOn() != 0;
        canvas.DrawSkinImage(lock ? "Enable.png" : "Disable.png", 144, y2 + 33);
        canvas.DrawSkinImage(lock ? "Disable.png" : "Enable.png", 198, y2 + 33);
        canvas.DrawLabel(QStringLiteral("开启"), 161, y2 + 31, White(13));
        canvas.DrawLabel(QStringLiteral("关闭"), 213, y2 + 31, White(13));
    }

    const int y3 = l.response.y;
    canvas.DrawSkinImage(flags.responseCollapsed ? "responsetime_close.png" : "responsetime_open.png",
                         l.response.x, y3);
    canvas.DrawLabel(QStringLiteral("按键响应时间"), 30, y3 + 2, White(15));
    if (!flags.responseCollapsed) {
        canvas.DrawSkinImage("灯光选项条.png", 28, y3 + 28);
        canvas.DrawLabel(QString::fromStdString(ResponseText(image.keyResponse())), 100, y3 + 28, White(15));
    }

    const int y4 = l.reportRate.y;
    canvas.DrawSkinImage(flags.reportRateCollapsed ? "reportrate_Close.png" : "reportrate_Open.png",
                         l.reportRate.x, y4);
    canvas.DrawLabel(QStringLiteral("USB报告率"), 30, y4 + 2, White(15));
    if (sliders.reportRate) {
        DrawSlider(canvas, m_reportRateSlider);
    }

    // A row's background takes the hover colour when k is the model's hover row.
    auto listRow = [&](int k, int left, int top, std::uint8_t hover) {
        canvas.FillRect({left, top, left + 220, top + 20},
                        k == hover ? Rgb(80, 0, 0) : Rgb(59, 59, 59));
    };
    if (flags.effectListOpen) {
        // Rows are 20 pixels apart: row 3 of the effect list sits at y 173 + 60 = 233.
        for (int k = 0; k < static_cast<int>(kLightingEffects.size()); ++k) {
            listRow(k, 28, 173 + 20 * k, m_model.effectHoverRow());
            canvas.DrawLabel(Utf8(kLightingEffects[k].name), 28, 173 + 20 * k, White(15));
        }
    }
    if (flags.responseListOpen) {
        const int t = l.responseListTop;
        for (int k = 0; k < static_cast<int>(kResponseRows.size()); ++k) {
            listRow(k, 27, t + 20 * k, m_model.responseHoverRow());
            canvas.DrawLabel(Utf8(kResponseRows[k]), 97, t + 20 * k, White(16));
        }
    }
}

void CVelmoraDlg::DrawSlider(Canvas& canvas, const CBitSlider* slider) {
    Point thumb = slider->ThumbPoint();
    // At value 0 the report-rate thumb is drawn 2 pixels further right.
    if (slider == m_reportRateSlider && slider->value() == 0) {
        thumb.x += 2;
    }
    // The track is split at the thumb: the filled bitmap to its left, the empty bitmap from the
    // thumb to the right edge.
    const QRect r = slider->geometry();
    canvas.DrawBitmap(IDB_TRACK_FILL, {0, 0, thumb.x, r.height()}, r.left(), r.top());
    canvas.DrawBitmap(IDB_TRACK_EMPTY, {thumb.x, 0, r.width(), r.height()}, r.left() + thumb.x, r.top());
    canvas.DrawSkinImage("Thumb.png", r.left() + thumb.x, r.top() + thumb.y + 1);
}

// Index 0, 1 and 2 are speed, brightness and report rate; the window repaints only when a slider's
// value changed since its last draw.
void CVelmoraDlg::OnSliderDraw(int controlId) {
    const int index = controlId == IDC_SPEED_SLIDER ? 0 : controlId == IDC_BRIGHTNESS_SLIDER ? 1 : 2;
    CBitSlider* target = slider(controlId);
    if (target->value() != m_lastSliderPosition[index]) {
        m_lastSliderPosition[index] = target->value();
        update();
    }
}

void CVelmoraDlg::SetSlidersFromImage() {
    const DeviceImage& image = m_session.configuration().image;
    // The sliders follow the image here; only the user's moves go the other way.
    m_settingSliders = true;
    m_brightnessSlider->setValue(image.lighting().brightness);
    m_speedSlider->setValue(image.lighting().speed);
    m_reportRateSlider->setValue(image.reportRateStep());
    m_settingSliders = false;
}

// Visibility comes from the model. The report-rate slider is moved and reskinned only when its
// section's y changed: a section moving to y 430 puts the slider at y 453.
void CVelmoraDlg::LayoutSliders() {
    const SliderVisibility visible = m_model.Sliders();
    m_speedSlider->setVisible(visible.speed);
    m_brightnessSlider->setVisible(visible.brightness);
    if (visible.reportRate) {
        // The slider follows its section as the sections above it open and close.
        const int y4 = m_model.layout().reportRate.y;
        if (y4 != m_reportRateSliderOrigin) {
            m_reportRateSlider->setGeometry(28, y4 + 23, kSliderWidth, kSliderHeight);
            m_reportRateSlider->CreateThumb();
            m_reportRateSlider->LoadSkin();
            m_reportRateSliderOrigin = y4;
        }
        m_reportRateSlider->SetCtrlId(IDC_REPORT_RATE_SLIDER);
    }
    m_reportRateSlider->setVisible(visible.reportRate);
}

void CVelmoraDlg::Refresh() {
    // Before Initialise the sliders do not exist, and Refresh then only repaints.
    if (m_speedSlider != nullptr) {
        LayoutSliders();
    }
    update();
}

// ---- messages and input ------------------------------------------------------------------

bool CVelmoraDlg::event(QEvent* event) {
    // Window messages are handled here; every other event goes to the skinned dialog.
    if (WindowMessage* message = WindowMessage::From(event)) {
        switch (message->Message()) {
            case WM_SLIDER_DRAW:
                OnSliderDraw(static_cast<int>(message->WParam()));
                return true;
            case WM_READBACK_DONE:
                // lParam 0 means the keyboard's read-back, and 1 means a profile load (see
                // OpenProfiles).
                ReadBackDone(message->LParam());
                return true;
            case WM_LAUNCH_KEY:
                LaunchFromKey(m_session.configuration().records,
                              static_cast<std::uint8_t>(message->WParam() & 0xFF), m_launcher);
                return true;
            case WM_SHOW_NO_KEYBOARD:
                // The balloon needs both the value posted by ShowFromTray and a tray icon.
                if (message->WParam() == 15 && m_tray) {
                    m_tray->showMessage(QStringLiteral("Warning"), kNoKeyboard, QSystemTrayIcon::Information);
                }
                return true;
            default:
                break;
        }
    }
    return SkinnedDialog::event(event);
}

void CVelmoraDlg::mousePressEvent(QMouseEvent* event) {
    // While busy, a press is ignored entirely, so no drag or click begins during a transfer.
    if (m_busy || event->button() != Qt::LeftButton) {
        return;
    }
    m_leftButtonHeld = true;
    m_pressGlobal = event->globalPosition().toPoint();
    m_model.LeftButtonDown();
}

void CVelmoraDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The held flag clears even while busy, so a press made before a transfer does not leave a
    // drag armed.
    m_leftButtonHeld = false;
    if (m_busy) {
        return;
    }
    const QPoint p = event->position().toPoint();
    ClickAt(p.x(), p.y());
}

void CVelmoraDlg::ClickAt(int x, int y) {
    // The model picks the action from the release position; the panel is refreshed before the
    // action runs.
    const MainWindowAction action = m_model.LeftButtonUp(x, y);
    Refresh();
    RunAction(action);
}

void CVelmoraDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_busy) {
        return;
    }
    const QPoint p = event->position().toPoint();
    const MouseMoveResult result = m_model.MouseMove(p.x(), p.y(), m_leftButtonHeld);
    // Clearing the held flag means one press starts at most one drag.
    if (result.startDrag) {
        m_leftButtonHeld = false;
        // The window follows the pointer from where the button went down.
        StartWindowDrag(m_pressGlobal);
    }
    if (result.repaint) {
        Refresh();
    }
}

void CVelmoraDlg::keyPressEvent(QKeyEvent* event) {
    // Enter, Escape and F1 do nothing here; nothing else is typed into the window.
    event->accept();
}

void CVelmoraDlg::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint p = event->pos();
    // The menu opens only over empty window area: not while busy, and not on a panel region or a
    // key.
    if (m_busy || m_model.HitTestPanel(p.x(), p.y()) != region::kNone ||
        HitTestKey(p.x(), p.y()) != kNoSlot) {
        return;
    }
    // A caption-less window has no system menu; the About box is reached from here.
    QMenu menu(this);
    menu.addAction(QStringLiteral("关于 Velmora(&A)..."), this, &CVelmoraDlg::ShowAbout);
    menu.exec(event->globalPos());
}

void CVelmoraDlg::focusOutEvent(QFocusEvent* event) {
    SkinnedDialog::focusOutEvent(event);
    update();
}

void CVelmoraDlg::closeEvent(QCloseEvent* event) {
    // Closing the window ends the program rather than hiding it behind the tray.
    event->accept();
    EndProgram();
}

void CVelmoraDlg::ShowAbout() {
    QMessageBox about(this);
    about.setWindowTitle(QStringLiteral("关于 Velmora"));
    about.setText(QStringLiteral("Velmora 1.0 版"));
    about.setIconPixmap(windowIcon().pixmap(32, 32));
    about.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    about.exec();
}

// ---- actions -----------------------------------------------------------------------------

void CVelmoraDlg::RunAction(MainWindowAction action) {
    switch (action) {
        case MainWindowAction::None:
            break;
        case MainWindowAction::Hide:
            // With no tray icon to restore from, the window minimises instead of hiding.
            if (m_tray) {
                hide();
            } else {
                showMinimized();
            }
            break;
        case MainWindowAction::Close:
            EndProgram();
            break;
        case MainWindowAction::OpenMacroManager:
            OpenMacroManager();
            break;
        case MainWindowAction::OpenProfiles:
            OpenProfiles();
            break;
        case MainWindowAction::FactoryReset:
            FactoryReset();
            break;
        case MainWindowAction::Save:
            Save();
            break;
        case MainWindowAction::OpenKeyDialog:
            OpenKeyDialog();
            break;
        case MainWindowAction::OpenWebPage:
            OpenWebPage();
            break;
        case MainWindowAction::LaunchUpdater:
            LaunchUpdater();
            break;
    }
}

void CVelmoraDlg::OpenKeyDialog() {
    Configuration& c = m_session.configuration();
    AssignmentDraft& draft = m_session.draft();
    const std::uint8_t slot = m_model.currentSlot();
    // A preparation problem is told but does not stop the dialog from opening.
    if (auto prepared = PrepareAssignment(draft, c, slot, m_session.keymapPath()); !prepared) {
        Tell(kAppTitle, prepared.message());
    }
    // A cancelled dialog leaves the configuration as it was.
    if (!m_dialogs.RunKeyAssignment(this, draft)) {
        return;
    }
    // The accepted draft goes into the configuration, the macros and keymap.bin. A failure is
    // told, and the panel repaints either way.
    if (auto done = CompleteAssignment(draft, c, m_session.macros(), m_session.keymapPath()); !done) {
        Tell(kAppTitle, done.message());
    }
    Refresh();
}

void CVelmoraDlg::OpenMacroManager() {
    if (!m_dialogs.RunMacroManager(this, m_session.macros())) {
        return;
    }
    // After accepted macro edits, both the macro file and the keymap are updated; a failure is
    // told.
    if (auto done = CompleteMacroEditing(m_session.macros(), m_session.configuration(),
                                         m_session.keymapPath(), m_session.macroPath());
        !done) {
        Tell(kAppTitle, done.message());
    }
    Refresh();
}

void CVelmoraDlg::OpenProfiles() {
    // After the profile manager returns, a short delay then WM_READBACK_DONE with lParam 1 makes
    // Done take over only other programs' macros and save the loaded profile whole.
    m_dialogs.RunProfileManager(this, frameGeometry());
    QTimer::singleShot(kAfterProfilesMs, this, [this] { SendWindowMessage(this, WM_READBACK_DONE, 0, 1); });
}

// expectedPauseMs sets the progress bar's scale, and 0 hides it. The pause count at the start is
// kept so the bar measures only this transfer's pauses.
void CVelmoraDlg::StartTransfer(std::function<Status()> work, int expectedPauseMs,
                                std::function<void(const Status&)> done) {
    m_busy = true;
    m_busyStartPausedMs = m_session.pausedMs();
    m_busyExpectedPauseMs = expectedPauseMs;
    // The callback is stored before the worker starts, so the finished handler finds it even for a
    // very short transfer.
    m_transferDone = std::move(done);
    setCursor(Qt::BusyCursor);
    m_busyTimer.start();
    m_transfer.Start(std::move(work));
    update();
}

void CVelmoraDlg::Save() {
    // The prepared image is copied into a shared object that the worker holds, so edits made in
    // the window meanwhile do not change what is sent.
    auto toSend = std::make_shared<DeviceImage>(m_session.PrepareSave());
    StartTransfer([this, toSend] { return m_session.RunSave(*toSend); }, kSavePauseMs + 5,
                  [this](const Status& status) {
                      if (!status) {
                          Tell(QStringLiteral("保存"), QStringLiteral("设置未能写入键盘。\n") + StatusText(status));
                      }
                  });
}

void CVelmoraDlg::FactoryReset() {
    if (!m_prompts.AskOkCancel("出厂设置", "确认恢复至出厂设置吗？")) {
        return;
    }
    m_model.CollapseAll();
    // The read-back starts as the current image, and RunFactoryReset changes it only when the
    // keyboard answered all of it.
    auto readBack = std::make_shared<DeviceImage>(m_session.configuration().image);
    StartTransfer([this, readBack] { return m_session.RunFactoryReset(*readBack); }, kFactoryResetPauseMs,
                  [this, readBack](const Status& status) {
                      // Finish runs whatever the status; after a failure, readBack still holds the
                      // image it started from. The transfer's failure is told ahead of a records
                      // failure.
                      const Status records = m_session.FinishFactoryReset(*readBack);
                      SetSlidersFromImage();
                      if (!status) {
                          Tell(QStringLiteral("出厂设置"), QStringLiteral("未能恢复键盘的出厂设置。\n") + StatusText(status));
                      } else if (!records) {
                          Tell(QStringLiteral("出厂设置"), records.message());
                      }
                  });
}

void CVelmoraDlg::ReadBackDone(qint64 lParam) {
    // The sliders are set before and after Done, because Done can change the image again when it
    // takes over other programs' keymap changes.
    SetSlidersFromImage();
    const ReadBackOutcome outcome = m_session.ReadBackDone(lParam == 0);
    SetSlidersFromImage();
    Refresh();
    if (!outcome.saved) {
        Tell(kAppTitle, outcome.saved.message());
    }
    // A profile load never offers an update; CheckFirmwareVersion asks the session once more
    // before prompting.
    if (lParam == 0 && outcome.offerFirmwareUpdate) {
        CheckFirmwareVersion();
    }
}

void CVelmoraDlg::CheckFirmwareVersion() {
    // Asked again, so the prompt appears only while the session still finds the versions apart.
    if (!m_session.FirmwareUpdateOffered()) {
        return;
    }
    if (m_prompts.AskOkCancel("固件更新", "检测到键盘版本与Driver的版本不匹配，是否进行更新？")) {
        LaunchUpdater();
    }
}

void CVelmoraDlg::LaunchUpdater() {
    // The updater is a program of its own; it is started and left to run.
    QProcess::startDetached(QString::fromStdString(m_session.updaterPath().string()), {},
                            QString::fromStdString(m_session.folders().program.string()));
}

void CVelmoraDlg::OpenWebPage() {
    // An empty support URL opens nothing.
    if (!m_options.supportUrl.isEmpty()) {
        QDesktopServices::openUrl(QUrl(m_options.supportUrl));
    }
}

// ---- device changes ----------------------------------------------------------------------

void CVelmoraDlg::OnUsbArrived() {
    // Arrivals during the wait fold into one: only the first schedules OnArrivalSettled, two
    // seconds later.
    if (m_arrivalPending) {
        return;
    }
    m_arrivalPending = true;
    QTimer::singleShot(2000, this, &CVelmoraDlg::OnArrivalSettled);
}

void CVelmoraDlg::OnArrivalSettled() {
    m_arrivalPending = false;
    // A running transfer or an already open link skips the reconnection; a later arrival tries
    // again.
    if (m_busy || m_session.link().IsOpen()) {
        return;
    }
    auto readBack = std::make_shared<DeviceImage>(m_session.configuration().image);
    auto reconnection = std::make_shared<Reconnection>();
    // The worker always reports Ok, and the reconnection's outcome travels in the shared
    // Reconnection instead; the expected pause of 0 draws no progress bar.
    StartTransfer(
        [this, readBack, reconnection] {
            *reconnection = m_session.ReconnectAfterArrival(*readBack);
            return Status::Ok();
        },
        0,
        [this, readBack, reconnection](const Status&) {
            m_session.TakeOverArrival(*reconnection, *readBack);
            // Any outcome but Reconnected only checks again for a permission failure to tell.
            if (reconnection->outcome != ArrivalOutcome::Reconnected) {
                TellIfKeyboardDenied();
                return;
            }
            if (m_tray) {
                m_tray->setToolTip(kAppTitle);
            }
            SetSlidersFromImage();
            // The key monitor is started again for the new connection, then the firmware check
            // runs.
            if (m_keyMonitor) {
                m_keyMonitor->Start();
            }
            CheckFirmwareVersion();
        });
}

void CVelmoraDlg::OnUsbRemoved() {
    // During a transfer the handle is still in use, so the finished handler calls Removed once the
    // worker ends.
    if (m_busy) {
        m_removalPending = true;
        return;
    }
    m_session.Removed();
}

}  // namespace solvane
