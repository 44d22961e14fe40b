// Texts at the Windows boundary.
#include "platform/win32/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dorvane {
namespace {

TEST(TextEncodingTest, Utf8ToCodePage1252) {
    struct Case {
        std::string utf8;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"", std::string()},
        {"Activée", std::string("Activ\xe9"
                                "e")},
        {"Décalage", std::string("D\xe9"
                                 "calage")},
        {"Masqué", std::string("Masqu\xe9")},
        {"C:\\Users\\Zoë\\réveil.mp3", std::string("C:\\Users\\Zo\xeb\\r\xe9veil.mp3")},
        {"€ — « » ÿ", std::string("\x80 \x97 \xab \xbb \xff")},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"時計", std::nullopt},      // not in the code page: refused, never "??"
        {"Ł", std::nullopt},         // a look-alike "L" would be a best fit: refused
        {"\xff\xfe", std::nullopt},  // not UTF-8
        {"caf\xc3", std::nullopt},   // cut in the middle of a letter
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCodePage1252(c.utf8), c.bytes) << c.utf8;
}

// Every byte of the code page is a letter that comes back as the same byte.
TEST(TextEncodingTest, EveryCodePage1252ByteRoundTrips) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string utf8 = CodePage1252ToUtf8(one);
        EXPECT_FALSE(utf8.empty()) << byte;
        EXPECT_EQ(Utf8ToCodePage1252(utf8), one) << byte;
    }
    EXPECT_EQ(CodePage1252ToUtf8("Activ\xe9"
                                 "e"),
              "Activée");
}

TEST(TextEncodingTest, Utf8AndUtf16) {
    EXPECT_EQ(Utf8ToWide("Zoë\\réveil 時計 🎵"),
              std::wstring(L"Zo\u00eb\\r\u00e9veil \u6642\u8a08 \U0001F3B5"));
    EXPECT_EQ(WideToUtf8(L"Zo\u00eb \U0001F3B5"), "Zoë 🎵");
    EXPECT_EQ(Utf8ToWide(""), std::wstring());
    EXPECT_EQ(Utf8ToWide("\xc0\xaf"), std::nullopt) << "an overlong form is no UTF-8";
}

}  // namespace
}  // namespace dorvane
