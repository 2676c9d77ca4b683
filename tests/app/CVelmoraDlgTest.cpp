#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/CNoKeyboardDlg.h"
#include "app/CVelmoraDlg.h"
#include "app/KeyDescriptionText.h"
#include "keys/FunctionCodeTable.h"
#include "controls/FocusFrame.h"
#include "app/MainWindowLayout.h"
#include "app/MainWindowText.h"
#include "app/SplashScreen.h"
#include "common/AtomicFile.h"
#include "controls/CBitSlider.h"
#include "controls/SkinImage.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"
#include "keys/KeymapFile.h"
#include "macros/MacroRecord.h"
#include "platform/DeviceWatch.h"
#include "sim/KeyboardFlash.h"
#include "sim/VirtualKeyboard.h"
#include "support/CliRunner.h"
#include "support/HoldableImage.h"
#include "support/EnglishWindows.h"
#include "support/FakePrompts.h"
#include "support/FileSystemFaults.h"
#include "support/FakeWindowServices.h"
#include "support/QtTestApplication.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

using testing::FakeKeyMonitor;
using testing::NoDialogs;
using testing::RecordingLauncher;

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() : keyboard(testing::TracedKeyboard::QuickOptions()) {
        testing::TestApplication();
        prompts.answerOk = false;
    }

    // The program folder: the build's skin and a VER.bin of the test's choosing.
    void UseVer(const std::string& text) {
        ASSERT_TRUE(WriteFileAtomically(program / "VER.bin", std::vector<std::uint8_t>(text.begin(), text.end())));
    }

    void Start(std::optional<bool> tray = false) {
        std::filesystem::create_directory_symlink(std::filesystem::path(SOLVANE_BUILD_DIR) / "png", program / "png");
        std::filesystem::create_directory_symlink(std::filesystem::path(SOLVANE_BUILD_DIR) / "icons", program / "icons");
        session = std::make_unique<AppSession>(keyboard, nullptr, AppFolders{program.path(), data.path(), language});
        MainWindowOptions options;
        options.showSplash = false;
        options.trayAvailable = tray;
        options.supportUrl = supportUrl;
        options.arrivalSettleMs = 0;  // the settle itself is DeviceChangeSchedule's to test
        options.startMinimized = startMinimized;
        options.autostartEntry = autostartEntry;
        window = std::make_unique<CVelmoraDlg>(
            *session, MainWindowServices{images, launcher, dialogs, prompts, &deviceWatch, &keyMonitor}, options);
        QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
        window->Initialise();
        if (!session->link().IsOpen()) {
            return;  // no read-back to wait for
        }
        WaitForTransfer(finished);
    }

    void WaitForTransfer(QSignalSpy& finished) {
        QElapsedTimer waited;
        waited.start();
        while (finished.isEmpty() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_FALSE(finished.isEmpty()) << "the transfer did not end";
    }

    // Esc's dialog, when it opens, confirms "the key sends A".
    void AnswerEscSendsA() {
        AssignmentDraft answer;
        answer.CurrentSlot = 0;
        answer.kind = KIND_SINGLE_KEY;
        answer.CapturedKeys[0] = 0x41;
        answer.CapturedCount = 1;
        dialogs.keyAnswer = answer;
    }
    // A click on Esc, whose dialog confirms "the key sends A".
    void ClickEscAndAssignA() {
        AnswerEscSendsA();
        window->ClickAt(302, 212);
    }

    std::vector<CanvasCall> Paint() {
        RecordingCanvas canvas;
        window->PaintInto(canvas);
        return canvas.Calls();
    }

    static std::vector<std::string> Images(const std::vector<CanvasCall>& calls) {
        std::vector<std::string> names;
        for (const auto& call : calls) {
            if (call.kind == CanvasCall::Kind::Image) names.push_back(call.name);
        }
        return names;
    }

    testing::TempFolder program;
    testing::TempFolder data;
    VirtualKeyboard keyboard;
    SkinImageCache images;
    RecordingLauncher launcher;
    NoDialogs dialogs;
    DeviceWatch deviceWatch;  // the test emits its arrivals and removals
    FakeKeyMonitor keyMonitor;
    bool startMinimized = false;
    std::filesystem::path autostartEntry = program / "config" / "autostart" / "solvane.desktop";
    std::unique_ptr<AppSession> session;
    std::unique_ptr<CVelmoraDlg> window;
    testing::FakePrompts prompts;  // answers Cancel unless a test says otherwise
    const std::vector<std::string>& asked = prompts.asked;
    std::string language;  // the program's own texts unless a test says otherwise
    QString supportUrl = QStringLiteral("https://support.example/");
};

TEST_F(MainWindowTest, StartUpReadsTheKeyboardAndAsksForTheUpdateOfOlderFirmware) {
    UseVer("Ver: 1.2    ");
    auto flash = keyboard.flash();
    flash.ledBrightness = 37;
    flash.keyMap[4 * 5 + 2] = 0x04;  // Esc sends A: a changed key
    keyboard.setFlash(flash);
    Start();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(std::filesystem::file_size(data / "keymap.bin"), 204340u);
    EXPECT_EQ(session->configuration().image.lighting().brightness, 37);
    EXPECT_EQ(window->slider(IDC_BRIGHTNESS_SLIDER)->value(), 37);
    EXPECT_NE(session->configuration().marks[0], 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "固件更新: 检测到键盘版本与Driver的版本不匹配，是否进行更新？");
}

// Started by hand without a keyboard: the main window waits in the tray, whose tooltip says why
// and whose menu opens a small window that says what to check.
TEST_F(MainWindowTest, WithoutAKeyboardTheWindowWaitsInTheTrayAndSaysWhatToCheck) {
    UseVer("Ver: 1.1    ");
    keyboard.setUnplugged(true);
    Start(true);
    EXPECT_TRUE(window->hasTray());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(asked.empty());
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->toolTip(), "Solvane\n未连接游戏键盘");
    // The program's icon is drawn at the small sizes trays use, not scaled down from a big one.
    EXPECT_TRUE(tray->icon().availableSizes().contains(QSize(22, 22)));

    ASSERT_NE(window->noKeyboardWindow(), nullptr);
    EXPECT_TRUE(window->noKeyboardWindow()->isVisible());
    EXPECT_NE(window->noKeyboardWindow()->bodyText().indexOf("USB"), -1);
    EXPECT_TRUE(window->noKeyboardWindow()->commandText().isEmpty());
    window->noKeyboardWindow()->reject();
    QTRY_VERIFY(window->noKeyboardWindow() == nullptr);

    QAction* open = tray->contextMenu()->actions().front();
    EXPECT_EQ(open->text(), "打开 Solvane");
    open->trigger();
    ASSERT_NE(window->noKeyboardWindow(), nullptr);
    EXPECT_TRUE(window->noKeyboardWindow()->isVisible());

    // The keyboard plugged in meanwhile: its window replaces the advice.
    keyboard.setUnplugged(false);
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    emit deviceWatch.arrived();
    WaitForTransfer(finished);
    EXPECT_TRUE(window->isVisible());
    QTRY_VERIFY(window->noKeyboardWindow() == nullptr);
    EXPECT_EQ(tray->toolTip(), "Solvane");
}

// "试用虚拟键盘" ends this copy, asking the program to start again on the virtual keyboard.
TEST_F(MainWindowTest, TheNoKeyboardWindowOffersTheVirtualKeyboard) {
    UseVer("Ver: 1.1    ");
    keyboard.setUnplugged(true);
    Start(true);
    ASSERT_NE(window->noKeyboardWindow(), nullptr);
    QSignalSpy requested(window.get(), &CVelmoraDlg::virtualKeyboardRequested);
    QSignalSpy ending(window.get(), &CVelmoraDlg::programEnding);
    QPushButton* tryIt = nullptr;
    for (QPushButton* button : window->noKeyboardWindow()->findChildren<QPushButton*>()) {
        if (button->text() == "试用虚拟键盘") tryIt = button;
    }
    ASSERT_NE(tryIt, nullptr);
    tryIt->click();
    EXPECT_EQ(requested.size(), 1);
    EXPECT_EQ(ending.size(), 1);
}

