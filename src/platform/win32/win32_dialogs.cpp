/*
 * Shows Windows' own message boxes and file chooser, turning UTF-8 text into wide strings on the
 * way in and the chosen path back to UTF-8. Modal boxes and the chooser block the caller and take
 * their owner from owner(), asked at each call. Notices run on a detached thread instead, and a
 * shared atomic flag lets one be open at a time.
 */
#include "platform/win32/win32_dialogs.h"

#include <commdlg.h>

#include <thread>
#include <vector>

#include "platform/win32/text_encoding.h"

namespace dorvane {
namespace {

UINT IconFlag(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information:
            return MB_ICONINFORMATION;
        case BoxIcon::Warning:
            return MB_ICONWARNING;
        case BoxIcon::Error:
            return MB_ICONERROR;
        case BoxIcon::None:
            break;
    }
    return 0;
}

}  // namespace

// The length counts the embedded nulls: "Sounds" with "*.wav" gives 6 + 1 + 5 + 1 + 1 = 14
// characters. The last null ends the list of pairs.
std::wstring FilterText(const FileFilter& filter) {
    std::wstring text = Widen(filter.description);
    text.push_back(L'\0');
    text += Widen(filter.patterns);
    text.push_back(L'\0');
    text.push_back(L'\0');
    return text;
}

Win32Dialogs::~Win32Dialogs() = default;

// With neither window visible the result is null, and the box opens without an owner.
HWND Win32Dialogs::owner() const {
    for (HWND w : owners_)
        if (w && IsWindowVisible(w)) return w;
    return nullptr;
}

void Win32Dialogs::messageBox(const std::string& caption, const std::string& text, BoxIcon icon) {
    MessageBoxW(owner(), Widen(text).c_str(), Widen(caption).c_str(), MB_OK | IconFlag(icon));
}

void Win32Dialogs::notice(const std::string& caption, const std::string& text, BoxIcon icon) {
    // exchange tests and sets in one step. A notice asked for while another is open is dropped,
    // not queued.
    if (noticeOpen_->exchange(true)) return;
    // The thread holds copies of the texts and a share of the flag, nothing of this object, so it
    // may outlive both the call and the object.
    std::thread([open = noticeOpen_, c = Widen(caption), t = Widen(text), flags = IconFlag(icon)] {
        MessageBoxW(nullptr, t.c_str(), c.c_str(), MB_OK | MB_SETFOREGROUND | flags);
        *open = false;
    }).detach();
}

std::optional<std::string> Win32Dialogs::chooseFile(const std::string& title,
                                                    const FileFilter& filter,
                                                    const std::string& initialDir) {
    // The zero fill matters: the chooser reads this buffer as the initial file name, and a null
    // first character means none.
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring wideTitle = Widen(title);
    const std::wstring filterText = FilterText(filter);
    std::wstring folder = Widen(initialDir);
    for (wchar_t& c : folder)
        if (c == L'/') c = L'\\';
    // The structure only points at the strings, so the title, filter and folder are named locals
    // that live until the chooser returns.
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner();
    ofn.lpstrFilter = filterText.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = wideTitle.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    // Zero comes back for a cancelled chooser and for a failed one alike; both give nullopt.
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    return WideToUtf8(file.data());
}

}  // namespace dorvane
