#include "platform/win32/shell_open.h"

#include <shellapi.h>

#include <optional>

#include "platform/win32/text_encoding.h"
#include "ports/web_address.h"

namespace dorvane {

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// The shell puts the address into the browser's command line between double quotes, and
// expands "%NAME%" in it: a quote inside would end the address early and start the rest as
// arguments, a lone "%" could become an environment variable's value. Neither is a valid
// character of an address as such, so both go percent-encoded, as a browser sends them.
std::string ShellOpen::ShellSafeAddress(const std::string& url) {
    std::string safe;
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (c == '"') {
            safe += "%22";
        } else if (c == '%' &&
                   !(i + 2 < url.size() && IsHexDigit(url[i + 1]) && IsHexDigit(url[i + 2]))) {
            safe += "%25";
        } else {
            safe += c;
        }
    }
    return safe;
}

void ShellOpen::openUrl(const std::string& url) {
    if (!IsWebAddress(url)) return;
    const std::optional<std::wstring> wide = Utf8ToWide(ShellSafeAddress(url));
    if (!wide) return;
    ShellExecuteW(owner_, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace dorvane
