// The program's taskbar button on X11.
//
// Implements: one button for the program, carried by AlphaForm (the window that
// is never hidden, like the application window that owns the button on
// Windows); the main window lies above it as its transient and never has a
// button of its own, nor an entry in the window switcher. The state is the EWMH
// skip-taskbar (+ skip-pager) state, and KDE's skip-switcher for the main window,
// re-applied after every show, since window managers drop it on unmap.
// Not: other platforms (nothing happens without xcb).
#pragma once

class QWidget;

namespace dorvane::taskbar {

// Registers a top-level window; carrier = true for the window that holds the button.
void Register(QWidget* window, bool carrier);
// Forgets a window before it is destroyed.
void Unregister(QWidget* window);
// Shows or hides the button.
void SetButtonVisible(bool visible);
// Applies the current state to a window that was just shown (call from its showEvent).
void AfterShow(QWidget* window);

}  // namespace dorvane::taskbar
