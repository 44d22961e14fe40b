// A press on the clock: the drag that moves it, then the date balloon.
#include "desktop/drag.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "alarm/sound_files.h"
#include "desktop/drag_picture.h"
#include "face/shown_pixels.h"

namespace dorvane {

namespace {
// Looked up in the working folder first, then among the program's own sounds.
constexpr const char* kBalloonSound = "Infobulle.wav";

// Clears a flag however the scope ends.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};
}  // namespace

ClockDrag::ClockDrag(Control& form, Needs needs) : form_(form), needs_(std::move(needs)) {}

void ClockDrag::Press(MouseButton button) {
    Desktop& desktop = needs_.desktop;
    LayeredWindow& alpha = needs_.alphaForm;

    needs_.mainWindow.bringToFront();
    if (button != MouseButton::Left) return;

    // The drag starts from where the clock really is: AlphaForm's place on the screen.
    const Rect start = alpha.bounds();
    const FlagScope dragging(dragging_);

    // The whole clock, controls included, as one picture on AlphaForm: the controls as
    // they show over the picture beneath them, laid onto the face.
    const Rect main = form_.bounds();
    needs_.show(BuildDragPicture(needs_.face(),
                                 ControlsOverFace(needs_.mainWindow.snapshot(), needs_.shown(),
                                                  main.x - start.x, main.y - start.y)));
    form_.setVisible(false);
    alpha.show();
    desktop.setAppCursor(CursorShape::SizeAll);

    // Grab offset: the window's corner relative to the point pressed. The press's own
    // place, not the cursor's now, so that a press handled late (the clock busy with a
    // tick or a sound) still keeps the grabbed point under the pointer.
    const Point pressed = desktop.pressPos();
    const int offsetX = start.x - pressed.x;
    const int offsetY = start.y - pressed.y;

    // The place is kept here and never read back from the window, whose own idea of
    // where it is may lag behind the moves asked of it.
    Point at{start.x, start.y};
    do {
        at.x = desktop.cursorPos().x + offsetX;
        alpha.move(at);
        at.y = desktop.cursorPos().y + offsetY;
        alpha.move(at);
        desktop.processMessages();
        desktop.sleepMs(10);
    } while (desktop.leftButtonDown());

    // The pointer may have moved between the last pass and the release: the clock
    // lands where the button was released.
    const Point cursor = desktop.cursorPos();
    at = {cursor.x + offsetX, cursor.y + offsetY};
    // The whole place is asked once more: a window manager may have left the face at an
    // earlier step of the loop (mutter, now and then, at the x of the last step without its y).
    alpha.move(at);

    // The drop: the plain face, the main window back onto AlphaForm.
    needs_.show(needs_.face());
    const Rect end = form_.bounds();
    form_.setBounds({at.x, at.y, end.w, end.h});
    form_.setVisible(true);
    desktop.setAppCursor(CursorShape::Default);

    std::error_code ec;
    if (std::filesystem::exists(kBalloonSound, ec)) {
        desktop.playSoundAsync(kBalloonSound);
    } else if (const std::string own = needs_.process.dataFolder() + kBalloonSound;
               FileExists(own)) {
        desktop.playSoundAsync(own);
    }

    BalloonRequest balloon;
    balloon.title = "Today";
    balloon.text = needs_.clock.longDate(needs_.clock.now());
    balloon.icon = BalloonIcon::Information;
    const Rect shown = OnScreen(form_.bounds(), desktop.pixelRatio());
    balloon.stem = StemBelow(shown);
    balloon.avoid = shown;
    balloon.timeoutMs = 5000;
    balloon.closeButton = true;
    needs_.balloon.show(balloon);
}

void ClockDrag::MovedByDesktop(Point topLeft) {
    // During a drag the loop alone places the windows; it ends with both together.
    if (dragging_) return;
    const Rect r = form_.bounds();
    form_.setBounds({topLeft.x, topLeft.y, r.w, r.h});
    const Rect a = needs_.alphaForm.bounds();
    if (a.x != topLeft.x || a.y != topLeft.y) needs_.alphaForm.move(topLeft);
}

}  // namespace dorvane
