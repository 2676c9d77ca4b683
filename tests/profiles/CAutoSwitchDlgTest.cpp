// The dialog of automatic switching driven as a user drives it: clicks on its picture, the menus
// it opens, the keyboard alone, and what it shows of the rules file and the desktop.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <memory>

#include "FolderSnapshot.h"
#include "ModalAnswers.h"
#include "common/AtomicFile.h"
#include "controls/QtUserPrompts.h"
#include "controls/SkinFolder.h"
#include "profiles/AutoSwitchDialogText.h"
#include "profiles/CAutoSwitchDlg.h"
#include "profiles/ProfileFiles.h"
#include "qt/ProgramFolder.h"
#include "support/EnglishWindows.h"
#include "support/QtTestApplication.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using autoswitch_layout::Part;
using autoswitch_layout::PlaceOf;
using testing::FileBytes;
using testing::ModalAnswers;
using testing::ShownWindow;

struct WithApplication {
    WithApplication() { testing::TestApplication(); }
};

// WithApplication is a private base listed before ::testing::Test, and bases are built in the
// order they are declared, so the test application exists before any fixture member such as the
// image cache, the prompts or the dialog is constructed.
class CAutoSwitchDlgTest : private WithApplication, public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts with two empty profiles in the data folder, so the profile menus offer
        // them in the order Game, Work, as the shown menus below expect.
        testing::WriteEmptyProfiles(data.path(), {"Work", "Game"});
    }

    // The default in-front state gives the source "x11" with barsgame in front, and the running
    // list holds bash and solvane. The AddRunning test expects the program menu to offer barsgame,
    // editor and bash, and never solvane.
    void Open(InFrontNow now = {"x11", {"barsgame", "Barsgame"}, {"barsgame", "editor"}, {"solvane"}, false},
              std::vector<std::string> running = {"bash", "solvane"}, const std::string& desktop = {},
              const std::string& session = {}) {
        // The dialog is placed from the main window's rectangle: for a rectangle starting at (100,
        // 80), the first test expects the window at (99, 79), one pixel up and to the left.
        dialog = std::make_unique<CAutoSwitchDlg>(data.path(), prompts, images,
                                                  SkinFolder(ProgramFolderOfThisProcess(), "", language),
                                                  QRect(100, 80, 997, 636));
        // The prompts need the dialog as their owner, so this can only follow its creation and
        // must come before any click that opens a menu or message box.
        prompts.setOwner(dialog.get());
        // Show receives the in-front state, the running programs, the desktop and the session
        // before the window appears; the GNOME test shows the desktop and session deciding the
        // notice.
        dialog->Show(std::move(now), std::move(running), desktop, session);
        dialog->show();
        dialog->activateWindow();
        // A fatal assertion inside a helper returns only from the helper, so a test that goes on
        // after a failed Open fails later at its own checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // As in Open, this ASSERT ends only the helper, not the calling test.
    void SaveRules(const AutoSwitchRules& rules) { ASSERT_TRUE(SaveAutoSwitchRules(data.path(), rules)); }

    AutoSwitchRules OnFile() {
        auto rules = LoadAutoSwitchRules(data.path());
        EXPECT_TRUE(rules);
        // A failed load is recorded as a failure, but default rules are still returned so that the
        // test can go on comparing.
        return rules ? rules.value() : AutoSwitchRules{};
    }

    QStringList Rows() {
        QStringList rows;
        for (int i = 0; i < dialog->List().count(); ++i) {
            // Rows are read in list order as the dialog writes them, for example "barsgame →
            // Game".
            rows << dialog->List().ItemText(i);
        }
        return rows;
    }

    void Click(Part part) {
        const Rect area = PlaceOf(part).area;
        // The click lands at the horizontal middle of the part, two pixels below its top: an area
        // from left 10 to right 31 with top 50 gives (20, 52), because integer division truncates.
        QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, QPoint((area.left + area.right) / 2, area.top + 2));
    }

    // The focus stop after each Tab from the first check box, round to it again.
    QStringList TabStops() {
        // The walk starts on the Enabled check box; the cap of 12 Tabs ends a focus chain that
        // never comes back to it, and the expected chain has ten stops, the last being Enabled
        // itself.
        dialog->FocusPart(static_cast<int>(Part::Enabled));
        QStringList stops;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const auto part = dialog->FocusedPart();
            // Painted parts report their number through FocusedPart; real widgets such as the list
            // and the name edit have none, so their accessible name is recorded instead.
            stops << (part ? QString::number(*part) : QApplication::focusWidget()->accessibleName());
            // An optional compared with an int is true only when it holds a value equal to it.
            if (part == static_cast<int>(Part::Enabled)) {
                break;
            }
        }
        return stops;
    }

    std::optional<AccessiblePart> PartNamed(const QString& name) {
        // Returns the first part whose accessible name matches, or nullopt; most callers
        // dereference the result directly, so a missing name aborts that test.
        for (const AccessiblePart& part : dialog->Parts()) {
            if (part.name == name) {
                return part;
            }
        }
        return std::nullopt;
    }

    // Holds the rules file and the profiles for one test only.
    testing::TempFolder data;
    SkinImageCache images;
    QtUserPrompts prompts;
    // Scripts the answers given to menus and message boxes in the order they are queued, and
    // records each window shown.
    ModalAnswers answers;
    // Declared after the prompts, the answers and the image cache, so it is destroyed before all
    // of them.
    std::unique_ptr<CAutoSwitchDlg> dialog;
    // Empty unless a test sets it; Open reads it when it builds the skin folder, so it must be set
    // before Open.
    std::string language;
};

