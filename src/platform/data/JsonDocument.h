#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace arena {

struct TextPosition {
    int line = 0;    // 1-based; 0 = unknown
    int column = 0;  // 1-based, in characters (UTF-8 code points)
};

/// A parsed JSON file that remembers where each value starts, keyed by its JSON pointer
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

private:
    nlohmann::json m_root;
    std::unordered_map<std::string, TextPosition> m_positions;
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
