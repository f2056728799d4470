/*
 * Turns a sound name into a shared clip, from a synth recipe or a WAV file, and keeps it in one
 * process-wide cache. Load checks the cache, maps the name to its two possible files, insists that
 * exactly one exists, and stores the clip only on success. ValidateAll sends the files it finds
 * through the same Load, so a check applies the same rules as play and leaves the good sounds
 * cached. One mutex guards the cache.
 */
#include "platform/audio/SoundLibrary.h"

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"
#include "platform/audio/WavReader.h"
#include "platform/data/JsonDocument.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace arena {

namespace {

struct Cache {
    std::mutex mutex;
    // Neither file paths nor sound names normally hold a line break, so it keeps the two halves of
    // the key apart.
    std::map<std::string, AudioClipHandle> clips;  // key: assets folder + "\n" + name
};

Cache &TheCache() {
    // Built on the first call; the language makes that first call safe from several threads.
    static Cache cache;
    return cache;
}

bool ReadFile(const std::filesystem::path &file, std::vector<std::uint8_t> &out) {
    // Binary mode keeps line endings as they are, which WAV data needs and which keeps text
    // positions true to the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// As fault lines name files: "data/sounds/hits/thud.json".
std::string Relative(const std::filesystem::path &file, const std::filesystem::path &assets) {
    return file.lexically_relative(assets.parent_path()).generic_string();
}

AudioClipHandle LoadRecipe(const std::filesystem::path &file, const std::filesystem::path &assets,
                           const std::string &name, std::string &error, LoadFaults &faults) {
    std::vector<std::uint8_t> bytes;
    const std::string rel = Relative(file, assets);
    if (!ReadFile(file, bytes)) {
        error = "cannot read " + rel;
        return nullptr;
    }
    JsonDocument doc;
    std::string parseError;
    TextPosition at;
    if (!doc.Parse(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), parseError, at)) {
        faults.push_back({rel, at.line, at.column, "", "", "", parseError});
        error = "sound \"" + name + "\" is not valid JSON (" + rel + ")";
        return nullptr;
    }
    SoundRecipe recipe;
    // The parser has already added each fault with its position, so `error` only needs to name the
    // sound and its file.
    if (!SoundRecipe::Parse(doc, rel, recipe, faults)) {
        error = "sound \"" + name + "\" has faults (" + rel + ")";
        return nullptr;
    }
    return Synth::Render(recipe, name);
}

AudioClipHandle LoadWav(const std::filesystem::path &file, const std::filesystem::path &assets,
                        const std::string &name, std::string &error) {
    std::vector<std::uint8_t> bytes;
    const std::string rel = Relative(file, assets);
    if (!ReadFile(file, bytes)) {
        error = "cannot read " + rel;
        return nullptr;
    }
    std::string why;
    AudioClipHandle clip = WavReader::Decode(bytes, name, why);
    if (!clip) error = rel + ": " + why;
    return clip;
}

}  // namespace

std::filesystem::path SoundLibrary::FileFor(const std::filesystem::path &assets, const std::string &name,
                                            const char *extension) {
    // A leading slash would make the name an absolute path, which replaces the folder when joined
    // to it. Backslashes and colons are separators and drive marks on Windows, so they are refused
    // on every platform.
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos)
        return {};
    for (const auto &part : std::filesystem::path(name))
        if (part == ".." || part == "." || part.empty()) return {};
    // The extension is added to the text, not swapped in, so a name with a dot keeps it:
    // "ui.click" gives "ui.click.json".
    return assets / "sounds" / (name + extension);
}

AudioClipHandle SoundLibrary::Load(const std::filesystem::path &assets, const std::string &name, std::string &error,
                                   LoadFaults &recipeFaults) {
    Cache &cache = TheCache();
    const std::string key = assets.lexically_normal().generic_string() + "\n" + name;
    // Held through reading and rendering, so two threads asking for the same new sound do not both
    // build it. The mutex is not recursive: nothing called from here on may call Load or Clear.
    std::lock_guard lock(cache.mutex);
    // A hit returns before the disk is looked at, so an edited file is not noticed until Clear.
    if (auto it = cache.clips.find(key); it != cache.clips.end()) return it->second;

    const std::filesystem::path recipe = FileFor(assets, name, ".json");
    const std::filesystem::path wav = FileFor(assets, name, ".wav");
    // Both paths come from the same checks on the name, so testing one covers the other.
    if (recipe.empty()) {
        error = "\"" + name + "\" is not a sound name (folder/name, inside data/sounds)";
        return nullptr;
    }
    const std::string_view view(name);
    if (view.ends_with(".json") || view.ends_with(".wav")) {
        error = "write the sound name without its extension (\"" + name.substr(0, name.rfind('.')) + "\")";
        return nullptr;
    }
    std::error_code ec;
    // With an error code these tests return false instead of throwing when the file cannot be
    // examined.
    const bool haveRecipe = std::filesystem::is_regular_file(recipe, ec);
    const bool haveWav = std::filesystem::is_regular_file(wav, ec);
    AudioClipHandle clip;
    if (haveRecipe && haveWav) {
        error = "sound \"" + name + "\" is both " + Relative(recipe, assets) + " and " + Relative(wav, assets) +
                "; keep one";
    } else if (haveRecipe) {
        clip = LoadRecipe(recipe, assets, name, error, recipeFaults);
    } else if (haveWav) {
        clip = LoadWav(wav, assets, name, error);
    } else {
        error = "sound \"" + name + "\" not found (no " + Relative(recipe, assets) + " or .wav)";
    }
    if (clip) cache.clips.emplace(key, clip);
    return clip;
}

LoadFaults SoundLibrary::ValidateAll(const std::filesystem::path &assets) {
    LoadFaults faults;
    const std::filesystem::path folder = assets / "sounds";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return faults;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path &file = entry.path();
        if (file.extension() != ".json" && file.extension() != ".wav") continue;
        // A name with both files is reported once, through its recipe.
        if (file.extension() == ".wav" && std::filesystem::exists(std::filesystem::path(file).replace_extension(".json"), ec))
            continue;
        // Turns the file back into the name a scene would write: `data/sounds/hits/thud.json`
        // becomes "hits/thud".
        std::filesystem::path rel = file.lexically_relative(folder);
        rel.replace_extension();
        std::string error;
        const size_t before = faults.size();
        if (!Load(assets, rel.generic_string(), error, faults) && faults.size() == before)
            faults.push_back({Relative(file, assets), 0, 0, "", "", "", error});
    }
    // Directory order is unspecified; sorting gives the same report on every machine.
    std::sort(faults.begin(), faults.end(), [](const LoadFault &a, const LoadFault &b) {
        return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
    });
    return faults;
}

void SoundLibrary::Clear() {
    // Waits for a Load in progress. A sound loaded again afterwards is a new clip, even if the old
    // one is still held elsewhere.
    Cache &cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.clips.clear();
}

}  // namespace arena
