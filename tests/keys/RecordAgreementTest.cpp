/*
 * Tests DropRecordsTheKeyMapDoesNotCarry. It compares one key slot's record with the key-map entry
 * of that slot, resets a record whose assignment the key map does not reflect, and returns the
 * slots it reset. Each case starts from a factory key map with default records and stages one kind
 * of assignment on slot 9. The test then checks which slots are dropped, that a dropped record is
 * back to an empty single key, and that the key-map entry is left untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "keys/FunctionCodeTable.h"
#include "keys/KeySlotTable.h"
#include "keys/RecordAgreement.h"

namespace solvane {
namespace {

constexpr std::size_t kSlot = 9;

// A configuration whose key map is the factory one and whose records are all defaults.
std::unique_ptr<Configuration> FactoryConfiguration() {
    auto c = std::make_unique<Configuration>();
    std::ranges::copy(FactoryKeyMap, c->image.keyMapBlock().begin());
    SetDefaultCodes(c->records);
    return c;
}

// Writes the key-map entry that slot kSlot points to, standing for what the keyboard holds for
// that key.
void SetEntry(Configuration& c, const KeyMapEntry& entry) {
    WriteKeyMapEntry(c.image.keyMapBlock(), KeySlotTable[kSlot].entry(), entry);
}

TEST(RecordAgreementTest, OnlyRecordsTheKeyMapDoesNotCarryGoBackToTheDefault) {
    struct Case {
        const char* name;
        std::function<void(Configuration&)> stage;
        bool dropped;
    };
    const KeyMapEntry macro3{{ENTRY_MACRO, 0x01, 3, 0x00}};
    // Each case keeps its record only when the entry in the key map equals what the record
    // implies: the single key it names, the macro entry code it stores, or, for a launch key, the
    // factory entry.
    const Case cases[] = {
        {"a default key", [](Configuration&) {}, false},
        {"a key sent as assigned",
         [](Configuration& c) {
             c.records[kSlot].keyCount = 1;
             c.records[kSlot].keys[0] = 0x41;
             SetEntry(c, SingleKeyEntry(0x41));
         },
         false},
        {"a key assigned but never sent",
         [](Configuration& c) {
             c.records[kSlot].keyCount = 1;
             c.records[kSlot].keys[0] = 0x41;
         },
         true},
        {"a macro key the keyboard plays",
         [&](Configuration& c) {
             c.records[kSlot].kind = KIND_MACRO;
             SetEntryCode(c.records[kSlot], macro3);
             SetEntry(c, macro3);
         },
         false},
        {"a macro key replaced on the keyboard since",
         [&](Configuration& c) {
             c.records[kSlot].kind = KIND_MACRO;
             SetEntryCode(c.records[kSlot], macro3);
             SetEntry(c, SingleKeyEntry(0x42));
         },
         true},
        {"a launch key on its factory entry",
         [](Configuration& c) {
             c.records[kSlot].kind = KIND_LAUNCH_PROGRAM;
             static_cast<void>(SetRecordPath(c.records[kSlot], u"/usr/bin/steam"));
         },
         false},
        {"a launch key the keyboard now sends as another key",
         [](Configuration& c) {
             c.records[kSlot].kind = KIND_LAUNCH_PROGRAM;
             static_cast<void>(SetRecordPath(c.records[kSlot], u"/usr/bin/steam"));
             SetEntry(c, SingleKeyEntry(0x42));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto configuration = FactoryConfiguration();
        c.stage(*configuration);
        // The entry is captured before the call so the check below proves the key map itself is
        // never rewritten.
        const KeyMapEntry held = ReadKeyMapEntry(configuration->image.keyMapBlock(), KeySlotTable[kSlot].entry());
        const auto dropped = DropRecordsTheKeyMapDoesNotCarry(*configuration);
        // The returned list holds the dropped slot indices, here either just kSlot or nothing.
        EXPECT_EQ(dropped, c.dropped ? std::vector<std::size_t>{kSlot} : std::vector<std::size_t>{});
        const KeyAssignment& record = configuration->records[kSlot];
        if (c.dropped) {
            EXPECT_EQ(record.kind, KIND_SINGLE_KEY);
            EXPECT_EQ(record.keyCount, 0);
            EXPECT_TRUE(RecordPath(record).empty());
        }
        // The key map is the keyboard's and stays as it is.
        EXPECT_EQ(ReadKeyMapEntry(configuration->image.keyMapBlock(), KeySlotTable[kSlot].entry()), held);
    }
}

}  // namespace
}  // namespace solvane
