// export and import: the whole configuration through a JSON file, byte for byte, and a file
// that is damaged or means nothing refused whole.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "common/AtomicFile.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"
#include "profiles/FolderSnapshot.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::Lines;
using Json = nlohmann::ordered_json;

class TransferCommandsTest : public ::testing::Test {
protected:
    // Each call is one run of the program against the fixture's folder.
    testing::CliOutcome Run(std::vector<std::string> arguments) {
        return testing::RunCliInFolder(folder.path(), std::move(arguments));
    }
    std::vector<std::uint8_t> FileBytes(const char* name) { return testing::FileBytes(folder / name); }
    void Put(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
        // The helper stops here if the atomic write fails.
        ASSERT_TRUE(WriteFileAtomically(path, bytes));
    }
    void PutText(const std::filesystem::path& path, const std::string& text) {
        // The string's characters are passed as raw bytes, with no terminator.
        Put(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // A configuration made with the commands a user runs.
    void MakeConfiguration() {
        // Covers each kind of assignment, two macros with different loop and delay settings, a
        // disabled key and the panel values, so the export fills most of its fields. Slow's 60000
        // ms delay is accepted, while 60001 is refused further down.
        for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
                 {"read"},
                 {"macro", "add", "Copy", "--loop", "3", "+LCtrl", "+C", "-C", "-LCtrl"},
                 {"macro", "add", "Slow", "--delays", "+A", "250ms", "-A", "60000ms", "+MsLB", "-MsLB"},
                 {"assign", "F1", "combo", "LCtrl", "LAlt", "Del"},
                 {"assign", "F2", "macro", "1"},
                 {"assign", "F3", "function", "复制"},
                 {"assign", "F4", "folder", folder.path().string()},
                 {"assign", "Esc", "key", "0x7C"},
                 {"disable", "Caps"},
                 {"light", "--effect", "pattern-2", "--brightness", "9"},
                 {"win-lock", "on"},
                 {"report-rate", "500"}}) {
            const auto outcome = Run(command);
            ASSERT_EQ(outcome.status, 0) << command[0] << ": " << outcome.err;
        }
    }
    Json Exported() {
        // "-" sends the document to standard output; ordered_json keeps the members in the order
        // the program wrote them.
        const auto outcome = Run({"export", "-"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return Json::parse(outcome.out);
    }

    testing::TempFolder folder;
};

TEST_F(TransferCommandsTest, ExportThenImportGivesBackTheSameBytes) {
    MakeConfiguration();
    const auto keymap = FileBytes("keymap.bin");
    const auto macros = FileBytes("MacroDefine.bin");
    const auto exported = Run({"export", (folder / "mine.json").string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const Json document = Json::parse(FileBytes("mine.json"));
    // What the program made says everything in readable fields.
    EXPECT_EQ(document["otherBytes"], (Json{{"keymap.bin", Json::array()}, {"MacroDefine.bin", Json::array()}}));
    EXPECT_EQ(document["lighting"]["effect"], "pattern-2");
    // keys[1] is F1 and holds the combination in the order it was given.
    EXPECT_EQ(document["keys"][1]["assign"], (Json{{"type", "combo"}, {"keys", {"LCtrl", "LAlt", "Del"}}}));
    // A delay belongs to the event after it: in "+A 250ms -A" the release of A carries 250.
    EXPECT_EQ(document["macros"][1]["events"][1], (Json{{"action", "release"}, {"key", "A"}, {"delayMs", 250}}));

    // reset and deleting macro 0 change both files, so the import has to restore each of them.
    ASSERT_EQ(Run({"reset"}).status, 0);
    ASSERT_EQ(Run({"macro", "delete", "0"}).status, 0);
    const auto imported = Run({"import", (folder / "mine.json").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(FileBytes("keymap.bin"), keymap);
    EXPECT_EQ(FileBytes("MacroDefine.bin"), macros);
}

// Bytes no field expresses come back whatever they are; so does a key map the checks pass.
TEST_F(TransferCommandsTest, FilesOfAnyBytesComeBackTheSame) {
    MakeConfiguration();
    const auto made = FileBytes("keymap.bin");
    auto madeMacros = FileBytes("MacroDefine.bin");
    // Sized to macro_file::kSize so the scatter reaches to the end of a full-length file.
    madeMacros.resize(macro_file::kSize);
    // A fixed seed makes every run scatter the same bytes.
    std::mt19937 random(19);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::uint8_t> keymap = made;
        std::vector<std::uint8_t> macros = madeMacros;
        // Scattered bytes, as files of an older program or of a disk fault look: in the macro file
        // after the two macros the keys play; in the image's unused bytes and macro blocks, and in
        // the records of slots that are no keys.
        const auto scatter = [&](std::span<std::uint8_t> bytes) {
            for (auto& byte : bytes) {
                // Each byte is replaced by a random one with odds of 1 in round + 2: about half
                // the bytes in round 0 and a quarter in round 2.
                byte = random() % (round + 2) == 0 ? static_cast<std::uint8_t>(random()) : byte;
            }
        };
        // The first two records hold the macros the keys play, so they stay as made.
        scatter(std::span(macros).subspan(2 * sizeof(MacroRecord)));
        // Image bytes before the report rate step and then those after it, up to the key map
        // block; the report rate byte itself is kept.
        scatter(std::span(keymap).first(image::kReportRateStep));
        scatter(std::span(keymap).subspan(image::kReportRateStep + 1, image::kKeyMapBlock - image::kReportRateStep - 1));
        scatter(std::span(keymap).subspan(image::kMacroBlocks, image::kMacroBlockCount * image::kMacroBlockSize));
        // Records past the first 108 slots.
        scatter(std::span(keymap).subspan(keymap_file::kRecordsOffset + 108 * record::kSize));
        Put(folder / "keymap.bin", keymap);
        Put(folder / "MacroDefine.bin", macros);
        // The export carries the scattered bytes in otherBytes.
        ASSERT_EQ(Run({"export", (folder / "any.json").string()}).status, 0);
        // keymap.bin is filled with 0x11 before the import, so each of its bytes has to come from
        // the document.
        Put(folder / "keymap.bin", std::vector<std::uint8_t>(keymap_file::kSize, 0x11));
        const auto imported = Run({"import", (folder / "any.json").string()});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(FileBytes("keymap.bin"), keymap) << round;
        EXPECT_EQ(FileBytes("MacroDefine.bin"), macros) << round;
    }
}

TEST_F(TransferCommandsTest, AnEditedFileChangesWhatItSaysAndWriteSendsIt) {
    MakeConfiguration();
    Json document = Exported();
    // The effect can be given by its Chinese name; it is then shown as breathing, 0x02.
    document["lighting"]["effect"] = "呼吸";
    document["keys"][0]["assign"] = {{"type", "key"}, {"keys", {"B"}}};
    document["macros"][0]["loop"] = 7;
    PutText(folder / "edited.json", document.dump());
    // With --write the imported configuration is sent to the keyboard at once.
    const auto imported = Run({"import", (folder / "edited.json").string(), "--write"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(Lines(imported.out).back(), "wrote " + (folder / "keymap.bin").string() + " to the keyboard");
    // status exits 0 only when the keyboard matches keymap.bin.
    EXPECT_EQ(Run({"status"}).status, 0);
    EXPECT_NE(Run({"keys"}).out.find("Esc       key B"), std::string::npos);
    EXPECT_EQ(Lines(Run({"light"}).out).at(0), "effect: breathing (呼吸, 0x02)");
    // A fresh export shows that the edited loop count reached the files.
    EXPECT_EQ(Exported()["macros"][0]["loop"], 7);
}

// A key given its own code is written as the document names it (the window would take it for
// the default): the export says the same again, with no other bytes, also where the keyboard's
// default entry differs from the code's (the backslash key).
TEST_F(TransferCommandsTest, AKeyGivenItsOwnCodeComesBackAsNamed) {
    MakeConfiguration();
    Json document = Exported();
    std::vector<std::size_t> edited;
    // Finds the keys in slots 0 and 54 and assigns each one its own name.
    for (std::size_t i = 0; i < document["keys"].size(); ++i) {
        const auto slot = document["keys"][i]["slot"].get<int>();
        if (slot == 0 || slot == 54) {
            document["keys"][i]["assign"] = {{"type", "key"}, {"keys", {document["keys"][i]["name"]}}};
            edited.push_back(i);
        }
    }
    // Both slots must be present in the export.
    ASSERT_EQ(edited.size(), 2u);
    PutText(folder / "edited.json", document.dump());
    const auto imported = Run({"import", (folder / "edited.json").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const Json again = Exported();
    for (const std::size_t i : edited) {
        // Each edited key comes back with its own name, not as the default.
        EXPECT_EQ(again["keys"][i]["assign"], document["keys"][i]["assign"]) << i;
    }
    EXPECT_EQ(again["otherBytes"]["keymap.bin"], Json::array());
}

// An edited field is taken as it is written, whatever the other bytes held for the old value:
// a new launch path is not spliced with the tail of an older, longer one, and a key's entry is
// the one its assignment makes.
TEST_F(TransferCommandsTest, AFieldAlwaysWinsOverTheOtherBytes) {
    MakeConfiguration();
    // A folder whose path is longer than the fixture folder's.
    const auto longer = folder / "a_folder_with_a_much_longer_name_than_the_next";
    std::filesystem::create_directories(longer);
    ASSERT_EQ(Run({"assign", "F4", "folder", longer.string()}).status, 0);
    // Assigning the shorter path after the longer one leaves the longer path's tail in bytes no
    // field covers, and the export keeps that tail in otherBytes.
    ASSERT_EQ(Run({"assign", "F4", "folder", folder.path().string()}).status, 0);
    Json document = Exported();
    ASSERT_FALSE(document["otherBytes"]["keymap.bin"].empty());  // the tail of the longer path
    const std::string edited = "/opt/tools/launch_my_editor_now";
    // keys[4] is F4; its path is replaced whole.
    document["keys"][4]["assign"]["path"] = edited;
    // Esc's entry made a macro the keyboard does not hold, behind a field that says "default".
    document["keys"][0]["assign"] = {{"type", "default"}};
    auto& runs = document["otherBytes"]["keymap.bin"];
    // Key map entries sit 4 bytes apart from offset 792, so this run covers entry 5, at offset
    // 812.
    runs.insert(runs.begin(), Json::array({792 + 4 * 5, "0401c800"}));
    PutText(folder / "edited.json", document.dump());
    const auto imported = Run({"import", (folder / "edited.json").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const Json again = Exported();
    EXPECT_EQ(again["keys"][4]["assign"]["path"], edited);
    EXPECT_EQ(again["keys"][0]["assign"], (Json{{"type", "default"}}));
    // The path field and the default field win over the runs, and no other bytes are left over.
    EXPECT_EQ(again["otherBytes"]["keymap.bin"], Json::array());
    // The path must be followed by two spaces in the keys output, so no old tail is joined to it.
    EXPECT_NE(Run({"keys"}).out.find("F4        folder " + edited + "  "), std::string::npos) << Run({"keys"}).out;
}

// export writes a new file or replaces an earlier export; nothing else it may be pointed at.
TEST_F(TransferCommandsTest, ExportReplacesOnlyAnEarlierExport) {
    MakeConfiguration();
    // Makes a profile so that a profile file exists to point export at.
    ASSERT_EQ(Run({"profile", "new"}).status, 0) << Run({"profile", "list"}).err;
    PutText(folder / "notes.json", "{\"mine\": true}\n");
    PutText(folder / "notes.txt", "shopping list\n");
    // keymap.bin, MacroDefine.bin, a saved profile, a JSON file that is not an export, and a text
    // file.
    for (const auto& target : {folder / "keymap.bin", folder / "MacroDefine.bin", folder / "Configure" / "Profile001.bin",
                               folder / "notes.json", folder / "notes.txt"}) {
        const auto before = testing::FileBytes(target);
        const auto outcome = Run({"export", target.string()});
        // Each one is refused with status 1 and left as it was, byte for byte.
        EXPECT_EQ(outcome.status, 1) << target;
        EXPECT_NE(outcome.err.find("is not an earlier export"), std::string::npos) << outcome.err;
        EXPECT_EQ(testing::FileBytes(target), before) << target;
    }
    const auto mine = folder / "mine.json";
    ASSERT_EQ(Run({"export", mine.string()}).status, 0);
    ASSERT_EQ(Run({"light", "--brightness", "20"}).status, 0);
    // An earlier export is replaced, and the new file carries the new brightness.
    ASSERT_EQ(Run({"export", mine.string()}).status, 0);
    EXPECT_EQ(Json::parse(FileBytes("mine.json"))["lighting"]["brightness"], 20);
    // An export kept with the dotfiles and linked in is written where it is kept.
    std::filesystem::create_directories(folder / "dotfiles");
    std::filesystem::rename(mine, folder / "dotfiles" / "mine.json");
    // mine.json becomes a link to the file in dotfiles.
    std::filesystem::create_symlink(folder / "dotfiles" / "mine.json", mine);
    ASSERT_EQ(Run({"light", "--brightness", "30"}).status, 0);
    ASSERT_EQ(Run({"export", mine.string()}).status, 0);
    // The export is written to the link's target, and mine.json stays a link.
    EXPECT_TRUE(std::filesystem::is_symlink(mine));
    EXPECT_EQ(Json::parse(testing::FileBytes(folder / "dotfiles" / "mine.json"))["lighting"]["brightness"], 30);
}

TEST_F(TransferCommandsTest, ADamagedOrMeaninglessFileIsRefusedWholeNamingTheField) {
    MakeConfiguration();
    const Json good = Exported();
    struct Case {
        std::string name;
        std::string text;
        std::string reason;  // part of the one line of the refusal
    };
    // Makes a document from the good export with one edit applied.
    const auto edited = [&good](auto edit) {
        Json document = good;
        edit(document);
        return document.dump();
    };
    // 100000 levels of nested arrays: well formed, but too deep.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // A keys array of 200000 empty objects, refused for its count.
    std::string huge = R"({"format":"solvane-configuration","version":1,"keys":[)";
    for (int i = 0; i < 200000; ++i) {
        huge += i == 0 ? "{}" : ",{}";
    }
    huge += "]}";
    // Each reason names the field by its path in the document, with dots for members and brackets
    // for indexes, as in keys[1].assign.keys[0].
    const Case cases[] = {
        {"not json", "{\"format\": ", "not JSON"},
        {"cut short", good.dump().substr(0, 5000), "not JSON"},
        {"deep", deep, "nested deeper"},
        {"huge array", edited([&](Json& d) { d["keys"] = Json::parse(huge)["keys"]; }), "keys: holds 200000 items"},
        {"version", edited([](Json& d) { d["version"] = 2; }), "version: version 2 is unknown"},
        {"format", edited([](Json& d) { d["format"] = "other"; }), "format: not solvane-configuration"},
        {"missing", edited([](Json& d) { d.erase("lighting"); }), "lighting: missing"},
        {"unknown field", edited([](Json& d) { d["colour"] = 1; }), "colour: unknown field"},
        {"speed", edited([](Json& d) { d["lighting"]["speed"] = 10; }), "lighting.speed: 10 is out of range"},
        {"negative", edited([](Json& d) { d["lighting"]["brightness"] = -1; }), "lighting.brightness: not a whole number"},
        {"effect", edited([](Json& d) { d["lighting"]["effect"] = "disco"; }), "lighting.effect: unknown effect disco"},
        {"response", edited([](Json& d) { d["keyResponseMs"] = 3; }), "keyResponseMs: 3 is no step"},
        {"rate", edited([](Json& d) { d["reportRateHz"] = 300; }), "reportRateHz: 300 is no report rate"},
        {"key name", edited([](Json& d) { d["keys"][1]["assign"]["keys"][0] = "Hyper"; }),
         "keys[1].assign.keys[0]: unknown key Hyper"},
        {"function", edited([](Json& d) { d["keys"][3]["assign"]["function"] = "fly"; }),
         "keys[3].assign.function: unknown function fly"},
        {"macro 40", edited([](Json& d) { d["keys"][2]["assign"]["macro"] = 40; }),
         "keys[2].assign.macro: macro 40 cannot be played by the keyboard"},
        {"no such macro", edited([](Json& d) { d["keys"][2]["assign"]["macro"] = 5; }),
         "keys[2].assign.macro: there is no macro 5"},
        {"slot twice", edited([](Json& d) { d["keys"][1]["slot"] = 0; }), "keys[1].slot: slot 0 is given twice"},
        {"wrong name", edited([](Json& d) { d["keys"][0]["name"] = "F9"; }), "keys[0].name: F9 is not the name of slot 0"},
        {"event key", edited([](Json& d) { d["macros"][0]["events"][0]["key"] = "0xFF"; }),
         "macros[0].events[0].key: the keyboard cannot play"},
        {"delay", edited([](Json& d) { d["macros"][0]["events"][0]["delayMs"] = 60001; }),
         "macros[0].events[0].delayMs: 60001 is out of range"},
        {"loop", edited([](Json& d) { d["macros"][0]["loop"] = 1000; }), "macros[0].loop: 1000 is out of range"},
        {"other bytes past the end", edited([](Json& d) { d["otherBytes"]["keymap.bin"] = {{204339, "0102"}}; }),
         "otherBytes.keymap.bin[0][1]: runs past the end"},
        {"other bytes not hex", edited([](Json& d) { d["otherBytes"]["MacroDefine.bin"] = {{0, "zz"}}; }),
         "otherBytes.MacroDefine.bin[0][1]: not hexadecimal"},
        // What `assign` refuses.
        {"empty path", edited([](Json& d) { d["keys"][4]["assign"]["path"] = ""; }), "keys[4].assign.path: the path is empty"},
        {"relative path", edited([](Json& d) { d["keys"][4]["assign"]["path"] = "tools/run.sh"; }),
         "keys[4].assign.path: the path is not absolute"},
        {"two lines", edited([](Json& d) { d["keys"][4]["assign"]["path"] = "/opt/run.sh\n/bin/rm"; }),
         "keys[4].assign.path: the path holds a line break"},
        {"a key twice", edited([](Json& d) { d["keys"][1]["assign"]["keys"] = {"A", "A"}; }),
         "keys[1].assign.keys: a combination names each key once: A is named twice"},
        {"a key twice by code", edited([](Json& d) { d["keys"][1]["assign"]["keys"] = {"LCtrl", "A", "0x41"}; }),
         "keys[1].assign.keys: a combination names each key once"},
        // A member given twice would be taken silently, the last one winning.
        {"member twice", "{\"winLock\": true, " + good.dump().substr(1), "winLock: given twice"},
        {"nested member twice",
         edited([](Json&) {}).replace(good.dump().find("\"enabled\""), 0, "\"enabled\":false,"),
         "keys[0].enabled: given twice"},
        // Other bytes give nothing the checks refuse, where the fields let them.
        {"other bytes effect",
         edited([](Json& d) {
             // The field says static, the run puts 0xFF at offset 7450, and the refusal names
             // lighting effect 0xFF: the other bytes are checked too, not only the fields.
             d["lighting"]["effect"] = "static";
             d["otherBytes"]["keymap.bin"] = {{7450, "ff"}};
         }),
         "otherBytes: they give the keyboard what it cannot hold: lighting effect 0xFF"},
        {"other bytes brightness",
         edited([](Json& d) {
             d["lighting"]["brightness"] = 0;
             // 0x63 is 99, refused as a brightness even though the field says 0.
             d["otherBytes"]["keymap.bin"] = {{7452, "63"}};
         }),
         "brightness 99"},
        {"other bytes macro 200 on an unused entry",
         edited([](Json& d) { d["otherBytes"]["keymap.bin"] = {{792 + 4 * 11, "0401c800"}}; }),
         "key map entry 11: macro 200"},
    };
    const auto keymap = FileBytes("keymap.bin");
    const auto macros = FileBytes("MacroDefine.bin");
    // Each case is written to the same file and imported.
    for (const auto& c : cases) {
        const auto file = folder / "bad.json";
        PutText(file, c.text);
        const auto outcome = Run({"import", file.string()});
        // Every refusal gives status 1, one line of error text and nothing on standard output.
        EXPECT_EQ(outcome.status, 1) << c.name;
        EXPECT_EQ(Lines(outcome.err).size(), 1u) << c.name << ": " << outcome.err.substr(0, 300);
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << c.name << ": " << outcome.err.substr(0, 300);
        EXPECT_EQ(outcome.out, "") << c.name;
    }
    // No refused import changed either file.
    EXPECT_EQ(FileBytes("keymap.bin"), keymap);
    EXPECT_EQ(FileBytes("MacroDefine.bin"), macros);

    // Wrong arguments are usage errors.
    EXPECT_EQ(Run({"import"}).status, 2);
    EXPECT_EQ(Run({"export", "a.json", "b.json"}).status, 2);
    EXPECT_EQ(Run({"import", (folder / "missing.json").string()}).status, 1);
}

}  // namespace
}  // namespace solvane