// A start at login stays quiet in the tray.
TEST_F(MainWindowTest, StartedAtLoginWithoutAKeyboardNothingIsShown) {
    UseVer("Ver: 1.1    ");
    keyboard.setUnplugged(true);
    startMinimized = true;
    Start(true);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->noKeyboardWindow(), nullptr);
    EXPECT_TRUE(asked.empty());
}

TEST_F(MainWindowTest, AKeyboardThatCannotBeOpenedIsExplainedWithTheCommand) {
    UseVer("Ver: 1.1    ");
    std::vector<VirtualInterface> interfaces{{{"denied", KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, 3}, false, true}};
    keyboard.setInterfaces(interfaces);
    Start();
    EXPECT_TRUE(asked.empty());
    ASSERT_NE(window->noKeyboardWindow(), nullptr);
    const QString command = window->noKeyboardWindow()->commandText();
    EXPECT_TRUE(command.startsWith("sudo install -m 644 \\\n    " +
                                   QString::fromStdString((program / "udev" / "70-solvane.rules").string())))
        << command.toStdString();
    EXPECT_TRUE(command.endsWith("sudo udevadm control --reload && sudo udevadm trigger")) << command.toStdString();
}

// At login the same is said once, in a message.
TEST_F(MainWindowTest, AKeyboardThatCannotBeOpenedAtLoginIsExplainedOnce) {
    UseVer("Ver: 1.1    ");
    std::vector<VirtualInterface> interfaces{{{"denied", KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, 3}, false, true}};
    keyboard.setInterfaces(interfaces);
    startMinimized = true;
    Start(true);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("70-solvane.rules"), std::string::npos);
    EXPECT_EQ(window->noKeyboardWindow(), nullptr);
}

TEST_F(MainWindowTest, PaintsTheWindowThenThePanelInOrder) {
    UseVer("Ver: 1.1    ");
    Start();
    const auto collapsed = Images(Paint());
    const std::vector<std::string> expected{
        "button-help-normal.png", "button-min-normal.png", "button-close-normal.png", "logo.png",
        "kb_BK.png", "button-cancel-normal.png", "button-cancel-normal.png", "button-save-normal.png",
        "text.png", "Config.png", "itemBK.png", "MacroManagementBK.png", "宏管理器按钮-3.png",
        "gamemode_Close.png", "responsetime_close.png", "reportrate_Close.png"};
    EXPECT_EQ(collapsed, expected);

    // Wave with direction 2: the right arrow is highlighted after the four plain ones.
    session->configuration().image.setLighting({0x03, 5, 50, 0, 2});
    window->ClickAt(20, 110);
    const auto expanded = Images(Paint());
    const auto right = std::find(expanded.begin(), expanded.end(), "Direction-R-Enable.png");
    ASSERT_NE(right, expanded.end());
    EXPECT_EQ(*(right - 1), "Direction-L-Disable.png");
    EXPECT_EQ(std::count(expanded.begin(), expanded.end(), "Thumb.png"), 2);  // brightness and speed

    window->ClickAt(30, 160);  // the effect list
    int rows = 0;
    for (const auto& call : Paint()) {
        // The list's rows; the lighting changed above also marks the save button, and the
        // keyboard focus is framed on the list's first row.
        if (call.kind == CanvasCall::Kind::Fill && call.rect != mainwindow::kUnsavedMark &&
            call.color != kFocusOuter && call.color != kFocusInner) {
            ++rows;
        }
    }
    EXPECT_EQ(rows, 12);
    window->ClickAt(30, 173 + 20 * 11 + 19);
    EXPECT_EQ(session->configuration().image.lighting().effect, 0x37);
}

// An edge of the pointer's outline: white and two pixels thick (the focus frame's rings are one).
bool IsSelectedOutline(const CanvasCall& call) {
    const int thickness = std::min(call.rect.right - call.rect.left, call.rect.bottom - call.rect.top);
    return call.kind == CanvasCall::Kind::Fill && call.color == mainwindow::kSelectedOutline &&
           thickness == mainwindow::kSelectedOutlineWidth;
}

TEST_F(MainWindowTest, MarksAndHoverComeFromTheHighlightedPictureAtTheKeysRectangle) {
    UseVer("Ver: 1.1    ");
    Start();
    session->configuration().marks.fill(0);
    session->configuration().marks[96] = 1;  // never shown
    session->configuration().marks[33] = 1;  // Backspace
    session->configuration().marks[0] = 0;
    window->model().setCurrentSlot(0);
    std::vector<CanvasCall> parts;
    std::vector<Rect> outline;
    for (const auto& call : Paint()) {
        if (call.kind == CanvasCall::Kind::ImagePart) parts.push_back(call);
        if (IsSelectedOutline(call)) outline.push_back(call.rect);
    }
    // The changed key is lit; the key under the pointer (Esc, unchanged) is outlined, not lit.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "kb_hl.png");
    EXPECT_EQ(parts[0].rect, (Rect{430, 94, 489, 119}));
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[0], (Rect{302, 212, 327, 214}));  // the top edge of Esc's rectangle

    // A changed key under the pointer is lit and outlined.
    session->configuration().marks[33] = 1;
    window->model().setCurrentSlot(33);
    std::size_t lit = 0;
    outline.clear();
    for (const auto& call : Paint()) {
        if (call.kind == CanvasCall::Kind::ImagePart) ++lit;
        if (IsSelectedOutline(call)) outline.push_back(call.rect);
    }
    EXPECT_EQ(lit, 1u);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[0].left, 730);
}

// Each key's tooltip names the key and says what it does now, as a screen reader hears it.
TEST_F(MainWindowTest, EveryKeysTooltipSaysWhatItDoesNow) {
    UseVer("Ver: 1.1    ");
    Start();
    Configuration& configuration = session->configuration();
    auto tip = [&](std::size_t slot) { return KeyDescriptionText(configuration, session->macros(), slot).toStdString(); };
    EXPECT_EQ(tip(0), "Esc，发送 Esc");
    ClickEscAndAssignA();
    EXPECT_EQ(tip(0), "Esc，发送 A（已更改）");
    configuration.records[1].kind = KIND_FUNCTION;
    SetEntryCode(configuration.records[1], FunctionCodeTable[12].entry);
    EXPECT_EQ(tip(1), "F1，功能：复制");
    configuration.records[2].kind = KIND_LAUNCH_PROGRAM;
    ASSERT_TRUE(SetRecordPath(configuration.records[2], u"/usr/bin/xterm"));
    EXPECT_EQ(tip(2), "F2，启动 /usr/bin/xterm");
    SetKeyEnabled(configuration.image, 3, false);
    EXPECT_EQ(tip(3), "F3，已禁用");
}

// A profile load replaces the image before the window takes it over; a repaint in between must
// not write what the sliders still show over it.
TEST_F(MainWindowTest, PaintingWritesNothing) {
    UseVer("Ver: 1.1    ");
    Start();
    window->ClickAt(20, 115);                   // lighting: the speed and brightness sliders
    window->ClickAt(20, 200 + 48 + 40 + 163);   // report rate: its slider
    DeviceImage& image = session->configuration().image;
    image.setLighting({0x02, 3, 40, 0, 1});
    image.setReportRateStep(2);
    session->configuration().marks[96] = 1;
    const DeviceImage before = image;
    const auto marks = session->configuration().marks;
    const auto painted = Images(Paint());
    ASSERT_EQ(std::count(painted.begin(), painted.end(), "Thumb.png"), 3);
    EXPECT_EQ(image, before);
    EXPECT_EQ(session->configuration().marks, marks);
}