// Only Work and Game exist on disk, so the rule for "Gone" is listed with a note that its profile
// does not exist, and notify being off shows as an unchecked box.
TEST_F(CAutoSwitchDlgTest, ShowsTheRulesTheDefaultAndWhatIsInFront) {
    AutoSwitchRules rules;
    ASSERT_TRUE(AddRule(rules, "barsgame", "Game"));
    ASSERT_TRUE(AddRule(rules, "editor", "Gone"));
    rules.notify = false;
    SaveRules(rules);
    Open();
    const QImage background =
        LoadSkinBitmap(*SkinFolder(ProgramFolderOfThisProcess(), "Config").Find("AutoSwitch.png"));
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(dialog->size(), background.size());
    EXPECT_EQ(dialog->pos(), QPoint(99, 79));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(u"自动切换"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral(u"barsgame → Game"), QStringLiteral(u"editor → Gone（配置不存在）")}));
    EXPECT_EQ(dialog->InFrontText(), QStringLiteral(u"前台程序：barsgame（来源：x11）"));
    EXPECT_EQ(dialog->DefaultText(), QStringLiteral(u"其他程序：保持键盘上的配置"));
    EXPECT_EQ(dialog->Notice(), QString());
    // A screen reader reads the check boxes' states and the painted lines.
    EXPECT_TRUE(PartNamed(QStringLiteral(u"按前台程序自动切换配置"))->state.checked);
    EXPECT_FALSE(PartNamed(QStringLiteral(u"切换时发送通知"))->state.checked);
    EXPECT_EQ(PartNamed(QStringLiteral(u"切换时发送通知"))->role, QAccessible::CheckBox);
    EXPECT_EQ(PartNamed(dialog->InFrontText())->role, QAccessible::StaticText);
    EXPECT_EQ(PartNamed(dialog->DefaultText())->role, QAccessible::StaticText);
    for (const char16_t* button : {u"添加运行中的程序", u"更改配置", u"删除规则", u"按名称添加", u"更改默认配置", u"关闭"}) {
        const auto part = PartNamed(QString::fromUtf16(button));
        ASSERT_TRUE(part) << QString::fromUtf16(button).toStdString();
        EXPECT_EQ(part->role, QAccessible::Button);
        // Each of the six buttons must be reachable by keyboard as well as by pointer.
        EXPECT_TRUE(part->pressable && part->state.focusable);
    }
    EXPECT_EQ(dialog->List().accessibleName(), QStringLiteral(u"规则"));
    EXPECT_EQ(dialog->NameEdit().accessibleName(), QStringLiteral(u"程序名称"));
}

