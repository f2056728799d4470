#include "platform/audio/SoundLibrary.h"

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"
#include "platform/audio/WavReader.h"
#include "platform/data/DataFiles.h"
#include "platform/data/JsonDocument.h"

#include <algorithm>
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

// As fault lines name files: "data/sounds/hits/thud.json".
std::string Relative(const std::filesystem::path &file, const std::filesystem::path &assets) {
    return DataFiles::NameOf(file, assets);
}

bool ReadFile(const std::filesystem::path &file, const std::filesystem::path &assets, std::string &out,
              std::string &error) {
    std::string why;
    switch (DataFiles::Read(file, out, why)) {
        case DataFiles::Status::Ok: return true;
        case DataFiles::Status::Missing: error = "cannot read " + Relative(file, assets) + ": no such file"; break;
        case DataFiles::Status::Unreadable: error = "cannot read " + Relative(file, assets) + ": " + why; break;
    }
    return false;
}

AudioClipHandle LoadRecipe(const std::filesystem::path &file, const std::filesystem::path &assets,
                           const std::string &name, std::string &error, LoadFaults &faults) {
    std::string text;
    const std::string rel = Relative(file, assets);
    if (!ReadFile(file, assets, text, error)) return nullptr;
    JsonDocument doc;
    std::string parseError;
    TextPosition at;
    if (!doc.Parse(text, parseError, at)) {
        faults.push_back({rel, at.line, at.column, "", "", "", parseError});
        error = "sound \"" + name + "\" is not valid JSON (" + rel + ")";
        return nullptr;
    }
    SoundRecipe recipe;
    if (!SoundRecipe::Parse(doc, rel, recipe, faults)) {
        error = "sound \"" + name + "\" has faults (" + rel + ")";
        return nullptr;
    }
    return Synth::Render(recipe, name);
}

AudioClipHandle LoadWav(const std::filesystem::path &file, const std::filesystem::path &assets,
                        const std::string &name, std::string &error) {
    std::string text;
    const std::string rel = Relative(file, assets);
    if (!ReadFile(file, assets, text, error)) return nullptr;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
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
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.clips.find(key); it != cache.clips.end()) return it->second;

    const std::filesystem::path recipe = FileFor(assets, name, ".json");
    const std::filesystem::path wav = FileFor(assets, name, ".wav");
    if (recipe.empty()) {
        error = "\"" + name + "\" is not a sound name (folder/name, inside data/sounds)";
        return nullptr;
    }
    const std::string_view view(name);
    if (view.ends_with(".json") || view.ends_with(".wav")) {
        error = "write the sound name without its extension (\"" + name.substr(0, name.rfind('.')) + "\")";
        return nullptr;
    }
    // Something that is there but unreadable (a link that loops, a name too long) is not "not found".
    std::string recipeWhy, wavWhy;
    const DataFiles::Status recipeStatus = DataFiles::Probe(recipe, recipeWhy);
    const DataFiles::Status wavStatus = DataFiles::Probe(wav, wavWhy);
    const bool haveRecipe = recipeStatus == DataFiles::Status::Ok;
    const bool haveWav = wavStatus == DataFiles::Status::Ok;
    AudioClipHandle clip;
    if (recipeStatus == DataFiles::Status::Unreadable) {
        error = "cannot read " + Relative(recipe, assets) + ": " + recipeWhy;
    } else if (wavStatus == DataFiles::Status::Unreadable) {
        error = "cannot read " + Relative(wav, assets) + ": " + wavWhy;
    } else if (haveRecipe && haveWav) {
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
    std::vector<std::filesystem::path> files = DataFiles::List(folder, ".json");
    for (std::filesystem::path &wav : DataFiles::List(folder, ".wav")) {
        // A name with both files is reported once, through its recipe.
        std::string ignored;
        if (DataFiles::Probe(std::filesystem::path(wav).replace_extension(".json"), ignored) == DataFiles::Status::Missing)
            files.push_back(std::move(wav));
    }
    for (const std::filesystem::path &file : files) {
        std::filesystem::path rel = file.lexically_relative(folder);
        rel.replace_extension();
        std::string error;
        const size_t before = faults.size();
        if (!Load(assets, rel.generic_string(), error, faults) && faults.size() == before)
            faults.push_back({Relative(file, assets), 0, 0, "", "", "", error});
    }
    std::sort(faults.begin(), faults.end(), [](const LoadFault &a, const LoadFault &b) {
        return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
    });
    return faults;
}

std::vector<AudioClipHandle> SoundLibrary::Loaded() {
    Cache &cache = TheCache();
    std::lock_guard lock(cache.mutex);
    std::vector<AudioClipHandle> out;
    out.reserve(cache.clips.size());
    for (const auto &entry : cache.clips) out.push_back(entry.second);
    return out;
}

void SoundLibrary::Clear() {
    // Waits for a Load in progress. A sound loaded again afterwards is a new clip, even if the old
    // one is still held elsewhere.
    Cache &cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.clips.clear();
}

}  // namespace arena
