// The profile manager opened from the main window's profile button: what it loads reaches the
// window's marks, sliders and keymap.bin after it has closed, however it closed.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

#include "ModalAnswers.h"
#include "app/AppDialogs.h"
#include "app/AppSession.h"
#include "app/CVelmoraDlg.h"
#include "common/AtomicFile.h"
#include "controls/CBitSlider.h"
#include "controls/CTransparentListBox.h"
#include "controls/QtUserPrompts.h"
#include "keys/KeymapFile.h"
#include "profiles/CConfigureDlg.h"
#include "sim/VirtualKeyboard.h"
#include "support/QtTestApplication.h"
#include "support/RecordingLauncher.h"
#include "support/TempFolder.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

using testing::ModalAnswers;

// A private base listed before ::testing::Test, so the test application exists before any fixture
// member is built; bases are constructed before members, in declaration order.
struct WithApplication {
    WithApplication() { testing::TestApplication(); }
};

// Esc's key map entry and the brightness: what the saved profile changes.
constexpr std::size_t kEscMapByte = 4 * 5 + 2;
constexpr std::uint8_t kKeyA = 0x04;
constexpr std::uint8_t kSavedBrightness = 20;
// Window coordinates handed to ClickAt in the test.
constexpr Point kProfileButton{50, 620};

class ProfilesFromMainWindowTest : private WithApplication, public ::testing::Test {
protected:
    // The steps run in dependency order. The program folder gets VER.bin and the images, then the
    // session is built on both folders, then the dialogs on the session's parts, then the window
    // on the dialogs and prompts. SetUp returns only after the window's first read-back from the
    // keyboard has finished, within 10 s.
    void SetUp() override {
        const std::string version = "Ver: 1.1    ";
        ASSERT_TRUE(WriteFileAtomically(program / "VER.bin", std::vector<std::uint8_t>(version.begin(), version.end())));
        // A link rather than a copy, so the window loads its images from the build folder's png
        // directory.
        std::filesystem::create_directory_symlink(std::filesystem::path(SOLVANE_BUILD_DIR) / "png", program / "png");
        std::filesystem::create_directories(data / "Configure");
        session = std::make_unique<AppSession>(keyboard, nullptr, AppFolders{program.path(), data.path()});
        dialogs = std::make_unique<AppDialogs>(session->folders(), session->configuration(), session->macros(),
                                               session->edits(), prompts, images);
        MainWindowOptions options;
        options.showSplash = false;
        options.trayAvailable = false;
        window = std::make_unique<CVelmoraDlg>(*session, MainWindowServices{images, launcher, *dialogs, prompts},
                                               options);
        prompts.setOwner(window.get());
        // The spy must exist before Initialise, or a transferFinished emitted during it would be
        // missed.
        QSignalSpy readBack(window.get(), &CVelmoraDlg::transferFinished);
        window->Initialise();
        ASSERT_TRUE(session->link().IsOpen());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !readBack.isEmpty(); }, 10000)) << "no read-back";
    }

    // A profile that sends A from Esc and has the brightness at 20.
    std::filesystem::path WriteSavedProfile() {
        // A copy of the session's current image, so the saved profile differs from it only in the
        // Esc entry and the brightness.
        DeviceImage image = session->configuration().image;
        image.keyMapBlock()[kEscMapByte] = kKeyA;
        LightingValues lighting = image.lighting();
        lighting.brightness = kSavedBrightness;
        image.setLighting(lighting);
        const auto path = data / "Configure" / "Saved.bin";
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(SaveKeymapFile(path, image, session->configuration().records));
        return path;
    }

    // The answer to the profile manager when it opens: `drive` runs inside it, then it closes
    // with `closing`.
    void ExpectProfileManager(std::function<void(CConfigureDlg&)> drive, Qt::Key closing) {
        // Answers are taken in the order they are queued, so this one has to be queued before the
        // answers for the windows the profile manager opens.
        answers.Then([drive, closing](QWidget* shown) {
            auto* dialog = qobject_cast<CConfigureDlg*>(shown);
            ASSERT_NE(dialog, nullptr) << "the profile button opens the profile manager";
            // Later, in the dialog's own loop, so the windows it opens are answered too.
            QMetaObject::invokeMethod(
                dialog,
                [dialog, drive, closing] {
                    drive(*dialog);
                    // The closing key is clicked on the list; the test passes Escape.
                    QTest::keyClick(&dialog->List(), closing);
                },
                Qt::QueuedConnection);
        });
    }

    // A right-click on the first row, which the test's next two answers meet with a menu pick and
    // a file choice.
    static void Load(CConfigureDlg& dialog) {
        CTransparentListBox& list = dialog.List();
        list.SetCurSel(0);
        const QPoint row = list.visualItemRect(list.item(0)).center();
        QTest::mousePress(list.viewport(), Qt::RightButton, {}, row);
        QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, row);
    }

    // Reads the first entry of the configuration's marks; any nonzero value counts as marked.
    bool EscMarked() { return session->configuration().marks[0] != 0; }

    testing::TempFolder program;
    testing::TempFolder data;
    // Declared before session, which holds a reference to it.
    VirtualKeyboard keyboard{testing::TracedKeyboard::QuickOptions()};
    SkinImageCache images;
    testing::RecordingLauncher launcher;
    // The desktop's own message boxes, menus and file dialogs, answered by `answers`.
    QtUserPrompts prompts;
    // Queued with Then; the test checks unanswered() to see that every queued answer was used.
    ModalAnswers answers;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<AppDialogs> dialogs;
    // Declared last, so it is destroyed first, before the dialogs and session it refers to.
    std::unique_ptr<CVelmoraDlg> window;
};

TEST_F(ProfilesFromMainWindowTest, ALoadedProfileReachesMarksSlidersAndKeymapAfterTheDialogCloses) {
    const auto saved = WriteSavedProfile();
    ASSERT_FALSE(EscMarked());
    ASSERT_NE(window->slider(IDC_BRIGHTNESS_SLIDER)->value(), kSavedBrightness);

    // Three answers, queued in the order the windows appear: the profile manager, its context
    // menu, then the file chooser with the saved profile.
    ExpectProfileManager(Load, Qt::Key_Escape);
    answers.Then(ModalAnswers::Pick(QStringLiteral(u"加载")));
    answers.Then(ModalAnswers::Choose(saved));
    // Returns only after the whole chain of modal windows has been answered and the profile
    // manager has closed.
    window->ClickAt(kProfileButton.x, kProfileButton.y);
    ASSERT_EQ(answers.unanswered(), 0u);
    // The session's configuration already holds the loaded key, but the window has not yet taken
    // it into its marks.
    EXPECT_EQ(session->configuration().image.keyMapBlock()[kEscMapByte], kKeyA) << "loaded";
    EXPECT_FALSE(EscMarked()) << "the window takes the state over 50 ms after the dialog closed";

    // The window's own takeover then shows up in the marks, the brightness slider, and keymap.bin
    // in the data folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return EscMarked(); }, 5000));
    EXPECT_EQ(window->slider(IDC_BRIGHTNESS_SLIDER)->value(), kSavedBrightness);
    DeviceImage written;
    RecordTable records{};
    ASSERT_TRUE(LoadKeymapFile(data / "keymap.bin", KeymapLoadMode::Full, written, records));
    EXPECT_EQ(written.keyMapBlock()[kEscMapByte], kKeyA);
}

}  // namespace
}  // namespace solvane
