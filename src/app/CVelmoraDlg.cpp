#include "app/CVelmoraDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QToolTip>

#include <array>
#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/AppStartUp.h"
#include "app/CNoKeyboardDlg.h"
#include "app/KeyDescriptionText.h"
#include "app/MainWindowText.h"
#include "app/ProgramIcon.h"
#include "app/SplashScreen.h"
#include "app/WindowPlacement.h"
#include "common/ProcessMemory.h"
#include "controls/CBitSlider.h"
#include "controls/FocusFrame.h"
#include "platform/DeviceWatch.h"
#include "platform/KeyMonitor.h"
#include "qt/Translation.h"
#include "qt/WindowMessages.h"

namespace solvane {
namespace {

using namespace mainwindow;
namespace text = mainwindow_text;

constexpr int kSpeedMaximum = 9;
constexpr int kBrightnessMaximum = 50;
constexpr int kReportRateMaximum = 3;
// The profile manager's state is taken over this long after it closed.
constexpr int kAfterProfilesMs = 50;
// The balloon's wParam that asks for the no-keyboard balloon.
constexpr qint64 kNoKeyboardBalloon = 15;

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// One of the window's texts in the interface's language.
QString Tr(std::string_view text) { return Translated(text::kTextContext, text); }

}  // namespace

CVelmoraDlg::CVelmoraDlg(AppSession& session, MainWindowServices services, MainWindowOptions options,
                         QWidget* parent)
    : SkinnedDialog(session.folders().skin(), std::string(kBackground), services.images, parent),
      m_session(session),
      m_services(services),
      m_messages(services.prompts),
      m_options(std::move(options)),
      m_model(session.configuration()),
      m_jobs(session.link(), [&keyboard = session.connection()] { return keyboard.pausedMs(); }),
      m_devices(session.connection(), session.configuration(), m_jobs, std::chrono::milliseconds(m_options.arrivalSettleMs)),
      m_access(session.connection(), session.configuration(), session.folders().program, services.keyMonitor),
      m_transfers({session.connection(), session.readBack(), session.saves(), session.record(), session.edits(),
                   session.configuration(), session.folders()},
                  m_jobs, m_messages, services.launcher) {
    setWindowTitle(FromUtf8(text::kTitle));
    setWindowFlag(Qt::Window);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The focus is drawn by the window, also around a slider.
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
    connect(&m_jobs, &TransferJobs::started, this, &CVelmoraDlg::TransferStarted);
    connect(&m_jobs, &TransferJobs::progressed, this, [this] { update(); });
    connect(&m_jobs, &TransferJobs::keyboardInUseChanged, this, [this] {
        UpdateTrayTip();
        update();
    });
    connect(&m_jobs, &TransferJobs::ending, this, &CVelmoraDlg::TransferEnding);
    connect(&m_jobs, &TransferJobs::finished, this, &CVelmoraDlg::TransferFinished);
    connect(&m_devices, &DeviceChanges::removed, this, &CVelmoraDlg::UpdateTrayTip);
    connect(&m_devices, &DeviceChanges::reconnected, this, &CVelmoraDlg::Reconnected);
    connect(&m_devices, &DeviceChanges::notReconnected, this, [this](const Status& why) {
        TellIfKeyboardDenied();
        m_messages.TellIfAnswerRefused(why);
    });
    connect(&m_transfers, &MainWindowTransfers::imageChanged, this, &CVelmoraDlg::SetSlidersFromImage);
    connect(&m_transfers, &MainWindowTransfers::refreshNeeded, this, &CVelmoraDlg::Refresh);
    connect(&m_transfers, &MainWindowTransfers::noteChanged, this, &CVelmoraDlg::ShowStatusNote);
    connect(&m_transfers, &MainWindowTransfers::readBackTakenOver, this,
            [this] { SendWindowMessage(this, WM_READBACK_DONE, 0, 0); });
    connect(&m_transfers, &MainWindowTransfers::saveEnded, this, &CVelmoraDlg::AnnounceSave);
    connect(&m_transfers, &MainWindowTransfers::keyboardChangedByHand, this, &CVelmoraDlg::keyboardChangedByHand);
    connect(&m_transfers, &MainWindowTransfers::exitConfirmed, this, &CVelmoraDlg::EndProgram);
    connect(&m_transfers, &MainWindowTransfers::factoryResetStarting, this, [this] { m_model.CollapseAll(); });
}

CVelmoraDlg::~CVelmoraDlg() {
    ForgetAccessibleParts(this);
}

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

void CVelmoraDlg::Initialise() {
    m_speedSlider = new CBitSlider(this);
    m_brightnessSlider = new CBitSlider(this);
    m_reportRateSlider = new CBitSlider(this);
    StartSkin();
    m_devices.Watch(m_services.deviceWatch);
    m_model.CollapseAll();
    SetUpSlider(m_speedSlider, IDC_SPEED_SLIDER, kSpeedMaximum, kSpeedSliderAt);
    SetUpSlider(m_brightnessSlider, IDC_BRIGHTNESS_SLIDER, kBrightnessMaximum, kBrightnessSliderAt);
    if (m_options.showSplash && !m_options.startMinimized) {
        CSplashScreen splash(m_session.folders().skin().Find("SplashScreen.png", devicePixelRatioF()).value_or(""));
        splash.exec();
    }
    SetUpSlider(m_reportRateSlider, IDC_REPORT_RATE_SLIDER, kReportRateMaximum, kReportRateSliderStart);

    for (const Status& problem : StartUp(m_session)) {
        m_messages.TellFailure(text::kTitle, {}, problem);
    }
    connect(&m_folderWatch, &DataFolderWatch::settled, this, &CVelmoraDlg::TakeOverFolderChanges);
    m_folderWatch.Start(m_session.folders().data);
    // The sliders show the values keymap.bin brought until the keyboard's own arrive.
    SetSlidersFromImage();
    setWindowIcon(ProgramIcon(m_session.folders().program));
    SetUpTray();
    // Started by hand without a keyboard, the window says what to check; a start at login stays quiet.
    if (!m_session.link().IsOpen() && !m_options.startMinimized) {
        ShowNoKeyboardWindow();
    } else {
        TellIfKeyboardDenied();
    }
    m_model.setCurrentSlot(kNoSlot);

    m_transfers.StartReadBack();
    if (m_services.keyMonitor != nullptr) {
        connect(m_services.keyMonitor, &KeyMonitor::keyPressed, this,
                [this](std::uint8_t key) { PostWindowMessage(this, WM_LAUNCH_KEY, key, 0); });
        m_services.keyMonitor->Start();
        m_access.KeyMonitorStarted();
    }
    // Back where it was when the program last ended or hid it, while the screens still show it.
    std::vector<Rect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    if (const auto at = PlaceWindow(LoadWindowPosition(m_session.folders().data), {width(), height()}, screens)) {
        move(at->x, at->y);
        m_lastPosition = QPoint(at->x, at->y);
    }
    // Without a tray a hidden window could not be reached.
    if ((m_session.link().IsOpen() && !m_options.startMinimized) || m_tray == nullptr) {
        show();
    } else {
        ReleaseWindowMemory();
    }
    Refresh();
}

void CVelmoraDlg::SetUpTray() {
    if (!m_options.trayAvailable.value_or(QSystemTrayIcon::isSystemTrayAvailable())) {
        return;
    }
    m_tray = new TrayIcon(windowIcon(), m_options.autostartEntry, this);
    connect(m_tray, &TrayIcon::openRequested, this, &CVelmoraDlg::OpenFromTray);
    connect(m_tray, &TrayIcon::undoRequested, &m_transfers, &MainWindowTransfers::Undo);
    connect(m_tray, &TrayIcon::exitRequested, this, [this] { static_cast<void>(RequestExit()); });
    connect(m_tray, &TrayIcon::doubleClicked, this, &CVelmoraDlg::ShowFromTray);
    connect(m_tray, &TrayIcon::autostartNotChanged, this, [this](const Status& failure) {
        m_messages.TellFailure(text::kStartAtLogin, text::kStartAtLoginNotChanged, failure);
    });
    m_tray->setUndoLook([this](QAction& undo) { m_transfers.UpdateUndoAction(undo); });
    if (m_trayMenuItems) {
        m_tray->AddItems(m_trayMenuItems);
    }
    UpdateTrayTip();
    m_tray->Show();
}

void CVelmoraDlg::TellIfKeyboardDenied() {
    if (!m_access.KeyboardDenied()) {
        return;
    }
    UpdateTrayTip();
    if (m_access.TakeKeyboardDeniedTurn()) {
        m_messages.Tell(text::kTitle, text::kKeyboardDenied);
    }
}

void CVelmoraDlg::TellIfLaunchKeysUnseen() {
    if (const auto said = m_access.TakeLaunchKeysUnseenMessage()) {
        // Told after whatever step changed the keys has ended, not in the middle of it.
        QTimer::singleShot(0, this, [this, said = *said] { m_messages.TellTranslated(text::kTitle, said); });
    }
}

void CVelmoraDlg::UpdateTrayTip() {
    if (!m_tray) {
        return;
    }
    TrayTipFacts facts;
    facts.keyboardDenied = m_access.KeyboardDenied();
    facts.noKeyboard = !m_session.link().IsOpen();
    facts.launchKeysUnseen = m_access.LaunchKeysUnseen();
    facts.unsavedChanges = m_session.HasPendingChanges();
    facts.moreLines = m_trayTipLines ? m_trayTipLines() : QString();
    facts.quitAfterTransfer = m_exitAfterTransfer;
    facts.keyboardInUse = m_jobs.keyboardInUse();
    m_tray->UpdateTip(facts);
}

void CVelmoraDlg::RememberPosition() {
    if (!isVisible() || isMinimized()) {
        return;
    }
    m_lastPosition = pos();
    // Ignored: a position that cannot be kept only means the desktop places the window next time.
    static_cast<void>(SaveWindowPosition(m_session.folders().data, {pos().x(), pos().y()}));
}

void CVelmoraDlg::HideToTray() {
    RememberPosition();
    hide();
    ReleaseWindowMemory();
}

void CVelmoraDlg::ReleaseWindowMemory() {
    // What only the shown window needs: its decoded pictures and its surface on the display.
    // Showing it again decodes and makes them anew.
    m_services.images.Release();
    if (!isVisible() && testAttribute(Qt::WA_WState_Created)) {
        destroy(true, false);  // the window with its backing store; other windows stay
    }
    ReturnFreedMemory();
    ReleaseFontFilePages();
}

void CVelmoraDlg::ShowFromTray() {
    if (m_session.link().IsOpen()) {
        // Window managers place a window shown again as a new one; it goes back where it was.
        if (m_lastPosition && !isVisible()) {
            move(*m_lastPosition);
        }
        showNormal();
        raise();
        activateWindow();
    } else {
        PostWindowMessage(this, WM_SHOW_NO_KEYBOARD, kNoKeyboardBalloon, 0);
    }
}

void CVelmoraDlg::OpenFromTray() {
    if (m_session.link().IsOpen()) {
        ShowFromTray();
    } else {
        ShowNoKeyboardWindow();
    }
}

void CVelmoraDlg::ShowNoKeyboardWindow() {
    if (!m_noKeyboard) {
        m_noKeyboard = new CNoKeyboardDlg(this);
        m_noKeyboard->setAttribute(Qt::WA_DeleteOnClose);
        m_noKeyboard->setWindowIcon(windowIcon());
        connect(m_noKeyboard, &CNoKeyboardDlg::finished, m_noKeyboard, &QWidget::close);
        connect(m_noKeyboard, &CNoKeyboardDlg::tryVirtualKeyboard, this, [this] {
            emit virtualKeyboardRequested();
            static_cast<void>(RequestExit());
        });
    }
    m_noKeyboard->SetAccessCommand(m_access.NoKeyboardAccessCommand());
    m_noKeyboard->show();
    m_noKeyboard->raise();
    m_noKeyboard->activateWindow();
}

bool CVelmoraDlg::RequestExit() {
    if (m_jobs.busy()) {
        // The transfer's completion still reports its outcome and keeps the files right; the
        // program ends after it.
        m_exitAfterTransfer = true;
        UpdateTrayTip();
        update();
        return false;
    }
    if (!m_session.HasPendingChanges()) {
        EndProgram();
        return true;
    }
    const std::array<std::string_view, 3> buttons{text::kExitSave, text::kExitDiscard, text::kExitGoBack};
    const std::size_t chosen = m_messages.prompts().AskChoice(text::kExitCaption, text::kExitWithUnsavedChanges, buttons);
    if (chosen == 1) {
        EndProgram();
        return true;
    }
    if (chosen == 0) {
        m_transfers.SaveOnTheWayOut();
    }
    return false;
}

void CVelmoraDlg::EndProgram() {
    RememberPosition();
    m_jobs.FinishNow();
    emit programEnding();
    // Quitting closes the windows, within this call; the answer already given holds for that close.
    m_ending = true;
    QApplication::quit();
    m_ending = false;
}

// ---- painting and the sliders ------------------------------------------------------------

void CVelmoraDlg::PaintSkin(Canvas& canvas) {
    PaintMainWindow(canvas, m_model, Extras());
    if (const auto frame = FocusFrame()) {
        DrawFocusFrame(canvas, *frame);
    }
}

MainWindowExtras CVelmoraDlg::Extras() const {
    MainWindowExtras extras;
    auto look = [](const CBitSlider* slider) {
        SliderLook look;
        if (slider != nullptr) {
            const QRect r = slider->geometry();
            look.rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
            look.thumb = slider->ThumbPoint();
            look.value = slider->value();
        }
        return look;
    };
    extras.speed = look(m_speedSlider);
    extras.brightness = look(m_brightnessSlider);
    extras.reportRate = look(m_reportRateSlider);
    extras.supportUrl = m_options.supportUrl;
    extras.unsavedChanges = m_session.HasPendingChanges();
    extras.status = m_statusNote;
    if (m_exitAfterTransfer) {
        extras.transferNote = Tr(text::kQuitAfterTransfer);
    } else if (m_jobs.keyboardInUse()) {
        extras.transferNote = Tr(text::kKeyboardInUse);
    }
    if (const auto progress = m_jobs.progress()) {
        extras.progress = *progress;
    }
    return extras;
}

void CVelmoraDlg::SetUpSlider(CBitSlider* slider, int controlId, int maximum, Point at) {
    slider->setGeometry(at.x, at.y, kSliderWidth, kSliderHeight);
    slider->CreateThumb();
    slider->LoadSkin();
    slider->SetThumbOffset(0);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->SetCtrlId(controlId);
    slider->SetOwner(this);
    // Screen readers name it by the title the panel writes over it.
    slider->setAccessibleName(Translated(text::kTextContext, controlId == IDC_SPEED_SLIDER        ? kSpeedTitle.text
                                                             : controlId == IDC_BRIGHTNESS_SLIDER ? kBrightnessTitle.text
                                                                                                  : kReportRateSection.title.text)
                                  .simplified());
    slider->hide();
    connect(slider, &QSlider::valueChanged, this, [this, controlId](int value) {
        if (!m_settingSliders) {
            m_model.SliderMoved(controlId == IDC_SPEED_SLIDER        ? PanelSlider::Speed
                                : controlId == IDC_BRIGHTNESS_SLIDER ? PanelSlider::Brightness
                                                                     : PanelSlider::ReportRate,
                                value);
            UpdateTrayTip();
        }
    });
}

void CVelmoraDlg::OnSliderDraw(int controlId) {
    const int index = controlId == IDC_SPEED_SLIDER ? 0 : controlId == IDC_BRIGHTNESS_SLIDER ? 1 : 2;
    const CBitSlider* target = slider(controlId);
    if (target->value() != m_lastSliderPosition[index]) {
        m_lastSliderPosition[index] = target->value();
        update();
    }
}

void CVelmoraDlg::SetSlidersFromImage() {
    const DeviceImage& image = m_session.configuration().image;
    // The sliders follow the image here; only the user's moves go the other way.
    m_settingSliders = true;
    // A value the keyboard holds beyond a slider's range is shown as it is, not changed.
    m_brightnessSlider->ShowValue(image.lighting().brightness);
    m_speedSlider->ShowValue(image.lighting().speed);
    m_reportRateSlider->ShowValue(image.reportRateStep());
    m_settingSliders = false;
}

void CVelmoraDlg::LayoutSliders() {
    const SliderVisibility visible = m_model.Sliders();
    m_speedSlider->setVisible(visible.speed);
    m_brightnessSlider->setVisible(visible.brightness);
    if (visible.reportRate) {
        // The slider follows its section as the sections above it open and close.
        const PanelLayout layout = m_model.layout();
        const int origin = layout.At(kReportRateSection.header).top;
        if (origin != m_reportRateSliderOrigin) {
            const Point at = layout.At(kReportRateSliderAt);
            m_reportRateSlider->setGeometry(at.x, at.y, kSliderWidth, kSliderHeight);
            m_reportRateSlider->CreateThumb();
            m_reportRateSlider->LoadSkin();
            m_reportRateSliderOrigin = origin;
        }
        m_reportRateSlider->SetCtrlId(IDC_REPORT_RATE_SLIDER);
    }
    m_reportRateSlider->setVisible(visible.reportRate);
}

void CVelmoraDlg::Refresh() {
    if (m_speedSlider != nullptr) {
        LayoutSliders();
    }
    UpdateTrayTip();
    TellIfLaunchKeysUnseen();
    update();
    UpdateAccessibleParts(this);
}

// ---- messages and input ------------------------------------------------------------------

bool CVelmoraDlg::event(QEvent* event) {
    if (WindowMessage* message = WindowMessage::From(event)) {
        switch (message->Message()) {
            case WM_SLIDER_DRAW:
                OnSliderDraw(static_cast<int>(message->WParam()));
                return true;
            case WM_READBACK_DONE:
                m_transfers.ReadBackDone(message->LParam() == 0);
                return true;
            case WM_LAUNCH_KEY:
                // Ignored: a launch that fails is the desktop's to report.
                static_cast<void>(LaunchFromKey(m_session.configuration().records,
                                                static_cast<std::uint8_t>(message->WParam() & 0xFF),
                                                m_services.launcher));
                return true;
            case WM_SHOW_NO_KEYBOARD:
                if (message->WParam() == kNoKeyboardBalloon && m_tray) {
                    m_tray->ShowNoKeyboardBalloon();
                }
                return true;
            default:
                break;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        // The main actions' buttons say their shortcuts; each key says what it does now; nothing
        // else of the picture has a tooltip.
        const auto* help = static_cast<QHelpEvent*>(event);
        if (ShowShortcutTip(help->pos(), help->globalPos())) {
            return true;
        }
        const std::uint8_t slot = HitTestKey(help->pos().x(), help->pos().y());
        if (slot != kNoSlot) {
            QToolTip::showText(help->globalPos(), KeyDescriptionText(m_session.configuration(), m_session.macros(), slot), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return SkinnedDialog::event(event);
}

void CVelmoraDlg::mousePressEvent(QMouseEvent* event) {
    if (m_jobs.busy() || event->button() != Qt::LeftButton) {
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
    m_leftButtonHeld = false;
    if (m_jobs.busy()) {
        return;
    }
    const QPoint p = event->position().toPoint();
    ClickAt(p.x(), p.y());
}

void CVelmoraDlg::ClickAt(int x, int y) {
    const MainWindowAction action = m_model.LeftButtonUp(x, y);
    Refresh();
    RunAction(action);
}

void CVelmoraDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_jobs.busy()) {
        return;
    }
    const QPoint p = event->position().toPoint();
    const MouseMoveResult result = m_model.MouseMove(p.x(), p.y(), m_leftButtonHeld);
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
    // Besides moving about and the shortcuts, nothing is typed into the window.
    static_cast<void>(HandleNavigationKey(event));
    event->accept();
}

void CVelmoraDlg::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint p = event->pos();
    if (m_jobs.busy() || m_model.HitTestPanel(p.x(), p.y()) != region::kNone || HitTestKey(p.x(), p.y()) != kNoSlot) {
        return;
    }
    // A caption-less window has no system menu; the About box is reached from here.
    QMenu menu(this);
    m_transfers.UpdateUndoAction(*menu.addAction(QString(), &m_transfers, &MainWindowTransfers::Undo));
    QAction* full = menu.addAction(Tr(text::kWriteEverything), this, [this] { m_transfers.Save(SaveMode::Full); });
    full->setEnabled(m_session.link().IsOpen());
    menu.addSeparator();
    menu.addAction(Tr(text::kAboutMenuItem), this, &CVelmoraDlg::ShowAbout);
    menu.exec(event->globalPos());
}

void CVelmoraDlg::closeEvent(QCloseEvent* event) {
    if (m_ending || RequestExit()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void CVelmoraDlg::ShowAbout() {
    QMessageBox about(this);
    about.setWindowTitle(Tr(text::kAboutTitle));
    about.setText(Tr(text::kAboutText));
    about.setIconPixmap(windowIcon().pixmap(32, 32));
    about.addButton(Tr(text::kAboutButton), QMessageBox::AcceptRole);
    about.exec();
}

// ---- actions -----------------------------------------------------------------------------

void CVelmoraDlg::RunAction(MainWindowAction action) {
    switch (action) {
        case MainWindowAction::None:
            break;
        case MainWindowAction::Hide:
            if (m_tray) {
                HideToTray();
            } else {
                RememberPosition();
                showMinimized();
            }
            break;
        case MainWindowAction::Close:
            static_cast<void>(RequestExit());  // ignored: going on needs nothing more
            break;
        case MainWindowAction::OpenMacroManager:
            OpenMacroManager();
            break;
        case MainWindowAction::OpenProfiles:
            OpenProfiles();
            break;
        case MainWindowAction::FactoryReset:
            m_transfers.FactoryReset();
            break;
        case MainWindowAction::Save:
            m_transfers.Save();
            break;
        case MainWindowAction::OpenKeyDialog:
            OpenKeyDialog();
            break;
        case MainWindowAction::OpenWebPage:
            OpenWebPage();
            break;
        case MainWindowAction::LaunchUpdater:
            m_transfers.CheckFirmwareOnRequest();
            break;
    }
}

void CVelmoraDlg::OpenKeyDialog() {
    // Without its records the dialog would open on a key it knows nothing of, and could not save.
    if (auto prepared = m_session.edits().PrepareKeyAssignment(m_model.currentSlot()); !prepared) {
        m_messages.TellFailure(text::kTitle, {}, prepared);
        Refresh();
        return;
    }
    Refresh();
    const bool assigned = m_services.dialogs.RunKeyAssignment(this, m_session.edits().draft());
    // The dialog's pictures are not the window's: only what the window shows stays decoded.
    m_services.images.Release();
    if (!assigned) {
        return;
    }
    if (auto done = m_session.edits().CompleteKeyAssignment(); !done) {
        m_messages.TellFailure(text::kTitle, text::kKeyNotSaved, done);
    }
    Refresh();
}

void CVelmoraDlg::OpenMacroManager() {
    // The manager opens on the macros as other programs left them.
    if (auto taken = m_session.edits().TakeOverChanges(); !taken) {
        m_messages.TellFailure(text::kTitle, {}, taken.status());
    }
    Refresh();
    const bool confirmed = m_services.dialogs.RunMacroManager(this, m_session.macros());
    m_services.images.Release();
    if (!confirmed) {
        return;
    }
    auto done = m_session.edits().CompleteMacroEditing(false);
    Status failure = done ? Status::Ok() : done.status();
    if (done && done.value() == MacroSaveOutcome::ChangedMeanwhile) {
        if (m_messages.prompts().AskOkCancel(text::kMacroCaption, text::kMacrosChangedMeanwhile)) {
            done = m_session.edits().CompleteMacroEditing(true);
            failure = done ? Status::Ok() : done.status();
        } else {
            failure = m_session.edits().DiscardMacroEdits();
        }
    }
    if (!failure) {
        m_messages.TellFailure(text::kTitle, text::kMacrosNotSaved, failure);
    }
    Refresh();
}

void CVelmoraDlg::OpenProfiles() {
    // Only a loaded profile is taken over: otherwise keymap.bin would be rewritten from memory,
    // over whatever another program changed meanwhile.
    const bool loaded = m_services.dialogs.RunProfileManager(this, frameGeometry());
    m_services.images.Release();
    if (loaded) {
        QTimer::singleShot(kAfterProfilesMs, this, [this] { SendWindowMessage(this, WM_READBACK_DONE, 0, 1); });
    }
}

void CVelmoraDlg::TransferStarted() {
    const std::string_view doing = m_jobs.doing();
    m_statusNote = {doing.empty() ? QString() : Tr(doing), false};
    setCursor(Qt::BusyCursor);
    // The sliders take keys and the wheel themselves: a move now would be lost at the hand-over.
    for (CBitSlider* panelSlider : {m_speedSlider, m_brightnessSlider, m_reportRateSlider}) {
        if (panelSlider != nullptr) {
            panelSlider->setEnabled(false);
        }
    }
    update();
    UpdateAccessibleParts(this);  // its parts say they are unavailable meanwhile
}

void CVelmoraDlg::ShowStatusNote(const QString& text, bool failed) {
    m_statusNote = {text, failed};
    update();
}

void CVelmoraDlg::TransferEnding() {
    m_statusNote = {};  // what ran is over; its completion says how it ended
    unsetCursor();
    // The completion runs next. It may ask the user, and a message box runs its own event loop:
    // the window takes no input until the completion is over, so no second transfer starts inside it.
}

void CVelmoraDlg::TransferFinished() {
    for (CBitSlider* panelSlider : {m_speedSlider, m_brightnessSlider, m_reportRateSlider}) {
        if (panelSlider != nullptr) {
            panelSlider->setEnabled(true);
        }
    }
    Refresh();
    emit transferFinished();
    if (std::exchange(m_exitAfterTransfer, false)) {
        EndProgram();
        return;
    }
    m_devices.AfterTransfer();
}

void CVelmoraDlg::OpenWebPage() {
    if (!m_options.supportUrl.isEmpty()) {
        // Ignored: the browser is the desktop's to start and to report on.
        static_cast<void>(m_services.launcher.OpenWebPage(m_options.supportUrl.toStdString()));
    }
}

void CVelmoraDlg::TakeOverFolderChanges() {
    // Not while a dialog or a transfer works on the configuration: they take changes over
    // themselves, and the rest is taken once they are done.
    if (m_jobs.busy() || QApplication::activeModalWidget() != nullptr) {
        m_folderWatch.TryLater();
        return;
    }
    m_folderWatch.WatchHistory();
    // Another program's save changes what the keyboard holds, so what is pending changes too.
    const bool followed = m_session.record().Follow();
    if (followed) {
        Refresh();
    }
    const auto taken = m_session.edits().TakeOverChangesIfFree();
    if (!taken) {
        if (taken.status().code() == ErrorCode::Busy) {
            m_folderWatch.TryLater();  // the other program is not done yet
        }
        return;  // a file that cannot be read now is told when the user next changes something
    }
    if (taken->panel) {
        SetSlidersFromImage();
    }
    if (taken->any()) {
        Refresh();
    }
}

void CVelmoraDlg::Reconnected() {
    SetSlidersFromImage();
    if (m_services.keyMonitor != nullptr) {
        m_services.keyMonitor->Start();
    }
    UpdateTrayTip();
    // Someone waiting at the window that said what to check gets the keyboard's window.
    if (m_noKeyboard) {
        m_noKeyboard->close();
        ShowFromTray();
    }
    m_transfers.CheckFirmwareVersion();
}

}  // namespace solvane
