// ScaledFileName, FaceScaleFor and ClockScaleFor: which pictures and which composition a
// screen takes.
#include "face/face_scale.h"

#include "ports/geometry.h"

namespace dorvane {

std::string ScaledFileName(std::string_view name, int scale) {
    std::string file(name);
    if (scale == 1) return file;
    const std::string suffix = "@" + std::to_string(scale) + "x";
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.find_last_of("/\\");
    // A dot before the last slash belongs to a folder, not an extension: "set.v2/face" at scale 2
    // becomes "set.v2/face@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return file + suffix;
    return file.insert(dot, suffix);
}

FaceScale FaceScaleFor(double devicePixelRatio, int faceWidth, int faceHeight) {
    // Written as a negation because comparisons with NaN are false, which sends NaN to the 1 x
    // face too.
    if (!(devicePixelRatio > 1.0)) return {1, false, faceWidth, faceHeight};
    if (devicePixelRatio >= kLargestFaceScale)
        return {kLargestFaceScale, false, faceWidth * kLargestFaceScale,
                faceHeight * kLargestFaceScale};
    // At ratio 1.5 a 202 x 140 face is composed at 404 x 280 and reduced to 303 x 210.
    return {kLargestFaceScale, true, DeviceLength(faceWidth, devicePixelRatio),
            DeviceLength(faceHeight, devicePixelRatio)};
}

Picture LoadScaledPicture(std::string_view name, int scale) {
    Picture picture = LoadPictureFile(ScaledFileName(name, scale));
    picture.scale = scale;
    return picture;
}

ClockScale ClockScaleFor(double devicePixelRatio) {
    // Only compose and reduce are read from this result, so the 1 x 1 size is arbitrary.
    const FaceScale face = FaceScaleFor(devicePixelRatio, 1, 1);
    if (face.compose == 1) return {};
    if (!face.reduce) return {static_cast<double>(face.compose), face.compose};
    return {devicePixelRatio, face.compose};
}

int PictureLength(int pixels, const ClockScale& scale) {
    // Exact comparison works because ClockScaleFor takes both members from the same whole number
    // when nothing is reduced.
    if (scale.ratio == scale.pictures) return pixels;
    // With 2 x pictures at ratio 1.5 the factor is 0.75, so 24 pixels become 18.
    const int length = DeviceLength(pixels, scale.ratio / scale.pictures);
    return length < 1 ? 1 : length;
}

}  // namespace dorvane
