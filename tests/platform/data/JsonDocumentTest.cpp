// Where a value of a parsed file starts, found by its JSON pointer: what every data fault's line and
// column come from, in a file of its own and after another file is spliced in.
#include "platform/data/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace arena {
namespace {

// Line 1 is the opening brace; each value's column is where its first character stands.
constexpr const char *kText = R"({
  "name": "crate",
  "a/b": 1, "~x": [10, 20,
     30],
  "children": [ { "id": "早上好", "v": true }, {} ],
  "": { "deep": { "deeper": null } }
})";

struct Case {
    const char *pointer;
    int line, column;
};

TEST(JsonDocumentPositions, EveryPointerFindsItsValueOrItsNearestEnclosingOne) {
    JsonDocument doc;
    std::string error;
    TextPosition errorAt;
    ASSERT_TRUE(doc.Parse(kText, error, errorAt)) << error;
    const Case cases[] = {
        {"", 1, 1},
        {"/name", 2, 11},
        {"/a~1b", 3, 10},            // "/" in a key is written ~1
        {"/~0x", 3, 19},             // and "~" is ~0
        {"/~0x/0", 3, 20},
        {"/~0x/1", 3, 24},
        {"/~0x/2", 4, 6},            // on the next line
        {"/~0x/3", 3, 19},           // past the end: the array
        {"/~0x/01", 3, 19},          // not the plain form of an index
        {"/~0x/-", 3, 19},
        {"/children/0/id", 5, 25},
        {"/children/0/v", 5, 37},    // columns count characters, not bytes, after the Chinese text
        {"/children/1", 5, 45},
        {"/children/1/missing", 5, 45},
        {"/children/0/id/deeper", 5, 25},
        {"/nothing/at/all", 1, 1},
        {"//deep/deeper", 6, 29},    // the empty key
        {"/a/b", 1, 1},              // unescaped: a key "a", which there is not
        {"name", 0, 0},              // not a pointer
    };
    for (const Case &c : cases) {
        const TextPosition at = doc.PositionOf(c.pointer);
        EXPECT_EQ(at.line, c.line) << c.pointer;
        EXPECT_EQ(at.column, c.column) << c.pointer;
    }
}

TEST(JsonDocumentPositions, ASplicedFileBringsItsOwnPositionsAndName) {
    JsonDocument doc, part;
    std::string error;
    TextPosition errorAt;
    ASSERT_TRUE(doc.Parse("{ \"a\": 1,\n  \"inc\": { \"old\": [1, 2] },\n  \"b\": 2 }", error, errorAt)) << error;
    ASSERT_TRUE(part.Parse("\n\n   [ { \"k\": 5 },\n 7 ]", error, errorAt)) << error;
    doc.Splice("/inc", part, "parts/p.json");

    EXPECT_EQ(doc.root()["inc"][0]["k"], 5);
    const Case cases[] = {
        {"/inc", 3, 4},      // the spliced file's root, where it stands in its own file
        {"/inc/0/k", 3, 13},
        {"/inc/1", 4, 2},
        {"/inc/old", 3, 4},  // what was there before is gone
        {"/inc/2", 3, 4},
        {"/b", 3, 8},        // the rest keep theirs
        {"/a", 1, 8},
    };
    for (const Case &c : cases) {
        const TextPosition at = doc.PositionOf(c.pointer);
        EXPECT_EQ(at.line, c.line) << c.pointer;
        EXPECT_EQ(at.column, c.column) << c.pointer;
    }
    EXPECT_EQ(doc.FileOf("/inc/0/k"), "parts/p.json");
    EXPECT_EQ(doc.FileOf("/inc"), "parts/p.json");
    EXPECT_EQ(doc.FileOf("/b"), "");

    // A splice into a splice: positions from the innermost file, names through both.
    JsonDocument inner;
    ASSERT_TRUE(inner.Parse("{\n\"z\": 0 }", error, errorAt)) << error;
    part.Splice("/0", inner, "parts/q.json");
    JsonDocument outer;
    ASSERT_TRUE(outer.Parse("{ \"x\": null }", error, errorAt)) << error;
    outer.Splice("/x", part, "parts/p.json");
    EXPECT_EQ(outer.PositionOf("/x/0/z").line, 2);
    EXPECT_EQ(outer.PositionOf("/x/0/z").column, 6);
    EXPECT_EQ(outer.PositionOf("/x/1").line, 4);
    EXPECT_EQ(outer.FileOf("/x/0/z"), "parts/q.json");
    EXPECT_EQ(outer.FileOf("/x/1"), "parts/p.json");
}

}  // namespace
}  // namespace arena
