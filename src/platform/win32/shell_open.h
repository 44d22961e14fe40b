// Opening a web address in the user's default browser: ShellExecuteW with the verb "open".
//
// Implements:
//  - only web addresses (ports/web_address.h) that are valid UTF-8, handed over as one
//    UTF-16 "file" with no parameters, no working folder, SW_SHOWNORMAL; anything else
//    (a program, a file, a file:// address) is ignored;
//  - a double quote in the address sent as %22 and a "%" that starts no escape as %25, so
//    that the address stays one argument of the browser's command line and the shell expands
//    no "%NAME%" in it;
//  - the owner window of any question the shell asks: the one given, else none.
// Does not implement:
//  - telling whether a browser came up (the outcome is never reported).
#pragma once

#include <windows.h>

#include <string>

#include "ports/shell.h"

namespace dorvane {

class ShellOpen final : public Shell {
  public:
    explicit ShellOpen(HWND owner = nullptr) : owner_(owner) {}
    void setOwner(HWND owner) { owner_ = owner; }

    // The address as handed to the shell (see above).
    static std::string ShellSafeAddress(const std::string& url);

    void openUrl(const std::string& url) override;

  private:
    HWND owner_;
};

}  // namespace dorvane
