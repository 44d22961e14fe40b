// A fresh folder under the system's temporary folder ($TMPDIR, else /tmp), for its owner
// only, removed with its content (folders a test made read-only included).
#pragma once

#include <filesystem>
#include <string>

namespace dorvane::testing {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The full name of a file or folder under it (not made).
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes a file with this content under the folder; returns its full path.
    std::string write(const std::string& name, const std::string& content = "x") const;

  private:
    std::filesystem::path path_;
};

// Changes the current working directory for the lifetime of the object.
class ScopedCwd {
  public:
    explicit ScopedCwd(const std::filesystem::path& dir);
    ~ScopedCwd();
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace dorvane::testing
