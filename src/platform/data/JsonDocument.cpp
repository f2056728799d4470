#include "platform/data/JsonDocument.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace arena {

// Escaping keeps '/' purely a separator: the token "a/b~c" is appended as "/a~1b~0c". PositionOf
// and FileOf rely on this when they cut a pointer at its last slash.
std::string JsonPointerAppend(const std::string &pointer, std::string_view token) {
    std::string out = pointer;
    out += '/';
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPointerAppend(const std::string &pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

size_t Utf8SequenceAt(std::string_view text, size_t at) {
    auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
    auto continuation = [](unsigned b, unsigned low = 0x80, unsigned high = 0xBF) { return b >= low && b <= high; };
    const unsigned b0 = byte(0);
    if (b0 < 0x80) return at < text.size() ? 1 : 0;
    // Ranges as RFC 3629 gives them: no overlong forms, no surrogates, nothing above U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(byte(1)) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned low = b0 == 0xE0 ? 0xA0 : 0x80, high = b0 == 0xED ? 0x9F : 0xBF;
        return continuation(byte(1), low, high) && continuation(byte(2)) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned low = b0 == 0xF0 ? 0x90 : 0x80, high = b0 == 0xF4 ? 0x8F : 0xBF;
        return continuation(byte(1), low, high) && continuation(byte(2)) && continuation(byte(3)) ? 4 : 0;
    }
    return 0;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

namespace {

// A small recursive-descent reader: nlohmann's parser does not keep value positions, and every
// scene-data fault has to point at its line and column.
class Reader {
public:
    using Node = JsonDocument::Node;

    Reader(std::string_view text, std::vector<Node> &nodes, std::string &keys) : m_text(text), m_nodes(nodes), m_keys(keys) {}

    bool Run(nlohmann::json &out, std::string &error, TextPosition &errorAt) {
        SkipSpace();
        m_nodes.emplace_back();
        if (!Value(out, 0)) {
            error = m_error;
            errorAt = m_errorAt;
            return false;
        }
        SkipSpace();
        if (m_at < m_text.size()) {
            Fail("unexpected text after the end of the document");
            error = m_error;
            errorAt = m_errorAt;
            return false;
        }
        return true;
    }

private:
    // Columns count characters, as an editor shows them: a fault after Chinese text points where it is.
    // The count carries on from the last position asked for, so a long line is walked once.
    TextPosition Here() {
        if (m_countedAt < m_lineStart || m_countedAt > m_at) {
            m_countedAt = m_lineStart;
            m_countedColumn = 1;
        }
        for (; m_countedAt < m_at; ++m_countedAt)
            if ((static_cast<unsigned char>(m_text[m_countedAt]) & 0xC0) != 0x80) ++m_countedColumn;
        return {m_line, m_countedColumn};
    }

    // The first fault wins, since it is the one nearest the cause; later calls made while the
    // recursion unwinds change nothing. When Hex4 rejects a digit of a low surrogate, for
    // instance, String's own "unpaired surrogate" message is dropped. It returns false so that
    // callers can fail and return in one statement.
    bool Fail(std::string message) {
        if (m_error.empty()) {
            m_error = std::move(message);
            m_errorAt = Here();
        }
        return false;
    }

    void SkipSpace() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n') {
                ++m_line;
                m_lineStart = ++m_at;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_at;
            } else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '/') {
                // A note for whoever edits the file, up to the end of its line.
                while (m_at < m_text.size() && m_text[m_at] != '\n') ++m_at;
            } else {
                break;
            }
        }
    }

    // Adds a child node after `previous` (0: as the first child of `parent`) and returns it.
    std::uint32_t Child(std::uint32_t parent, std::uint32_t previous) {
        const auto index = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.emplace_back();
        if (previous) m_nodes[previous].nextSibling = index;
        else m_nodes[parent].firstChild = index;
        return index;
    }

    bool Value(nlohmann::json &out, std::uint32_t node) {
        if (++m_depth > 256) return Fail("nesting deeper than 256 levels");
        m_nodes[node].at = Here();
        bool ok = false;
        if (m_at >= m_text.size()) {
            ok = Fail("unexpected end of the document");
        } else {
            switch (m_text[m_at]) {
                case '{': ok = Object(out, node); break;
                case '[': ok = Array(out, node); break;
                case '"': {
                    std::string s;
                    ok = String(s);
                    if (ok) out = std::move(s);
                    break;
                }
                case 't': ok = Literal("true", out, true); break;
                case 'f': ok = Literal("false", out, false); break;
                case 'n': ok = Literal("null", out, nullptr); break;
                default: ok = Number(out); break;
            }
        }
        --m_depth;
        return ok;
    }

    // Matches a prefix only: in "trueX" the word is accepted here, and the X is refused by the
    // caller, which expects a separator, a closing bracket or the end.
    bool Literal(std::string_view word, nlohmann::json &out, nlohmann::json value) {
        if (m_text.substr(m_at, word.size()) != word) return Fail("unexpected character");
        m_at += word.size();
        out = std::move(value);
        return true;
    }

    // Scans first to find where the number ends and whether it has a fraction or exponent, then
    // converts that slice.
    bool Number(nlohmann::json &out) {
        const size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        bool isFloat = false;
        auto digits = [&] {
            const size_t s = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            return m_at > s;
        };
        if (!digits()) return Fail("unexpected character; a value was expected here");
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            isFloat = true;
            ++m_at;
            if (!digits()) return Fail("a digit must follow the decimal point");
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            isFloat = true;
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
            if (!digits()) return Fail("a digit must follow the exponent");
        }
        const std::string_view num = m_text.substr(start, m_at - start);
        // Whole numbers stay integers while they fit in a long long. On overflow, control falls
        // through to the conversion below, so 9223372036854775808 is stored as a double.
        if (!isFloat) {
            long long v = 0;
            auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
            if (ec == std::errc() && p == num.data() + num.size()) {
                out = v;
                return true;
            }
        }
        // strtod needs a terminating null, which a view into the text does not have, hence the
        // copy.
        out = std::strtod(std::string(num).c_str(), nullptr);
        return true;
    }

    // Splits a code point into six-bit groups from the low end, with the lead byte marking the
    // length. 0x20AC takes the three-byte branch and gives E2 82 AC.
    static void AppendUtf8(std::string &s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Expects m_at just past the 'u' and consumes four digits, highest first: "00e9" gives 0xE9.
    bool Hex4(unsigned &out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            if (m_at >= m_text.size()) return Fail("unfinished \\u escape");
            const char c = m_text[m_at++];
            out <<= 4;
            if (c >= '0' && c <= '9') out |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') out |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') out |= static_cast<unsigned>(c - 'A' + 10);
            else return Fail("bad hex digit in a \\u escape");
        }
        return true;
    }

    bool String(std::string &out) {
        ++m_at;  // opening quote
        while (true) {
            if (m_at >= m_text.size()) return Fail("unterminated string");
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                break;
            }
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character inside a string");
            if (static_cast<unsigned char>(c) >= 0x80) {
                const size_t length = Utf8SequenceAt(m_text, m_at);
                if (length == 0) return Fail("invalid UTF-8 in a text (save the file as UTF-8)");
                out.append(m_text.substr(m_at, length));
                m_at += length;
                continue;
            }
            if (c != '\\') {
                out += c;
                ++m_at;
                continue;
            }
            ++m_at;
            if (m_at >= m_text.size()) return Fail("unterminated string");
            const char e = m_text[m_at++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    const size_t escapeAt = m_at - 2;  // faults point at the backslash
                    auto unpaired = [&] {
                        m_at = escapeAt;
                        return Fail("unpaired surrogate in a \\u escape");
                    };
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return unpaired();
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        unsigned low = 0;
                        if (m_text.substr(m_at, 2) != "\\u") return unpaired();
                        m_at += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return unpaired();
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: return Fail("unknown escape in a string");
            }
        }
        return true;
    }

    bool Object(nlohmann::json &out, std::uint32_t node) {
        out = nlohmann::json::object();
        ++m_at;
        SkipSpace();
        if (m_at < m_text.size() && m_text[m_at] == '}') {
            ++m_at;
            return true;
        }
        std::uint32_t previous = 0;
        while (true) {
            SkipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != '"') return Fail("a key in double quotes was expected");
            std::string key;
            if (!String(key)) return false;
            if (out.contains(key)) return Fail("duplicate key \"" + key + "\"");
            SkipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != ':') return Fail("':' was expected after the key");
            ++m_at;
            SkipSpace();
            nlohmann::json value;
            previous = Child(node, previous);
            m_nodes[previous].keyStart = static_cast<std::uint32_t>(m_keys.size());
            m_nodes[previous].keyLength = static_cast<std::uint32_t>(key.size());
            m_keys += key;
            if (!Value(value, previous)) return false;
            out[key] = std::move(value);
            SkipSpace();
            if (m_at < m_text.size() && m_text[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == '}') {
                ++m_at;
                return true;
            }
            return Fail("',' or '}' was expected");
        }
    }

    bool Array(nlohmann::json &out, std::uint32_t node) {
        out = nlohmann::json::array();
        m_nodes[node].array = true;
        ++m_at;
        SkipSpace();
        if (m_at < m_text.size() && m_text[m_at] == ']') {
            ++m_at;
            return true;
        }
        for (std::uint32_t previous = 0;;) {
            SkipSpace();
            nlohmann::json value;
            previous = Child(node, previous);
            if (!Value(value, previous)) return false;
            out.push_back(std::move(value));
            SkipSpace();
            if (m_at < m_text.size() && m_text[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == ']') {
                ++m_at;
                return true;
            }
            return Fail("',' or ']' was expected");
        }
    }

    std::string_view m_text;
    std::vector<Node> &m_nodes;
    std::string &m_keys;
    size_t m_at = 0;
    size_t m_lineStart = 0;
    int m_line = 1;
    size_t m_countedAt = 0;  // Here() has counted the columns up to this byte
    int m_countedColumn = 1;
    int m_depth = 0;
    std::string m_error;
    TextPosition m_errorAt;
};

}  // namespace

