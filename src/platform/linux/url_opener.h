// Opening a web address in the user's browser through xdg-open.
//
// Implements:
//  - only http:// and https:// addresses (scheme in any case), without control characters
//    or blanks; anything else is ignored;
//  - xdg-open looked up on PATH and started with an argument vector (no shell), without
//    waiting; GLib's intermediate process reaps it, so no zombie is left and no SIGCHLD
//    handler is needed; the clock's own descriptors are not inherited.
// Does not implement:
//  - telling whether a browser came up (xdg-open missing or failing is silent, as the
//    outcome of opening is never reported).
#pragma once

#include "ports/shell.h"

namespace dorvane {

class UrlOpener final : public Shell {
  public:
    UrlOpener() = default;

    // True for an address openUrl passes on to the browser.
    static bool IsWebAddress(const std::string& url);

    void openUrl(const std::string& url) override;
};

}  // namespace dorvane
