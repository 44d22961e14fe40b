// The pictures of the form's controls as the Windows desktop decodes them.
#include "platform/win32/picture_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace dorvane {
namespace {

std::string Assets() {
    return DORVANE_ASSETS_DIR;
}

// The colon's GIF: two frames of the animation's size, the first clear around the
// dots (its transparent index), the second showing only what differs.
TEST(PictureFrames, ColonGifFramesKeepTheirTransparency) {
    const PictureFrames colon =
        DecodeFrames(LoadPictureFile(Assets() + "/themes/Marine/colon.gif"));
    ASSERT_EQ(colon.frames.size(), 2u);
    EXPECT_EQ(colon.width, 12);
    EXPECT_EQ(colon.height, 32);
    EXPECT_EQ(colon.delaysMs[0], 700);
    for (const Bitmap& frame : colon.frames) {
        ASSERT_EQ(frame.width, 12);
        ASSERT_EQ(frame.height, 32);
        int clear = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) clear += frame.pixel(x, y)[3] == 0;
        EXPECT_GT(clear, frame.width * frame.height / 2) << "mostly transparent";
        EXPECT_EQ(frame.pixel(0, 0)[3], 0) << "top-left corner";
    }
}

// A PNG is one frame in straight colour, B, G, R, A.
TEST(PictureFrames, PngIsOneStraightFrame) {
    const PictureFrames close = DecodeFrames(LoadPictureFile(Assets() + "/ui/close.png"));
    ASSERT_EQ(close.frames.size(), 1u);
    EXPECT_EQ(close.width, 13);
    EXPECT_EQ(close.height, 13);
}

TEST(PictureFrames, EmptyOrDamagedPictureGivesNoFrames) {
    EXPECT_TRUE(DecodeFrames(Picture{}).empty());
    Picture broken;
    broken.format = Picture::Format::Gif;
    broken.bytes = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    EXPECT_TRUE(DecodeFrames(broken).empty());
}

}  // namespace
}  // namespace dorvane