TEST_F(MainWindowTest, MovingASliderChangesItsValue) {
    UseVer("Ver: 1.1    ");
    auto flash = keyboard.flash();
    flash.ledBrightness = 20;
    flash.reportRateStep = 2;
    keyboard.setFlash(flash);
    Start();
    window->ClickAt(20, 115);
    window->ClickAt(20, 200 + 48 + 40 + 163);
    const DeviceImage& image = session->configuration().image;
    QTest::keyClick(window->slider(IDC_BRIGHTNESS_SLIDER), Qt::Key_Right);
    EXPECT_EQ(image.lighting().brightness, 21);
    QTest::keyClick(window->slider(IDC_REPORT_RATE_SLIDER), Qt::Key_Left);
    EXPECT_EQ(image.reportRateStep(), 1);
}

// Speed step 10 is one the keyboard may hold beyond the slider's 0..9: it is shown and kept as it
// is until the user moves the slider.
TEST_F(MainWindowTest, ASpeedBeyondTheSliderIsShownAndKept) {
    UseVer("Ver: 1.1    ");
    auto flash = keyboard.flash();
    flash.ledEffect = 0x02;
    flash.ledSpeedByte = 0;  // step 10
    keyboard.setFlash(flash);
    Start();
    window->ClickAt(20, 115);
    CBitSlider* speed = window->slider(IDC_SPEED_SLIDER);
    ASSERT_TRUE(speed->isVisible());
    EXPECT_EQ(speed->value(), speed->maximum()) << "the thumb at the end";
    EXPECT_EQ(speed->ShownValue(), 10);
    const DeviceImage& image = session->configuration().image;
    Paint();
    QCoreApplication::processEvents();
    EXPECT_EQ(image.lighting().speed, 10);
    EXPECT_FALSE(session->HasPendingChanges());

    QTest::keyClick(speed, Qt::Key_Left);
    EXPECT_EQ(image.lighting().speed, 8);
    EXPECT_EQ(speed->ShownValue(), 8);
}

TEST_F(MainWindowTest, TheSlidersTakeNoInputWhileATransferRuns) {
    UseVer("Ver: 1.1    ");
    auto flash = keyboard.flash();
    flash.ledBrightness = 20;
    keyboard.setFlash(flash);
    Start();
    window->ClickAt(20, 115);
    const DeviceImage& image = session->configuration().image;
    const int brightness = image.lighting().brightness;
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    {
        // The save stays running while this holds the keyboard.
        const auto held = session->link().LockForSequence();
        ASSERT_TRUE(held);
        window->ClickAt(950, 620);  // 保存
        ASSERT_TRUE(window->isBusy());
        QTest::keyClick(window->slider(IDC_BRIGHTNESS_SLIDER), Qt::Key_Right);
        EXPECT_EQ(image.lighting().brightness, brightness);
    }
    WaitForTransfer(finished);
    QTest::keyClick(window->slider(IDC_BRIGHTNESS_SLIDER), Qt::Key_Right);
    EXPECT_EQ(image.lighting().brightness, brightness + 1);
}

TEST_F(MainWindowTest, QuittingDuringATransferEndsTheProgramAfterItsCompletion) {
    UseVer("Ver: 1.1    ");
    Start();
    session->configuration().image.setKeyResponse(8);
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    QSignalSpy ending(window.get(), &CVelmoraDlg::programEnding);
    const auto record = data / "history" / "keyboard.bin";
    const auto recordedBefore = std::filesystem::last_write_time(record);
    {
        const auto held = session->link().LockForSequence();
        ASSERT_TRUE(held);
        window->ClickAt(950, 620);  // 保存
        ASSERT_TRUE(window->isBusy());
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(ending.isEmpty());
        bool said = false;
        for (const CanvasCall& call : Paint()) {
            said = said || (call.kind == CanvasCall::Kind::Label &&
                            call.text == QStringLiteral(u"正在等待与键盘的传输结束，然后退出……"));
        }
        EXPECT_TRUE(said);
    }
    WaitForTransfer(finished);
    EXPECT_EQ(ending.size(), 1);
    EXPECT_EQ(keyboard.flash().keyResponse, 8);
    // The completion ran: what the keyboard now holds is recorded.
    EXPECT_NE(std::filesystem::last_write_time(record), recordedBefore);
}

TEST_F(MainWindowTest, AKeyClickRunsTheStepsAroundTheDialog) {
    UseVer("Ver: 1.1    ");
    Start();
    ClickEscAndAssignA();
    EXPECT_EQ(dialogs.keyDialogs, 1);
    const auto entry = session->configuration().image.keyMapBlock().subspan(4 * 5, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(entry.begin(), entry.end()), (std::vector<std::uint8_t>{0, 0, 4, 0}));
    EXPECT_NE(session->configuration().marks[0], 0);
}

TEST_F(MainWindowTest, SaveAndFactoryResetRunOffTheWindowThreadAndReportFailure) {
    UseVer("Ver: 1.1    ");
    Start();
    session->configuration().image.setKeyResponse(8);
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    window->ClickAt(950, 620);  // 保存
    EXPECT_TRUE(window->isBusy());
    EXPECT_EQ(window->statusNote().text, "正在保存到键盘…");
    WaitForTransfer(finished);
    EXPECT_FALSE(window->isBusy());
    EXPECT_EQ(keyboard.flash().keyResponse, 8);
    EXPECT_TRUE(asked.empty());
    // Done is said on the window's line, with no box to click away.
    EXPECT_EQ(window->statusNote().text, "已保存到键盘。");
    EXPECT_FALSE(window->statusNote().failed);
    const auto labels = Paint();
    EXPECT_TRUE(std::ranges::any_of(labels, [](const CanvasCall& call) {
        return call.kind == CanvasCall::Kind::Label && call.text == "已保存到键盘。";
    }));

    // Cancelling the question sends nothing.
    const auto before = keyboard.flash();
    window->ClickAt(820, 620);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "出厂设置: 确认恢复至出厂设置吗？");
    EXPECT_FALSE(window->isBusy());
    EXPECT_EQ(keyboard.flash(), before);

    keyboard.setSilent(true);
    finished.clear();
    window->ClickAt(950, 620);
    WaitForTransfer(finished);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(window->statusNote().text, "设置未能写入键盘。");
    EXPECT_TRUE(window->statusNote().failed);
    // A save reads what the keyboard holds first: that read goes unanswered.
    EXPECT_EQ(asked[1], "保存: 设置未能写入键盘。\n键盘已断开连接。\n"
                        "cannot read what the keyboard holds: "
                        "the keyboard did not answer a command: the virtual keyboard does not answer");

    keyboard.setSilent(false);
    keyboard.setUnplugged(true);
    finished.clear();
    window->ClickAt(950, 620);
    WaitForTransfer(finished);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[2].starts_with("保存: 设置未能写入键盘。"));
}

TEST_F(MainWindowTest, ClosingTheProfileManagerTakesOverOnlyAProfileItLoaded) {
    Start();
    const auto keymap = data / "keymap.bin";
    const auto changedAt = [&] { return std::filesystem::last_write_time(keymap); };
    const auto before = changedAt();
    // A timer started after the window's own follow-up fires after it.
    const auto processFollowUps = [&] {
        bool passed = false;
        QTimer::singleShot(500, [&] { passed = true; });
        while (!passed) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    };

    window->ClickAt(50, 620);  // 配置, closed without loading anything
    processFollowUps();
    EXPECT_EQ(dialogs.profileManagers, 1);
    EXPECT_EQ(changedAt(), before);

    dialogs.profileLoaded = true;
    window->ClickAt(50, 620);
    processFollowUps();
    EXPECT_NE(changedAt(), before) << "a loaded profile is taken over into keymap.bin";
}

