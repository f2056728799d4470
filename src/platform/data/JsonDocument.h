#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace arena {

struct TextPosition {
    int line = 0;    // 1-based; 0 = unknown
    int column = 0;  // 1-based, in characters (UTF-8 code points)
};

/// A parsed JSON file that remembers where each value starts, found by its JSON pointer
/// ("/children/0/components/1/waitTime"), so a fault found while loading can point at the text.
class JsonDocument {
public:
    /// Parses `text`; on a syntax error returns false and sets `error` and `errorAt`.
    /// Besides JSON, `//` starts a comment that runs to the end of its line (outside strings).
    bool Parse(std::string_view text, std::string &error, TextPosition &errorAt);

    const nlohmann::json &root() const { return m_root; }
    /// The position of the value at `pointer`, or of its nearest enclosing value that is known.
    TextPosition PositionOf(std::string_view pointer) const;

    /// Puts `other` in place of the value at `pointer` (which must exist), keeping its positions and
    /// remembering that the values below `pointer` were written in `file`.
    void Splice(const std::string &pointer, const JsonDocument &other, const std::string &file);
    /// The file the value at `pointer` was written in, when it came from a splice; empty otherwise.
    std::string FileOf(std::string_view pointer) const;

    /// One value's place in the text, in a tree shaped as the document: a parse keeps no pointer text, and
    /// a pointer is walked down the tree only when a fault asks where it is.
    struct Node {
        TextPosition at;
        std::uint32_t firstChild = 0;   // index in m_nodes; 0 (the root, never a child) for none
        std::uint32_t nextSibling = 0;  // the same
        std::uint32_t keyStart = 0;     // a member's key: in m_keys
        std::uint32_t keyLength = 0;
        bool array = false;  // children are items, named by their index
    };

private:
    /// The node at `pointer`, or its nearest enclosing node; `exact` says which.
    std::uint32_t Find(std::string_view pointer, bool &exact) const;

    nlohmann::json m_root;
    std::vector<Node> m_nodes;  // m_nodes[0] is the root value, once parsed
    std::string m_keys;         // members' keys, one after another
    std::unordered_map<std::string, std::string> m_files;  // splice pointer -> file
};

/// The length in bytes of the well-formed UTF-8 sequence starting at `at`, or 0 when there is none.
size_t Utf8SequenceAt(std::string_view text, size_t at);
/// Whether `text` is well-formed UTF-8 (what JSON text must be, and what the state dump can write).
bool IsValidUtf8(std::string_view text);

/// Appends one reference token to a JSON pointer, escaping "~" and "/".
std::string JsonPointerAppend(const std::string &pointer, std::string_view token);
std::string JsonPointerAppend(const std::string &pointer, size_t index);

}  // namespace arena