TEST_F(CAutoSwitchDlgTest, ClicksChangeTheFileAndTheDialogShowsIt) {
    Open();
    // Each click rewrites the rules file at once, which OnFile reads back straight after.
    Click(Part::Enabled);
    EXPECT_FALSE(OnFile().enabled);
    EXPECT_FALSE(PartNamed(QStringLiteral(u"按前台程序自动切换配置"))->state.checked);
    Click(Part::Notify);
    EXPECT_FALSE(OnFile().notify);

    // An application from those seen in front (this program never offered), then its profile.
    answers.Then(ModalAnswers::Pick(QStringLiteral("editor")));
    // The answers are used in order: the program menu takes "editor", then the profile menu takes
    // "Work".
    answers.Then(ModalAnswers::Pick(QStringLiteral("Work")));
    Click(Part::AddRunning);
    EXPECT_EQ(answers.shown(), (std::vector<ShownWindow>{{"menu", QStringLiteral(u"选择程序"), {}, {"barsgame", "editor", "bash"}},
                                                         {"menu", QStringLiteral(u"选择配置"), {}, {"Game", "Work"}}}));
    EXPECT_EQ(OnFile().rules, (std::vector<AutoSwitchRule>{{"editor", "Work"}}));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral(u"editor → Work")});

    // By name; the selected rule's profile; the default.
    answers.Clear();
    // Spaces around the typed name are trimmed: "  steam " is saved as "steam", and the edit is
    // emptied once the rule is added.
    dialog->NameEdit().setText(QStringLiteral("  steam "));
    answers.Then(ModalAnswers::Pick(QStringLiteral("Game")));
    Click(Part::AddByName);
    EXPECT_EQ(dialog->NameEdit().text(), QString());
    // Selecting row 0, the editor rule, makes ChangeProfile act on it, turning Work into Game.
    dialog->List().SetCurSel(0);
    answers.Then(ModalAnswers::Pick(QStringLiteral("Game")));
    Click(Part::ChangeProfile);
    answers.Then(ModalAnswers::Pick(QStringLiteral("Work")));
    Click(Part::ChangeDefault);
    // The default menu offers keeping the keyboard's profile first, then the profiles in order.
    EXPECT_EQ(answers.shown().back().items, (QStringList{QStringLiteral(u"保持键盘上的配置"), "Game", "Work"}));
    EXPECT_EQ(dialog->DefaultText(), QStringLiteral(u"其他程序：Work"));
    AutoSwitchRules expected;
    expected.enabled = false;
    expected.notify = false;
    expected.defaultProfile = "Work";
    expected.rules = {{"editor", "Game"}, {"steam", "Game"}};
    EXPECT_EQ(OnFile(), expected);

    // A menu closed without a choice changes nothing; the rule goes; the close button ends it.
    Click(Part::ChangeDefault);
    EXPECT_EQ(OnFile(), expected);
    // The rows are now editor and steam, so row 1 is the steam rule.
    dialog->List().SetCurSel(1);
    Click(Part::RemoveRule);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral(u"editor → Game")});
    // A double-click on a row changes its profile instead of editing the row's text.
    answers.Then(ModalAnswers::Pick(QStringLiteral("Work")));
    const QPoint row = dialog->List().visualItemRect(dialog->List().item(0)).center();
    QTest::mouseDClick(dialog->List().viewport(), Qt::LeftButton, {}, row);
    // No in-place editor opened on the row.
    EXPECT_EQ(dialog->List().EditBox(), nullptr);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral(u"editor → Work")});
    // Delete in the list removes the selected rule.
    dialog->List().setFocus();
    // The row double-clicked above is still selected, so Delete removes the last rule and the
    // file's rule list becomes empty.
    QTest::keyClick(&dialog->List(), Qt::Key_Delete);
    EXPECT_TRUE(OnFile().rules.empty());
    Click(Part::Close);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(CAutoSwitchDlgTest, TheKeyboardAloneReachesEveryPartAndEscapeCloses) {
    Open();
    const auto stop = [](Part part) { return QString::number(static_cast<int>(part)); };
    // Painted parts and real widgets share one chain: after Notify come the list, the three rule
    // buttons, the name edit, AddByName, ChangeDefault and Close, and then Enabled again.
    EXPECT_EQ(TabStops(), (QStringList{stop(Part::Notify), QStringLiteral(u"规则"), stop(Part::AddRunning),
                                       stop(Part::ChangeProfile), stop(Part::RemoveRule), QStringLiteral(u"程序名称"),
                                       stop(Part::AddByName), stop(Part::ChangeDefault), stop(Part::Close),
                                       stop(Part::Enabled)}));
    // Space on a check box, Enter on a button; the menu is driven by keys too.
    QTest::keyClick(dialog.get(), Qt::Key_Space);
    EXPECT_FALSE(OnFile().enabled);
    dialog->FocusPart(static_cast<int>(Part::ChangeDefault));
    // The answer drives the menu itself: Down then Return takes the second entry, which in the
    // list "keep", Game, Work is Game.
    answers.Then([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_Down); QTest::keyClick(menu, Qt::Key_Return); });
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(OnFile().defaultProfile, "Game");
    // Enter in the name edit adds the name.
    dialog->NameEdit().setFocus();
    QTest::keyClicks(&dialog->NameEdit(), QStringLiteral("foot"));
    answers.Then(ModalAnswers::Pick(QStringLiteral("Work")));
    // Return in the edit adds the typed name and asks for its profile without ending the dialog.
    QTest::keyClick(&dialog->NameEdit(), Qt::Key_Return);
    EXPECT_EQ(OnFile().rules, (std::vector<AutoSwitchRule>{{"foot", "Work"}}));
    EXPECT_TRUE(dialog->isVisible()) << "Enter never ends the dialog";
    // The focus is drawn on the focused part.
    dialog->activateWindow();
    // The window must be active again before the focus frame is checked, and this waits until it
    // is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->FocusPart(static_cast<int>(Part::RemoveRule));
    ASSERT_EQ(dialog->FocusedPart(), static_cast<int>(Part::RemoveRule));
    const Rect area = PlaceOf(Part::RemoveRule).area;
    const QImage picture = dialog->grab().toImage();
    // The pixel two to the left of RemoveRule's area and five below its top must be white while
    // that part has the focus.
    EXPECT_EQ(QColor(picture.pixel(area.left - 2, area.top + 5)), QColor(255, 255, 255));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CAutoSwitchDlgTest, ADamagedFileIsShownWithItsMessageAndKeptAsItIs) {
    const auto file = AutoSwitchFileIn(data.path());
    // The text is valid JSON, but its rules value is a number, so loading fails.
    const std::string damaged = "{\"version\": 1, \"rules\": 5}";
    ASSERT_TRUE(WriteFileAtomically(file, std::vector<std::uint8_t>(damaged.begin(), damaged.end())));
    Open();
    const auto damage = LoadAutoSwitchRules(data.path()).status().message();
    // The expected notice is the fixed warning, a line break and the loader's own error, taken
    // from the same load rather than written out, so it follows any change to that message.
    EXPECT_EQ(dialog->Notice(), QStringLiteral(u"自动切换规则文件已损坏，未作任何更改：") + '\n' +
                                    QString::fromStdString(damage));
    answers.Then(ModalAnswers::Press(QMessageBox::Ok));
    Click(Part::Enabled);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].kind, QStringLiteral("message"));
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral(u"自动切换规则文件已损坏")));
    // After the warning box is answered, the damaged bytes are still on disk exactly as written.
    EXPECT_EQ(FileBytes(file), std::vector<std::uint8_t>(damaged.begin(), damaged.end()));
}

