#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace arena {

namespace {

struct KindName {
    const char *name;
    WaveKind kind;
};
// In the same order as WaveKind: ReadLayer uses the enum value as an index here to name a kind in
// its message.
constexpr std::array<KindName, 5> kKinds = {{{"noise", WaveKind::Noise},
                                             {"sine", WaveKind::Sine},
                                             {"square", WaveKind::Square},
                                             {"saw", WaveKind::Saw},
                                             {"triangle", WaveKind::Triangle}}};

// Serves only the unknown-key message; what is accepted is decided by the comparisons in
// ReadLayer. A new key has to be added in both places.
constexpr std::array<std::string_view, 10> kLayerKeys = {"kind",   "freq",    "freqEnd",  "duration", "attack",
                                                         "decay",  "volume",  "lowpass",  "highpass", "delay"};
// A decay far longer than the layer holds the level: the way to write a sustained tone.
constexpr float kLongestDecay = 100.0f;  // seconds

constexpr std::array<std::string_view, 5> kTopKeys = {"layers", "volume", "seed", "description", "ducksMusic"};

// Edits between two keys, ignoring case; a typo of one or two letters earns a "did you mean".
size_t Distance(std::string_view a, std::string_view b) {
    // Edit distance with a single row: after pass i, row[j] is the cost of turning the first i
    // letters of `a` into the first j of `b`. "lowpas" against "lowpass" gives 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The cheapest of dropping a letter, adding one, or replacing one; replacing costs
            // nothing when the letters match.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

template <size_t N>
std::string UnknownKey(std::string_view key, const std::array<std::string_view, N> &known) {
    std::string message = "unknown key \"" + std::string(key) + "\"";
    std::string_view best;
    // Starting at 3 admits distances 0 to 2. Zero happens too: "Volume" differs from "volume" only
    // in case. On a tie the earlier key wins.
    size_t bestDistance = 3;
    for (std::string_view k : known)
        if (const size_t d = Distance(key, k); d < bestDistance) bestDistance = d, best = k;
    if (!best.empty()) return message + "; did you mean \"" + std::string(best) + "\"?";
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    return message + " (known: " + list + ")";
}

std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(s));
    return text;
}

/// Walks one recipe document, tracking where it is so every fault can point at its text.
class RecipeReader {
public:
    // Keeps references to all three arguments, so it must not outlive them. The list may already
    // hold faults from other files, hence the count taken at the start.
    RecipeReader(const JsonDocument &doc, const std::string &file, LoadFaults &faults)
        : m_doc(doc), m_file(file), m_faults(faults), m_faultsAtStart(faults.size()) {}

    bool Read(SoundRecipe &out) {
        const nlohmann::json &root = m_doc.root();
        if (!root.is_object()) {
            Fault("a sound recipe is { \"layers\": [ ... ], \"volume\": 1, \"seed\": 1 }");
            return false;
        }
        for (auto it = root.begin(); it != root.end(); ++it) {
            Enter(it.key());
            const nlohmann::json &v = it.value();
            if (it.key() == "layers") ReadLayers(v, out.layers);
            else if (it.key() == "volume") ReadNumber(v, out.volume, 0.0f, 4.0f);
            else if (it.key() == "seed") ReadSeed(v, out.seed);
            else if (it.key() == "ducksMusic") {
                if (!v.is_boolean()) Fault("expected true or false");
                else out.ducksMusic = v.get<bool>();
            } else if (it.key() == "description") {
                if (!v.is_string()) Fault("expected a text in double quotes");
            } else Fault(UnknownKey(it.key(), kTopKeys));
            Leave();
        }
        if (!root.contains("layers")) Fault("a sound recipe needs \"layers\": [ { \"kind\": ..., \"duration\": ... } ]");
        if (m_faults.size() == m_faultsAtStart && out.length() > SoundRecipe::kMaxLength)
            Fault("the sound lasts " + Seconds(out.length()) + "; at most " + Seconds(SoundRecipe::kMaxLength));
        return m_faults.size() == m_faultsAtStart;
    }

private:
    void ReadLayers(const nlohmann::json &v, std::vector<SoundRecipe::Layer> &layers) {
        if (!v.is_array() || v.empty()) return Fault("expected a list of one or more layers [ { ... } ]");
        // Sized up front with defaults, so layers[i] matches entry i of the list even when an
        // earlier entry is faulty.
        layers.assign(v.size(), SoundRecipe::Layer{});
        for (size_t i = 0; i < v.size(); ++i) {
            Enter(i);
            ReadLayer(v[i], layers[i]);
            Leave();
        }
    }

