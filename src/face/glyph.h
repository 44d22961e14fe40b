// Turning PNG pictures into glyph bitmaps, and laying glyphs onto the face.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "face/bitmap.h"
#include "face/clock_digits.h"
#include "form/image_list.h"
#include "form/picture.h"

namespace dorvane {

class GlyphCache;

// What PrepareGlyph reads: the background holder Image8 and the eight digit lists.
struct GlyphSources {
    const Picture* fondpng = nullptr;  // picture of Image8
    const ImageList* LA = nullptr;
    const ImageList* LB = nullptr;
    const ImageList* LC = nullptr;
    const ImageList* LD = nullptr;
    const ImageList* Laa = nullptr;
    const ImageList* Lbb = nullptr;
    const ImageList* Lcc = nullptr;
    const ImageList* Ldd = nullptr;
    int scale = 1;  // the whole scale the pictures are drawn at (face_scale.h)
};

// PNG alpha a (0..255) to the glyph's mask level.
std::uint8_t MaskLevel(std::uint8_t a);

// What a preparation tells its caller: true when the picture was prepared; else
// `error` holds the text of the box that says which one could not be, such as
// "Erreur format PNG (7)". Showing it is the caller's choice.
struct Prepared {
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// The picture PrepareGlyph takes for these arguments (its step 2), and where it lies:
// `list` is "fondpng" for the background, else the list's key, and `item` its index.
// `picture` is null when the arguments name no picture (an unknown list key, an index
// that is no number or out of the list).
struct ChosenPicture {
    const Picture* picture = nullptr;
    std::string list;
    std::size_t item = 0;
};
ChosenPicture ChooseGlyphPicture(const GlyphSources& sources, const std::string& listKey,
                                 const std::string& indexText);

// The text of the box for a picture that cannot be prepared: "Erreur format PNG (7)".
std::string GlyphError(const std::string& indexText);

// PrepareGlyph's steps 3 to 5 for a chosen picture: false, with a 0 x 0 bitmap, when it
// is empty, not a PNG picture or cannot be decoded.
bool PreparePicture(const Picture& source, Bitmap& glyph);

// Fills the slot with the prepared picture: item indexText of list listKey, or the
// background when indexText is "fondpng". On failure leaves a 0 x 0 bitmap and
// returns the error "Erreur format PNG (...)".
Prepared PrepareGlyph(const GlyphSources& sources, const std::string& listKey,
                      const std::string& indexText, Bitmap& glyph);

// Lays the glyph onto the face with its top-left pixel at (x, y).
void CompositeGlyph(int x, int y, const Bitmap* glyph, Bitmap* face);

// Size of a clear face that stands in for a background that cannot be prepared.
struct FaceSize {
    int width = 0;
    int height = 0;
};

// The background, then the four time digits and the four alarm digits at their
// places (kDigitPlaces times the sources' scale): what the clock tick shows for one
// minute. When the background cannot be
// prepared the digits land on a fully transparent face of the fallback size (none
// when it is 0 x 0: the face stays empty). Returns the errors of the pictures that
// could not be prepared, in the order met (background first), one per picture.
std::vector<std::string> ComposeFace(const GlyphSources& sources, const ClockDigits& timeDigits,
                                     const ClockDigits& alarmDigits, Bitmap& face,
                                     FaceSize fallback = {});
// The same, with the glyphs taken from (and kept in) a cache: a face of the same pictures
// byte for byte, with the same errors, decoding only pictures the cache has not seen.
std::vector<std::string> ComposeFace(GlyphCache& glyphs, const GlyphSources& sources,
                                     const ClockDigits& timeDigits, const ClockDigits& alarmDigits,
                                     Bitmap& face, FaceSize fallback = {});

}  // namespace dorvane
