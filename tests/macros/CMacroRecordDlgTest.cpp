/*
 * Drives the macro recording dialog through real Qt mouse and key events and checks what it shows,
 * what its model holds and what reaches the store. The fixture builds a store from MakeRecord
 * records and keeps a copy of it. It opens the dialog with fake prompts, a clock the test moves by
 * hand, and a menu runner that picks a scripted action instead of showing a popup. Tests press
 * painted buttons by clicking inside their kHotAreas rectangles and type keys into whichever
 * widget has focus. They then read list texts, the model's working copy, the key hook's holder
 * and, after OK or Cancel, the store and the files saved from it.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <memory>
#include <vector>

#include "common/AtomicFile.h"
#include "controls/CEditHelper.h"
#include "controls/CTransparentListBox.h"
#include "controls/SkinImage.h"
#include "keys/Configuration.h"
#include "keys/ConfigurationUpdates.h"
#include "macros/CMacroRecordDlg.h"
#include "macros/MacroFile.h"
#include "platform/KeyHook.h"
#include "macros/MacroRecordText.h"
#include "qt/ProgramFolder.h"
#include "support/EnglishWindows.h"
#include "support/FakePrompts.h"
#include "support/QtTestApplication.h"
#include "support/TempFolder.h"
#include "MacroRecordModelFixture.h"

namespace solvane {
namespace {

using namespace macro_layout;
using testing::Bytes;
using testing::Head;
using testing::KeyEvent;
using testing::MakeRecord;

constexpr std::uint8_t kA = 0x41;
constexpr std::uint8_t kB = 0x42;

// Being a base, it is constructed before any member of the fixture, so testing::TestApplication()
// runs before the key hook, the image cache and the dialog are made.
struct WithApplication {
    WithApplication() { testing::TestApplication(); }
};

class CMacroRecordDlgTest : public ::testing::Test, private WithApplication {
protected:
    // Each call replaces the store and its copy in before, so a test can reopen with new records.
    void OpenWith(std::vector<MacroRecord> records) {
        // MakeStore zero-fills every slot and then copies the records in order.
        store = testing::MakeStore(std::move(records));
        // A full copy of the store as opened; Cancel is later checked against it byte for byte.
        before = std::make_unique<MacroStore>(*store);
        // The clock lambda reads the fixture's now on each call, so advancing now changes the
        // times the dialog measures between keys.
        dialog = std::make_unique<CMacroRecordDlg>(*store, hook, prompts, images,
                                                   SkinFolder(ProgramFolderOfThisProcess(), "", language), nullptr,
                                                   [this] { return now; });
        // No popup ever runs: the dialog receives the action that Find reaches along menuPath, or
        // nullptr when the path is missing, which runs no command.
        dialog->SetMenuRunner([this](QMenu& menu, const QPoint&) { return Find(menu, menuPath); });
        dialog->Open();
        dialog->show();
        // An ASSERT here returns only from OpenWith, so a test goes on with an unexposed dialog
        // but its failure is already recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The action at the end of a path of menu texts.
    static QAction* Find(QMenu& menu, const std::vector<QString>& path) {
        // Each path entry is looked up among the actions of the current level. The last action
        // with that text wins, and a non-final entry must own a sub-menu to descend into.
        QMenu* level = &menu;
        for (std::size_t i = 0; i < path.size(); ++i) {
            QAction* found = nullptr;
            for (QAction* action : level->actions()) {
                if (action->text() == path[i]) {
                    found = action;
                }
            }
            if (found == nullptr) {
                ADD_FAILURE() << "no menu item " << path[i].toStdString();
                return nullptr;
            }
            if (i + 1 == path.size()) {
                return found;
            }
            level = found->menu();
            if (level == nullptr) {
                ADD_FAILURE() << path[i].toStdString() << " has no sub-menu";
                return nullptr;
            }
        }
        // Reached only with an empty path, where no action is chosen.
        return nullptr;
    }

    void Click(std::size_t area) {
        const Rect& r = kHotAreas[area].rect;
        // The point lies 4 px inside the area's top-left corner, so it hits that area and not a
        // neighbour sharing its edge.
        QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left + 4, r.top + 4));
    }
    QPoint RowCentre(CTransparentListBox* list, int row) {
        return list->visualItemRect(list->item(row)).center();
    }
    void ClickRow(CTransparentListBox* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(list, row));
    }
    void RightClickEvents(const std::vector<QString>& path) {
        menuPath = path;
        // Any right click on the event list opens its menu. The menu runner then picks the item
        // from menuPath, so the click position does not choose the command.
        QTest::mouseClick(dialog->EventList()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    }
    // A key pressed and released on the keyboard while the dialog is active.
    void Type(Qt::Key key) {
        // While recording, keys go to the focused child if there is one. Otherwise they go to the
        // dialog itself.
        QWidget* focus = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog.get();
        // keyClick sends a press and then a release, which is why each typed key yields a "dn" and
        // an "up" item.
        QTest::keyClick(focus, key);
    }
    static std::vector<QString> Texts(const CTransparentListBox* list) {
        std::vector<QString> texts;
        for (int i = 0; i < list->count(); ++i) {
            texts.push_back(list->ItemText(i));
        }
        return texts;
    }
    std::vector<QString> Events() const { return Texts(dialog->EventList()); }
    std::vector<QString> Names() const { return Texts(dialog->MacroList()); }
    Bytes StoredDeviceEvents(const MacroStore& macros, std::size_t index, std::size_t count) const {
        return Head(macros[index].deviceEvents, count);
    }

    KeyHook hook;
    SkinImageCache images;
    std::unique_ptr<MacroStore> store;
    std::unique_ptr<MacroStore> before;
    std::unique_ptr<CMacroRecordDlg> dialog;
    // The clock starts one hour in, so the first reading is a nonzero time point. Tests add to it
    // to make measured pauses.
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    testing::FakePrompts prompts;
    std::vector<QString> menuPath;
    std::string language;  // the program's own texts unless a test says otherwise
};

// A, A, B pressed one after the other without delays: device codes 0x04 and 0x05.
std::vector<KeyEvent> ADownAUpBDown() {
    return {{false, 1, kA}, {true, 1, kA}, {false, 1, kB}};
}

TEST_F(CMacroRecordDlgTest, OpensAsItsSkinWithTheFirstMacroShown) {
    OpenWith({MakeRecord(u"b-macro", ADownAUpBDown(), 0), MakeRecord(u"a-macro", {}, 5)});
    // The dialog takes its size and child positions from the skin layout. The numbers pin the
    // placement of both lists and the loop edit.
    EXPECT_EQ(dialog->size(), QSize(420, 436));
    // Macros keep their numbers, which keys refer to: the names stand in the records' order.
    EXPECT_EQ(Names(), (std::vector<QString>{QStringLiteral("b-macro"), QStringLiteral("a-macro")}));
    EXPECT_EQ(dialog->MacroList()->geometry(), QRect(20, 80, 113, 275));
    EXPECT_EQ(dialog->EventList()->geometry(), QRect(150, 80, 113, 275));
    EXPECT_EQ(dialog->LoopEdit()->geometry(), QRect(296, 331, 84, 18));
    EXPECT_EQ(dialog->LoopEdit()->maxLength(), 3);
    EXPECT_EQ(dialog->MacroList()->CurSel(), 0);
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"), QStringLiteral("B  dn")}));
    EXPECT_EQ(dialog->EventList()->Mode(), ListMode::MacroEvents);
    EXPECT_EQ(dialog->MacroList()->Mode(), ListMode::Plain);
    // The first record was made with a loop count of 0, and the edit shows exactly that.
    EXPECT_EQ(dialog->LoopEdit()->text(), QStringLiteral("0")) << "the first macro shows its count as it is";
    EXPECT_FALSE(dialog->LoopEdit()->isEnabled());
    EXPECT_FALSE(hook.IsInstalled()) << "idle: no hook";
}

TEST_F(CMacroRecordDlgTest, NewRecordsHookedKeysUntilStoppedAndOnlyEscapeClosesOnceStopped) {
    OpenWith({});
    Click(kNewButton);
    // A new macro in an empty store gets the default name and a loop count of 1 and becomes the
    // selection.
    EXPECT_EQ(Names(), std::vector<QString>{QStringLiteral("宏指令_001")});
    EXPECT_EQ(dialog->MacroList()->CurSel(), 0);
    EXPECT_EQ(dialog->LoopEdit()->text(), QStringLiteral("1"));
    EXPECT_FALSE(dialog->LoopEdit()->isEnabled());

    Click(kRecordButton);
    // Recording installs the key hook with the dialog as its holder. Stopping removes the hook
    // again.
    EXPECT_EQ(hook.Holder(), dialog.get());
    EXPECT_EQ(dialog->Model().recordCaption(), "停止录制");
    Type(Qt::Key_A);
    Type(Qt::Key_Escape);
    Type(Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Escape and Enter are recorded, not obeyed";
    Click(kRecordButton);
    EXPECT_FALSE(hook.IsInstalled());
    EXPECT_EQ(dialog->Model().recordCaption(), "开始录制");
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"), QStringLiteral("Esc  dn"),
                                              QStringLiteral("Esc  up"), QStringLiteral("Enter  dn"),
                                              QStringLiteral("Enter  up")}));
    // Six items: each of the three typed keys gives a press and a release.
    EXPECT_EQ(dialog->EventList()->CurSel(), 5) << "the last recorded item is selected";

    // Stopped: keys go to the dialog, which records none of them; Enter does not close it,
    // Escape does, as "取消" would.
    Type(Qt::Key_B);
    Type(Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    // Still six items, so B and Enter typed after stopping added nothing.
    EXPECT_EQ(Events().size(), 6u);
    // The working copy already holds the recording before OK: A's press and release with device
    // code 0x04.
    EXPECT_EQ(Head(dialog->Model().workingCopy()[0].deviceEvents, 4), (Bytes{0x01, 0x04, 0x81, 0x04}));
    Type(Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // Escape while stopped rejects the dialog, just like the cancel button.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// Without a mouse: Tab reaches the painted buttons, Space presses them; recording begun from
// the keyboard ends with Escape, and neither the key that began it nor Escape is recorded.
TEST_F(CMacroRecordDlgTest, TheKeyboardAloneRecordsAMacroWithoutTheKeysThatDriveIt) {
    OpenWith({});
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->setFocus();
    // Tabs at most 12 times until the painted part has focus. The ASSERT returns only from this
    // lambda, so the test continues after a failed search.
    const auto tabTo = [&](std::size_t area) {
        for (int i = 0; i < 12 && dialog->FocusedPart() != static_cast<int>(area); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(dialog->FocusedPart(), static_cast<int>(area));
    };
    tabTo(kNewButton);
    // Space on the focused New button acts like a click.
    QTest::keyClick(dialog.get(), Qt::Key_Space);
    EXPECT_EQ(Names(), std::vector<QString>{QStringLiteral("宏指令_001")});
    tabTo(kRecordButton);
    // Return on the focused record button starts recording. The recorded list below begins with A,
    // so that Return is not recorded.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->Model().recording());
    Type(Qt::Key_A);
    // Tab no longer moves focus here. It is recorded like any other key.
    Type(Qt::Key_Tab);  // a key like any other while recording
    // This Escape stops recording instead of being recorded or rejecting the dialog.
    Type(Qt::Key_Escape);
    EXPECT_FALSE(dialog->Model().recording());
    EXPECT_FALSE(hook.IsInstalled());
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"),
                                              QStringLiteral("Tab  dn"), QStringLiteral("Tab  up")}));
    EXPECT_TRUE(dialog->isVisible()) << "the Escape that stopped recording closes nothing";
    tabTo(kOkButton);
    QTest::keyClick(dialog.get(), Qt::Key_Space);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK copied the working copy into the store, whose first event now starts with the byte seen
    // for A's press.
    EXPECT_EQ((*store)[0].deviceEvents[0], 0x01);
}

TEST_F(CMacroRecordDlgTest, RecordingWithDelaysShowsTheMeasuredPauses) {
    OpenWith({MakeRecord(u"m")});
    Click(kDelayBox);
    EXPECT_TRUE(dialog->Model().delayBoxTicked());
    Click(kRecordButton);
    // Press and release share one clock reading, so A's release carries 1 ms and gets no delay
    // item.
    Type(Qt::Key_A);  // press and release in the same instant: held to 1 ms, no delay item
    // The 2500 ms pass before B's press, so the delay item appears between A's release and B's
    // press. B's own release is again instant.
    now += std::chrono::milliseconds(2500);
    Type(Qt::Key_B);
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"),
                                              QStringLiteral("2500 ms"), QStringLiteral("B  dn"),
                                              QStringLiteral("B  up")}));
}

TEST_F(CMacroRecordDlgTest, SelectingAnotherMacroShowsItsEventsAndLoopCount) {
    // The second macro's release follows its press by 300 ms. It is made with a loop count of 7
    // and flags 1.
    OpenWith({MakeRecord(u"one", ADownAUpBDown()), MakeRecord(u"two", {{false, 1, kB}, {true, 300, kB}}, 7, 1)});
    EXPECT_EQ(Events().size(), 3u);
    ClickRow(dialog->MacroList(), 1);
    EXPECT_EQ(dialog->Model().selectedMacro(), 1u);
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("B  dn"), QStringLiteral("300 ms"), QStringLiteral("B  up")}));
    EXPECT_EQ(dialog->LoopEdit()->text(), QStringLiteral("7"));
    // Unlike the first macro, this one's loop count can be edited.
    EXPECT_TRUE(dialog->LoopEdit()->isEnabled());
    EXPECT_TRUE(dialog->Model().delayBoxTicked());

    // The loop edit takes digits only and sets the macro's count at once.
    dialog->LoopEdit()->setFocus();
    dialog->LoopEdit()->selectAll();
    // "x" is dropped, so "4x2" becomes 42. The working copy holds 42 right away, without OK.
    QTest::keyClicks(dialog->LoopEdit(), QStringLiteral("4x2"));
    EXPECT_EQ(dialog->LoopEdit()->text(), QStringLiteral("42"));
    EXPECT_EQ(LoopCountOf(dialog->Model().workingCopy()[1]), 42);
}

TEST_F(CMacroRecordDlgTest, DeleteAsksFirstAndTheNextMacroMovesUp) {
    OpenWith({MakeRecord(u"one", ADownAUpBDown()), MakeRecord(u"two", {{false, 1, kB}, {true, 1, kB}})});
    // The fake prompt answers No, so the first delete only asks. No message appears and both
    // macros stay.
    prompts.answerOk = false;
    Click(kDeleteButton);
    EXPECT_EQ(prompts.questions, (std::vector<testing::FakePrompts::Message>{{"宏管理", "确认删除吗？"}}));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Names().size(), 2u);

    prompts.answerOk = true;
    Click(kDeleteButton);
    // The macro after the deleted one moves up, is selected, and its events are shown.
    EXPECT_EQ(Names(), std::vector<QString>{QStringLiteral("two")});
    EXPECT_EQ(dialog->MacroList()->CurSel(), 0);
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("B  dn"), QStringLiteral("B  up")}));
    EXPECT_EQ(MacroName(dialog->Model().workingCopy()[0]), u"two");

    // The last one goes too; then there is nothing to delete or record.
    Click(kDeleteButton);
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(Events().empty());
    prompts.messages.clear();
    Click(kRecordButton);
    // With no macro left, record shows a message and installs no hook.
    EXPECT_EQ(prompts.messages, (std::vector<testing::FakePrompts::Message>{{"宏管理", "请选择一个宏指令文件录制\n"}}));
    EXPECT_FALSE(hook.IsInstalled());
}

TEST_F(CMacroRecordDlgTest, ContextMenuInsertsMouseClicksAndDelaysAndDeletesItems) {
    OpenWith({MakeRecord(u"m", ADownAUpBDown())});
    const auto device = [&](std::size_t count) { return Head(dialog->Model().workingCopy()[0].deviceEvents, count); };

    // Without a selected item the commands do nothing.
    RightClickEvents({QStringLiteral("插入鼠标按键"), QStringLiteral("左键"), QStringLiteral("单击")});
    // No event item is selected yet, so the insert changes nothing.
    EXPECT_EQ(Events().size(), 3u);

    ClickRow(dialog->EventList(), 1);  // "A  up"
    RightClickEvents({QStringLiteral("插入鼠标按键"), QStringLiteral("左键"), QStringLiteral("单击")});
    // The click is inserted after the selected "A  up" as a press and a release. Device code 0xF0
    // goes into the device array in the same place.
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"), QStringLiteral("MsLB dn"),
                                              QStringLiteral("MsLB up"), QStringLiteral("B  dn")}));
    EXPECT_EQ(device(10), (Bytes{0x01, 0x04, 0x81, 0x04, 0x01, 0xF0, 0x81, 0xF0, 0x01, 0x05}));

    ClickRow(dialog->EventList(), 3);  // "MsLB up"
    // Inserting a delay after "MsLB up" adds no new event. The next event, B's press, changes its
    // leading byte, and the byte count stays the same.
    RightClickEvents({QStringLiteral("插入延迟")});
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"), QStringLiteral("MsLB dn"),
                                              QStringLiteral("MsLB up"), QStringLiteral("50 ms"),
                                              QStringLiteral("B  dn")}));
    EXPECT_EQ(device(10), (Bytes{0x01, 0x04, 0x81, 0x04, 0x01, 0xF0, 0x81, 0xF0, 0x32, 0x05}));

    // Insert delay on a delay item asks for an edit instead.
    ClickRow(dialog->EventList(), 4);
    // Row 4 is the new "50 ms" item. Asking to insert a delay there only shows a message.
    RightClickEvents({QStringLiteral("插入延迟")});
    EXPECT_EQ(prompts.messages, (std::vector<testing::FakePrompts::Message>{{"宏管理", "请编辑当前延时\n"}}));

    // Deleting the delay item keeps its key item at 1 ms; deleting a key item removes its event.
    RightClickEvents({QStringLiteral("删除")});
    EXPECT_EQ(device(10), (Bytes{0x01, 0x04, 0x81, 0x04, 0x01, 0xF0, 0x81, 0xF0, 0x01, 0x05}));
    ClickRow(dialog->EventList(), 2);
    RightClickEvents({QStringLiteral("删除")});
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"), QStringLiteral("MsLB up"),
                                              QStringLiteral("B  dn")}));
    // Removing "MsLB dn" shifts the later events down by two bytes and leaves zeros where the last
    // event was.
    EXPECT_EQ(device(10), (Bytes{0x01, 0x04, 0x81, 0x04, 0x81, 0xF0, 0x01, 0x05, 0x00, 0x00}));
}

TEST_F(CMacroRecordDlgTest, RecordAfterInsertsTheNextHookedKeyAndGivesTheHookBack) {
    OpenWith({MakeRecord(u"m", ADownAUpBDown())});
    ClickRow(dialog->EventList(), 1);  // "A  up"
    // Starting from the menu, the hook is held by the dialog just as it is for the record button.
    RightClickEvents({QStringLiteral("在之后开始录入")});
    EXPECT_EQ(hook.Holder(), dialog.get());
    // C's press and release are inserted after the selected item. The release alone ends the
    // insertion, so no second click is needed.
    Type(Qt::Key_C);
    EXPECT_FALSE(hook.IsInstalled()) << "the release ends the insertion";
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"), QStringLiteral("C  dn"),
                                              QStringLiteral("C  up"), QStringLiteral("B  dn")}));
}

TEST_F(CMacroRecordDlgTest, DelaysAreEditedInPlace) {
    OpenWith({MakeRecord(u"m", {{false, 1, kA}, {true, 1, kA}, {false, 50, kB}})});
    ASSERT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"), QStringLiteral("50 ms"),
                                              QStringLiteral("B  dn")}));
    CTransparentListBox* list = dialog->EventList();
    ClickRow(list, 2);
    // A double click on a delay item opens an edit box that holds its millisecond value.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(list, 2));
    ASSERT_NE(list->EditBox(), nullptr);
    EXPECT_EQ(list->EditBox()->text(), QStringLiteral("50"));
    list->EditBox()->selectAll();
    QTest::keyClicks(list->EditBox(), QStringLiteral("300"));
    QTest::keyClick(list->EditBox(), Qt::Key_Return);
    // Lets queued events run so the closed editor is gone before the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(list->EditBox(), nullptr);
    EXPECT_TRUE(dialog->isVisible()) << "the Enter that ends the edit does not end the dialog";
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("A  dn"), QStringLiteral("A  up"), QStringLiteral("300 ms"),
                                              QStringLiteral("B  dn")}));
    EXPECT_EQ(list->CurSel(), 2);
    // 300 ms does not fit the short form, so B's press grows by two bytes and the later bytes move
    // along.
    EXPECT_EQ(Head(dialog->Model().workingCopy()[0].deviceEvents, 8),
              (Bytes{0x01, 0x04, 0x81, 0x04, 0x7F, 0x05, 0x01, 0x2C}));
    // Key items are not edited.
    ClickRow(list, 1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(list, 1));
    // Double-clicking a key item opens no edit box.
    EXPECT_EQ(list->EditBox(), nullptr);
}

TEST_F(CMacroRecordDlgTest, MacrosAreRenamedInPlaceAndKeepTheirEvents) {
    OpenWith({MakeRecord(u"alpha", ADownAUpBDown()), MakeRecord(u"beta", {{false, 1, kB}, {true, 1, kB}})});
    CTransparentListBox* list = dialog->MacroList();
    // The double click selects row 0 ("alpha") and opens its name for editing.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(list, 0));
    ASSERT_NE(list->EditBox(), nullptr);
    list->EditBox()->selectAll();
    QTest::keyClicks(list->EditBox(), QStringLiteral("zeta"));
    QTest::keyClick(list->EditBox(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // After the rename, "zeta" is listed after "beta" and stays selected. The working copy at
    // index 1 holds that name and alpha's three events.
    EXPECT_EQ(Names(), (std::vector<QString>{QStringLiteral("beta"), QStringLiteral("zeta")}));
    EXPECT_EQ(list->CurSel(), 1);
    EXPECT_EQ(Events().size(), 3u);
    EXPECT_EQ(MacroName(dialog->Model().workingCopy()[1]), u"zeta");
    EXPECT_EQ(Head(dialog->Model().workingCopy()[1].deviceEvents, 2), (Bytes{0x01, 0x04}));
}

TEST_F(CMacroRecordDlgTest, OkHandsTheEditsOverForBlocksAndFilesAndCancelKeepsTheStore) {
    testing::TempFolder folder;
    const auto keymapPath = folder / "keymap.bin";
    const auto macroPath = folder / "MacroDefine.bin";
    OpenWith({MakeRecord(u"m", ADownAUpBDown())});
    // The macro file is saved once, so the test can show that Cancel leaves it untouched.
    ASSERT_TRUE(SaveMacroFile(macroPath, *store));
    const auto fileBefore = ReadFileBounded(macroPath, 200000).value();

    // Cancel after recording: the store, and so both files, stay as they were.
    Click(kRecordButton);
    Type(Qt::Key_B);
    Click(kRecordButton);
    Click(kCancelButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // memcmp covers the whole store, so any byte changed by recording would fail the test.
    EXPECT_EQ(std::memcmp(store->data(), before->data(), sizeof(MacroStore)), 0);
    EXPECT_EQ(ReadFileBounded(macroPath, 200000).value(), fileBefore);
    // The dialog writes no files itself. The keymap file is only made by CompleteMacroEditing.
    EXPECT_FALSE(std::filesystem::exists(keymapPath));

    // OK after recording: the main window encodes the blocks and saves both files from the store.
    dialog->Open();
    dialog->show();
    Click(kRecordButton);
    Type(Qt::Key_B);
    Click(kRecordButton);
    Click(kOkButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(hook.IsInstalled());
    // On OK the store holds only B's press and release, followed by zeros.
    EXPECT_EQ(StoredDeviceEvents(*store, 0, 6), (Bytes{0x01, 0x05, 0x81, 0x05, 0x00, 0x00}));
    auto configuration = std::make_unique<Configuration>();
    // Encodes the macro blocks into the configuration and saves the keymap and macro files from
    // the store.
    ASSERT_TRUE(CompleteMacroEditing(*store, *configuration, keymapPath, macroPath));
    auto saved = std::make_unique<MacroStore>();
    ASSERT_TRUE(LoadMacroFile(macroPath, *saved));
    EXPECT_EQ(StoredDeviceEvents(*saved, 0, 4), (Bytes{0x01, 0x05, 0x81, 0x05}));
    EXPECT_EQ(std::filesystem::file_size(keymapPath), 204340u);
    const auto block = configuration->image.macroBlock(0);
    // The first macro block carries the same event bytes after one leading byte.
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 8), (Bytes{0x00, 0x01, 0x01, 0x05, 0x81, 0x05, 0x00, 0x00}));
}

TEST_F(CMacroRecordDlgTest, InEnglishItReadsInEnglishAndFitsItsPlaces) {
    testing::EnglishWindows english;
    ASSERT_TRUE(english.installed());
    // Set before OpenWith, because the skin folder is chosen when the dialog is built.
    language = "en";
    OpenWith({});
    EXPECT_EQ(dialog->Skin().Find("MacroManagement.png"),
              ProgramFolderOfThisProcess() / "png" / "en" / "MacroManagement" / "MacroManagement.png");
    const auto tr = [](std::u16string_view text) { return Translated(macro_text::kTextContext, text); };
    // Paints into a recording canvas and checks the drawn labels. Each button caption must lie
    // within its area; kButtonCaptions follow kNewButton in the order of kHotAreas.
    const auto check = [&](const std::string& state) {
        RecordingCanvas canvas;
        dialog->PaintInto(canvas);
        const auto labels = testing::VisibleLabels(canvas.Calls());
        testing::ExpectReadableEnglish(labels, dialog->size(), state);
        for (std::size_t i = 0; i < kButtonCaptions.size(); ++i) {
            testing::ExpectLabelWithin(labels, tr(kButtonCaptions[i].text), kHotAreas[kNewButton + i].rect, state);
        }
        // The record button's caption stays on it; the first line about the delays ends before
        // its check box.
        testing::ExpectLabelWithin(labels,
                                   Translated(macro_text::kTextContext, dialog->Model().recordCaption()),
                                   kHotAreas[kRecordButton].rect, state);
        const Rect& delayBox = kHotAreas[kDelayBox].rect;
        // The first delay line must end left of the check box and stay within 4 px below its
        // bottom.
        testing::ExpectLabelWithin(labels, tr(kDelayLabels[0].text), {0, 0, delayBox.left - 1, delayBox.bottom + 4},
                                   state);
        return labels;
    };
    check("opened");

    // Without a macro there is nothing to record; a new one has an English name.
    Click(kRecordButton);
    EXPECT_EQ(prompts.messages, (std::vector<testing::FakePrompts::Message>{
                                    {"Macro Manager", "Please select a macro to record.\n"}}));
    Click(kNewButton);
    EXPECT_EQ(Names(), std::vector<QString>{QStringLiteral("Macro_001")});
    Click(kRecordButton);
    // Checked again because the record button's caption changed when recording began.
    check("recording");

    // The event list's menu.
    std::vector<std::string> items;
    // This runner lists every item and sub-item of the menu and returns nullptr, so no command
    // runs.
    dialog->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions()) {
            items.push_back(action->text().toStdString());
            if (QMenu* sub = action->menu()) {
                for (QAction* subAction : sub->actions()) {
                    items.push_back(subAction->text().toStdString());
                }
            }
        }
        return nullptr;
    });
    RightClickEvents({});
    EXPECT_EQ(items, (std::vector<std::string>{"Record before", "Record after", "Insert mouse button", "Left button",
                                               "Right button", "Middle button", "Insert delay", "Delete"}));
    // Missed() must report nothing for the whole test.
    EXPECT_EQ(english.Missed(), "");
}

}  // namespace
}  // namespace solvane