TEST_F(MainWindowTest, AConfirmedFactoryResetRestoresKeyboardAndRecordsButNotTheMacros) {
    UseVer("Ver: 1.1    ");
    auto flash = keyboard.flash();
    flash.ledBrightness = 5;
    flash.keyMap[4 * 5 + 2] = 0x04;
    keyboard.setFlash(flash);
    Start();
    session->configuration().records[0].kind = KIND_MACRO;
    const auto macrosBefore = ReadFileBounded(data / "MacroDefine.bin", 200000).value();
    prompts.answerOk = true;
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    QSignalSpy byHand(window.get(), &CVelmoraDlg::keyboardChangedByHand);
    window->ClickAt(820, 620);  // 恢复
    WaitForTransfer(finished);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(window->statusNote().text, "键盘已恢复出厂设置。");
    EXPECT_EQ(byHand.size(), 1);  // no profile is on a reset keyboard
    EXPECT_EQ(keyboard.flash().ledBrightness, 50);
    EXPECT_EQ(keyboard.flash().keyMap[4 * 5 + 2], FactoryKeyMap[4 * 5 + 2]);
    EXPECT_EQ(session->configuration().records[0].kind, KIND_SINGLE_KEY);
    EXPECT_EQ(session->configuration().marks[0], 0);
    EXPECT_EQ(window->slider(IDC_BRIGHTNESS_SLIDER)->value(), 50);
    DeviceImage saved;
    RecordTable records{};
    ASSERT_TRUE(LoadKeymapFile(data / "keymap.bin", KeymapLoadMode::Full, saved, records));
    EXPECT_EQ(records[0].kind, KIND_SINGLE_KEY);
    for (const auto byte : saved.keyEnableBitmap()) EXPECT_EQ(byte, 0xFF);
    EXPECT_EQ(ReadFileBounded(data / "MacroDefine.bin", 200000).value(), macrosBefore);
}

TEST_F(MainWindowTest, AFactoryResetTheKeyboardDidNotAnswerToTheEndChangesNothing) {
    UseVer("Ver: 1.1    ");
    Start();
    session->configuration().records[0].kind = KIND_MACRO;
    const auto keymapBefore = ReadFileBounded(data / "keymap.bin", 300000).value();
    // The reset's three reports go through; the keyboard is gone during the read after it.
    keyboard.setUnplugAfterReports(3 + 10);
    prompts.answerOk = true;
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    window->ClickAt(820, 620);  // 恢复
    WaitForTransfer(finished);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].starts_with("出厂设置: 未能恢复键盘的出厂设置。\n键盘已断开连接。\n")) << asked[1];
    EXPECT_EQ(window->statusNote().text, "未能恢复键盘的出厂设置。");
    EXPECT_TRUE(window->statusNote().failed);
    EXPECT_EQ(session->configuration().records[0].kind, KIND_MACRO);
    EXPECT_EQ(ReadFileBounded(data / "keymap.bin", 300000).value(), keymapBefore);
}

// The save button carries a mark, and the tray's tooltip a line, while the window holds changes
// the keyboard does not: from a slider's move until a save the keyboard confirmed.
TEST_F(MainWindowTest, ChangesNotOnTheKeyboardAreShownUntilAVerifiedSave) {
    UseVer("Ver: 1.1    ");
    Start(true);
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    auto marked = [this] {
        const auto calls = Paint();
        return std::any_of(calls.begin(), calls.end(), [](const CanvasCall& call) {
            return call.kind == CanvasCall::Kind::Fill && call.rect == mainwindow::kUnsavedMark;
        });
    };
    EXPECT_FALSE(marked());
    EXPECT_EQ(tray->toolTip(), "Solvane");

    window->slider(IDC_BRIGHTNESS_SLIDER)->setValue(7);
    EXPECT_TRUE(marked());
    EXPECT_EQ(tray->toolTip(), "Solvane\n有更改尚未保存到键盘");

    // A save the keyboard stores wrongly is no save: the mark stays.
    session->configuration().image.macroBlock(3)[0] = 0x42;
    keyboard.setCorruptMacroBlock(3);
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    window->ClickAt(950, 620);  // 保存
    WaitForTransfer(finished);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "保存: 设置未能写入键盘。\n键盘中保存的设置与写入的不一致：宏 3");
    EXPECT_TRUE(marked());
    EXPECT_EQ(session->configuration().image.macroBlock(3)[0], 0x42);

    keyboard.setCorruptMacroBlock(std::nullopt);
    finished.clear();
    window->ClickAt(950, 620);
    WaitForTransfer(finished);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(marked());
    EXPECT_EQ(tray->toolTip(), "Solvane");
}

// Closing with changes that are not on the keyboard asks first: back to the window, out without
// them, or out once they are saved.
TEST_F(MainWindowTest, ClosingWithChangesAsksToSaveDiscardOrGoBack) {
    UseVer("Ver: 1.1    ");
    Start(true);
    QSignalSpy ending(window.get(), &CVelmoraDlg::programEnding);
    const auto flash = keyboard.flash();
    window->ClickAt(985, 10);  // the close button, with nothing to save
    EXPECT_EQ(ending.size(), 1);
    EXPECT_TRUE(asked.empty());

    window->slider(IDC_BRIGHTNESS_SLIDER)->setValue(7);
    prompts.choice = 2;  // 返回
    window->ClickAt(985, 10);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "退出: 有更改尚未保存到键盘。\n退出前是否保存？");
    EXPECT_EQ(prompts.choices[0], "保存/不保存/返回");
    EXPECT_EQ(ending.size(), 1);

    prompts.choice = 1;  // 不保存, from the tray this time
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    tray->contextMenu()->actions().back()->trigger();  // 退出
    EXPECT_EQ(ending.size(), 2);
    EXPECT_EQ(keyboard.flash(), flash);

    prompts.choice = 0;  // 保存
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    window->close();
    EXPECT_TRUE(window->isBusy());
    WaitForTransfer(finished);
    EXPECT_EQ(ending.size(), 3);
    EXPECT_EQ(keyboard.flash().ledBrightness, 7);
}

// The answer "不保存" ends the program at once: quitting closes the window, and that close must
// not ask again.
TEST_F(MainWindowTest, QuittingWithoutSavingAsksOnce) {
    Start(true);
    window->slider(IDC_BRIGHTNESS_SLIDER)->setValue(7);
    prompts.choice = 1;  // 不保存
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    QTimer::singleShot(0, window.get(), [tray] { tray->contextMenu()->actions().back()->trigger(); });
    // Only a bound for a program that never ends: the test waits on the event loop's end.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(20000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(asked.size(), 1u);
}

// Undo, from the tray menu: the last save is taken back on the keyboard and in keymap.bin, and
// taking the undo back is offered next.
TEST_F(MainWindowTest, UndoPutsTheSettingsBeforeTheLastSaveBack) {
    UseVer("Ver: 1.1    ");
    Start(true);
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    QAction* undo = tray->contextMenu()->actions().at(2);  // after "打开 Solvane" and a separator
    emit tray->contextMenu()->aboutToShow();
    EXPECT_FALSE(undo->isEnabled());  // nothing saved yet

    const auto before = keyboard.flash();
    session->configuration().image.setKeyResponse(9);
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    window->ClickAt(950, 620);  // 保存
    WaitForTransfer(finished);
    ASSERT_EQ(keyboard.flash().keyResponse, 9);

    emit tray->contextMenu()->aboutToShow();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "撤销保存");
    prompts.answerOk = true;
    finished.clear();
    QSignalSpy byHand(window.get(), &CVelmoraDlg::keyboardChangedByHand);
    undo->trigger();
    WaitForTransfer(finished);
    EXPECT_EQ(byHand.size(), 1);  // what the undo put back is no profile that was activated
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].starts_with("撤销: 确认将键盘恢复至 ")) << asked[0];
    EXPECT_TRUE(asked[0].ends_with(" 保存前的设置吗？")) << asked[0];
    EXPECT_EQ(window->statusNote().text, "键盘已恢复至之前的设置。");
    EXPECT_EQ(keyboard.flash(), before);
    EXPECT_EQ(session->configuration().image.keyResponse(), before.keyResponse);
    EXPECT_FALSE(session->HasPendingChanges());
    DeviceImage saved;
    RecordTable records{};
    ASSERT_TRUE(LoadKeymapFile(data / "keymap.bin", KeymapLoadMode::Full, saved, records));
    EXPECT_EQ(saved.keyResponse(), before.keyResponse);
    emit tray->contextMenu()->aboutToShow();
    EXPECT_EQ(undo->text(), "重做");
}

