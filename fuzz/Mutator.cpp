#include "Mutator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace arena::fuzz {

std::uint64_t Rng::Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

const char *NameOf(TextMutation m) {
    switch (m) {
        case TextMutation::FlipBytes: return "flip-bytes";
        case TextMutation::Truncate: return "truncate";
        case TextMutation::SwapType: return "swap-type";
        case TextMutation::HugeNumber: return "huge-number";
        case TextMutation::BadUtf8: return "bad-utf8";
        case TextMutation::LongName: return "long-name";
        case TextMutation::DeepNesting: return "deep-nesting";
        case TextMutation::DropMember: return "drop-member";
        case TextMutation::Count: break;
    }
    return "?";
}

const char *NameOf(FileMutation m) {
    switch (m) {
        case FileMutation::SelfLink: return "self-link";
        case FileMutation::LinkCycle: return "link-cycle";
        case FileMutation::Count: break;
    }
    return "?";
}

namespace {

std::string FlipBytes(std::string text, Rng &rng) {
    if (text.empty()) return "\xff";
    const size_t flips = 1 + rng.Below(4);
    for (size_t i = 0; i < flips; ++i) text[rng.Below(text.size())] ^= static_cast<char>(1u << rng.Below(8));
    return text;
}

constexpr size_t kMaxRewriteDepth = 1000;

/// How deep brackets and braces nest in a JSON text, outside strings; read without recursion.
size_t NestingOf(const std::string &text) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

// Every value of a document, depth first, so one can be picked at random and replaced in place.
void Collect(nlohmann::json &j, std::vector<nlohmann::json *> &out, const std::function<bool(const nlohmann::json &)> &want) {
    if (want(j)) out.push_back(&j);
    if (j.is_structured())
        for (auto &e : j) Collect(e, out, want);
}

nlohmann::json *Pick(nlohmann::json &doc, Rng &rng, const std::function<bool(const nlohmann::json &)> &want) {
    std::vector<nlohmann::json *> all;
    Collect(doc, all, want);
    return all.empty() ? nullptr : all[rng.Below(all.size())];
}

nlohmann::json OtherKind(const nlohmann::json &j, Rng &rng) {
    const nlohmann::json kinds[] = {nullptr, true, 0, 1.5, "text", nlohmann::json::array({1, 2, 3}),
                                    nlohmann::json::object({{"ref", "Nowhere"}}), nlohmann::json::array(), nlohmann::json::object()};
    for (;;) {
        const nlohmann::json &k = kinds[rng.Below(std::size(kinds))];
        if (k.type() != j.type()) return k;
    }
}

const char *const kHugeNumbers[] = {"1e308", "-1e308", "1e39", "-1e39", "2147483647", "-2147483648", "2147483648",
                                    "-2147483649", "4294967296", "9223372036854775807", "18446744073709551615",
                                    "99999999999999999999999", "1e-320", "-0.0", "3.4e38", "1e30", "-1e30", "0"};

const char *const kBadUtf8[] = {"\xff", "\xfe\xfe", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                "\xc3", "\xe6\x97", "\x80", "\xf8\x88\x80\x80\x80"};

constexpr const char *kMarker = "\x01" "fuzz-splice" "\x01";

/// `doc` with the value `at` replaced by raw JSON text `raw` (which nlohmann could not hold as a value).
std::string DumpWithRaw(nlohmann::json &doc, nlohmann::json *at, const std::string &raw) {
    *at = kMarker;
    std::string text = doc.dump(2);
    const std::string quoted = nlohmann::json(kMarker).dump();
    const size_t pos = text.find(quoted);
    if (pos != std::string::npos) text.replace(pos, quoted.size(), raw);
    return text;
}

}  // namespace

std::string Mutate(const std::string &text, TextMutation m, Rng &rng) {
    if (m == TextMutation::FlipBytes) return FlipBytes(text, rng);
    if (m == TextMutation::Truncate) return text.substr(0, text.empty() ? 0 : rng.Below(text.size()));
    if (m == TextMutation::BadUtf8) {
        // Inside a text: right after one of the document's quotes.
        std::vector<size_t> quotes;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '"') quotes.push_back(i);
        std::string out = text;
        const std::string bad = kBadUtf8[rng.Below(std::size(kBadUtf8))];
        out.insert(quotes.empty() ? 0 : quotes[rng.Below(quotes.size())] + 1, bad);
        return out;
    }

    // A text an earlier mutation nested thousands deep is flipped, not parsed and written again: the
    // writer recurses once per level, and under the sanitizers' larger frames that overflows the stack.
    if (NestingOf(text) > kMaxRewriteDepth) return FlipBytes(text, rng);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return FlipBytes(text, rng);
    auto any = [](const nlohmann::json &) { return true; };
    switch (m) {
        case TextMutation::SwapType: {
            nlohmann::json *at = Pick(doc, rng, any);
            *at = OtherKind(*at, rng);
            return doc.dump(2);
        }
        case TextMutation::HugeNumber: {
            nlohmann::json *at = Pick(doc, rng, [](const nlohmann::json &j) { return j.is_number(); });
            if (!at) at = Pick(doc, rng, any);
            return DumpWithRaw(doc, at, kHugeNumbers[rng.Below(std::size(kHugeNumbers))]);
        }
        case TextMutation::LongName: {
            nlohmann::json *at = Pick(doc, rng, [](const nlohmann::json &j) { return j.is_string(); });
            if (!at) at = Pick(doc, rng, any);
            // Past NAME_MAX (255) for one part, or past PATH_MAX (4096) for the whole.
            const bool onePart = rng.Chance(50);
            std::string name;
            if (onePart) name = (at->is_string() ? at->get<std::string>() : std::string("x")) + std::string(300, 'a');
            else
                for (int i = 0; i < 500; ++i) name += "abcdefghi/";
            *at = name;
            return doc.dump(2);
        }
        case TextMutation::DeepNesting: {
            nlohmann::json *at = Pick(doc, rng, any);
            const size_t depth = 300 + rng.Below(20000);
            return DumpWithRaw(doc, at, std::string(depth, '[') + std::string(depth, ']'));
        }
        case TextMutation::DropMember: {
            nlohmann::json *at = Pick(doc, rng, [](const nlohmann::json &j) { return j.is_object() && !j.empty(); });
            if (!at) return FlipBytes(text, rng);
            auto it = at->begin();
            std::advance(it, static_cast<std::ptrdiff_t>(rng.Below(at->size())));
            at->erase(it);
            return doc.dump(2);
        }
        default: return FlipBytes(text, rng);
    }
}

}  // namespace arena::fuzz
