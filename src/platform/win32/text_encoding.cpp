/*
 * Converts text between UTF-8, UTF-16 and code page 1252, with UTF-16 as the middle step between
 * the two byte forms. Each conversion calls Windows twice, first for the size and then for the
 * content. The strict conversions return nothing on bad input, while the lenient ones return
 * replacement characters or an empty string.
 */
#include "platform/win32/text_encoding.h"

#include <windows.h>

#include <climits>

namespace dorvane {

namespace {

constexpr UINT kCodePage1252 = 1252;

std::optional<std::wstring> ToWide(UINT codePage, DWORD flags, const std::string& text) {
    // An empty text is answered here because the Windows call reports a zero length as an error,
    // which would look like invalid input.
    if (text.empty()) return std::wstring();
    if (text.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (wide <= 0) return std::nullopt;
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    if (MultiByteToWideChar(codePage, flags, text.data(), size, result.data(), wide) != wide)
        return std::nullopt;
    return result;
}

}  // namespace

std::optional<std::wstring> Utf8ToWide(const std::string& text) {
    return ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, text);
}

std::wstring Widen(const std::string& text) {
    return ToWide(CP_UTF8, 0, text).value_or(std::wstring());
}

// Empty input and failure both give an empty string, so a caller cannot tell them apart.
std::string WideToUtf8(const std::wstring& text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), bytes, nullptr, nullptr);
    return result;
}

std::optional<std::string> Utf8ToCodePage1252(const std::string& text) {
    const std::optional<std::wstring> wide = Utf8ToWide(text);
    if (!wide) return std::nullopt;
    if (wide->empty()) return std::string();
    const int size = static_cast<int>(wide->size());
    BOOL usedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a letter such as Ł could quietly become L and usedDefault would
    // stay false; with it, the loss is reported and the text refused.
    const int bytes = WideCharToMultiByte(kCodePage1252, WC_NO_BEST_FIT_CHARS, wide->data(), size,
                                          nullptr, 0, nullptr, &usedDefault);
    if (bytes <= 0 || usedDefault) return std::nullopt;
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(kCodePage1252, WC_NO_BEST_FIT_CHARS, wide->data(), size, result.data(),
                        bytes, nullptr, &usedDefault);
    if (usedDefault) return std::nullopt;
    return result;
}

std::string CodePage1252ToUtf8(const std::string& bytes) {
    const std::optional<std::wstring> wide = ToWide(kCodePage1252, 0, bytes);
    return wide ? WideToUtf8(*wide) : std::string();
}

}  // namespace dorvane
