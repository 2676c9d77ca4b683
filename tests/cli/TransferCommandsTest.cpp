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
    testing::CliOutcome Run(std::vector<std::string> arguments) {
        return testing::RunCliInFolder(folder.path(), std::move(arguments));
    }
    std::vector<std::uint8_t> FileBytes(const char* name) { return testing::FileBytes(folder / name); }
    void Put(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
        ASSERT_TRUE(WriteFileAtomically(path, bytes));
    }
    void PutText(const std::filesystem::path& path, const std::string& text) {
        Put(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // A configuration made with the commands a user runs.
    void MakeConfiguration() {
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
    EXPECT_EQ(document["keys"][1]["assign"], (Json{{"type", "combo"}, {"keys", {"LCtrl", "LAlt", "Del"}}}));
    EXPECT_EQ(document["macros"][1]["events"][1], (Json{{"action", "release"}, {"key", "A"}, {"delayMs", 250}}));

    ASSERT_EQ(Run({"reset"}).status, 0);
    ASSERT_EQ(Run({"macro", "delete", "0"}).status, 0);
    const auto imported = Run({"import", (folder / "mine.json").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(FileBytes("keymap.bin"), keymap);
    EXPECT_EQ(FileBytes("MacroDefine.bin"), macros);
}

TEST_F(TransferCommandsTest, FilesOfAnyBytesComeBackTheSame) {
    std::mt19937 random(19);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::uint8_t> keymap(keymap_file::kSize);
        std::vector<std::uint8_t> macros(macro_file::kSize);
        // Mostly zero with scattered bytes, as files of an older program or of a disk fault look.
        for (auto* bytes : {&keymap, &macros}) {
            for (auto& byte : *bytes) {
                byte = random() % (round + 2) == 0 ? static_cast<std::uint8_t>(random()) : 0;
            }
        }
        Put(folder / "keymap.bin", keymap);
        Put(folder / "MacroDefine.bin", macros);
        ASSERT_EQ(Run({"export", (folder / "any.json").string()}).status, 0);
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
    document["lighting"]["effect"] = "呼吸";
    document["keys"][0]["assign"] = {{"type", "key"}, {"keys", {"B"}}};
    document["macros"][0]["loop"] = 7;
    PutText(folder / "edited.json", document.dump());
    const auto imported = Run({"import", (folder / "edited.json").string(), "--write"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(Lines(imported.out).back(), "wrote " + (folder / "keymap.bin").string() + " to the keyboard");
    EXPECT_EQ(Run({"status"}).status, 0);
    EXPECT_NE(Run({"keys"}).out.find("Esc       key B"), std::string::npos);
    EXPECT_EQ(Lines(Run({"light"}).out).at(0), "effect: breathing (呼吸, 0x02)");
    EXPECT_EQ(Exported()["macros"][0]["loop"], 7);
}

TEST_F(TransferCommandsTest, ADamagedOrMeaninglessFileIsRefusedWholeNamingTheField) {
    MakeConfiguration();
    const Json good = Exported();
    struct Case {
        std::string name;
        std::string text;
        std::string reason;  // part of the one line of the refusal
    };
    const auto edited = [&good](auto edit) {
        Json document = good;
        edit(document);
        return document.dump();
    };
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string huge = R"({"format":"solvane-configuration","version":1,"keys":[)";
    for (int i = 0; i < 200000; ++i) {
        huge += i == 0 ? "{}" : ",{}";
    }
    huge += "]}";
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
    };
    const auto keymap = FileBytes("keymap.bin");
    const auto macros = FileBytes("MacroDefine.bin");
    for (const auto& c : cases) {
        const auto file = folder / "bad.json";
        PutText(file, c.text);
        const auto outcome = Run({"import", file.string()});
        EXPECT_EQ(outcome.status, 1) << c.name;
        EXPECT_EQ(Lines(outcome.err).size(), 1u) << c.name << ": " << outcome.err.substr(0, 300);
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << c.name << ": " << outcome.err.substr(0, 300);
        EXPECT_EQ(outcome.out, "") << c.name;
    }
    EXPECT_EQ(FileBytes("keymap.bin"), keymap);
    EXPECT_EQ(FileBytes("MacroDefine.bin"), macros);

    // Wrong arguments are usage errors.
    EXPECT_EQ(Run({"import"}).status, 2);
    EXPECT_EQ(Run({"export", "a.json", "b.json"}).status, 2);
    EXPECT_EQ(Run({"import", (folder / "missing.json").string()}).status, 1);
}

}  // namespace
}  // namespace solvane
