#pragma once

#include <filesystem>
#include <string>

namespace arena {

/// A folder of the test's own under the system's temporary folder ("arena-<name>-XXXXXX", made with
/// mkdtemp, so parallel runs and reruns never share one), removed with everything in it when the
/// object goes, which is also when an ASSERT ends the test early.
class TempDir {
public:
    explicit TempDir(const std::string &name);
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path &child) const { return m_path / child; }

private:
    std::filesystem::path m_path;
};

}  // namespace arena