    void ReadLayer(const nlohmann::json &v, SoundRecipe::Layer &layer) {
        if (!v.is_object()) return Fault("expected a layer { \"kind\": \"sine\", \"duration\": 0.2, ... }");
        // Rules that involve several keys wait until the loop is over, because they must not
        // depend on the order of the keys.
        bool hasKind = false, kindOk = false, hasDuration = false, hasFreq = false, hasFreqEnd = false;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string &key = it.key();
            const nlohmann::json &x = it.value();
            Enter(key);
            // Presence counts, not validity: a bad value already has its own fault.
            hasKind |= key == "kind";
            hasFreq |= key == "freq";
            hasFreqEnd |= key == "freqEnd";
            hasDuration |= key == "duration";
            // A bad kind leaves the layer at its default, Sine. kindOk stops that default from
            // causing a second, misleading fault about a missing "freq".
            if (key == "kind") kindOk = ReadKind(x, layer.kind);
            else if (key == "freq") ReadFrequency(x, layer.freq);
            else if (key == "freqEnd") ReadFrequency(x, layer.freqEnd);
            else if (key == "duration") ReadPositive(x, layer.duration);
            else if (key == "attack") ReadNumber(x, layer.attack, 0.0f, SoundRecipe::kMaxLength);
            else if (key == "decay") ReadNumber(x, layer.decay, 0.0f, kLongestDecay);
            else if (key == "volume") ReadNumber(x, layer.volume, 0.0f, 4.0f);
            else if (key == "lowpass") ReadFilter(x, layer.lowpass);
            else if (key == "highpass") ReadFilter(x, layer.highpass);
            else if (key == "delay") ReadNumber(x, layer.delay, 0.0f, SoundRecipe::kMaxLength);
            else Fault(UnknownKey(key, kLayerKeys));
            Leave();
        }
        if (!hasKind) Fault("a layer needs \"kind\" (noise, sine, square, saw or triangle)");
        if (!hasDuration) Fault("a layer needs \"duration\" in seconds");
        if (kindOk && layer.kind != WaveKind::Noise && !hasFreq)
            Fault("a " + std::string(kKinds[static_cast<size_t>(layer.kind)].name) + " layer needs \"freq\" in Hz");
        // Equal ends mean no sweep. A noise layer with neither key keeps 0 for both, which draws a
        // new value every sample.
        if (!hasFreqEnd) layer.freqEnd = layer.freq;
        // Only noise is handled here; the other kinds already got a fault for the missing "freq".
        // Entering the key again makes the fault point at "freqEnd" rather than at the whole
        // layer.
        if (hasFreqEnd && !hasFreq && kindOk && layer.kind == WaveKind::Noise) {
            Enter("freqEnd");
            Fault("a sweep needs \"freq\" to start from");
            Leave();
        }
        // 0 means off, so the two are compared only when both are set. Lowpass 500 with highpass
        // 800 is a fault, and so are equal values.
        if (layer.lowpass > 0.0f && layer.highpass > 0.0f && layer.highpass >= layer.lowpass) {
            Enter("highpass");
            Fault("highpass must be below lowpass, or nothing is left to hear");
            Leave();
        }
    }

    bool ReadKind(const nlohmann::json &v, WaveKind &kind) {
        std::string list;
        // Built before any check because both faults below quote it.
        for (const KindName &k : kKinds) list += (list.empty() ? "" : ", ") + std::string(k.name);
        if (!v.is_string()) {
            Fault("expected a kind in double quotes: " + list);
            return false;
        }
        const std::string name = v.get<std::string>();
        for (const KindName &k : kKinds)
            if (name == k.name) return kind = k.kind, true;
        Fault("unknown kind \"" + name + "\"; expected one of " + list);
        return false;
    }

    // Both limits are allowed, and `out` is written only on success, so a rejected value leaves
    // the default. Since "decay" is read with a minimum of 0, its default of -1 can only mean that
    // the key was left out.
    bool ReadNumber(const nlohmann::json &v, float &out, float min, float max) {
        if (!v.is_number()) {
            Fault("expected a number");
            return false;
        }
        const double x = v.get<double>();
        if (!std::isfinite(x) || x < min || x > max) {
            char text[96];
            std::snprintf(text, sizeof text, "%g is out of range %g..%g", x, static_cast<double>(min),
                          static_cast<double>(max));
            Fault(text);
            return false;
        }
        out = static_cast<float>(x);
        return true;
    }

    bool ReadPositive(const nlohmann::json &v, float &out) {
        // The type is tested first because get<double> throws on a value such as a text. Zero is
        // refused here with its own message, as ReadNumber would let it through.
        if (!v.is_number()) {
            Fault("expected a number");
            return false;
        }
        if (v.get<double>() <= 0.0) {
            Fault("must be more than 0 seconds");
            return false;
        }
        return ReadNumber(v, out, 0.0f, SoundRecipe::kMaxLength);
    }

    bool ReadFrequency(const nlohmann::json &v, float &out) {
        if (!v.is_number()) {
            Fault("expected a number");
            return false;
        }
        // A written 0 is refused even for noise; leaving the key out is how a noise layer asks for
        // a new value every sample.
        if (v.get<double>() <= 0.0) {
            Fault("must be more than 0 Hz");
            return false;
        }
        return ReadNumber(v, out, 0.0f, SoundRecipe::kMaxFrequency);
    }

    // Unlike a pitch, 0 is welcome here: it switches the filter off.
    void ReadFilter(const nlohmann::json &v, float &out) { ReadNumber(v, out, 0.0f, SoundRecipe::kMaxFrequency); }

    void ReadSeed(const nlohmann::json &v, std::uint32_t &seed) {
        // The type test comes first so the conversions cannot throw. 7.0 is refused because JSON
        // stores it as a fraction, and a number too big for long long turns negative and fails the
        // lower limit.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 0xFFFFFFFFll)
            return Fault("expected a whole number 0..4294967295");
        seed = static_cast<std::uint32_t>(v.get<long long>());
    }

    // Notes both lengths before adding to the texts, so Leave can cut them back. Entering
    // "layers", then 1, then "duration" gives the field "layers[1].duration".
    void Enter(std::string_view key) {
        m_stack.push_back({m_pointer.size(), m_field.size()});
        m_pointer = JsonPointerAppend(m_pointer, key);
        if (!m_field.empty()) m_field += '.';
        m_field += key;
    }
    void Enter(size_t index) {
        m_stack.push_back({m_pointer.size(), m_field.size()});
        m_pointer = JsonPointerAppend(m_pointer, index);
        m_field += "[" + std::to_string(index) + "]";
    }
    // Must be paired with each Enter, innermost first. The read methods return early only between
    // a caller's Enter and Leave, so the pairing holds when a value is rejected.
    void Leave() {
        m_pointer.resize(m_stack.back().first);
        m_field.resize(m_stack.back().second);
        m_stack.pop_back();
    }

    void Fault(std::string message) {
        // The position is that of the place entered last, so a fault about a missing key points at
        // the object that lacks it.
        const TextPosition at = m_doc.PositionOf(m_pointer);
        m_faults.push_back({m_file, at.line, at.column, "", "", m_field, std::move(message)});
    }

    const JsonDocument &m_doc;
    const std::string &m_file;
    LoadFaults &m_faults;
    size_t m_faultsAtStart;
    std::string m_pointer;
    std::string m_field;
    // Lengths of m_pointer and m_field before each open Enter.
    std::vector<std::pair<size_t, size_t>> m_stack;
};

}  // namespace

float SoundRecipe::length() const {
    float end = 0.0f;
    // Layers overlap, so the latest end counts, not the sum: one ending at 0.12 and one with delay
    // 0.05 and duration 0.2 give 0.25. No layers give 0.
    for (const Layer &l : layers) end = std::max(end, l.delay + l.duration);
    return end;
}

bool SoundRecipe::Parse(const JsonDocument &doc, const std::string &file, SoundRecipe &out, LoadFaults &faults) {
    // Clears what an earlier read left behind. After a false return `out` may be partly filled and
    // should not be rendered.
    out = SoundRecipe{};
    return RecipeReader(doc, file, faults).Read(out);
}

}  // namespace arena
