#include "app/RecentReplays.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/TypeInfo.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <ctime>

namespace arena {
namespace {

constexpr const char *kExtension = ".rec";

std::filesystem::path &RecordingNow() {
    static std::filesystem::path file;
    return file;
}

std::optional<std::filesystem::path> &Request() {
    static std::optional<std::filesystem::path> request;
    return request;
}

}  // namespace

std::filesystem::path RecentReplays::Folder(const std::filesystem::path &settingsFolder) { return settingsFolder / "recordings"; }

std::vector<std::filesystem::path> RecentReplays::Newest(const std::filesystem::path &folder, std::size_t count) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == kExtension && it->is_regular_file(ec)) files.push_back(it->path());
    // By the names without ".rec": a second game of one second ("...-142200-2") then sorts as the newer.
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) { return a.stem().string() > b.stem().string(); });
    if (files.size() > count) files.resize(count);
    return files;
}

void RecentReplays::Prune(const std::filesystem::path &folder, std::size_t keep) {
    std::vector<std::filesystem::path> all = Newest(folder, static_cast<std::size_t>(-1));
    std::error_code ec;
    for (std::size_t i = keep; i < all.size(); ++i) std::filesystem::remove(all[i], ec);
}

std::filesystem::path RecentReplays::NewFile(const std::filesystem::path &folder) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path file = folder / (std::string(stamp) + kExtension);
    // Two games in one second (a quick restart) keep both; Newest takes the "-2" for the newer.
    for (int n = 2; std::filesystem::exists(file); ++n) file = folder / (std::string(stamp) + "-" + std::to_string(n) + kExtension);
    return file;
}

std::string RecentReplays::Label(const std::filesystem::path &file) {
    const std::string name = file.stem().string();  // 20270103-142230
    if (name.size() < 13 || name[8] != '-') return name;
    return name.substr(4, 2) + "-" + name.substr(6, 2) + " " + name.substr(9, 2) + ":" + name.substr(11, 2);
}

void RecentReplays::Start() {
    const StoredSettings *settings = StoredSettings::Current();
    m_files.clear();
    if (settings)
        for (const std::filesystem::path &file : Newest(Folder(settings->FilePath().parent_path()), rows.size() + 1))
            if (file != RecordingNow() && m_files.size() < rows.size()) m_files.push_back(file);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SceneObject *row = rows[i].Get();
        if (!row) continue;
        row->SetActive(i < m_files.size());
        if (i >= m_files.size()) continue;
        if (Text *label = row->GetComponentInChildren<Text>(true)) label->text = Label(m_files[i]);
    }
    gameObject().SetActive(!m_files.empty());
}

void RecentReplays::Watch(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_files.size()) {
        Log::Warning("no recorded game in row " + std::to_string(row) + " to watch");
        return;
    }
    Request() = m_files[static_cast<std::size_t>(row)];
}

void RecentReplays::SetRecordingNow(const std::filesystem::path &file) { RecordingNow() = file; }

std::optional<std::filesystem::path> RecentReplays::TakeRequest() { return std::exchange(Request(), std::nullopt); }

const std::optional<std::filesystem::path> &RecentReplays::PendingRequest() { return Request(); }

void RecentReplays::Describe(TypeInfo<RecentReplays> &t) {
    t.Field("rows", &RecentReplays::rows).Method("Watch", &RecentReplays::Watch);
}

void RegisterAppComponents() { ComponentRegistry::Register<RecentReplays>(); }

}  // namespace arena