// USB changes reach the window through its device watch: a removal closes the keyboard, a
// later arrival finds it, reads it again and restarts the key monitor.
TEST_F(MainWindowTest, ARemovalClosesTheKeyboardAndAnArrivalReadsItAgain) {
    UseVer("Ver: 1.1    ");
    Start();
    ASSERT_EQ(keyMonitor.starts, 1);
    emit deviceWatch.removed();
    EXPECT_FALSE(session->link().IsOpen());

    auto flash = keyboard.flash();
    flash.ledBrightness = 44;
    keyboard.setFlash(flash);
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    emit deviceWatch.arrived();
    WaitForTransfer(finished);
    EXPECT_TRUE(session->link().IsOpen());
    EXPECT_EQ(session->configuration().image.lighting().brightness, 44);
    EXPECT_EQ(window->slider(IDC_BRIGHTNESS_SLIDER)->value(), 44);
    EXPECT_EQ(keyMonitor.starts, 2);

    // Another device arriving while the keyboard is open changes nothing.
    finished.clear();
    emit deviceWatch.arrived();
    QCoreApplication::processEvents();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(window->isBusy());
}

TEST_F(MainWindowTest, ARemovalDuringAReconnectIsNoReconnection) {
    UseVer("Ver: 1.1    ");
    Start();
    emit deviceWatch.removed();
    ASSERT_FALSE(session->link().IsOpen());
    const int brightness = session->configuration().image.lighting().brightness;
    auto flash = keyboard.flash();
    flash.ledBrightness = 44;
    keyboard.setFlash(flash);
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    {
        // The reconnect's read waits while this holds the keyboard; the removal comes meanwhile.
        const auto held = session->link().LockForSequence();
        ASSERT_TRUE(held);
        emit deviceWatch.arrived();
        QElapsedTimer waited;
        waited.start();
        while (!window->isBusy() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_TRUE(window->isBusy());
        emit deviceWatch.removed();
    }
    WaitForTransfer(finished);
    EXPECT_FALSE(session->link().IsOpen());
    EXPECT_EQ(session->configuration().image.lighting().brightness, brightness);
    EXPECT_EQ(keyMonitor.starts, 1) << "no reconnection was followed up";
}

TEST_F(MainWindowTest, ARemovalDuringASaveClosesTheKeyboardWhenTheSaveEnds) {
    UseVer("Ver: 1.1    ");
    Start();
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    window->ClickAt(950, 620);  // 保存
    ASSERT_TRUE(window->isBusy());
    emit deviceWatch.removed();
    EXPECT_TRUE(session->link().IsOpen()) << "the save still uses the keyboard";
    WaitForTransfer(finished);
    EXPECT_FALSE(session->link().IsOpen());
    EXPECT_TRUE(asked.empty()) << "the save itself went through";
}

TEST_F(MainWindowTest, ALaunchKeyFromTheKeyMonitorReachesTheLauncher) {
    UseVer("Ver: 1.1    ");
    Start();
    const auto target = data / "song.mp3";
    ASSERT_TRUE(WriteFileAtomically(target, std::vector<std::uint8_t>{1}));
    KeyAssignment& f7 = session->configuration().records[7];
    f7.kind = KIND_PLAY_SOUND;
    ASSERT_TRUE(SetRecordPath(f7, target.u16string()));
    emit keyMonitor.keyPressed(f7.defaultCode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !launcher.requests.empty(); }, 5000));
    EXPECT_EQ(launcher.requests[0].target, target);
}

TEST_F(MainWindowTest, LaunchKeysTheMonitorCannotSeeAreExplainedOnceAndInTheTray) {
    UseVer("Ver: 1.1    ");
    keyMonitor.seesKeys = false;
    Start(true);
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(asked.empty()) << "no launch key yet";
    // Esc becomes a launch key in the key dialog.
    AssignmentDraft answer;
    answer.CurrentSlot = 0;
    answer.kind = KIND_LAUNCH_PROGRAM;
    answer.TargetPath = u"/usr/bin/true";
    dialogs.keyAnswer = answer;
    window->ClickAt(302, 212);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.empty(); }, 5000));
    EXPECT_NE(asked[0].find("71-solvane-launch-keys.rules"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("sudo install"), std::string::npos) << asked[0];
    // The rule's path has a line of its own, which a message box does not break at a slash.
    const QStringList lines = QString::fromStdString(asked[0]).split(QLatin1Char('\n'));
    const auto pathLine = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.contains(QStringLiteral("71-solvane-launch-keys.rules"));
    });
    ASSERT_NE(pathLine, lines.end());
    EXPECT_TRUE(pathLine->trimmed().startsWith(QLatin1Char('/'))) << pathLine->toStdString();
    EXPECT_TRUE(pathLine->trimmed().endsWith(QStringLiteral("71-solvane-launch-keys.rules \\")))
        << pathLine->toStdString();
    const QString line = QStringLiteral("71-solvane-launch-keys.rules");
    EXPECT_NE(tray->toolTip().indexOf(line), -1);

    answer.CurrentSlot = 1;
    dialogs.keyAnswer = answer;
    window->ClickAt(364, 212);  // F1 too
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 1u) << "said once";

    // A monitor that sees the keys (after an arrival, say) takes the line away.
    keyMonitor.seesKeys = true;
    window->slider(IDC_BRIGHTNESS_SLIDER)->setValue(9);
    EXPECT_EQ(tray->toolTip().indexOf(line), -1);
}

TEST_F(MainWindowTest, StartedMinimizedTheWindowStaysInTheTrayAndTheTrayOpensIt) {
    UseVer("Ver: 1.1    ");
    startMinimized = true;
    Start(true);
    EXPECT_TRUE(session->link().IsOpen());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(asked.empty());
    window->ShowFromTray();
    EXPECT_TRUE(window->isVisible());
}

// A keyboard that answers garbage at start-up: the window says so, and it, keymap.bin and the
// history keep what they had; a firmware version read in that answer offers no update.
TEST_F(MainWindowTest, AStartUpReadOfGarbageIsToldAndKeepsWhatWasThere) {
    UseVer("Ver: 1.1    ");
    DeviceImage image = testing::HoldableImage(3);
    image.setLighting({0x02, 4, 17, 0, 1});
    auto records = std::make_unique<RecordTable>();
    SetDefaultCodes(*records);
    ASSERT_TRUE(SaveKeymapFile(data / "keymap.bin", image, *records));
    const auto keymap = ReadFileBounded(data / "keymap.bin", 300000).value();
    keyboard.setGarbage(true);
    Start();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("键盘的回答不可能是它保存的设置"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("the keyboard's answer cannot be what it holds"), std::string::npos) << asked[0];
    EXPECT_EQ(session->configuration().image.lighting().brightness, 17);
    EXPECT_EQ(ReadFileBounded(data / "keymap.bin", 300000).value(), keymap);
    EXPECT_FALSE(std::filesystem::exists(data / "history" / "keyboard.bin"));
}

// The minimise button hides the window in the tray without the pictures only it needs; it comes
// back where it was, and the next start puts it there too.
TEST_F(MainWindowTest, MinimisingHidesInTheTrayAndTheWindowComesBackWhereItWas) {
    UseVer("Ver: 1.1    ");
    Start(true);
    ASSERT_TRUE(window->isVisible());
    window->move(140, 90);
    ASSERT_FALSE(window->Picture(1.0).isNull());
    EXPECT_GT(images.size(), 0u);
    window->ClickAt(965, 12);  // the minimise button
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(images.size(), 0u);
    EXPECT_EQ(ReadFileBounded(data / "window-position", 64).value(), (std::vector<std::uint8_t>{'1', '4', '0', ' ', '9', '0', '\n'}));

    window->ShowFromTray();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(140, 90));

    // The next start.
    window.reset();
    session.reset();
    std::filesystem::remove(program / "png");
    std::filesystem::remove(program / "icons");
    Start(true);
    EXPECT_EQ(window->pos(), QPoint(140, 90));
}

