/*
 * Tests ProfileManager against a temporary data folder whose "Configure" subfolder holds one
 * <name>.bin file per profile. The fixture owns the DeviceImage and RecordTable that the manager
 * loads and saves, and a FakePrompts that records every message, question and file dialog and
 * supplies the answers (answerOk, file). A typical test writes files, calls Open to read the
 * folder into manager.list(), then selects or edits a row there. It then runs one On... command
 * and checks the list, the file bytes, the recorded prompts and a SnapshotTree of the whole data
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "keys/KeymapFile.h"
#include "profiles/AutoSwitchRules.h"
#include "profiles/FolderSnapshot.h"
#include "profiles/ProfileManager.h"
#include "profiles/ProfileMessages.h"
#include "support/FakePrompts.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::FileBytes;
using testing::Pattern;
using testing::SnapshotTree;
using Names = std::vector<std::string>;

class ProfileManagerTest : public ::testing::Test {
protected:
    // Profiles can be written with Put before the first Open only because the folder already
    // exists; tests that call remove_all create it again themselves.
    void SetUp() override { std::filesystem::create_directories(folder); }

    // ASSERT_TRUE in a void helper returns only from the helper, so a failed write is reported but
    // the calling test keeps running.
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(WriteFileAtomically(folder / (name + ".bin"), bytes));
    }
    void PutAll(const Names& names) {
        // Each name gets an image-only profile: image::kSize bytes of Pattern seed 0, without the
        // record table.
        for (const auto& name : names) Put(name, Pattern(image::kSize, 0));
    }
    Names Listed() const { return manager.list().items(); }
    void Select(const std::string& name) {
        manager.list().SelectText(name);
        // Streaming the name makes a failed selection show which profile was missing from the
        // list.
        ASSERT_TRUE(manager.list().selection()) << name;
    }
    Status Rename(const std::string& from, const std::string& to) {
        const auto& items = manager.list().items();
        // When `from` is not listed, the index becomes items.size(), one past the last row.
        const auto index = static_cast<std::size_t>(std::find(items.begin(), items.end(), from) - items.begin());
        // The row's text is changed first and OnProfileRenamed receives only its index, so the
        // typed name reaches the manager through the list, as an in-place edit would.
        EXPECT_TRUE(manager.list().AcceptEdit(index, to));
        return manager.OnProfileRenamed(index);
    }
    Names MessageTexts() const {
        Names texts;
        // Captions are dropped, so a comparison checks only the count, order and text of the
        // messages.
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // The bytes a profile holding the in-memory state has.
    std::vector<std::uint8_t> StateBytes() const {
        // The whole-profile layout is the image followed by the raw RecordTable bytes, so the
        // result is image::kSize + sizeof(RecordTable) long. The whole-profile load test expects
        // that to equal keymap_file::kSize.
        std::vector<std::uint8_t> bytes(image.bytes().begin(), image.bytes().end());
        const auto* raw = reinterpret_cast<const std::uint8_t*>(records->data());
        bytes.insert(bytes.end(), raw, raw + sizeof(RecordTable));
        return bytes;
    }
    void FillState(std::uint8_t seed) {
        // One keymap-sized pattern is split: its first image::kSize bytes go to the image and the
        // rest fill the record table, so StateBytes afterwards returns that same pattern.
        const auto bytes = Pattern(keymap_file::kSize, seed);
        std::copy_n(bytes.begin(), image::kSize, image.bytes().begin());
        std::memcpy(static_cast<void*>(records->data()), bytes.data() + image::kSize, sizeof(RecordTable));
    }

    testing::TempFolder data;
    std::filesystem::path folder = data / "Configure";
    DeviceImage image;
    // The manager keeps a reference to *records, so this table is the one every load and save
    // reads and changes.
    std::unique_ptr<RecordTable> records = std::make_unique<RecordTable>();
    testing::FakePrompts prompts;
    // Declared after data, image, records and prompts, so all four are constructed before the
    // manager binds to them; moving this member up would hand it unconstructed objects.
    ProfileManager manager{data.path(), image, *records, prompts};
    // Counts calls of the callback that tests install with setAfterLoad.
    int loads = 0;
};

TEST_F(ProfileManagerTest, ListsSixProfilesAndRecordsASeventhWithoutListingIt) {
    const Names seven{"a", "B", "c", "D", "e", "F", "g"};
    // Run with six and then seven profiles; the folder also holds a directory named dir.bin,
    // notes.txt and UPPER.BIN, and none of these is ever listed.
    for (std::size_t count : {6u, 7u}) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "dir.bin");
        PutAll(Names(seven.begin(), seven.begin() + static_cast<std::ptrdiff_t>(count)));
        ASSERT_TRUE(WriteFileAtomically(folder / "notes.txt", {}));
        ASSERT_TRUE(WriteFileAtomically(folder / "UPPER.BIN", Pattern(image::kSize, 0)));
        manager.Open();
        EXPECT_EQ(Listed(), Names(seven.begin(), seven.begin() + 6)) << count;
        // profileCount counts all seven files even though the list shows six.
        EXPECT_EQ(manager.profileCount(), count);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(manager.pathTable().at(i), folder / (seven[i] + ".bin"));
        }
        // Slot 6 of the path table holds the seventh file when there is one and an empty path
        // otherwise.
        EXPECT_EQ(manager.pathTable().at(6), count == 7 ? folder / "g.bin" : std::filesystem::path());

        // No room for another profile: New says so, Copy says nothing; neither creates a file.
        const auto before = SnapshotTree(data.path());
        prompts.messages.clear();
        // Both rounds expect this failure, so six profiles already leave no room for a new one.
        EXPECT_EQ(manager.OnProfileNew().code(), ErrorCode::InvalidArgument);
        Select("a");
        EXPECT_EQ(manager.OnProfileCopy().code(), ErrorCode::InvalidArgument);
        // Exactly one text: the too-many message came from New, and Copy added none.
        EXPECT_EQ(MessageTexts(), Names{std::string(profile_text::kTooManyProfiles)});
        EXPECT_EQ(prompts.messages[0].caption, profile_text::kCaption);
        EXPECT_EQ(SnapshotTree(data.path()), before);
    }
}

TEST_F(ProfileManagerTest, NewTakesTheFirstFreeDefaultName) {
    struct Case {
        Names existing;
        std::string created;
    };
    // The first unused number from 001 up is taken, so a gap wins over the next number. profile001
    // does not block Profile001, so names are compared with case kept.
    const Case cases[] = {
        {{}, "Profile001"},
        {{"Profile002"}, "Profile001"},
        {{"Profile001", "Profile003"}, "Profile002"},
        {{"Profile001", "Profile002", "Profile003", "Profile004", "Profile005"}, "Profile006"},
        {{"profile001"}, "Profile001"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        PutAll(c.existing);
        manager.Open();
        ASSERT_TRUE(manager.OnProfileNew());
        // A new profile is image-only: image::kSize bytes, all zero.
        EXPECT_EQ(FileBytes(folder / (c.created + ".bin")), std::vector<std::uint8_t>(image::kSize, 0));
        EXPECT_EQ(Listed().size(), c.existing.size() + 1);
        EXPECT_TRUE(manager.list().Contains(c.created)) << c.created;
    }
    // A name whose file exists is no free name, even when the file is not listed.
    std::filesystem::remove_all(folder);
    // A directory named Profile001.bin is never listed, yet it still pushes the new name on to
    // Profile002.
    std::filesystem::create_directories(folder / "Profile001.bin");
    manager.Open();
    ASSERT_TRUE(manager.OnProfileNew());
    EXPECT_EQ(Listed(), Names{"Profile002"});
    EXPECT_TRUE(prompts.messages.empty());
}

// keymap.bin holds launch paths; a user who made it private gets private profiles.
TEST_F(ProfileManagerTest, NewProfilesAndCopiesFollowTheDataFilesMode) {
    ASSERT_TRUE(WriteFileAtomically(data / "keymap.bin", Pattern(keymap_file::kSize, 1)));
    // With keymap.bin at 0600, both the new profile and its copy get the same mode.
    std::filesystem::permissions(data / "keymap.bin", std::filesystem::perms(0600));
    manager.Open();
    ASSERT_TRUE(manager.OnProfileNew());
    Select("Profile001");
    ASSERT_TRUE(manager.OnProfileCopy());
    for (const auto& name : Listed()) {
        EXPECT_EQ(std::filesystem::status(folder / (name + ".bin")).permissions(), std::filesystem::perms(0600))
            << name;
    }
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(ProfileManagerTest, CopiesAreNumberedAndHoldTheSourceBytes) {
    const auto source = Pattern(keymap_file::kSize, 5);
    Put("Profile001", source);
    manager.Open();
    for (int i = 0; i < 3; ++i) {
        Select("Profile001");
        ASSERT_TRUE(manager.OnProfileCopy());
    }
    // A copy is named "复制 " plus the source name; when that name is taken, " 1", then " 2" and so
    // on is appended.
    EXPECT_EQ(Listed(), (Names{"Profile001", "复制 Profile001", "复制 Profile001 1", "复制 Profile001 2"}));
    for (const char* copy : {"复制 Profile001", "复制 Profile001 1", "复制 Profile001 2"}) {
        EXPECT_EQ(FileBytes(folder / (std::string(copy) + ".bin")), source) << copy;
    }
    // A profile made by New copies as one block.
    ASSERT_TRUE(manager.OnProfileNew());
    Select("Profile002");
    ASSERT_TRUE(manager.OnProfileCopy());
    EXPECT_EQ(std::filesystem::file_size(folder / "复制 Profile002.bin"), image::kSize);
    EXPECT_TRUE(prompts.messages.empty());

    // A source that has gone since the list was read is said so, and nothing is created.
    std::filesystem::remove(folder / "复制 Profile002.bin");
    manager.Open();
    // Removed after Open, so the list still shows Profile002 and the selection succeeds.
    std::filesystem::remove(folder / "Profile002.bin");
    Select("Profile002");
    EXPECT_EQ(manager.OnProfileCopy().code(), ErrorCode::FileError);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.starts_with(profile_text::kCannotRead));
    // Profile002 is gone from the list after the failed copy, and no new name was added.
    EXPECT_EQ(Listed(), (Names{"Profile001", "复制 Profile001", "复制 Profile001 1", "复制 Profile001 2"}));
}

TEST_F(ProfileManagerTest, CommandsThatNeedASelectionSaySoAndTouchNothing) {
    PutAll({"A", "B"});
    manager.Open();
    const auto before = SnapshotTree(data.path());
    struct Case {
        // A pointer to a member command, called below as (manager.*c.command)().
        Status (ProfileManager::*command)();
        std::string_view message;
    };
    const Case cases[] = {
        {&ProfileManager::OnProfileCopy, profile_text::kSelectToCopy},
        {&ProfileManager::OnProfileSave, profile_text::kSelectToSave},
        {&ProfileManager::OnProfileLoad, profile_text::kSelectToLoad},
        {&ProfileManager::OnProfileDelete, profile_text::kSelectToDelete},
    };
    for (const auto& c : cases) {
        prompts.messages.clear();
        // Open leaves no row selected, and a Status converts to false when the command failed.
        EXPECT_FALSE((manager.*c.command)());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, c.message);
        EXPECT_EQ(prompts.messages[0].caption, profile_text::kCaption);
    }
    EXPECT_TRUE(prompts.fileDialogs.empty());
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(SnapshotTree(data.path()), before);
}

TEST_F(ProfileManagerTest, TheLastProfileCannotBeDeletedSelectedOrNot) {
    PutAll({"Only"});
    manager.Open();
    for (bool selected : {false, true}) {
        // Deleting is refused both without a selection and with the only row selected.
        manager.list().Select(selected ? std::optional<std::size_t>(0) : std::nullopt);
        prompts.messages.clear();
        EXPECT_FALSE(manager.OnProfileDelete());
        EXPECT_EQ(MessageTexts(), Names{std::string(profile_text::kKeepOneProfile)});
    }
    // The refusal comes before any confirmation question.
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "Only.bin"));
}

TEST_F(ProfileManagerTest, DeleteAsksFirstAndReadsTheFolderAgainEitherWay) {
    PutAll({"A", "B"});
    manager.Open();
    // C.bin is written after the list was read, so only a fresh read of the folder can list it.
    PutAll({"C"});  // made outside the program since the list was read

    Select("A");
    prompts.answerOk = false;
    // Declining the question still counts as success.
    ASSERT_TRUE(manager.OnProfileDelete());
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].caption, profile_text::kCaption);
    EXPECT_EQ(prompts.questions[0].text, profile_text::kConfirmDelete);
    // The declined delete still reread the folder, so C appears, and the selection is cleared.
    EXPECT_EQ(Listed(), (Names{"A", "B", "C"}));
    EXPECT_FALSE(manager.list().selection());

    Select("A");
    prompts.answerOk = true;
    ASSERT_TRUE(manager.OnProfileDelete());
    EXPECT_FALSE(std::filesystem::exists(folder / "A.bin"));
    EXPECT_EQ(Listed(), (Names{"B", "C"}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ProfileManagerTest, RenameOntoAnExistingProfileReplacesIt) {
    Put("A", Pattern(keymap_file::kSize, 1));
    Put("B", Pattern(keymap_file::kSize, 2));
    PutAll({"C"});
    manager.Open();
    // No message is shown: B's bytes are replaced by A's, and the list loses one entry.
    ASSERT_TRUE(Rename("A", "B"));
    EXPECT_FALSE(std::filesystem::exists(folder / "A.bin"));
    EXPECT_EQ(FileBytes(folder / "B.bin"), Pattern(keymap_file::kSize, 1));
    EXPECT_EQ(Listed(), (Names{"B", "C"}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ProfileManagerTest, RenameMovesTheFileAndStripsATypedEnding) {
    struct Case {
        std::string typed;
        Names listed;
        std::string file;
    };
    // One trailing ".bin" is removed from the typed text. "x.bin.bin" lists as "x.bin", while
    // "a.bin.x" keeps its inner ".bin" and gets ".bin" appended for its file.
    const Case cases[] = {
        {"abc.bin", {"abc", "z"}, "abc.bin"},  // the same path: nothing happens
        {"New name", {"New name", "z"}, "New name.bin"},
        {"x.bin.bin", {"x.bin", "z"}, "x.bin.bin"},
        {"a.bin.x", {"a.bin.x", "z"}, "a.bin.x.bin"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Put("abc", Pattern(image::kSize, 4));
        PutAll({"z"});
        manager.Open();
        const auto before = SnapshotTree(data.path());
        ASSERT_TRUE(Rename("abc", c.typed)) << c.typed;
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(FileBytes(folder / c.file), Pattern(image::kSize, 4));
        // Typing "abc.bin" names the same file, so not even a temporary file may appear.
        if (c.file == "abc.bin") {
            EXPECT_EQ(SnapshotTree(data.path()), before);
        } else {
            EXPECT_FALSE(std::filesystem::exists(folder / "abc.bin"));
        }
    }
}

TEST_F(ProfileManagerTest, ANameThatIsNoPlainFileNameChangesNothingAnywhere) {
    ASSERT_TRUE(WriteFileAtomically(data / "x.bin", Pattern(100, 1)));
    ASSERT_TRUE(WriteFileAtomically(data / "keymap.bin", Pattern(keymap_file::kSize, 2)));
    Put("A", Pattern(image::kSize, 3));
    Put("B", Pattern(image::kSize, 4));
    // The directory "a" exists, so "a/b" would name a place inside the profile folder.
    std::filesystem::create_directories(folder / "a");
    const auto before = SnapshotTree(data.path());
    struct Case {
        std::string typed;
        std::string_view message;
    };
    // After the ending is stripped, "...bin" becomes ".." and ".bin" becomes empty, so they fail
    // like those names. 300 characters get a message of their own.
    const Case cases[] = {
        {"../x", profile_text::kInvalidName},   {"../x.bin", profile_text::kInvalidName},
        {"a/b", profile_text::kInvalidName},    {"..\\x", profile_text::kInvalidName},
        {"/tmp/x", profile_text::kInvalidName}, {".", profile_text::kInvalidName},
        {"..", profile_text::kInvalidName},     {"...bin", profile_text::kInvalidName},
        {"", profile_text::kInvalidName},       {".bin", profile_text::kInvalidName},
        {"a\nb", profile_text::kInvalidName},   {std::string(300, 'n'), profile_text::kNameTooLong},
    };
    for (const auto& c : cases) {
        // Each round reopens so that the list again reads A, B before the typed text is put into
        // row A.
        manager.Open();
        prompts.messages.clear();
        const Status status = Rename("A", c.typed);
        EXPECT_EQ(status.code(), ErrorCode::InvalidArgument) << c.typed;
        EXPECT_EQ(MessageTexts(), Names{std::string(c.message)}) << c.typed;
        EXPECT_EQ(Listed(), (Names{"A", "B"})) << c.typed;
        EXPECT_EQ(SnapshotTree(data.path()), before) << c.typed;
    }
}

// "Fail", and then why.
TEST_F(ProfileManagerTest, ARenameThatCannotMoveTheFileShowsFailAndWhyAndKeepsIt) {
    PutAll({"A", "B"});
    // Z.bin is a directory, so renaming A onto it must fail rather than replace it.
    std::filesystem::create_directories(folder / "Z.bin");  // a folder, not a profile
    manager.Open();
    EXPECT_EQ(Rename("A", "Z").code(), ErrorCode::FileError);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // This failure uses the application title as its caption, not the profile caption that the
    // other messages use.
    EXPECT_EQ(prompts.messages[0].caption, profile_text::kApplicationTitle);
    EXPECT_EQ(prompts.messages[0].text, "Fail\ncannot rename " + (folder / "A.bin").string() + " to " +
                                            (folder / "Z.bin").string() + ": it is a folder, not a regular file");
    // A.bin stays in place and the list goes back to A, B.
    EXPECT_TRUE(std::filesystem::exists(folder / "A.bin"));
    EXPECT_EQ(Listed(), (Names{"A", "B"}));
}

TEST_F(ProfileManagerTest, SaveWritesTheSelectedProfileEvenWhenTheDialogIsCancelled) {
    PutAll({"A", "B"});
    FillState(9);
    manager.Open();
    Select("A");
    ASSERT_TRUE(manager.OnProfileSave());
    EXPECT_EQ(FileBytes(folder / "A.bin"), StateBytes());
    // Only the selected profile is written; B keeps its image-only contents.
    EXPECT_EQ(FileBytes(folder / "B.bin"), Pattern(image::kSize, 0));
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    const FileDialogRequest& request = prompts.fileDialogs[0];
    EXPECT_EQ(request.mode, FileDialogMode::Save);
    // The dialog is set up for .bin files, and its start folder is the data folder itself, not
    // Configure.
    EXPECT_EQ(request.fileName, "*.bin");
    EXPECT_EQ(request.filterLabel, "bin Files(*.bin)");
    EXPECT_EQ(request.defaultSuffix, "bin");
    EXPECT_EQ(request.title, "另存为");
    EXPECT_EQ(request.startFolder, data.path());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ProfileManagerTest, SaveExportsToTheChosenFileAndReplacesFilesWhole) {
    PutAll({"A"});
    // A second name for the old file: a file replaced in place would change under it too.
    std::filesystem::create_hard_link(folder / "A.bin", data / "old-A");
    FillState(11);
    manager.Open();
    Select("A");
    prompts.file = data / "export.bin";
    ASSERT_TRUE(manager.OnProfileSave());
    EXPECT_EQ(FileBytes(folder / "A.bin"), StateBytes());
    EXPECT_EQ(FileBytes(data / "export.bin"), StateBytes());
    // The second name still shows the old bytes, so A.bin was replaced by a new file, not
    // rewritten in place.
    EXPECT_EQ(FileBytes(data / "old-A"), Pattern(image::kSize, 0));
    EXPECT_EQ(SnapshotTree(folder).size(), 1u);  // no temporary file left behind
}

TEST_F(ProfileManagerTest, AFailedWriteIsReported) {
    PutAll({"A"});
    manager.Open();
    Select("A");
    // Pointing the export at the data folder makes the write fail after the profile has been
    // saved.
    prompts.file = data.path();  // a folder cannot be replaced by a file
    const Status status = manager.OnProfileSave();
    EXPECT_EQ(status.code(), ErrorCode::FileError);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.starts_with(profile_text::kCannotWrite)) << prompts.messages[0].text;
    // The profile is written before the export is tried, so its new state survives the failed
    // export.
    EXPECT_EQ(FileBytes(folder / "A.bin"), StateBytes());

    // A profile folder that has gone: New says it could not write.
    std::filesystem::remove_all(folder);
    manager.Open();
    EXPECT_EQ(manager.OnProfileNew().code(), ErrorCode::FileError);
    EXPECT_TRUE(prompts.messages.back().text.starts_with(profile_text::kCannotWrite));
    // New does not create a missing profile folder.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(ProfileManagerTest, LoadingAnImageOnlyFileKeepsTheRecordsAndFillsTheProfile) {
    PutAll({"A", "B"});
    FillState(7);
    // A heap copy of the records, compared byte by byte after the load.
    const auto recordsBefore = std::make_unique<RecordTable>(*records);
    const auto loaded = Pattern(image::kSize, 20);
    ASSERT_TRUE(WriteFileAtomically(data / "new.bin", loaded));
    manager.setAfterLoad([this] { ++loads; });
    manager.Open();
    Select("B");
    prompts.file = data / "new.bin";
    ASSERT_TRUE(manager.OnProfileLoad());
    // An image-only file replaces the image and leaves the records as they were. The selected
    // profile then receives the combined state, and the callback runs once.
    EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), image.bytes().begin()));
    EXPECT_EQ(std::memcmp(records.get(), recordsBefore.get(), sizeof(RecordTable)), 0);
    EXPECT_EQ(FileBytes(folder / "B.bin"), StateBytes());
    EXPECT_EQ(FileBytes(folder / "A.bin"), Pattern(image::kSize, 0));
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].mode, FileDialogMode::Open);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ProfileManagerTest, LoadingAWholeProfileReplacesImageAndRecords) {
    PutAll({"A"});
    const auto loaded = Pattern(keymap_file::kSize, 30);
    ASSERT_TRUE(WriteFileAtomically(data / "full.bin", loaded));
    manager.setAfterLoad([this] { ++loads; });
    manager.Open();
    Select("A");
    prompts.file = data / "full.bin";
    ASSERT_TRUE(manager.OnProfileLoad());
    // A keymap-sized file fills both the image and the record table, and it is stored into the
    // selected profile unchanged.
    EXPECT_EQ(StateBytes(), loaded);
    EXPECT_EQ(FileBytes(folder / "A.bin"), loaded);
    EXPECT_EQ(loads, 1);
}

TEST_F(ProfileManagerTest, LoadChangesNothingWhenCancelledOrGivenSomethingElse) {
    PutAll({"A"});
    FillState(3);
    ASSERT_TRUE(WriteFileAtomically(data / "empty.bin", {}));
    ASSERT_TRUE(WriteFileAtomically(data / "short.bin", Pattern(100, 1)));
    ASSERT_TRUE(WriteFileAtomically(data / "long.bin", Pattern(image::kSize + 1, 1)));
    ASSERT_TRUE(WriteFileAtomically(data / "huge.bin", Pattern(keymap_file::kSize + 1, 1)));
    const auto state = StateBytes();
    const auto before = SnapshotTree(data.path());
    manager.setAfterLoad([this] { ++loads; });
    manager.Open();
    struct Case {
        std::optional<std::filesystem::path> chosen;
        std::string_view message;  // empty: none
    };
    // Only sizes of exactly image::kSize or keymap_file::kSize are accepted: 0, 100, image::kSize
    // + 1 and keymap_file::kSize + 1 bytes all get the not-a-profile message. A missing file gets
    // the cannot-read message.
    const Case cases[] = {
        {std::nullopt, ""},
        {data / "empty.bin", profile_text::kNotAProfile},
        {data / "short.bin", profile_text::kNotAProfile},
        {data / "long.bin", profile_text::kNotAProfile},
        {data / "huge.bin", profile_text::kNotAProfile},
        {data / "missing.bin", profile_text::kCannotRead},
    };
    for (const auto& c : cases) {
        Select("A");
        prompts.file = c.chosen;
        prompts.messages.clear();
        const Status status = manager.OnProfileLoad();
        const std::string chosen = c.chosen ? c.chosen->string() : "(cancelled)";
        // A cancelled dialog counts as success and shows nothing; every other case fails with
        // exactly one message.
        EXPECT_EQ(status.ok(), c.message.empty()) << chosen;
        if (c.message.empty()) {
            EXPECT_TRUE(prompts.messages.empty()) << chosen;
        } else {
            ASSERT_EQ(prompts.messages.size(), 1u) << chosen;
            EXPECT_TRUE(prompts.messages[0].text.starts_with(c.message)) << chosen;
        }
        EXPECT_EQ(StateBytes(), state) << chosen;
        EXPECT_EQ(SnapshotTree(data.path()), before) << chosen;
    }
    // No failed or cancelled load runs the after-load callback.
    EXPECT_EQ(loads, 0);
}

// In the window each command holds the data folder while it changes files: while another
// program holds it, nothing is changed and the box says why.
TEST_F(ProfileManagerTest, CommandsWaitForAnotherProgramChangingTheFolder) {
    PutAll({"a", "b"});
    // The manager is given a lock setting with zero milliseconds, so a folder that is already
    // locked makes each command give up at once.
    manager.setFolderLock({nullptr, std::chrono::milliseconds(0)});
    manager.Open();
    // The test itself holds the data folder's lock, standing in for the other program.
    auto other = DataFolderLock::Acquire(data.path());
    ASSERT_TRUE(other);
    const auto before = SnapshotTree(data.path());
    Select("a");
    prompts.file = data / "out.bin";
    using Command = Status (ProfileManager::*)();
    // Load is left out; only commands that change files are run against the held lock.
    for (Command command : {&ProfileManager::OnProfileNew, &ProfileManager::OnProfileCopy,
                            &ProfileManager::OnProfileSave, &ProfileManager::OnProfileDelete}) {
        Select("a");
        EXPECT_EQ((manager.*command)().code(), ErrorCode::Busy);
    }
    EXPECT_EQ(Rename("a", "c").code(), ErrorCode::Busy);
    // Every Busy command left the folder as it was.
    EXPECT_EQ(SnapshotTree(data.path()), before);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_NE(prompts.messages.back().text.find("another program is changing the data folder"), std::string::npos);
}

// The rules of automatic switching follow a renamed profile, and a deleted one takes its rules
// and the default with it.
TEST_F(ProfileManagerTest, RenameAndDeleteCarryTheSwitchingRulesAlong) {
    PutAll({"Game", "Work", "Desk"});
    manager.Open();
    AutoSwitchRules rules;
    ASSERT_TRUE(AddRule(rules, "Barsgame", "Game"));
    ASSERT_TRUE(AddRule(rules, "org.example.Editor", "Work"));
    rules.defaultProfile = "Desk";
    ASSERT_TRUE(SaveAutoSwitchRules(data.path(), rules));
    // The typed ".bin" is stripped here too, so the Game rule now names Play.
    ASSERT_TRUE(Rename("Game", "Play.bin"));
    Select("Desk");
    ASSERT_TRUE(manager.OnProfileDelete());
    auto after = LoadAutoSwitchRules(data.path());
    ASSERT_TRUE(after) << after.status().message();
    EXPECT_EQ(after->rules, (std::vector<AutoSwitchRule>{{"Barsgame", "Play"}, {"org.example.Editor", "Work"}}));
    // Deleting Desk, the default profile, also clears the default.
    EXPECT_EQ(after->defaultProfile, std::nullopt);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ProfileManagerTest, WithoutSwitchingRulesARenameMakesNoRulesFile) {
    PutAll({"Game", "Work"});
    manager.Open();
    ASSERT_TRUE(Rename("Game", "Play"));
    // The rename creates no rules file when there was none.
    EXPECT_FALSE(std::filesystem::exists(AutoSwitchFileIn(data.path())));
}

// The profile is renamed; the rules that could not follow are reported, and their file kept.
TEST_F(ProfileManagerTest, ARenameOverDamagedSwitchingRulesSaysTheRulesDidNotFollow) {
    PutAll({"Game", "Work", "Desk"});
    manager.Open();
    // A truncated start of JSON, which cannot be read as rules.
    const std::vector<std::uint8_t> damaged{'{', '"', 'r'};
    ASSERT_TRUE(WriteFileAtomically(AutoSwitchFileIn(data.path()), damaged));
    const Status renamed = Rename("Game", "Play");
    // The rename itself happened, yet the status reports the rules problem.
    EXPECT_EQ(renamed.code(), ErrorCode::InvalidArgument);
    EXPECT_TRUE(std::filesystem::exists(folder / "Play.bin"));
    // Play now sits between Desk and Work, so the list was read again after the rename.
    EXPECT_EQ(Listed(), (Names{"Desk", "Play", "Work"}));
    EXPECT_EQ(MessageTexts(), Names{std::string(profile_text::kRulesNotFollowed) + renamed.message()});
    // The damaged rules file is left byte for byte as it was.
    EXPECT_EQ(FileBytes(AutoSwitchFileIn(data.path())), damaged);
}

}  // namespace
}  // namespace solvane
