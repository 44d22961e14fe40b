#include "platform/win32/shell_open.h"

#include <shellapi.h>

#include <optional>

#include "platform/win32/text_encoding.h"
#include "ports/web_address.h"

namespace dorvane {

void ShellOpen::openUrl(const std::string& url) {
    if (!IsWebAddress(url)) return;
    // The shell puts the address into the browser's command line between double quotes: one
    // inside would end it early and start the rest as arguments. No address needs it as such.
    std::string quoted;
    for (const char c : url) quoted += c == '"' ? std::string("%22") : std::string(1, c);
    const std::optional<std::wstring> wide = Utf8ToWide(quoted);
    if (!wide) return;
    ShellExecuteW(owner_, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace dorvane