TEST_F(MainWindowTest, TheTraysStartAtLoginItemWritesAndRemovesTheAutostartEntry) {
    UseVer("Ver: 1.1    ");
    Start(true);
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    QMenu* menu = tray->contextMenu();
    QAction* item = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("开机启动")) item = action;
    }
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isCheckable());
    emit menu->aboutToShow();
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    const auto text = ReadFileBounded(autostartEntry, 4096);
    ASSERT_TRUE(text) << text.status().message();
    const std::string entry(text->begin(), text->end());
    EXPECT_NE(entry.find(" --minimized\n"), std::string::npos) << entry;
    emit menu->aboutToShow();
    EXPECT_TRUE(item->isChecked());

    item->trigger();
    EXPECT_FALSE(std::filesystem::exists(autostartEntry));
    EXPECT_TRUE(asked.empty());

    // A folder in the entry's place is refused, and said.
    std::filesystem::create_directories(autostartEntry);
    item->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("未能更改开机启动设置"), std::string::npos) << asked[0];
    // The check mark shows what is, not what was asked for.
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MainWindowTest, TheHelpPanelsRowsOpenTheWebPageAndStartTheUpdater) {
    UseVer("Ver: 1.2    ");  // the keyboard's 1.1 is older
    Start();
    window->ClickAt(940, 10);
    window->ClickAt(850, 30);
    EXPECT_EQ(launcher.webPages, std::vector<std::string>{"https://support.example/"});
    window->ClickAt(940, 10);
    window->ClickAt(850, 55);
    ASSERT_EQ(launcher.programs.size(), 1u);
    EXPECT_EQ(launcher.programs[0], program / "Solvane_Update");
}

// Asked for while the keyboard's firmware is the one expected, the firmware row says so.
TEST_F(MainWindowTest, TheFirmwareRowSaysWhenTheFirmwareIsCurrent) {
    UseVer("Ver: 1.1    ");
    Start();
    window->ClickAt(940, 10);
    window->ClickAt(850, 55);
    EXPECT_TRUE(launcher.programs.empty());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(window->statusNote().text, "键盘固件已是最新版本（1.1）。");
}

TEST_F(MainWindowTest, InEnglishEveryPictureReadsInEnglishAndFitsItsPlaces) {
    using namespace mainwindow;
    testing::EnglishWindows english;
    ASSERT_TRUE(english.installed());
    language = "en";
    supportUrl = QStringLiteral("https://solvane.example/support/keyboards");  // longer than its row
    UseVer("Ver: 1.1    ");
    auto flash = keyboard.flash();
    flash.ledEffect = 0x04;  // the longest effect name in English
    keyboard.setFlash(flash);
    Start();
    EXPECT_EQ(window->Skin().Find("main.png"), program / "png" / "en" / "main.png");
    EXPECT_EQ(window->Skin().Find("logo.png"), program / "png" / "logo.png") << "no text in it: the program's own";

    const auto tr = [](const Label& label) { return Translated(mainwindow_text::kTextContext, label.text); };
    const auto header = [&](const Section& section) {
        // Its chevron stands at the right end.
        Rect room = window->model().layout().At(section.header);
        room.right -= 20;
        return room;
    };
    // A drop list hides the section titles under it.
    const auto check = [&](const std::string& state, bool listOpen = false) {
        const auto labels = testing::VisibleLabels(Paint());
        testing::ExpectReadableEnglish(labels, window->size(), state);
        for (const Button* button : {&kRestoreButton, &kCancelButton, &kSaveButton}) {
            testing::ExpectLabelWithin(labels, tr(button->caption), button->area.rect, state);
        }
        for (const Section* section : {&kLightingSection, &kGameModeSection, &kResponseSection, &kReportRateSection}) {
            if (!listOpen) {
                testing::ExpectLabelWithin(labels, tr(section->title), header(*section), state);
            }
        }
        return labels;
    };
    check("collapsed");
    const PanelLayout collapsed = window->model().layout();
    const auto click = [&](const Rect& r) { window->ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    click(collapsed.At(kLightingSection.header));
    click(window->model().layout().At(kGameModeSection.header));
    click(window->model().layout().At(kResponseSection.header));
    click(window->model().layout().At(kReportRateSection.header));
    const auto open = check("all sections open");
    // The labels at both ends of a slider stay over the panel; the radio captions end before
    // the next radio; the effect's name leaves the bar's arrow free.
    const Rect panel{19, 0, 261, 645};
    for (const Label* end : {&kSpeedSlow, &kSpeedFast, &kBrightnessDark, &kBrightnessBright}) {
        testing::ExpectLabelWithin(open, tr(*end), panel, "all sections open");
    }
    const PanelLayout layout = window->model().layout();
    const Rect gameOn = layout.At(kGameModeRadios.on);
    const Rect gameOff = layout.At(kGameModeRadios.off);
    const Rect lockOn = layout.At(kWinLockRadios.on);
    const Rect lockOff = layout.At(kWinLockRadios.off);
    testing::ExpectLabelWithin(open, tr(kGameModeRadios.onCaption), {gameOn.right, 0, gameOff.left - 1, 645}, "radios");
    testing::ExpectLabelWithin(open, tr(kGameModeRadios.offCaption), {gameOff.right, 0, lockOn.left - 1, 645}, "radios");
    testing::ExpectLabelWithin(open, tr(kWinLockRadios.onCaption), {lockOn.right, 0, lockOff.left - 1, 645}, "radios");
    testing::ExpectLabelWithin(open, tr(kWinLockRadios.offCaption), {lockOff.right, 0, panel.right, 645}, "radios");
    Rect bar = layout.At(kEffectBar);
    bar.right -= 18;
    testing::ExpectLabelWithin(open, Translated(mainwindow_text::kTextContext, *EffectName(0x04)), bar, "effect bar");

    click(layout.At(kEffectBar));
    const auto effects = check("the effect list open", true);
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(), [](const auto& l) { return l.text.startsWith(u"Pattern "); }),
              5);
    click(layout.ListArea(kEffectList));
    click(window->model().layout().At(kResponseBar));
    check("the response list open", true);
    click(window->model().layout().ListArea(kResponseList));
    window->ClickAt(940, 10);
    const auto help = check("the help panel open");
    for (const auto& label : help) {
        if (kHelpPanel.rect.Contains(label.box.left(), label.box.top())) {
            testing::ExpectLabelWithin(help, label.text, kHelpPanel.rect, "the help panel");
        }
    }

    // Questions and messages speak English too.
    window->ClickAt(940, 10);
    window->ClickAt(820, 620);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Factory Reset: Restore the keyboard's factory settings?");
    EXPECT_EQ(english.Missed(), "");
}

// solvane-cli changes a key and adds a macro while the window runs: the window takes both over
// by itself, and its next save keeps them.
TEST_F(MainWindowTest, TheWindowTakesOverWhatAnotherProgramChanged) {
    UseVer("Ver: 1.1    ");
    Start();
    ASSERT_EQ(testing::RunCliInFolder(data.path(), {"assign", "F1", "key", "B"}).status, 0);
    ASSERT_EQ(testing::RunCliInFolder(data.path(), {"macro", "add", "Two", "+B", "-B"}).status, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->configuration().records[1].keys[0] == 0x42 &&
                                             MacroCount(session->macros()) == 1; }, 10000));
    EXPECT_NE(session->configuration().marks[1], 0);  // drawn as changed
    EXPECT_EQ(ReadKeyMapEntry(session->configuration().image.keyMapBlock(), KeySlotTable[1].entry()).bytes[2], 0x05);

    ClickEscAndAssignA();
    const auto keys = testing::RunCliInFolder(data.path(), {"keys"}).out;
    EXPECT_NE(keys.find("0     Esc       key A"), std::string::npos) << keys;
    EXPECT_NE(keys.find("1     F1        key B"), std::string::npos) << keys;
    EXPECT_TRUE(asked.empty());
}