bool JsonDocument::Parse(std::string_view text, std::string &error, TextPosition &errorAt) {
    m_nodes.clear();
    m_keys.clear();
    m_root = nullptr;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from some editors
    Reader reader(text, m_nodes, m_keys);
    return reader.Run(m_root, error, errorAt);
}

std::uint32_t JsonDocument::Find(std::string_view pointer, bool &exact) const {
    exact = false;
    if (m_nodes.empty()) return 0;
    std::uint32_t node = 0;
    std::string token;
    size_t at = 0;
    while (at < pointer.size()) {
        // Each token follows a '/'; "~1" stands for '/' and "~0" for '~' inside one.
        const size_t end = std::min(pointer.find('/', at + 1), pointer.size());
        token.clear();
        for (size_t i = at + 1; i < end; ++i) {
            if (pointer[i] == '~' && i + 1 < end && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
                token += pointer[i + 1] == '0' ? '~' : '/';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        const Node &parent = m_nodes[node];
        std::uint32_t found = 0;
        if (parent.array) {
            // Only the plain decimal form names an item: "01" or "+1" is no index.
            size_t wanted = 0;
            const bool canonical = !token.empty() && (token == "0" || token[0] != '0') &&
                                   std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                                   std::from_chars(token.data(), token.data() + token.size(), wanted).ec == std::errc();
            std::uint32_t child = canonical ? parent.firstChild : 0;
            for (size_t i = 0; child && i < wanted; ++i) child = m_nodes[child].nextSibling;
            found = child;
        } else {
            for (std::uint32_t child = parent.firstChild; child && !found; child = m_nodes[child].nextSibling)
                if (std::string_view(m_keys).substr(m_nodes[child].keyStart, m_nodes[child].keyLength) == token) found = child;
        }
        if (!found) return node;
        node = found;
        at = end;
    }
    exact = true;
    return node;
}

TextPosition JsonDocument::PositionOf(std::string_view pointer) const {
    if (m_nodes.empty() || (!pointer.empty() && pointer.front() != '/')) return {};
    bool exact = false;
    return m_nodes[Find(pointer, exact)].at;
}

void JsonDocument::Splice(const std::string &pointer, const JsonDocument &other, const std::string &file) {
    m_root[nlohmann::json::json_pointer(pointer)] = other.m_root;
    bool exact = false;
    const std::uint32_t target = pointer.empty() || pointer.front() == '/' ? Find(pointer, exact) : 0;
    if (exact && !other.m_nodes.empty()) {
        // The other document's nodes go on the end (its root becomes the target); the target's old
        // children stay in the table, unreachable.
        const auto offset = static_cast<std::uint32_t>(m_nodes.size()) - 1;  // other's node i lands at i + offset
        const auto keyOffset = static_cast<std::uint32_t>(m_keys.size());
        auto moved = [offset](std::uint32_t i) { return i ? i + offset : 0; };
        m_keys += other.m_keys;
        m_nodes.reserve(m_nodes.size() + other.m_nodes.size() - 1);
        for (size_t i = 1; i < other.m_nodes.size(); ++i) {
            Node n = other.m_nodes[i];
            n.firstChild = moved(n.firstChild);
            n.nextSibling = moved(n.nextSibling);
            n.keyStart += keyOffset;
            m_nodes.push_back(n);
        }
        Node &t = m_nodes[target];
        const Node &root = other.m_nodes[0];
        t.at = root.at;
        t.firstChild = moved(root.firstChild);
        t.array = root.array;
    }
    for (const auto &[p, f] : other.m_files) m_files[pointer + p] = f;
    m_files[pointer] = file;
}

// The nearest enclosing splice wins, so a value from a nested include is credited to the inner
// file, not to the one that included it.
std::string JsonDocument::FileOf(std::string_view pointer) const {
    if (m_files.empty()) return {};
    std::string p(pointer);
    while (true) {
        auto it = m_files.find(p);
        if (it != m_files.end()) return it->second;
        const size_t slash = p.rfind('/');
        if (slash == std::string::npos) return {};
        p.resize(slash);
    }
}

}  // namespace arena
