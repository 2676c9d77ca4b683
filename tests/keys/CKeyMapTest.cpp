/*
 * Drives the key assignment dialog in-process through Qt's test helpers. Each test sets Esc's
 * entry in the fixture's draft, then builds and shows a CKeyMap on it with a real KeyHook, fake
 * prompts and the program's skin. It then clicks painted areas, types keys and checks the dialog's
 * parts, focus, hook holder, prompts and Result(). Painted parts are mostly checked by recording
 * PaintInto calls on a RecordingCanvas; grabbed images are compared only where the picture itself
 * is tested. OpenOn builds a new dialog each time, so a test may open it more than once.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "controls/FocusFrame.h"
#include "controls/SkinImage.h"
#include "controls/VividTree.h"
#include "keys/CKeyMap.h"
#include "platform/KeyHook.h"
#include "qt/ProgramFolder.h"
#include "support/EnglishWindows.h"
#include "support/FakePrompts.h"
#include "support/QtTestApplication.h"
#include "KeyMapFixture.h"

namespace solvane {
namespace {

using namespace keymap;
using testing::AreaPoint;
using testing::BrowsePoint;
using testing::MarkerPoint;

// The slot of the Esc key, as passed to SetKeys, SetEntryCode and OpenOn.
constexpr std::uint8_t kEsc = 0;

// It is listed as a base before KeyMapConfiguration, and bases are built in declaration order
// before members, so the test application exists before that base, the hook, the image cache and
// the dialog.
struct WithApplication {
    WithApplication() { testing::TestApplication(); }
};

class CKeyMapTest : public ::testing::Test,
                    private WithApplication,
                    protected testing::KeyMapConfiguration {
protected:
    // Builds a new dialog on the draft for `slot`, and assigning to `dialog` destroys any dialog
    // from an earlier call. The draft is prepared first because the dialog is constructed from it.
    // If the window is never exposed, the ASSERT records a fatal failure and returns from this
    // helper only.
    void OpenOn(std::uint8_t slot) {
        PrepareDraft(slot);
        dialog = std::make_unique<CKeyMap>(draft, configuration, macros, hook, prompts, images,
                                           SkinFolder(ProgramFolderOfThisProcess(), "", language));
        dialog->Open();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Clicks at a point in the dialog's own coordinates, where its painted parts lie.
    void Click(Point point) {
        QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(point.x, point.y));
    }
    // Clicks the point that AreaPoint gives for a hot-area index such as kSave or kCancel.
    void Click(std::uint8_t area) { Click(AreaPoint(area)); }
    // A key pressed on the keyboard while the dialog is active.
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sends the key to whichever widget inside the dialog has the focus, or to the dialog
        // itself when none has, as a real keyboard would.
        QWidget* focus = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog.get();
        QTest::keyClick(focus, key, modifiers);
    }
    // Matches the exact text anywhere in the tree, returns the first of several matches, and
    // returns null when no item has that text.
    QTreeWidgetItem* TreeItem(const QString& text) {
        const auto found = dialog->FunctionTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // A real hook. Tests read IsInstalled and Holder to see when the dialog takes the keyboard and
    // when it gives it back.
    KeyHook hook;
    SkinImageCache images;
    // Members are destroyed in reverse order of declaration, so this dialog goes before the image
    // cache and the hook.
    std::unique_ptr<CKeyMap> dialog;
    testing::FakePrompts prompts;
    std::string language;  // the program's own texts unless a test says otherwise
};

TEST_F(CKeyMapTest, OpensAsItsSkinWithTheKeysCategoryAndTheFocusOnItsTab) {
    // The stored combination 0xA2, 0x43 shows as LCtrl + C. The dialog opens at 325 by 275 on the
    // keys category, with both edits shown and the function tree and macro list hidden.
    SetKeys(kEsc, KIND_COMBINATION, {0xA2, 0x43});
    OpenOn(kEsc);
    EXPECT_EQ(dialog->size(), QSize(325, 275));
    EXPECT_TRUE(dialog->SingleKeyEdit()->isVisible());
    EXPECT_TRUE(dialog->CombinationEdit()->isVisible());
    EXPECT_FALSE(dialog->FunctionTree()->isVisible());
    EXPECT_FALSE(dialog->MacroList()->isVisible());
    EXPECT_EQ(dialog->CombinationEdit()->text(), QStringLiteral("LCtrl + C "));
    EXPECT_EQ(dialog->SingleKeyEdit()->text(), QString());
    EXPECT_EQ(dialog->FocusedPart(), kTabKeys);
    // Keys reach the dialog until an edit is armed to capture them.
    EXPECT_FALSE(hook.IsInstalled());
    // The hook is not installed at open, so an unarmed A typed at the dialog leaves the
    // combination text as it was.
    EXPECT_FALSE(dialog->Model().hookActive());
    Type(Qt::Key_A);
    EXPECT_EQ(dialog->CombinationEdit()->text(), QStringLiteral("LCtrl + C "));
}

// Enter or Space arms the focused edit; it then takes the next key, Tab, Enter and Escape
// included, and gives the keyboard back to the dialog once the key is up.
TEST_F(CKeyMapTest, AnArmedEditTakesExactlyTheNextKeyEvenTabEnterOrEscape) {
    OpenOn(kEsc);
    // From the keys tab, four Tabs reach the single-key edit. One more Tab goes on to the
    // combination edit and Shift+Tab comes back, all without arming anything.
    for (int i = 0; i < 4; ++i) {
        Type(Qt::Key_Tab);
    }
    ASSERT_TRUE(dialog->SingleKeyEdit()->hasFocus()) << "after the four tabs";
    Type(Qt::Key_Tab);
    EXPECT_TRUE(dialog->CombinationEdit()->hasFocus()) << "unarmed, Tab moves on";
    Type(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(dialog->SingleKeyEdit()->hasFocus());
    EXPECT_EQ(dialog->SingleKeyEdit()->text(), QString());

    // Each row arms the edit with Enter or Space and then types a key that, unarmed, would move
    // the focus, press a button or cancel. The shown text keeps the trailing blank that the dialog
    // adds to key names.
    const struct {
        Qt::Key arm;
        Qt::Key key;
        const char* shown;
    } captures[] = {{Qt::Key_Return, Qt::Key_Tab, "Tab "},
                    {Qt::Key_Space, Qt::Key_Escape, "Esc "},
                    {Qt::Key_Return, Qt::Key_Return, "Enter "}};
    for (const auto& capture : captures) {
        Type(capture.arm);
        EXPECT_TRUE(dialog->CaptureArmed()) << capture.shown;
        // While the edit is armed the dialog holds the hook. After the key, the hook is released,
        // the focus stays on the edit and the dialog stays open, so even Escape did not cancel.
        EXPECT_EQ(hook.Holder(), dialog.get()) << capture.shown;
        Type(capture.key);
        EXPECT_EQ(dialog->SingleKeyEdit()->text(), QString::fromLatin1(capture.shown));
        EXPECT_FALSE(dialog->CaptureArmed()) << "the key is up: " << capture.shown;
        EXPECT_FALSE(hook.IsInstalled()) << capture.shown;
        EXPECT_TRUE(dialog->SingleKeyEdit()->hasFocus()) << capture.shown;
        EXPECT_TRUE(dialog->isVisible()) << capture.shown;
    }

    // Disarmed, Tab goes on to the toggle and the buttons; Enter presses the focused one.
    for (int i = 0; i < 5; ++i) {
        // Five Tabs from the single-key edit reach Save. The result holds only the last capture,
        // Enter, as one key with code 0x0D.
        Type(Qt::Key_Tab);
    }
    EXPECT_EQ(dialog->FocusedPart(), kSave);
    Type(Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Result().kind, KIND_SINGLE_KEY);
    EXPECT_EQ(dialog->Result().CapturedCount, 1u);
    EXPECT_EQ(dialog->Result().CapturedKeys[0], 0x0D);
    EXPECT_FALSE(hook.IsInstalled());
}

TEST_F(CKeyMapTest, AnArmedCombinationTakesTheKeysHeldTogether) {
    OpenOn(kEsc);
    // A mouse click arms the combination edit without Enter or Space, and it selects the
    // combination kind.
    QTest::mouseClick(dialog->CombinationEdit(), Qt::LeftButton);
    EXPECT_TRUE(dialog->CaptureArmed()) << "a click arms the edit";
    EXPECT_EQ(dialog->Result().kind, KIND_COMBINATION);
    // One key at a time, as a hand presses them: Ctrl, Tab, Tab up, Ctrl up.
    const auto key = [&](QEvent::Type type, Qt::Key which, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, which, modifiers);
        QApplication::sendEvent(dialog->CombinationEdit(), &event);
    };
    // The events are sent one at a time so that Ctrl stays down through the Tab press and release.
    // The capture ends only when Ctrl, the last key still held, comes up.
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(dialog->CaptureArmed()) << "Ctrl is still down";
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(dialog->CaptureArmed());
    EXPECT_EQ(dialog->CombinationEdit()->text(), QStringLiteral("LCtrl + Tab "));

    // Armed again by Space, a new combination replaces the last.
    Type(Qt::Key_Space);
    // The new pair replaces LCtrl + Tab. Saving gives two keys, and the second is 0x43, as with
    // the LCtrl + C of the first test.
    QTest::keyClick(dialog->CombinationEdit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(dialog->CombinationEdit()->text(), QStringLiteral("LCtrl + C "));
    Click(kSave);
    EXPECT_EQ(dialog->Result().CapturedCount, 2u);
    EXPECT_EQ(dialog->Result().CapturedKeys[1], 0x43);
}

// The painted parts take the focus in reading order, drawn in the skin's colours, and Enter
// presses them: a function is chosen without a mouse; Escape cancels.
TEST_F(CKeyMapTest, TheKeyboardAloneChoosesAFunctionAndEscapeCancels) {
    OpenOn(kEsc);
    // Tells whether a kFocusInner fill runs along the top of `part`, starting one pixel to its
    // left, ending two past its right and lying in the row just above it. For a part {10, 20, 50,
    // 40} it looks for a fill {9, 19, 52, 20}.
    const auto framed = [&](const Rect& part) {
        RecordingCanvas canvas;
        dialog->PaintInto(canvas);
        const auto calls = canvas.Calls();
        return std::ranges::any_of(calls, [&](const CanvasCall& call) {
            return call.kind == CanvasCall::Kind::Fill && call.color == kFocusInner &&
                   call.rect == Rect{part.left - 1, part.top - 1, part.right + 2, part.top};
        });
    };
    EXPECT_TRUE(framed(kHotAreas[kTabKeys].rect));
    Type(Qt::Key_Tab);
    Type(Qt::Key_Tab);
    // Two Tabs from the keys tab land on the function tab, and Enter then selects its category as
    // a click would.
    EXPECT_EQ(dialog->FocusedPart(), kTabFunction);
    EXPECT_TRUE(framed(kHotAreas[kTabFunction].rect));
    EXPECT_FALSE(framed(kHotAreas[kTabKeys].rect));
    Type(Qt::Key_Return);
    EXPECT_EQ(dialog->Model().category(), CATEGORY_FUNCTION);
    // Three Shift+Tabs from the function tab wrap past the first part to the close button.
    Type(Qt::Key_Tab, Qt::ShiftModifier);
    Type(Qt::Key_Tab, Qt::ShiftModifier);
    Type(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(dialog->FocusedPart(), kClose) << "Shift+Tab wraps round to the close button";
    Type(Qt::Key_Tab);
    Type(Qt::Key_Tab);
    Type(Qt::Key_Tab);
    Type(Qt::Key_Tab);
    Type(Qt::Key_Tab);
    // Five Tabs from the close button reach the function tree, whose frame follows its widget
    // geometry rather than a hot area.
    ASSERT_TRUE(dialog->FunctionTree()->hasFocus());
    const QRect tree = dialog->FunctionTree()->geometry();
    EXPECT_TRUE(framed({tree.left(), tree.top(), tree.right(), tree.bottom()}));
    EXPECT_EQ(dialog->FunctionTree()->currentItem(), TreeItem(QStringLiteral(u"搜索"))) << "the first, once focused";
    Type(Qt::Key_Down);
    EXPECT_EQ(dialog->FunctionTree()->currentItem(), TreeItem(QStringLiteral(u"运行")));
    // Unarmed, Escape rejects and hides the dialog.
    Type(Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());

    // A second dialog replaces the first. Space presses the function tab, two Tabs enter the tree,
    // Down moves to the second entry and four Tabs reach Save, so Enter accepts that function.
    OpenOn(kEsc);
    for (int i = 0; i < 2; ++i) {
        Type(Qt::Key_Tab);
    }
    Type(Qt::Key_Space);
    Type(Qt::Key_Tab);
    Type(Qt::Key_Tab);
    Type(Qt::Key_Down);
    for (int i = 0; i < 4; ++i) {
        Type(Qt::Key_Tab);
    }
    EXPECT_EQ(dialog->FocusedPart(), kSave);
    Type(Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Result().kind, KIND_FUNCTION);
    EXPECT_EQ(dialog->Result().FunctionName, u"运行");
}

TEST_F(CKeyMapTest, WhileAnotherWindowCapturesKeysNoEditIsArmed) {
    QObject other;
    // Another object takes the hook first. While it holds the hook, a click on the edit does not
    // arm it and the dialog does not take the hook.
    ASSERT_TRUE(hook.installhook(&other, false));
    OpenOn(kEsc);
    QTest::mouseClick(dialog->SingleKeyEdit(), Qt::LeftButton);
    EXPECT_FALSE(dialog->CaptureArmed());
    EXPECT_FALSE(dialog->Model().hookActive());
    Type(Qt::Key_A);
    EXPECT_EQ(dialog->SingleKeyEdit()->text(), QString()) << "keys are not captured";
    EXPECT_TRUE(dialog->isVisible());
    // Cancel rejects the dialog and leaves the hook with the other holder.
    Click(kCancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(hook.Holder(), &other) << "the other holder keeps the hook";
}

TEST_F(CKeyMapTest, FunctionTreeRefusesItsParents) {
    // An entry stored as a function opens on the function tree, with 搜索 current among nine
    // top-level groups.
    SetEntryCode(kEsc, KIND_FUNCTION, {{0x00, 0xE3, 0x09, 0x00}});
    OpenOn(kEsc);
    EXPECT_TRUE(dialog->FunctionTree()->isVisible());
    EXPECT_EQ(dialog->FunctionTree()->currentItem(), TreeItem(QStringLiteral(u"搜索")));
    EXPECT_EQ(dialog->FunctionTree()->topLevelItemCount(), 9);

    // A group item is refused on save with a prompt and the dialog stays open; a leaf is accepted
    // and its name is handed back.
    dialog->FunctionTree()->setCurrentItem(TreeItem(QStringLiteral(u"多媒体")));
    Click(kSave);
    EXPECT_EQ(prompts.messages, (std::vector<testing::FakePrompts::Message>{{"Solvane", "请选择子项"}}));
    EXPECT_TRUE(dialog->isVisible());

    dialog->FunctionTree()->setCurrentItem(TreeItem(QStringLiteral(u"静音")));
    Click(kSave);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Result().FunctionName, u"静音");
    EXPECT_EQ(dialog->Result().kind, KIND_FUNCTION);
}

TEST_F(CKeyMapTest, OpeningOnAFunctionExpandsItsGroup) {
    // Opening on a function inside a group makes that function current and expands only its group,
    // leaving 快捷键 collapsed.
    SetEntryCode(kEsc, KIND_FUNCTION, {{0x03, 0x00, 0xE2, 0x00}});
    OpenOn(kEsc);
    EXPECT_EQ(dialog->FunctionTree()->currentItem(), TreeItem(QStringLiteral(u"静音")));
    EXPECT_TRUE(TreeItem(QStringLiteral(u"多媒体"))->isExpanded());
    EXPECT_FALSE(TreeItem(QStringLiteral(u"快捷键"))->isExpanded());
}

TEST_F(CKeyMapTest, MacroListOffersTheStoreAndSelectsTheKeysMacro) {
    // Opening on a macro entry shows the fixture's three macros, gives the list the focus and
    // selects row 1. Choosing row 2 saves MacroIndex 2.
    SetEntryCode(kEsc, KIND_MACRO, {{0x04, 0x01, 0x01, 0x00}});
    OpenOn(kEsc);
    QListWidget* list = dialog->MacroList();
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral(u"宏指令_001"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->hasFocus());
    list->setCurrentRow(2);
    Click(kSave);
    EXPECT_EQ(dialog->Result().kind, KIND_MACRO);
    EXPECT_EQ(dialog->Result().MacroIndex, 2);
}

TEST_F(CKeyMapTest, ChoosersRunFromTheBrowseButtons) {
    draft.TargetPath = u"/home/user/old.txt";
    OpenOn(kEsc);
    Click(kTabAdvanced);
    EXPECT_FALSE(dialog->SingleKeyEdit()->isVisible());
    // The fake chooser is reset so it answers nothing. The cancelled file browser keeps the old
    // path but still switches the kind to open-file, starting in the home folder with the txt
    // filter.
    prompts.file.reset();
    Click(BrowsePoint(ROW_OPEN_FILE));
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].filterLabel, "txt Files(*.txt)");
    EXPECT_EQ(prompts.fileDialogs[0].startFolder, std::filesystem::path(QDir::homePath().toStdU16String()));
    EXPECT_EQ(dialog->Result().kind, KIND_OPEN_FILE);
    EXPECT_EQ(dialog->Result().TargetPath, u"/home/user/old.txt");

    Click(BrowsePoint(ROW_OPEN_FOLDER));
    EXPECT_EQ(dialog->Result().TargetPath, u"") << "a cancelled folder browser empties the path";

    // With an answer set, the sound browser stores the chosen path as UTF-16 text, and Save
    // accepts with the play-sound kind.
    prompts.file = "/home/user/song.mp3";
    Click(BrowsePoint(ROW_PLAY_SOUND));
    EXPECT_EQ(dialog->Result().TargetPath, prompts.file->u16string());
    Click(kSave);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Result().kind, KIND_PLAY_SOUND);
}

TEST_F(CKeyMapTest, ThePictureFollowsTheState) {
    OpenOn(kEsc);
    const auto snapshot = [&](const char* name) {
        // Pending events are processed first so the grab shows the latest paint. Images are
        // written out only when SOLVANE_SNAPSHOT_DIR is set.
        QApplication::processEvents();
        const QImage image = dialog->grab().toImage();
        if (const QByteArray folder = qgetenv("SOLVANE_SNAPSHOT_DIR"); !folder.isEmpty()) {
            image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/keymap-%1.png").arg(name));
        }
        return image;
    };
    // A pixel of the disable toggle, which must differ between the image grabbed before
    // Click(kDisableToggle) and the one grabbed after.
    const QPoint toggle(24, 255);
    QTest::mouseClick(dialog->SingleKeyEdit(), Qt::LeftButton);
    Type(Qt::Key_A);
    const QImage keys = snapshot("keys");
    Click(kDisableToggle);
    const QImage disabled = snapshot("disabled");
    EXPECT_NE(keys.pixel(toggle), disabled.pixel(toggle));

    Click(kTabAdvanced);
    const QImage advanced = snapshot("advanced");
    const QPoint browse(BrowsePoint(ROW_OPEN_FILE).x, BrowsePoint(ROW_OPEN_FILE).y);
    const QPoint markerOfSecondRow(MarkerPoint(1).x, MarkerPoint(1).y);
    const QPoint markerOfChosenRow(MarkerPoint(ROW_OPEN_FILE).x, MarkerPoint(ROW_OPEN_FILE).y);
    // A long file name is chosen, and then the pointer rests on the browse button. The browse
    // button and the chosen row's marker change, while the marker at MarkerPoint(1) is expected to
    // stay the same.
    prompts.file = "/home/user/notes/a-rather-long-name-for-notes.txt";
    Click(BrowsePoint(ROW_OPEN_FILE));
    QTest::mouseMove(dialog.get(), browse);
    const QImage chosenFile = snapshot("advanced-chosen");
    EXPECT_NE(advanced.pixel(browse), chosenFile.pixel(browse)) << "the hovered browse button";
    EXPECT_NE(advanced.pixel(markerOfChosenRow), chosenFile.pixel(markerOfChosenRow));
    EXPECT_EQ(advanced.pixel(markerOfSecondRow), chosenFile.pixel(markerOfSecondRow));

    // These last two snapshots are only taken, never compared.
    Click(kTabFunction);
    dialog->FunctionTree()->setCurrentItem(TreeItem(QStringLiteral(u"静音")));
    snapshot("functions");
    Click(kTabMacro);
    dialog->MacroList()->setCurrentRow(1);
    snapshot("macros");
}

TEST_F(CKeyMapTest, InEnglishEveryCategoryReadsInEnglishAndFitsItsPlaces) {
    // With the English texts installed and the language set to en, the skin looks for its pictures
    // under png/en/Custom, as the Find check shows.
    testing::EnglishWindows english;
    ASSERT_TRUE(english.installed());
    language = "en";
    draft.TargetPath = u"/home/user/sounds/a-rather-long-name.mp3";
    OpenOn(kEsc);
    // Key names stay as the keycaps label them, with their own trailing blank.
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Current key: Esc ");
    EXPECT_EQ(dialog->Skin().Find("浏览.png"), ProgramFolderOfThisProcess() / "png" / "en" / "Custom" / PathFromUtf8("浏览.png"));

    // Looks a text up in kTextContext, so labels are compared with the English the dialog is
    // expected to show.
    const auto tr = [](std::u16string_view text) { return Translated(kTextContext, text); };
    // Paints into a RecordingCanvas, checks that every visible label is readable English inside
    // the dialog, and checks that each named label fits its area. Tab captions are matched to
    // kHotAreas from kTabKeys on, and button captions from kRestoreDefault on, so those hot areas
    // must follow the order of kTabs and kButtonCaptions.
    const auto check = [&](const std::string& category) {
        RecordingCanvas canvas;
        dialog->PaintInto(canvas);
        const auto labels = testing::VisibleLabels(canvas.Calls());
        testing::ExpectReadableEnglish(labels, dialog->size(), category);
        // The title leaves the close button free; the toggle's label ends before the first button.
        testing::ExpectLabelWithin(labels, dialog->windowTitle(), {0, 0, kHotAreas[kClose].rect.left - 1, 30}, category);
        testing::ExpectLabelWithin(labels, tr(kToggleLabel), {0, 240, kHotAreas[kRestoreDefault].rect.left - 1, 275},
                                   category);
        for (std::size_t i = 0; i < kTabs.size(); ++i) {
            testing::ExpectLabelWithin(labels, tr(kTabs[i].caption), kHotAreas[kTabKeys + i].rect, category);
        }
        for (std::size_t i = 0; i < kButtonCaptions.size(); ++i) {
            testing::ExpectLabelWithin(labels, tr(kButtonCaptions[i].text), kHotAreas[kRestoreDefault + i].rect, category);
        }
        return labels;
    };
    check("keys");
    Click(kTabMacro);
    check("macro");
    Click(kTabFunction);
    check("functions");
    Click(kTabAdvanced);
    // The long sound path fills its row's path box before the row labels are checked against the
    // boxes.
    prompts.file = "/home/user/sounds/a-rather-long-name.mp3";
    Click(BrowsePoint(ROW_PLAY_SOUND));
    const auto advanced = check("advanced");
    // Each row's label ends before its path box.
    for (std::size_t row = 0; row < kAdvancedRows; ++row) {
        // Cell 2 of each row, with cells counted row by row kGridColumns at a time, is the row's
        // path box. The label must end to its left and lie within 5 pixels above or below it.
        const Rect box = GridCell(kGridColumns * row + 2);
        testing::ExpectLabelWithin(advanced, tr(kRowLabels[row]), {0, box.top - 5, box.left - 1, box.bottom + 5}, "advanced");
    }
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].filterLabel, "MP3 files (*.mp3)");

    // The tree shows the functions' names in English and hands over the name itself.
    Click(kTabFunction);
    // Top-level item 2 is expected to be the multimedia group, read in English.
    QTreeWidgetItem* group = dialog->FunctionTree()->topLevelItem(2);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(0).toStdString(), "Multimedia");
    for (QTreeWidgetItemIterator item(dialog->FunctionTree()); *item; ++item) {
        EXPECT_FALSE(testing::HasChinese((*item)->text(0))) << (*item)->text(0).toStdString();
    }
    // Saving on the group gives the English wording of the refusal.
    dialog->FunctionTree()->setCurrentItem(group);
    Click(kSave);
    EXPECT_EQ(prompts.messages, (std::vector<testing::FakePrompts::Message>{
                                    {"Solvane", "Please choose one of the items of this group."}}));
    // The fourth child reads Play/Pause, yet the result carries the program's untranslated name
    // rather than the text shown.
    dialog->FunctionTree()->setCurrentItem(group->child(3));
    EXPECT_EQ(group->child(3)->text(0).toStdString(), "Play/Pause");
    Click(kSave);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Result().FunctionName, u"停止-播放");
    EXPECT_EQ(english.Missed(), "");
}

}  // namespace
}  // namespace solvane