TEST_F(CAutoSwitchDlgTest, AFileDamagedWhileItIsOpenIsShownAtTheNextChange) {
    AutoSwitchRules rules;
    ASSERT_TRUE(AddRule(rules, "barsgame", "Game"));
    SaveRules(rules);
    Open();
    const auto file = AutoSwitchFileIn(data.path());
    // The file is replaced behind the open dialog; the next change reads it again, finds it
    // damaged, clears the rows and leaves the bytes alone.
    ASSERT_TRUE(WriteFileAtomically(file, std::vector<std::uint8_t>{'[', ']'}));
    answers.Then(ModalAnswers::Press(QMessageBox::Ok));
    Click(Part::Notify);
    EXPECT_TRUE(dialog->Notice().startsWith(QStringLiteral(u"自动切换规则文件已损坏"))) << dialog->Notice().toStdString();
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(FileBytes(file), (std::vector<std::uint8_t>{'[', ']'}));
}

TEST_F(CAutoSwitchDlgTest, OnGnomeUnderWaylandWithoutItsExtensionItSaysHowToEnableIt) {
    // On GNOME under wayland with the last flag false and no program known, the notice ends with
    // the command that enables the extension.
    Open({"bus", {}, {}, {}, false}, {}, "GNOME", "wayland");
    EXPECT_TRUE(dialog->Notice().endsWith(QStringLiteral("\ngnome-extensions enable solvane-follow@solvane.io")))
        << dialog->Notice().toStdString();
    EXPECT_EQ(dialog->InFrontText(), QStringLiteral(u"前台程序：尚未获知（来源：bus）"));
    // Resetting first means the old dialog is gone before the new one is built; assigning a new
    // one in Open would build the new dialog before destroying the old one.
    dialog.reset();
    // With a known in-front program and the last flag true, no notice is shown.
    Open({"bus", {"org.gnome.Nautilus"}, {}, {}, true}, {}, "GNOME", "wayland");
    EXPECT_EQ(dialog->Notice(), QString());
}

