// The profile manager window driven as a user drives it: clicks on its picture, the list's
// menu, the in-place rename, and the message boxes and file dialogs it opens.
#include <gtest/gtest.h>

#include <QContextMenuEvent>

#include <QtTest/QTest>

#include <memory>

#include "FolderSnapshot.h"
#include "ModalAnswers.h"
#include "controls/CEditHelper.h"
#include "controls/QtUserPrompts.h"
#include "controls/SkinFolder.h"
#include "keys/Configuration.h"
#include "keys/KeymapFile.h"
#include "profiles/CConfigureDlg.h"
#include "qt/ProgramFolder.h"
#include "support/EnglishWindows.h"
#include "support/QtTestApplication.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::FileBytes;
using testing::ModalAnswers;
using testing::Pattern;
using testing::ShownWindow;

// The caption expected on every message box built by Message.
const QString kCaption = QStringLiteral(u"配置管理");

// The application comes before the fixture's timers and windows.
struct WithApplication {
    WithApplication() { testing::TestApplication(); }
};

class CConfigureDlgTest : private WithApplication, public ::testing::Test {
protected:
    // Profiles live in the Configure subfolder of the data folder, one file named after each
    // profile with a .bin suffix.
    void SetUp() override { std::filesystem::create_directories(ProfileFolder()); }

    std::filesystem::path ProfileFolder() const { return data.path() / "Configure"; }
    std::filesystem::path ProfileFile(const std::string& name) const {
        // For example "Alpha" maps to Configure/Alpha.bin; names are UTF-8, so a name such as the
        // copy's Chinese name maps to a valid path as well.
        return ProfileFolder() / PathFromUtf8(name + ".bin");
    }

    void WriteProfile(const std::string& name, std::uint8_t seed) {
        // Each profile is filled with a pattern from its own seed, so a test can tell whose bytes
        // ended up in which file, as when Beta is found holding seed 1 after a rename.
        ASSERT_TRUE(WriteFileAtomically(ProfileFile(name), Pattern(keymap_file::kSize, seed)));
    }

    void Open(QRect mainWindow = QRect(100, 80, 997, 636)) {
        // The dialog works on the fixture's configuration image and records, which Save writes out
        // and Load overwrites.
        dialog = std::make_unique<CConfigureDlg>(data.path(), configuration->image,
                                                 configuration->records, prompts, images,
                                                 SkinFolder(ProgramFolderOfThisProcess(), "", language), mainWindow);
        prompts.setOwner(dialog.get());
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    CTransparentListBox& List() { return dialog->List(); }

    QStringList Rows() {
        QStringList rows;
        for (int i = 0; i < List().count(); ++i) {
            rows << List().ItemText(i);
        }
        return rows;
    }

    // The centre of a row's rectangle, in the coordinates of the list's viewport.
    QPoint RowCentre(int row) { return List().visualItemRect(List().item(row)).center(); }

    void ClickRow(int row) {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(row));
    }

    void RightClickList(QPoint at) {
        // The press and the release are sent apart at one viewport point; the tests rely on this
        // opening the profile menu there.
        QTest::mousePress(List().viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(List().viewport(), Qt::RightButton, {}, at);
    }

    // Coordinates are in the dialog's own frame, as the areas painted on its background.
    void Click(int x, int y) { QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, QPoint(x, y)); }

    // Double-clicks `row` and types `text` over its name; the edit stays open.
    void TypeName(int row, const QString& text) {
        // The single click selects the row first, then the double-click opens the in-place edit;
        // the ASSERT ends only this helper.
        ClickRow(row);
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, RowCentre(row));
        ASSERT_NE(List().EditBox(), nullptr) << "the in-place edit did not open";
        List().EditBox()->setText(text);
    }

    static ShownWindow Message(const QString& text, QStringList buttons = {"Ok"}) {
        // Message boxes answered with the default list have just an Ok button.
        return {QStringLiteral("message"), kCaption, text, buttons};
    }

    testing::TempFolder data;
    std::unique_ptr<Configuration> configuration = std::make_unique<Configuration>();
    SkinImageCache images;
    // The desktop's own message boxes and file dialogs, answered by `answers`.
    QtUserPrompts prompts;
    ModalAnswers answers;
    // Declared after the configuration, the prompts and the image cache it uses, so it is
    // destroyed before them.
    std::unique_ptr<CConfigureDlg> dialog;
    std::string language;  // the program's own texts unless a test says otherwise
};

