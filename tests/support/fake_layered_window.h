// Fake AlphaForm: records the pictures presented, moves, shows and hides, and
// lets the test press a mouse button on it, move or close it as a window manager
// would, or start and stop a compositor.
#pragma once

#include <functional>
#include <vector>

#include "ports/layered_window.h"

namespace dorvane::testing {

class FakeLayeredWindow final : public LayeredWindow {
  public:
    bool compositor = true;
    bool colourCut = false;     // what needsColourCut() answers
    bool keepPresented = true;  // false: only the last picture and the count are kept

    bool created = false;
    std::vector<Rect> createdWith;
    Rect rect;
    bool visible = false;
    int shows = 0;
    int hides = 0;
    std::vector<Point> moves;
    std::vector<Bitmap> presented;
    Bitmap lastPresented;
    int presentCount = 0;
    // Runs at every move(), with the new top-left (a drag test's probe).
    std::function<void(Point)> onMove;

    // A press on the window's visible pixels.
    void press(MouseButton button) {
        if (handler_) handler_(button);
    }
    bool hasMouseDownHandler() const { return static_cast<bool>(handler_); }
    // A compositor comes or goes.
    void changeBlend() {
        if (blendChanged_) blendChanged_();
    }
    // The desktop moves the window by itself (a window manager's move).
    void moveByDesktop(Point topLeft) {
        rect.x = topLeft.x;
        rect.y = topLeft.y;
        if (moved_) moved_(topLeft);
    }

    void create(const Rect& bounds) override {
        created = true;
        createdWith.push_back(bounds);
        rect = bounds;
        visible = false;
    }
    void present(const Bitmap& picture) override {
        ++presentCount;
        lastPresented = picture;
        if (keepPresented) presented.push_back(picture);
    }
    void move(Point topLeft) override {
        moves.push_back(topLeft);
        rect.x = topLeft.x;
        rect.y = topLeft.y;
        if (onMove) onMove(topLeft);
    }
    void show() override {
        ++shows;
        visible = true;
    }
    void hide() override {
        ++hides;
        visible = false;
    }
    Rect bounds() const override { return rect; }
    void setMouseDownHandler(std::function<void(MouseButton)> handler) override {
        handler_ = std::move(handler);
    }
    bool hasCompositor() const override { return compositor; }
    bool needsColourCut() const override { return colourCut; }
    void setBlendChangedHandler(std::function<void()> handler) override {
        blendChanged_ = std::move(handler);
    }
    void setMovedHandler(std::function<void(Point)> handler) override {
        moved_ = std::move(handler);
    }
    void setCloseHandler(std::function<void()> handler) override { close_ = std::move(handler); }
    // The desktop asks to close the window (a window manager's close).
    void closeByDesktop() {
        if (close_) close_();
    }
    bool hasCloseHandler() const { return static_cast<bool>(close_); }

  private:
    std::function<void(MouseButton)> handler_;
    std::function<void(Point)> moved_;
    std::function<void()> blendChanged_;
    std::function<void()> close_;
};

}  // namespace dorvane::testing
