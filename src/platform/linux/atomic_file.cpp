#include "platform/linux/atomic_file.h"

#include <glib.h>

namespace dorvane {

bool ReplaceFileAtomically(const std::string& path, const std::string& contents, mode_t mode) {
    GError* error = nullptr;
    const bool ok = g_file_set_contents_full(
        path.c_str(), contents.data(), static_cast<gssize>(contents.size()),
        static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                           G_FILE_SET_CONTENTS_DURABLE),
        static_cast<int>(mode), &error);
    g_clear_error(&error);
    return ok;
}

bool MakeParentFolders(const std::string& path) {
    gchar* folder = g_path_get_dirname(path.c_str());
    const bool ok = g_mkdir_with_parents(folder, 0700) == 0;
    g_free(folder);
    return ok;
}

}  // namespace dorvane