// Rows are sorted without regard to case: Alpha, beta, Profile001, whereas byte order would put
// Profile001 before beta.
TEST_F(CConfigureDlgTest, OpensOverTheMainWindowsCornerShowingTheFolderSorted) {
    WriteProfile("beta", 2);
    WriteProfile("Alpha", 1);
    WriteProfile("Profile001", 3);
    Open(QRect(100, 80, 997, 636));

    const QImage background =
        LoadSkinBitmap(*SkinFolder(ProgramFolderOfThisProcess(), "Config").Find("Config.png"));
    ASSERT_FALSE(background.isNull());
    // As for the rule window, a main window at (100, 80) puts the dialog at (99, 79).
    EXPECT_EQ(dialog->pos(), QPoint(99, 79));
    EXPECT_EQ(dialog->size(), background.size());
    EXPECT_EQ(List().geometry(), QRect(1, 34, 260, 540));
    EXPECT_EQ(Rows(), (QStringList{"Alpha", "beta", "Profile001"}));
    EXPECT_EQ(List().CurSel(), -1) << "opening selects nothing";
}

TEST_F(CConfigureDlgTest, PaintsItsDecorationsAndLetsTheBackgroundShowThroughTheList) {
    WriteProfile("Alpha", 1);
    Open();
    const SkinFolder skin(ProgramFolderOfThisProcess(), "Config");
    const QImage background = LoadSkinBitmap(*skin.Find("Config.png"));
    const QImage close = LoadSkinBitmap(*skin.Find("button-close-normal.png"));
    // The grab is converted to RGB32 so that its pixels compare with the skin images converted the
    // same way.
    const QImage picture = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);

    EXPECT_EQ(picture.copy(QRect(QPoint(247, 10), close.size())),
              close.convertToFormat(QImage::Format_RGB32));
    // The buttons, below their labels.
    for (const auto& [name, at] : {std::pair{"New.png", QPoint(13, 575)}, std::pair{"Delete.png", QPoint(183, 575)}}) {
        const QImage button = LoadSkinBitmap(*skin.Find(name)).convertToFormat(QImage::Format_RGB32);
        // Only the part from row 25 down is compared, since the label is painted over the top; for
        // a button 60 by 50 this is (0, 25, 60, 25), moved to (13, 600) for New.
        const QRect belowLabel(0, 25, button.width(), button.height() - 25);
        EXPECT_EQ(picture.copy(belowLabel.translated(at)), button.copy(belowLabel)) << name;
    }
    int labelInk = 0;
    for (int y = 10; y < 26; ++y) {
        for (int x = 10; x < 42; ++x) {
            // Counts pixels in the 32 by 16 box at (10, 10) that differ from the background; more
            // than 20 means text was drawn.
            labelInk += picture.pixel(x, y) != background.pixel(x, y);
        }
    }
    EXPECT_GT(labelInk, 20) << "the title label \"配置\" is written at (10, 10)";
    // Below the one row the list shows the picture behind it.
    EXPECT_EQ(picture.pixel(130, 300), background.pixel(130, 300));
    EXPECT_NE(picture.copy(1, 34, 100, List().ItemHeight()),
              background.copy(1, 34, 100, List().ItemHeight()))
        << "the row's name is drawn";
}