// A failure is told in the interface's language, with the file it concerns.
TEST_F(MainWindowTest, FailuresAreToldInTheInterfacesLanguage) {
    UseVer("Ver: 1.1    ");
    Start();
    std::filesystem::remove(data / "keymap.bin");
    std::filesystem::create_directories(data / "keymap.bin" / "in-the-way");
    ClickEscAndAssignA();
    EXPECT_EQ(dialogs.keyDialogs, 0) << "the key dialog opened on records that could not be read";
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "Solvane: 无法读取 " + (data / "keymap.bin").string() +
                                "：它是文件夹，不是普通文件，未作改动");
}

// The question on the way out, the tray's items and tooltip and a failure's reason, in English.
TEST_F(MainWindowTest, InEnglishTheQuestionsMenusAndFailuresSpeakEnglish) {
    testing::EnglishWindows english;
    ASSERT_TRUE(english.installed());
    language = "en";
    UseVer("Ver: 1.1    ");
    Start(true);
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    window->slider(IDC_BRIGHTNESS_SLIDER)->setValue(7);
    EXPECT_EQ(tray->toolTip(), "Solvane\nChanges not saved to the keyboard");
    emit tray->contextMenu()->aboutToShow();
    EXPECT_EQ(tray->contextMenu()->actions().front()->text(), "Open Solvane");
    EXPECT_EQ(tray->contextMenu()->actions().at(2)->text(), "Undo Save");
    const QList<QAction*> items = tray->contextMenu()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[items.size() - 2]->text(), "Start at login");
    EXPECT_EQ(items.back()->text(), "Quit");

    prompts.choice = 2;  // back to the window
    window->ClickAt(985, 10);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Quit: Some changes are not saved to the keyboard.\nSave them before quitting?");
    EXPECT_EQ(prompts.choices[0], "Save/Don't Save/Cancel");

    std::filesystem::remove(data / "keymap.bin");
    std::filesystem::create_directories(data / "keymap.bin" / "in-the-way");
    ClickEscAndAssignA();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "Solvane: Cannot read " + (data / "keymap.bin").string() +
                                ": it is a folder, not a regular file, and was left alone");
    EXPECT_EQ(english.Missed(), "");
}

// "保存" sends nothing that would leave the keyboard unusable, and says what to do instead.
TEST_F(MainWindowTest, SaveSendsNoImageThatWouldLeaveTheKeyboardUnusable) {
    UseVer("Ver: 1.1    ");
    Start();
    std::ranges::fill(session->configuration().image.keyEnableBitmap(), 0);
    session->configuration().image.setWinLockOn(0);
    const auto before = keyboard.flash();
    window->ClickAt(950, 620);  // 保存
    EXPECT_FALSE(window->isBusy());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "保存: 设置未能写入键盘。\n当前配置禁用了所有按键。\n"
                        "请载入其他配置，使用“恢复”，或重新启动本程序以读回键盘中的设置。");
    EXPECT_EQ(window->statusNote().text, "设置未能写入键盘。");
    EXPECT_TRUE(window->statusNote().failed);
    EXPECT_EQ(keyboard.flash(), before);
}

// Where the save's record of the keyboard cannot be kept, the save says so before it writes anything.
TEST_F(MainWindowTest, ASaveWhoseRecordCannotBeKeptLeavesTheKeyboardAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& history)> spoil;
        std::string said;  // how the message names what is wrong
    };
    const std::vector<Case> cases{
        {"history/ a plain file",
         [](const std::filesystem::path& history) {
             std::filesystem::remove_all(history);
             ASSERT_TRUE(WriteFileAtomically(history, std::vector<std::uint8_t>{'x'}));
         },
         "无法创建文件夹 " + (data / "history").string()},
        {"history/keyboard.bin a folder",
         [](const std::filesystem::path& history) {
             std::filesystem::remove(history / "keyboard.bin");
             std::filesystem::create_directory(history / "keyboard.bin");
         },
         "无法替换 " + (data / "history" / "keyboard.bin").string()},
    };
    UseVer("Ver: 1.1    ");
    Start();
    // A save that went through first: its note must not outlive the refusal below.
    session->configuration().image.setKeyResponse(session->configuration().image.keyResponse() == 6 ? 7 : 6);
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    window->ClickAt(950, 620);  // 保存
    WaitForTransfer(finished);
    ASSERT_EQ(window->statusNote().text, "已保存到键盘。");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data / "history");
        std::filesystem::create_directory(data / "history");
        ASSERT_TRUE(WriteFileAtomically(data / "history" / "keyboard.bin", std::vector<std::uint8_t>{}));
        c.spoil(data / "history");
        prompts.asked.clear();
        session->configuration().image.setKeyResponse(session->configuration().image.keyResponse() == 6 ? 7 : 6);
        const auto before = keyboard.flash();
        window->ClickAt(950, 620);  // 保存
        EXPECT_FALSE(window->isBusy());
        EXPECT_EQ(keyboard.flash(), before);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].starts_with("保存: 设置未能写入键盘。\n" + c.said)) << asked[0];
        EXPECT_EQ(window->statusNote().text, "设置未能写入键盘。");
        EXPECT_TRUE(window->statusNote().failed);
    }
}

// Undo too says before it writes anything that it could not record what the keyboard then holds.
TEST_F(MainWindowTest, AnUndoWhoseRecordCannotBeKeptLeavesTheKeyboardAlone) {
    UseVer("Ver: 1.1    ");
    Start(true);
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    session->configuration().image.setKeyResponse(session->configuration().image.keyResponse() == 6 ? 7 : 6);
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    window->ClickAt(950, 620);  // 保存
    WaitForTransfer(finished);
    std::filesystem::remove(data / "history" / "keyboard.bin");
    std::filesystem::create_directory(data / "history" / "keyboard.bin");

    const auto before = keyboard.flash();
    prompts.answerOk = true;
    emit tray->contextMenu()->aboutToShow();
    tray->contextMenu()->actions().at(2)->trigger();  // the undo item
    EXPECT_FALSE(window->isBusy());
    EXPECT_EQ(keyboard.flash(), before);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].starts_with("撤销: 未能将键盘恢复至之前的设置。\n无法替换 " +
                                     (data / "history" / "keyboard.bin").string()))
        << asked[0];
    EXPECT_EQ(window->statusNote().text, "未能将键盘恢复至之前的设置。");
    EXPECT_TRUE(window->statusNote().failed);
}

// A save of what the keyboard already holds writes nothing, and the window says so on its line.
TEST_F(MainWindowTest, ASaveOfNothingNewSaysSoAndWritesNothing) {
    UseVer("Ver: 1.1    ");
    Start();
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    const auto snapshots = session->record().Snapshots().value().size();
    window->ClickAt(950, 620);  // 保存
    WaitForTransfer(finished);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(window->statusNote().text, "键盘已是这些设置，无需写入。");
    EXPECT_FALSE(window->statusNote().failed);
    EXPECT_EQ(session->record().Snapshots().value().size(), snapshots);
}

// A failure's message box runs an event loop of its own: a click on "保存" meanwhile starts
// nothing, so no second transfer's outcome is taken for the first one's.
TEST_F(MainWindowTest, NoTransferStartsWhileACompletionShowsItsMessage) {
    UseVer("Ver: 1.1    ");
    Start();
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    keyboard.setSilent(true);
    int clicks = 0;
    prompts.whileShowing = [&] {
        ++clicks;
        EXPECT_TRUE(window->isBusy());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(950, 620));  // 保存, while the failure is shown
    };
    window->ClickAt(950, 620);
    WaitForTransfer(finished);
    prompts.whileShowing = nullptr;
    // Whatever the click started has ended too.
    QElapsedTimer waited;
    waited.start();
    while (window->isBusy() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(asked.size(), 1u);
}

// What was done and what was not: the keyboard took the settings but could not keep them.
TEST_F(MainWindowTest, ASaveTheKeyboardCouldNotKeepIsSaidSo) {
    UseVer("Ver: 1.1    ");
    Start();
    const auto state = (data / "kb.state").string();
    session->saves().setKeyboardStateCheck([&] {
        return Status{ErrorCode::FileError, "cannot write " + state,
                      FileFailure{FileFailure::Action::Write, FileFailure::Reason::System, state, ENOSPC}};
    });
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    session->configuration().image.setKeyResponse(6);  // something to write
    window->ClickAt(950, 620);  // 保存
    WaitForTransfer(finished);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "保存: 设置已写入键盘，但键盘未能保存它们。\n无法写入 " + state + "：" + std::strerror(ENOSPC));
}

