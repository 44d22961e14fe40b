#include "platform/win32/shell_open.h"

#include <shellapi.h>

#include <optional>

#include "platform/win32/text_encoding.h"
#include "ports/web_address.h"

namespace dorvane {

void ShellOpen::openUrl(const std::string& url) {
    if (!IsWebAddress(url)) return;
    const std::optional<std::wstring> wide = Utf8ToWide(url);
    if (!wide) return;
    ShellExecuteW(owner_, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace dorvane
