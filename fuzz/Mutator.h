#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace arena::fuzz {

/// A small seeded generator (splitmix64): the same seed gives the same cases on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    /// 0..n-1; n > 0.
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    bool Chance(unsigned percent) { return Below(100) < percent; }

private:
    std::uint64_t m_state;
};

/// The ways a file's text is damaged. Each keeps the rest of the file as it was, so most of the
/// document still reaches the loader past the damage.
enum class TextMutation {
    FlipBytes,     // a few bits flipped anywhere
    Truncate,      // cut short at any byte
    SwapType,      // one JSON value replaced by a value of another kind
    HugeNumber,    // one number replaced by an extreme one (1e308, 2147483648, -2147483649, ...)
    BadUtf8,       // malformed UTF-8 put inside a text
    LongName,      // one text replaced by a name longer than the file system allows
    DeepNesting,   // one value replaced by thousands of nested lists
    DropMember,    // one member of an object removed
    Count
};

const char *NameOf(TextMutation m);

/// `text` damaged by `m`; a mutation that needs JSON falls back to flipping bytes when the text is not JSON.
std::string Mutate(const std::string &text, TextMutation m, Rng &rng);

/// The ways a data folder is damaged besides its files' text.
enum class FileMutation {
    SelfLink,   // a file replaced by a symbolic link to itself
    LinkCycle,  // two files replaced by links to each other
    Count
};

const char *NameOf(FileMutation m);

}  // namespace arena::fuzz