TEST_F(CAutoSwitchDlgTest, InEnglishItReadsInEnglishAndFitsItsPlaces) {
    testing::EnglishWindows english;
    ASSERT_TRUE(english.installed());
    // Set before Open, so the skin folder is the English one.
    language = "en";
    AutoSwitchRules rules;
    ASSERT_TRUE(AddRule(rules, "editor", "Gone"));
    SaveRules(rules);
    Open({"bus", {}, {}, {}, false}, {}, "GNOME", "wayland");
    RecordingCanvas canvas;
    dialog->PaintInto(canvas);
    const auto labels = testing::VisibleLabels(canvas.Calls());
    testing::ExpectReadableEnglish(labels, dialog->size(), "automatic switching");
    for (const auto& place : autoswitch_layout::kParts) {
        if (place.kind != autoswitch_layout::PartKind::Close) {
            // A check box's caption may reach four pixels below its area: an area from top 20 to
            // bottom 36 gives room down to 40.
            const Rect room = place.kind == autoswitch_layout::PartKind::Check
                                  ? Rect{place.area.left, place.area.top, place.area.right, place.area.bottom + 4}
                                  : place.area;
            testing::ExpectLabelWithin(labels, Translated(autoswitch_dialog_text::kTextContext, place.caption), room,
                                       std::string(place.caption));
        }
    }
    EXPECT_FALSE(testing::HasChinese(dialog->Notice()));
    EXPECT_FALSE(testing::HasChinese(Rows().join(' ')));
    answers.Then(ModalAnswers::Pick(QStringLiteral("Game")));
    Click(Part::ChangeDefault);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_FALSE(testing::HasChinese(answers.shown()[0].caption + answers.shown()[0].items.join(' ')));
    // Nothing the English windows were asked for may be missing.
    EXPECT_EQ(english.Missed(), "");
}

}  // namespace
}  // namespace solvane