// A factory reset whose keymap.bin could not be saved is found out before the keyboard is reset.
TEST_F(MainWindowTest, AFactoryResetIntoAReadOnlyFolderLeavesTheKeyboardAlone) {
    UseVer("Ver: 1.1    ");
    auto flash = keyboard.flash();
    flash.ledBrightness = 5;
    keyboard.setFlash(flash);
    Start();
    testing::ReadOnlyFolder readOnly(data.path());
    if (!readOnly.active()) {
        GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
    }
    prompts.answerOk = true;
    window->ClickAt(820, 620);  // 恢复
    EXPECT_FALSE(window->isBusy());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].starts_with("出厂设置: 未能恢复出厂设置，键盘未作改动。\n无法写入 " + data.path().string()))
        << asked[1];
    EXPECT_EQ(keyboard.flash().ledBrightness, 5);
}

TEST(SplashScreenTest, ClosesOnTheFiftySecondTick) {
    testing::TestApplication();
    CSplashScreen splash(std::filesystem::path(SOLVANE_BUILD_DIR) / "png" / "SplashScreen.png");
    EXPECT_FALSE(splash.size().isEmpty());
    splash.exec();
    EXPECT_EQ(splash.ticks(), 52);
}

// What the bus and automatic switching ask of the window: the profile loaded as the profile
// manager loads it, then saved; refused, changing nothing, where it would overwrite work.
TEST_F(MainWindowTest, ActivatingAProfilePutsItOnTheKeyboardUnlessThatWouldOverwriteWork) {
    Start();
    DeviceImage game = session->configuration().image;
    LightingValues lighting = game.lighting();
    lighting.brightness = 21;
    game.setLighting(lighting);
    std::filesystem::create_directories(data / "Configure");
    ASSERT_TRUE(SaveKeymapFile(data / "Configure" / "Game.bin", game, session->configuration().records));

    std::optional<Status> answer;
    const auto activate = [&](const std::string& name) {
        answer.reset();
        window->ActivateProfile(name, [&](const Status& status) { answer = status; });
        QElapsedTimer waited;
        waited.start();
        while (!answer && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_TRUE(answer) << name << ": no answer";
        return answer.value_or(Status::Ok());
    };
    QSignalSpy byHand(window.get(), &CVelmoraDlg::keyboardChangedByHand);
    EXPECT_EQ(activate("Nope").code(), ErrorCode::NotFound);
    EXPECT_EQ(activate("../keymap").code(), ErrorCode::NotFound);
    const Status activated = activate("Game");
    EXPECT_TRUE(activated) << activated.message();
    EXPECT_EQ(keyboard.flash().ledBrightness, 21);
    EXPECT_FALSE(session->HasPendingChanges());
    EXPECT_TRUE(byHand.isEmpty());

    // A save by hand of nothing new leaves the profile there; one of the user's own changes does not.
    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    window->ClickAt(950, 620);  // 保存
    WaitForTransfer(finished);
    EXPECT_TRUE(byHand.isEmpty());
    session->configuration().image.setKeyResponse(session->configuration().image.keyResponse() == 6 ? 7 : 6);
    finished.clear();
    window->ClickAt(950, 620);  // 保存
    WaitForTransfer(finished);
    EXPECT_EQ(byHand.size(), 1);

    // Changes that are not on the keyboard are never overwritten.
    ClickEscAndAssignA();
    ASSERT_TRUE(session->HasPendingChanges());
    const auto flash = keyboard.flash();
    EXPECT_EQ(activate("Game").code(), ErrorCode::Busy);
    EXPECT_TRUE(session->HasPendingChanges());
    EXPECT_EQ(keyboard.flash().keyMap, flash.keyMap);
}

// The keyboard alone: the arrows cross the keyboard picture, Tab leaves it in reading order,
// Enter opens the focused key's dialog, Ctrl+S saves what it did; the focus is framed.
TEST_F(MainWindowTest, TheKeyboardAloneRemapsAKeyAndSavesIt) {
    UseVer("Ver: 1.1    ");
    Start();
    const auto focused = [&] { return window->FocusedPart(); };
    const auto key = [](int slot) { return PartId{PartKind::Key, slot}.Encoded(); };
    EXPECT_EQ(focused(), key(0));
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(focused(), key(1));
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(focused(), key(22));
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_EQ(focused(), (PartId{PartKind::Region, mainwindow::region::kProfiles}.Encoded()));
    QTest::keyClick(window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), key(22)) << "back onto the key the focus left";
    QTest::keyClick(window.get(), Qt::Key_Up);
    QTest::keyClick(window.get(), Qt::Key_Left);
    ASSERT_EQ(focused(), key(0));

    // The focus is drawn around Esc in the skin's two colours.
    const Rect esc = KeyRectangle(0)->Offset(kKeyboardPictureOrigin.x, kKeyboardPictureOrigin.y);
    const auto calls = Paint();
    const auto framed = [&](ColorRef colour, int grow) {
        return std::ranges::any_of(calls, [&](const CanvasCall& call) {
            return call.kind == CanvasCall::Kind::Fill && call.color == colour &&
                   call.rect == Rect{esc.left - grow, esc.top - grow, esc.right + grow + 1, esc.top - grow + 1};
        });
    };
    EXPECT_TRUE(framed(kFocusOuter, 2));
    EXPECT_TRUE(framed(kFocusInner, 1));

    AnswerEscSendsA();
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(dialogs.keyDialogs, 1);
    const auto parts = window->Parts();
    const auto escPart = std::ranges::find(parts, key(0), &AccessiblePart::id);
    ASSERT_NE(escPart, parts.end());
    EXPECT_EQ(escPart->description, QStringLiteral("Esc，发送 A（已更改）"));

    QSignalSpy finished(window.get(), &CVelmoraDlg::transferFinished);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    WaitForTransfer(finished);
    EXPECT_EQ(keyboard.flash().keyMap[4 * 5 + 2], 0x04) << "Esc's entry sends A";
}

// What a screen reader is told of the painted window, in the program's own language.
TEST_F(MainWindowTest, PartsAreNamedDescribedAndPressable) {
    UseVer("Ver: 1.1    ");
    Start();
    const auto find = [&](const QString& name) -> std::optional<AccessiblePart> {
        const auto parts = window->Parts();
        const auto found = std::ranges::find(parts, name, &AccessiblePart::name);
        return found == parts.end() ? std::nullopt : std::optional<AccessiblePart>(*found);
    };
    ASSERT_TRUE(find(QStringLiteral("保存")));
    EXPECT_EQ(find(QStringLiteral("保存"))->shortcut, QStringLiteral("Ctrl+S"));
    EXPECT_EQ(find(QStringLiteral("F5"))->description, QStringLiteral("F5，发送 F5"));
    EXPECT_TRUE(find(QStringLiteral("LWin"))->state.disabled);
    EXPECT_EQ(find(QStringLiteral("游戏模式 Win Lock模式"))->role, QAccessible::Button);
    const auto lighting = find(QStringLiteral("灯光"));
    ASSERT_TRUE(lighting);
    EXPECT_TRUE(lighting->state.collapsed);
    // A screen reader's press runs once the call has returned, as a click would.
    window->PressPart(lighting->id);
    QTRY_VERIFY(find(QStringLiteral("灯光"))->state.expanded);
    EXPECT_TRUE(find(QStringLiteral("效果")));
    EXPECT_EQ(window->FocusedPart(), lighting->id) << "the pressed part has the focus";
    EXPECT_EQ(window->slider(IDC_BRIGHTNESS_SLIDER)->accessibleName(), QStringLiteral("亮度"));
}

}  // namespace
}  // namespace solvane
