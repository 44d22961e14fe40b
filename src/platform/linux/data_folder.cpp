#include "platform/linux/data_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/linux/sound_module.h"
#include "platform/linux/xdg_paths.h"

namespace dorvane {

namespace {

namespace fs = std::filesystem;

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The folder part of a path, without its last '/'; empty when there is none.
std::string FolderOf(const std::string& path) {
    const auto cut = path.find_last_of('/');
    if (cut == std::string::npos) return {};
    return cut == 0 ? std::string("/") : path.substr(0, cut);
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// True when desktops look for icons and launchers under this share folder: the user's
// data folder or one of the system's, read from the environment at each call as the
// session that reads the entry will.
bool DesktopSearches(const std::string& share) {
    if (SameFolder(share, XdgDataHome())) return true;
    for (const std::string& dir : XdgDataDirs()) {
        if (SameFolder(share, dir)) return true;
    }
    return false;
}

}  // namespace

std::string DataFolderFor(const std::string& executablePath) {
    const std::string folder = FolderOf(executablePath);
    if (folder.empty()) return {};
    const std::string installed = (folder == "/" ? "" : folder) + "/../share/dorvane";
    if (IsFolder(installed)) {
        return WithSlash(fs::path(installed).lexically_normal().string());
    }
    return WithSlash(folder);
}

std::string SoundModuleFor(const std::string& executablePath) {
    const std::string folder = FolderOf(executablePath);
    if (folder.empty()) return {};
    const std::string base = folder == "/" ? "" : folder;
    const std::string installed =
        base + "/" + DORVANE_MODULE_DIR_FROM_BIN + "/dorvane/" + kSoundModuleFile;
    if (IsFile(installed)) return fs::path(installed).lexically_normal().string();
    return base + "/" + kSoundModuleFile;
}

std::string DesktopIconFor(const std::string& executablePath) {
    const std::string data = DataFolderFor(executablePath);
    if (data.empty()) return {};
    const std::string share = FolderOf(data.substr(0, data.size() - 1));
    const std::string themed =
        share + "/icons/hicolor/scalable/apps/" + std::string(kApplicationId) + ".svg";
    if (IsFile(themed) && DesktopSearches(share)) return kApplicationId;
    return data + "ui/icon-256.png";
}

}  // namespace dorvane
