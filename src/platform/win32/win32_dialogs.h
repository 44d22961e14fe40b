// The Dialogs port on Windows.
//
// Implements: modal message boxes (MessageBoxW: caption, none, information,
// warning or error icon, one OK button, the text's own line breaks) owned by
// the clock's main window, or by AlphaForm while the main window is hidden, so
// they stay over the clock; notices: the same box on a thread of its own, so
// the call returns at once, one at a time; the file-open chooser
// (GetOpenFileNameW: title, one filter entry "description" / "patterns", the
// initial folder, resizable, without OFN_NOCHANGEDIR, so the working folder
// follows the user's browsing as the clock's balloon sound expects). The modal
// loops of Windows serve the program's messages, so the clock goes on ticking.
// Not: a notice owned by the clock (its thread owns no window of the clock).
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "ports/dialogs.h"

namespace dorvane {

class Win32Dialogs final : public Dialogs {
  public:
    ~Win32Dialogs() override;

    void messageBox(const std::string& caption, const std::string& text, BoxIcon icon) override;
    void notice(const std::string& caption, const std::string& text, BoxIcon icon) override;
    std::optional<std::string> chooseFile(const std::string& title, const FileFilter& filter,
                                          const std::string& initialDir) override;

    // The clock's windows, in order of preference: the first one shown owns a box.
    void setOwners(HWND first, HWND second) {
        owners_[0] = first;
        owners_[1] = second;
    }

  private:
    HWND owner() const;
    HWND owners_[2] = {nullptr, nullptr};
    std::shared_ptr<std::atomic<bool>> noticeOpen_ = std::make_shared<std::atomic<bool>>(false);
};

// The filter as GetOpenFileNameW takes it: "description\0patterns\0\0".
std::wstring FilterText(const FileFilter& filter);

}  // namespace dorvane
