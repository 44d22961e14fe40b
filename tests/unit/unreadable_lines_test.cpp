// What the clock tells of settings lines it could not read.
#include "settings/unreadable_lines.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

// Gives UnreadableLinesText lists of line numbers and compares the whole text it returns, which
// pins the wording, the singular and plural forms and the shortening of a long list.
TEST(UnreadableLinesText, NamesTheLinesAndSaysTheyAreKept) {
    // Five numbers are still listed in full. With seven, the first five stand before the ellipsis,
    // and the bracketed count is the whole list's 7, not the 2 left out.
    const std::pair<std::vector<int>, const char*> cases[] = {
        {{}, ""},
        {{3},
         "Line 3 of the settings file could not be read. It is kept in the file as a comment "
         "and has no effect."},
        {{2, 9},
         "Lines 2 and 9 of the settings file could not be read. They are kept in the file as "
         "comments and have no effect."},
        {{1, 2, 3, 4, 5},
         "Lines 1, 2, 3, 4 and 5 of the settings file could not be read. They are kept in the "
         "file as comments and have no effect."},
        {{1, 2, 3, 4, 5, 6, 70},
         "Lines 1, 2, 3, 4, 5 … (7 lines) of the settings file could not be read. They are "
         "kept in the file as comments and have no effect."},
    };
    for (const auto& [lines, text] : cases) EXPECT_EQ(UnreadableLinesText(lines), text);
}

}  // namespace
}  // namespace dorvane
