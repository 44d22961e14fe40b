// Which addresses the shell port hands to the browser: web addresses only.
#pragma once

#include <string_view>

namespace dorvane {

// True for an http:// or https:// address (scheme in any case) with something after the
// scheme and no blank or control character; the adapters also refuse text that is not UTF-8.
bool IsWebAddress(std::string_view url);

}  // namespace dorvane
