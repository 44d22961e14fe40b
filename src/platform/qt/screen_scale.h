// The scale the clock is drawn at, with Qt's own scaling off (qt_application.h).
//
// Qt's high-DPI scaling is off, so QScreen::devicePixelRatio() is 1 unless the
// user forces a factor; the ratio the desktop asks for is read where Qt would
// have read it: the screen's logical DPI, which on X11 is the Xft.dpi resource
// the desktop sets (96 when unset), over X11's 96 DPI of a pixel. Measured under
// Xvfb: Xft.dpi 120, 144, 168 and 192 give 1.25, 1.5, 1.75 and 2, where Qt with
// its scaling on would have set the same device pixel ratios. A factor forced
// with QT_SCALE_FACTOR is taken over at start (TakeOverQtScaleFactor): Qt is not
// left to apply it as well, and it becomes Qt's logical DPI (QT_FONT_DPI, 96 times
// the factor, in place of Xft.dpi; a QT_FONT_DPI of the user's own wins), read here
// like Xft.dpi and taken by Qt's own text (the menu, the balloons, the boxes); so is
// GTK's GDK_SCALE when no factor is forced for Qt. Under Xwayland the compositor's
// scale reaches X programs as Xft.dpi too (its settings daemon sets it), or not at all
// (the compositor then enlarges the 1 x windows itself).
//
// How the ratio is applied, in one place: the core lays the clock out in its own
// 1 x units (the controls' rectangles, the windows' sizes, the fonts' pixel
// heights) and the Qt desktop maps each of them to device pixels by ToDevice as
// it hands them to Qt. Places on the screen (the windows' top-left corners, the
// pointer, the screens and work areas) are the X server's device pixels
// throughout, so that the drag's arithmetic, the window manager's moves and the
// stored place need no conversion at all. The pictures are read at the whole
// scale of the face (pictures: 1 or 2) and drawn at the ratio, reduced once where
// the ratio lies between.
//
// Why not Qt's own scaling with this ratio as its factor: the clock places and
// shapes its windows and reads the pointer through the X server (x11_session.h,
// move_watch.h, the drag), all in device pixels, which Qt's factor would have
// turned into rounded logical pixels at 1.5 (a window manager's move to an odd
// pixel read back one pixel off, the face's shape on half pixels), and every
// picture would have needed its device pixel ratio set. The mapping here is one
// multiplication on each rectangle and font the core hands over.
#pragma once

#include <QRect>

#include "face/face_scale.h"
#include "ports/geometry.h"

class QScreen;

namespace dorvane {

// Reads and removes QT_SCALE_FACTOR before Qt starts (a factor that is no positive
// number is dropped as well) and, unless QT_FONT_DPI is set, sets it to 96 times the
// factor; without QT_SCALE_FACTOR, a whole GDK_SCALE above 1 is taken the same way (and
// left set).
void TakeOverQtScaleFactor();

// Device pixels per pixel of the screen (of the primary screen when null); 1 without
// a screen or when Qt runs without an application.
double ScreenPixelRatio(const QScreen* screen = nullptr);

// The scale of this run (ClockScaleFor, face/face_scale.h), set once at start before any window is
// made (1 x until then).
void SetClockScale(ClockScale scale);
const ClockScale& CurrentClockScale();

// A length in the clock's 1 x units as device pixels, rounded halves up as the face's
// own size is (FaceScaleFor), so that the windows and the face agree.
int ToDevice(int units);
// A rectangle within a window (a control's) in device pixels.
QRect ToDevice(const Rect& units);

}  // namespace dorvane
