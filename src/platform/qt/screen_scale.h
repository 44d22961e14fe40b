// The face's scale for a screen, with Qt's own scaling off (qt_application.h).
//
// Qt's high-DPI scaling is off, so QScreen::devicePixelRatio() is 1 unless the
// user forces a factor (QT_SCALE_FACTOR, which Qt honours anyway); the ratio the
// desktop asks for is read where Qt would have read it: the screen's logical
// DPI, which on X11 is the Xft.dpi resource the desktop sets (96 when unset),
// over X11's 96 DPI of a pixel. Measured under Xvfb: Xft.dpi 120, 144, 168 and
// 192 give 1.25, 1.5, 1.75 and 2, where Qt with its scaling on would have set the
// same device pixel ratios. The face is to be composed at FaceScaleFor's choice,
// in device pixels, by the program itself.
//
// Not yet taken by the windows: they, the controls and the pointer are laid out
// at 1 x, so the program still shows the 1 x face whatever this says. Where Qt
// scales by itself (a forced QT_SCALE_FACTOR) a face composed at this ratio is
// to be handed to Qt with that factor as the image's device pixel ratio.
#pragma once

#include "face/face_scale.h"

class QScreen;

namespace dorvane {

// Device pixels per pixel of the screen (of the primary screen when null); 1 without
// a screen or when Qt runs without an application.
double ScreenPixelRatio(const QScreen* screen = nullptr);

// The composition for that screen, for a face of faceWidth x faceHeight at 1 x.
FaceScale ScreenFaceScale(int faceWidth, int faceHeight, const QScreen* screen = nullptr);

}  // namespace dorvane
