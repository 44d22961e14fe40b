// A press on the clock: the drag that moves it, then the date balloon.
#include <filesystem>
#include <system_error>

#include "alarm/sound_files.h"
#include "app/tform1.h"
#include "desktop/drag_picture.h"

namespace dorvane {

namespace {
// Looked up in the working folder first, then among the program's own sounds.
constexpr const char* kBalloonSound = "Infobulle.wav";
}  // namespace

void TForm1::FormMouseDown(MouseButton button) {
    Desktop& desktop = ports_.desktop;
    LayeredWindow& alpha = ports_.alphaForm;

    ports_.mainWindow.bringToFront();
    if (button != MouseButton::Left) return;

    // The whole clock, controls included, as one picture on AlphaForm.
    alpha.present(BuildDragPicture(face, ports_.mainWindow.snapshot()));
    Form.setVisible(false);
    alpha.show();
    desktop.setAppCursor(CursorShape::SizeAll);

    // Grab offset, from two readings of the cursor in AlphaForm's client coordinates.
    const Rect start = alpha.bounds();
    const int offsetX = start.x - (desktop.cursorPos().x - start.x);
    const int offsetY = start.y - (desktop.cursorPos().y - start.y);

    // The hidden main window still lies where AlphaForm started, so the cursor in its
    // client coordinates plus the offset keeps the grabbed point under the cursor.
    do {
        Rect main = Form.bounds();
        Rect now = alpha.bounds();
        alpha.move({desktop.cursorPos().x - main.x + offsetX, now.y});
        now = alpha.bounds();
        alpha.move({now.x, desktop.cursorPos().y - main.y + offsetY});
        desktop.processMessages();
        desktop.sleepMs(10);
    } while (desktop.leftButtonDown());

    // The drop: the plain face, the main window back onto AlphaForm.
    alpha.present(face);
    const Rect end = alpha.bounds();
    const Rect main = Form.bounds();
    Form.setBounds({end.x, end.y, main.w, main.h});
    Form.setVisible(true);
    desktop.setAppCursor(CursorShape::Default);

    std::error_code ec;
    if (std::filesystem::exists(kBalloonSound, ec)) {
        desktop.playSoundAsync(kBalloonSound);
    } else if (const std::string own = DataDir() + kBalloonSound; FileExists(own)) {
        desktop.playSoundAsync(own);
    }

    BalloonRequest balloon;
    balloon.title = "Today";
    balloon.text = ports_.clock.longDate(ports_.clock.now());
    balloon.icon = BalloonIcon::Information;
    balloon.stem = {end.x + main.w / 2, end.y + main.h};
    balloon.timeoutMs = 5000;
    balloon.closeButton = true;
    ports_.balloon.show(balloon);
}

}  // namespace dorvane
