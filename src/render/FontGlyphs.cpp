#include "render/FontGlyphs.h"

#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

namespace arena {

namespace {

// Leading byte first, then six bits per following byte: U+9636 becomes E9 98 B6.
void Encode(unsigned c, std::string &out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool Contains(const std::string &glyphs, unsigned c) {
    for (size_t i = 0; i < glyphs.size();)
        if (FontGlyphs::NextCodepoint(glyphs, i) == c) return true;
    return false;
}

// The loader refuses files nested deeper than this, so nothing below it can reach the screen.
constexpr int kMaxNesting = 256;

void AddStrings(const nlohmann::json &j, std::string &glyphs, int depth = 0) {
    if (j.is_string()) FontGlyphs::Add(j.get_ref<const std::string &>(), glyphs);
    else if ((j.is_array() || j.is_object()) && depth < kMaxNesting)
        for (const auto &v : j) AddStrings(v, glyphs, depth + 1);
}

void AddTexts(const Transform &t, std::string &glyphs) {
    for (const auto &c : t.gameObject().components())
        if (const auto *text = dynamic_cast<const Text *>(c.get())) FontGlyphs::Add(text->text, glyphs);
    for (const Transform *child : t.children()) AddTexts(*child, glyphs);
}

}  // namespace

unsigned FontGlyphs::NextCodepoint(std::string_view s, size_t &i) {
    // The caller must ensure that i is inside the text.
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the leading byte: E9 has two bytes to follow, so the mask is 0x0F
    // and leaves 9.
    unsigned c = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call starts on it and a valid character
        // after a cut-off one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

int FontGlyphs::Add(std::string_view utf8, std::string &glyphs) {
    int added = 0;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned c = NextCodepoint(utf8, i);
        // Each new character is appended at once, so a repeat later in the same text is already
        // found.
        if (c < 0x80 || c == 0xFFFD || Contains(glyphs, c)) continue;
        Encode(c, glyphs);
        ++added;
    }
    return added;
}

void FontGlyphs::AddFromData(const std::filesystem::path &assets, std::string &glyphs) {
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(assets, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->path().extension() != ".json" || !it->is_regular_file(kind)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_discarded()) AddStrings(j, glyphs);
    }
}

void FontGlyphs::AddFromScene(const Scene &scene, std::string &glyphs) {
    for (const Transform *root : scene.roots()) AddTexts(*root, glyphs);
}

}  // namespace arena