TEST_F(CConfigureDlgTest, TheCloseAreaStartsAtY11AndEndsAt262And24) {
    Open();
    // (248, 10) lies above the close area and (263, 24) one pixel past its right edge, so neither
    // closes; (262, 24) is inside and accepts the dialog.
    Click(248, 10);
    Click(263, 24);
    EXPECT_TRUE(dialog->isVisible());
    Click(262, 24);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(CConfigureDlgTest, NewTwiceMakesTwoEmptyProfiles) {
    Open();
    // x 13 misses New, while 14 and 79 hit it, so the area spans at least x 14 to 79 and y 576 to
    // 624.
    Click(13, 576);  // just left of the New area
    EXPECT_TRUE(Rows().isEmpty());
    Click(14, 576);
    Click(79, 624);
    EXPECT_EQ(Rows(), (QStringList{"Profile001", "Profile002"}));
    for (const char* name : {"Profile001", "Profile002"}) {
        // Each new profile is image::kSize zero bytes, and making it shows no message.
        EXPECT_EQ(FileBytes(ProfileFile(name)), std::vector<std::uint8_t>(image::kSize, 0)) << name;
    }
    EXPECT_TRUE(answers.shown().empty());
}

// Without a mouse: Tab goes from the list to New, Delete and the close button, Space presses,
// and the menu key opens the profile menu at the selected profile.
TEST_F(CConfigureDlgTest, TheKeyboardAloneMakesCopiesAndCloses) {
    WriteProfile("Profile001", 5);
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Tab from the list reaches painted part 1, New, and Space presses it, adding Profile002.
    QTest::keyClick(&List(), Qt::Key_Tab);
    EXPECT_EQ(dialog->FocusedPart(), 1) << "New";
    QTest::keyClick(dialog.get(), Qt::Key_Space);
    EXPECT_EQ(Rows(), (QStringList{"Profile001", "Profile002"}));

    QTest::keyClick(dialog.get(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), &List());
    List().SetCurSel(0);
    answers.Then(ModalAnswers::Pick(QStringLiteral(u"复制")));
    // A context menu event with the Keyboard reason, as the menu key sends, delivered at once by
    // sendEvent; the menu acts on the selected row.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), List().mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&List(), &menuKey);
    EXPECT_EQ(Rows(), (QStringList{"Profile001", "Profile002", QStringLiteral(u"复制 Profile001")}));

    // The window is made active again after the menu before the Tab walk.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    List().setFocus();
    for (int i = 0; i < 3; ++i) {
        // From the list, three Tabs pass New and Delete and reach part 0, the close button, which
        // Return then presses.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(dialog->FocusedPart(), 0) << "the close button";
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CConfigureDlgTest, CopyFromTheListsMenuCopiesTheSelectedProfile) {
    WriteProfile("Profile001", 5);
    Open();
    ClickRow(0);
    answers.Then(ModalAnswers::Pick(QStringLiteral(u"复制")));
    RightClickList(RowCentre(0));

    EXPECT_EQ(answers.shown(),
              (std::vector<ShownWindow>{{"menu", "profile", {},
                                         {QStringLiteral(u"新建"), QStringLiteral(u"复制"),
                                          QStringLiteral(u"保存"), QStringLiteral(u"加载"),
                                          QStringLiteral(u"删除")}}}));
    EXPECT_EQ(Rows(), (QStringList{"Profile001", QStringLiteral(u"复制 Profile001")}));
    // The copy holds the same seed-5 bytes as the original.
    EXPECT_EQ(FileBytes(ProfileFile("复制 Profile001")), Pattern(keymap_file::kSize, 5));
}

TEST_F(CConfigureDlgTest, WhereTheWindowOffersAutomaticSwitchingTheMenuEndsWithIt) {
    WriteProfile("Profile001", 5);
    Open();
    int opened = 0;
    // Setting this callback adds the automatic switching entry as the menu's last item; choosing
    // it calls the callback once and runs no profile command.
    dialog->setOpenAutoSwitch([&] { ++opened; });
    answers.Then(ModalAnswers::Pick(QStringLiteral(u"自动切换…")));
    RightClickList(RowCentre(0));
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].items.back(), QStringLiteral(u"自动切换…"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Rows(), QStringList{"Profile001"}) << "no profile command ran";
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(CConfigureDlgTest, TheMenuActsOnTheProfileRightClicked) {
    WriteProfile("Alpha", 1);
    WriteProfile("Beta", 2);
    Open();
    ClickRow(0);
    answers.Then(ModalAnswers::Pick(QStringLiteral(u"删除")));
    answers.Then(ModalAnswers::Press(QMessageBox::Ok));
    // Row 0 is selected but row 1 is under the pointer; the menu deletes row 1, and Ok answers the
    // confirmation.
    RightClickList(RowCentre(1));
    EXPECT_EQ(Rows(), (QStringList{"Alpha"})) << "Beta, under the pointer, was deleted";
    EXPECT_TRUE(std::filesystem::exists(ProfileFile("Alpha")));
}

TEST_F(CConfigureDlgTest, TheMenuOpensOverAnEmptyPartOfTheListButNotOverTheEdit) {
    WriteProfile("Alpha", 1);
    WriteProfile("Beta", 2);
    Open();
    answers.Then(ModalAnswers::Pick(QStringLiteral(u"加载")));
    answers.Then(ModalAnswers::Press(QMessageBox::Ok));
    // (130, 400) is below both rows, and the menu still opens there; with no row selected, Load
    // only shows its message.
    RightClickList(QPoint(130, 400));
    ASSERT_EQ(answers.shown().size(), 2u);
    EXPECT_EQ(answers.shown()[0].kind, "menu");
    EXPECT_EQ(answers.shown()[1], Message(QStringLiteral(u"请选择一个配置文件打开\n")))
        << "nothing is selected, so Load says so";

    answers.Clear();
    TypeName(0, QStringLiteral("Alphabet"));
    const QPoint overEdit = List().EditBox()->geometry().center();
    QTest::mousePress(List().EditBox(), Qt::RightButton, {}, List().EditBox()->rect().center());
    QTest::mouseRelease(List().EditBox(), Qt::RightButton, {}, List().EditBox()->rect().center());
    // While the in-place edit is open, no profile menu opens, whether the right click is on the
    // edit or at its place in the list.
    RightClickList(overEdit);
    EXPECT_TRUE(answers.shown().empty()) << "the profile menu does not open over the edit";
}

TEST_F(CConfigureDlgTest, EnterAcceptsARenameOntoAnotherNameAndKeepsTheDialogOpen) {
    WriteProfile("Alpha", 1);
    WriteProfile("Beta", 2);
    Open();
    TypeName(0, QStringLiteral("Beta"));
    // Renaming onto an existing name is accepted: Alpha's bytes replace Beta's and one row
    // remains.
    QTest::keyClick(List().EditBox(), Qt::Key_Return);

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(List().EditBox(), nullptr);
    EXPECT_EQ(Rows(), (QStringList{"Beta"}));
    EXPECT_FALSE(std::filesystem::exists(ProfileFile("Alpha")));
    EXPECT_EQ(FileBytes(ProfileFile("Beta")), Pattern(keymap_file::kSize, 1))
        << "Beta now holds what Alpha held";

    // Return on the list and Enter on the dialog are both pressed, and neither closes it or shows
    // anything.
    QTest::keyClick(&List(), Qt::Key_Return);
    QTest::keyClick(dialog.get(), Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible()) << "Enter never closes the dialog";
    EXPECT_TRUE(answers.shown().empty());
}

TEST_F(CConfigureDlgTest, EscapeCancelsAnOpenRenameAndOtherwiseClosesTheDialog) {
    WriteProfile("Alpha", 1);
    Open();
    // The snapshot taken before the edit must match the one after closing, so nothing on disk
    // changed.
    const auto before = testing::SnapshotTree(data.path());
    TypeName(0, QStringLiteral("Omega"));
    // The first Escape closes only the edit; the second closes the dialog as rejected.
    QTest::keyClick(List().EditBox(), Qt::Key_Escape);
    EXPECT_EQ(List().EditBox(), nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Rows(), (QStringList{"Alpha"}));

    QTest::keyClick(&List(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(testing::SnapshotTree(data.path()), before);
}

TEST_F(CConfigureDlgTest, ClosingWithARenameOpenKeepsTheTypedName) {
    WriteProfile("Alpha", 1);
    Open();
    TypeName(0, QStringLiteral("Omega"));
    // (255, 18) is inside the close area; closing commits the typed name, so Alpha.bin becomes
    // Omega.bin.
    Click(255, 18);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(std::filesystem::exists(ProfileFile("Omega")));
    EXPECT_FALSE(std::filesystem::exists(ProfileFile("Alpha")));
}

TEST_F(CConfigureDlgTest, AClickOnNewWithARenameOpenRenamesFirst) {
    WriteProfile("Alpha", 1);
    WriteProfile("Zeta", 2);
    Open();
    TypeName(1, QStringLiteral("Zed"));
    // (40, 600) is in New. The open rename is committed first, then Profile001 is made; it sorts
    // between Alpha and Zeta and takes row 1, the row being edited.
    Click(40, 600);
    dialog->close();
    EXPECT_EQ(FileBytes(ProfileFile("Zed")), Pattern(keymap_file::kSize, 2));
    EXPECT_EQ(FileBytes(ProfileFile("Profile001")), std::vector<std::uint8_t>(image::kSize, 0))
        << "the new profile, which sorts before the edited one, is not renamed";
    EXPECT_FALSE(std::filesystem::exists(ProfileFile("Zeta")));
}

TEST_F(CConfigureDlgTest, DeleteKeepsTheLastProfileAndAsksBeforeRemovingAnother) {
    WriteProfile("Alpha", 1);
    Open();
    ClickRow(0);
    answers.Then(ModalAnswers::Press(QMessageBox::Ok));
    // (184, 576) is in Delete; with only one profile it is refused with a message, and Alpha
    // stays.
    Click(184, 576);
    EXPECT_EQ(answers.shown(),
              (std::vector<ShownWindow>{Message(QStringLiteral(u"请至少保留一个配置文件\n"))}));
    EXPECT_TRUE(std::filesystem::exists(ProfileFile("Alpha")));

    WriteProfile("Beta", 2);
    // Closing and opening again makes the dialog read the folder once more, now with Beta.
    dialog->close();
    Open();
    answers.Clear();
    ClickRow(1);
    answers.Then(ModalAnswers::Press(QMessageBox::Cancel));
    // (249, 624) is in Delete; Cancel keeps both rows, and the list, read again, has no selection.
    Click(249, 624);
    EXPECT_EQ(answers.shown(),
              (std::vector<ShownWindow>{Message(QStringLiteral(u"删除当前配置文件吗"), {"Ok", "Cancel"})}));
    EXPECT_EQ(Rows(), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(List().CurSel(), -1) << "the list was read again";

    ClickRow(1);
    answers.Then(ModalAnswers::Press(QMessageBox::Ok));
    Click(200, 600);
    EXPECT_EQ(Rows(), (QStringList{"Alpha"}));
    EXPECT_FALSE(std::filesystem::exists(ProfileFile("Beta")));
    // Every queued answer was used.
    EXPECT_EQ(answers.unanswered(), 0u);
}

TEST_F(CConfigureDlgTest, SaveAndLoadAskForBinFilesStartingInTheDataFolder) {
    WriteProfile("Profile001", 1);
    // The configuration is changed before Open, so Save has something to write and Load has
    // something to bring back.
    configuration->image.bytes()[100] = 0x5A;
    configuration->records[7].kind = 0x42;
    Open();
    const std::filesystem::path exported = data.path() / "export.bin";

    ClickRow(0);
    answers.Then(ModalAnswers::Pick(QStringLiteral(u"保存")));
    answers.Then(ModalAnswers::Choose(exported));
    RightClickList(RowCentre(0));
    ASSERT_EQ(answers.shown().size(), 2u);
    const ShownWindow& saveDialog = answers.shown()[1];
    EXPECT_EQ(saveDialog.kind, "file");
    // The file dialog starts in the data folder and offers only .bin files.
    EXPECT_EQ(saveDialog.text, QString::fromStdU16String(data.path().u16string()));
    EXPECT_EQ(saveDialog.items, QStringList{"bin Files(*.bin)"});
    const std::vector<std::uint8_t> saved = FileBytes(exported);
    EXPECT_EQ(saved.size(), keymap_file::kSize);
    // The export must match the profile's file byte for byte, at keymap_file::kSize.
    EXPECT_EQ(FileBytes(ProfileFile("Profile001")), saved);

    // Another state in memory; loading the export brings the saved one back.
    configuration->image.bytes()[100] = 0;
    configuration->records[7].kind = 0;
    answers.Clear();
    ClickRow(0);
    answers.Then(ModalAnswers::Pick(QStringLiteral(u"加载")));
    answers.Then(ModalAnswers::Choose(exported));
    RightClickList(RowCentre(0));
    ASSERT_EQ(answers.shown().size(), 2u);
    EXPECT_EQ(answers.shown()[1].text, QString::fromStdU16String(data.path().u16string()));
    // Loading the export restores both changed values in the configuration.
    EXPECT_EQ(configuration->image.bytes()[100], 0x5A);
    EXPECT_EQ(configuration->records[7].kind, 0x42);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(CConfigureDlgTest, InEnglishItReadsInEnglishAndFitsItsPlaces) {
    testing::EnglishWindows english;
    ASSERT_TRUE(english.installed());
    language = "en";
    WriteProfile("Profile001", 5);
    Open();
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Profile Manager");
    // With the language set to "en", skin images come from png/en/Config under the program folder.
    EXPECT_EQ(dialog->Skin().Find("Config.png"), ProgramFolderOfThisProcess() / "png" / "en" / "Config" / "Config.png");
    RecordingCanvas canvas;
    dialog->PaintInto(canvas);
    const auto labels = testing::VisibleLabels(canvas.Calls());
    testing::ExpectReadableEnglish(labels, dialog->size(), "profile manager");
    // The title must fit left of the close area and within the top 30 pixels.
    testing::ExpectLabelWithin(labels, QStringLiteral("Profiles"), {0, 0, configure_layout::kCloseArea.left - 1, 30},
                               "title");
    testing::ExpectLabelWithin(labels, QStringLiteral("New"), configure_layout::kNewArea, "new");
    testing::ExpectLabelWithin(labels, QStringLiteral("Delete"), configure_layout::kDeleteArea, "delete");

    // The menu, a copy's name and the export dialog speak English.
    ClickRow(0);
    answers.Then(ModalAnswers::Pick(QStringLiteral("Copy")));
    RightClickList(RowCentre(0));
    EXPECT_EQ(answers.shown(), (std::vector<ShownWindow>{{"menu", "profile", {}, {"New", "Copy", "Save", "Load", "Delete"}}}));
    // "Copy of Profile001" sorts before "Profile001", since C comes before P, so the original is
    // now row 1.
    EXPECT_EQ(Rows(), (QStringList{"Copy of Profile001", "Profile001"}));
    answers.Clear();
    ClickRow(1);
    answers.Then(ModalAnswers::Pick(QStringLiteral("Save")));
    // The Save As dialog is cancelled, so nothing is exported.
    answers.Then(ModalAnswers::Cancel());
    RightClickList(RowCentre(1));
    ASSERT_EQ(answers.shown().size(), 2u);
    EXPECT_EQ(answers.shown()[1].caption.toStdString(), "Save As");
    EXPECT_EQ(answers.shown()[1].items, QStringList{"Profiles (*.bin)"});
    answers.Clear();
    // Delete's confirmation is answered with Cancel, so the profiles stay.
    answers.Then(ModalAnswers::Press(QMessageBox::Cancel));
    Click(200, 600);  // Delete
    EXPECT_EQ(answers.shown(), (std::vector<ShownWindow>{{"message", "Profile Manager", "Delete the selected profile?",
                                                          {"Ok", "Cancel"}}}));
    EXPECT_EQ(english.Missed(), "");
}

}  // namespace
}  // namespace solvane
