/*
 * Shows the form model on a Win32 window and turns window messages back into model events.
 * attach() pairs each visual control with a native child window or with decoded frames, and its
 * observers then carry every later property change to mirrorForm() or controlChanged(). Painted
 * controls are composed in paint() over the face last presented by the layered window, which also
 * yields the brush the native children use as background. Mouse messages go through hitTest(),
 * which walks the same list from its end, so that what is drawn last is hit first. Animated
 * pictures share one timer that is armed again after each wake-up.
 */
#include "platform/win32/main_window.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "app/tform1.h"
#include "form/fire.h"
#include "platform/win32/clock_readings.h"
#include "platform/win32/control_painter.h"
#include "platform/win32/cursors.h"
#include "platform/win32/fonts.h"
#include "platform/win32/press_watch.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/text_encoding.h"
#include "ports/frame_schedule.h"

namespace dorvane {
namespace {

constexpr UINT_PTR kAnimationTimer = 100;  // one for every animated picture
constexpr int kFirstChildId = 1000;        // + the control's index
using win32_clock::kMs;
using win32_clock::kSecond;
// The clock ticks 5 ms past each wall-clock second (second_timer.h): frame changes are
// counted from there, so that a change due with the tick is made in the tick's wake-up.
constexpr std::int64_t kPastSecond = 5 * kMs;
// Changes due this close after the one that woke the window are made in the same wake-up.
constexpr std::int64_t kTogether = 2 * kMs;

// The right and bottom edges are outside: a rectangle at x = 5 of width 10 holds 5 to 14, so
// rectangles that touch share no point.
bool Contains(const Rect& r, Point p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}

// The halves are read as signed, because with the mouse captured a release can come from left of
// or above the window: 0xFFFF must be -1, not 65535.
Point ClientPoint(LPARAM lp) {
    return {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

}  // namespace

MainWindowView::MainWindowView(Win32LayeredWindow& alphaForm)
    : alphaForm_(alphaForm), link_(std::make_shared<MainWindowView*>(this)) {}

HWND MainWindowView::hwnd() {
    if (hwnd_) return hwnd_;
    // Asking for the owner's handle here makes that window too if it does not exist yet. The size
    // of 1 x 1 is a placeholder until mirrorForm() sets the form's bounds.
    hwnd_ = CreateHandledWindow(L"TForm1", *this, WS_EX_LAYERED | WS_EX_TOOLWINDOW,
                                WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1, 1, alphaForm_.hwnd(),
                                Widen(kAppTitle).c_str());
    SetLayeredWindowAttributes(hwnd_, RGB(kFuchsia.r, kFuchsia.g, kFuchsia.b), 0, LWA_COLORKEY);
    hints_ = std::make_unique<HintTips>(hwnd_);
    // What lies over the face is blended with its colours, so a new face makes the whole window
    // stale. The listener holds this, which is why the destructor takes it away.
    alphaForm_.setPresentedListener([this] { InvalidateRect(hwnd_, nullptr, FALSE); });
    return hwnd_;
}

// The order matters: observers and listener are cut off first, then the tooltips go while the
// window they belong to still exists, and the window goes before the brush that its children's
// messages hand out.
MainWindowView::~MainWindowView() {
    detach();
    alphaForm_.setPresentedListener({});
    hints_.reset();
    if (hwnd_) DestroyWindow(hwnd_);
    if (backdropBrush_) DeleteObject(backdropBrush_);
}

void MainWindowView::attach(TForm1& form) {
    hwnd();
    form_ = &form.Form;
    std::weak_ptr<MainWindowView*> link = link_;
    watches_.push_back(form.Form.addObserver([link](Control&, Property p) {
        if (auto l = link.lock(); l && *l) (*l)->mirrorForm(p);
    }));
    const std::vector<Control*> controls = form.VisualControls();
    // Sized once before the loop: the references taken below stay valid, and the index captured by
    // each observer keeps naming the same control.
    views_.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        View& view = views_[i];
        view.control = controls[i];
        view.native = MakeNativeControl(*controls[i], hwnd_, kFirstChildId + static_cast<int>(i));
        if (view.native) {
            // Observers tell only of changes, so the values the control already has are copied
            // once here.
            for (Property p :
                 {Property::Bounds, Property::Enabled, Property::Caption, Property::Text,
                  Property::Items, Property::Checked, Property::Font, Property::Visible})
                view.native->mirror(p);
        } else {
            loadPicture(view);
            updateAnimation(i);
        }
        watches_.push_back(controls[i]->addObserver([link, i](Control&, Property p) {
            if (auto l = link.lock(); l && *l) (*l)->controlChanged(i, p);
        }));
    }
    // Bounds go before visibility, so that the window first appears at its right place and size.
    mirrorForm(Property::Bounds);
    mirrorForm(Property::Visible);
    updateHints();
}

void MainWindowView::detach() {
    // The observers reach the view through this shared pointer: once it is null, a notice still
    // under way finds nothing to call, even while the lists below are being emptied.
    if (link_) *link_ = nullptr;
    watches_.clear();
    KillTimer(hwnd_, kAnimationTimer);
    views_.clear();
    form_ = nullptr;
}

void MainWindowView::mirrorForm(Property p) {
    if (!form_) return;
    if (p == Property::Bounds) {
        const Rect b = form_->bounds();
        // SetWindowPos sends WM_WINDOWPOSCHANGED before it returns, so the flag has to surround
        // the call: without it the form's own move would be told back as a move from outside.
        ownMove_ = true;
        // Only the size is mapped to device pixels; the position is passed on as it stands.
        SetWindowPos(hwnd_, nullptr, b.x, b.y, ToDevice(b.w), ToDevice(b.h),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ownMove_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
    } else if (p == Property::Visible) {
        if (form_->visible()) {
            ShowWindow(hwnd_, SW_SHOWNA);
            SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            if (onShown) onShown();
        } else {
            ShowWindow(hwnd_, SW_HIDE);
        }
    }
}

void MainWindowView::controlChanged(std::size_t index, Property p) {
    View& view = views_[index];
    if (view.native) {
        view.native->mirror(p);
    } else {
        // The picture is decoded before the animation is judged, since the number of frames
        // decides whether there is anything to run.
        if (p == Property::Picture) loadPicture(view);
        if (p == Property::Picture || p == Property::Animate || p == Property::Visible)
            updateAnimation(index);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    if (p == Property::Hint || p == Property::Visible || p == Property::Bounds) updateHints();
}

// Leaves the frames empty for a control that is no picture, which is how paint() comes to its
// label branch. The frame index goes back to 0 so that it cannot point past a shorter new list.
void MainWindowView::loadPicture(View& view) {
    view.frames = {};
    view.frame = 0;
    if (auto* picture = dynamic_cast<PictureBox*>(view.control))
        view.frames = AtScale(DecodeFrames(picture->picture()), CurrentClockScale());
}

void MainWindowView::rescale() {
    if (!form_) return;
    for (View& view : views_) {
        if (view.native) {
            view.native->mirror(Property::Font);
            view.native->mirror(Property::Bounds);
        } else {
            // The frame shown and the animation's timing go on; only the pixels change.
            const std::size_t frame = view.frame;
            // loadPicture() sets the index to 0, hence the copy taken before it and put back after
            // it.
            loadPicture(view);
            view.frame = frame < view.frames.frames.size() ? frame : 0;
        }
    }
    mirrorForm(Property::Bounds);
    updateHints();
}

void MainWindowView::updateAnimation(std::size_t index) {
    View& view = views_[index];
    auto* picture = dynamic_cast<PictureBox*>(view.control);
    const bool run =
        picture && picture->animate() && picture->visible() && view.frames.frames.size() > 1;
    // A control already in the wanted state keeps its frame and due time; starting afresh here
    // would shift a running animation.
    if (run == view.animating) return;
    view.animating = run;
    if (run) {
        // Goes on as if it had been running since the last second (FrameAt).
        if (view.frame >= view.frames.frames.size()) view.frame = 0;
        const std::int64_t mono = win32_clock::NowMonoNs();
        // The second remainder keeps the result from 0 to just under one second even when the
        // first is negative: 3 ms past a second gives -2 ms, which becomes 998 ms since the last
        // counting point.
        const std::int64_t sincePastSecond =
            ((win32_clock::NowRealNs() - kPastSecond) % kSecond + kSecond) % kSecond;
        // The real-time clock only gives the phase. The starting point is carried over to the
        // monotonic clock, in which due times are kept, so a later change of the system time does
        // not disturb them.
        const FramePosition p = FrameAt(view.frames.delaysMs, static_cast<int>(view.frame),
                                        mono - sincePastSecond, mono);
        view.frame = static_cast<std::size_t>(p.frame);
        view.dueNs = p.dueNs;
    }
    armAnimations();
}

void MainWindowView::armAnimations() {
    std::int64_t due = 0;
    bool any = false;
    for (const View& view : views_) {
        if (!view.animating) continue;
        due = any ? std::min(due, view.dueNs) : view.dueNs;
        any = true;
    }
    if (!any) {
        KillTimer(hwnd_, kAnimationTimer);
        return;
    }
    // At or just after the earliest change of all the running animations.
    const std::int64_t wait = std::max<std::int64_t>(0, due - win32_clock::NowMonoNs());
    // Rounded up, so that the timer is not set short of the change: 12.3 ms becomes 13, and an
    // overdue change or one 3 ms away gets the system's minimum. Using the same timer id replaces
    // the earlier setting.
    SetTimer(hwnd_, kAnimationTimer,
             static_cast<UINT>(std::max<std::int64_t>(USER_TIMER_MINIMUM, (wait + kMs - 1) / kMs)),
             nullptr);
}

void MainWindowView::showDueFrames() {
    const std::int64_t now = win32_clock::NowMonoNs() + kTogether;
    for (View& view : views_) {
        if (!view.animating || view.frames.frames.empty() || view.dueNs > now) continue;
        const std::size_t before = view.frame;
        // Catches up after a late wake-up without drifting, since each delay is added to the old
        // due time and not to the present. With delays of 100 ms, due at 1000 and now at 1250, it
        // moves three frames on and is next due at 1300. It needs delays above zero to end.
        while (view.dueNs <= now) {
            view.frame = (view.frame + 1) % view.frames.frames.size();
            view.dueNs += static_cast<std::int64_t>(view.frames.delaysMs[view.frame]) * kMs;
        }
        // Catching up may lead round the whole cycle to the same frame, and then there is nothing
        // to redraw.
        if (view.frame == before) continue;
        const RECT r = ToDeviceRect(view.control->bounds());
        InvalidateRect(hwnd_, &r, FALSE);
    }
    armAnimations();
}

void MainWindowView::updateHints() {
    std::vector<HintTool> tools;
    // Topmost first, the reverse of the drawing order.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        const Control& c = *it->control;
        if (!c.visible() || c.hint().empty()) continue;
        HintTool tool;
        tool.text = Widen(c.hint());
        if (it->native) {
            tool.window = it->native->hintWindow();
            tool.wholeWindow = true;
        } else {
            tool.window = hwnd_;
            // A painted control has no window of its own, so its hint is tied to a rectangle in
            // device pixels. It goes stale when bounds or scale change, and the list is then built
            // again.
            tool.rect = ToDeviceRect(c.bounds());
        }
        tools.push_back(std::move(tool));
    }
    hints_->setTools(tools);
}

Point MainWindowView::pictureOrigin(const View& view) const {
    const Rect b = ToDevice(view.control->bounds());
    const auto* picture = dynamic_cast<const PictureBox*>(view.control);
    if (!picture || !picture->centred()) return {b.x, b.y};
    // A picture of 60 in a box of 100 starts 20 in; one of 140 starts 20 before the box, so the
    // origin may lie outside it.
    return {b.x + (b.w - view.frames.width) / 2, b.y + (b.h - view.frames.height) / 2};
}

void MainWindowView::paint(HDC dc) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return;
    // The controls are gathered on a layer of their own first, in list order, and meet the face
    // and the key colour only in FinishOverKey().
    Bitmap layer(w, h);
    for (const View& view : views_) {
        if (view.native || !view.control->visible()) continue;
        const Rect b = ToDevice(view.control->bounds());
        if (!view.frames.empty()) {
            PaintPicture(layer, view.frames.frames[view.frame], pictureOrigin(view), b);
        } else if (const auto* label = dynamic_cast<const Label*>(view.control)) {
            if (!label->transparent()) PaintFill(layer, b, label->backColour());
            const std::wstring text = Widen(label->caption());
            if (!text.empty())
                PaintCoverage(layer, TextCoverage(text, FontFor(label->font()), b.w, b.h), b,
                              label->colour());
        }
    }
    const Rect alpha = alphaForm_.bounds();
    RECT window{};
    GetWindowRect(hwnd_, &window);
    DibSection shown(w, h);
    if (!shown.valid()) return;
    // Both positions are on the screen, so their difference places the face in this window: a face
    // at x = 100 under a window at 110 begins at -10.
    FinishOverKey(layer, alphaForm_.lastPicture(), {alpha.x - window.left, alpha.y - window.top},
                  kFuchsia, shown.bits());
    BitBlt(dc, 0, 0, w, h, shown.dc(), 0, 0, SRCCOPY);
    // Replaced at each painting, so that the children's background matches what was just shown;
    // the old brush is deleted first, or each painting would leak one.
    if (backdropBrush_) DeleteObject(backdropBrush_);
    backdropBrush_ = CreatePatternBrush(shown.bitmap());
    backdrop_ = std::move(shown);
}

int MainWindowView::hitTest(Point p) const {
    for (int i = static_cast<int>(views_.size()) - 1; i >= 0; --i) {
        const View& view = views_[static_cast<std::size_t>(i)];
        const Control& c = *view.control;
        // A disabled control is passed over as a hidden one is, so a press on it reaches whatever
        // lies beneath.
        if (view.native || !c.visible() || !c.enabled() || !Contains(ToDevice(c.bounds()), p))
            continue;
        if (dynamic_cast<const Label*>(&c)) return i;
        const Point o = pictureOrigin(view);
        const int x = p.x - o.x, y = p.y - o.y;
        if (x < 0 || y < 0 || x >= view.frames.width || y >= view.frames.height) continue;
        // A pixel that shows in any frame counts, not just in the current one, so the area that
        // can be pressed does not change while the picture animates.
        for (const Bitmap& frame : view.frames.frames) {
            if (x < frame.width && y < frame.height && frame.pixel(x, y)[3] != 0) return i;
        }
    }
    return -1;
}

void MainWindowView::press(Point p, MouseButton button) {
    NotePress();
    // No hint while the press's handler runs: it may open the menu or drag the clock.
    hints_->suspend();
    // A destructor does the resuming, so that it happens on the early return as well as at the
    // end.
    struct Resume {
        HintTips& hints;
        ~Resume() { hints.resume(); }
    } resume{*hints_};
    const int hit = hitTest(p);
    if (hit < 0) {
        if (form_) Fire(form_->onMouseDown, button);
        return;
    }
    Control& control = *views_[static_cast<std::size_t>(hit)].control;
    if (button == MouseButton::Left) {
        // Both are set before the handler runs, so that a capture lost during it can be noticed
        // afterwards.
        pressed_ = hit;
        SetCapture(hwnd_);
    }
    Fire(control.onMouseDown, button);
    // A handler that ran a loop of its own (the menu) took the capture, and its loop has
    // seen the release: no click follows.
    if (button == MouseButton::Left && GetCapture() != hwnd_) pressed_ = -1;
}

void MainWindowView::release(Point p) {
    // Copied and cleared first, because ReleaseCapture() sends WM_CAPTURECHANGED at once, and that
    // case clears the member too. A press on control 3 released over control 4 is no click.
    const int pressed = pressed_;
    pressed_ = -1;
    if (GetCapture() == hwnd_) ReleaseCapture();
    if (pressed < 0 || hitTest(p) != pressed) return;
    Fire(views_[static_cast<std::size_t>(pressed)].control->onClick);
}

LRESULT MainWindowView::handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the background as erased: paint() covers the whole client area, and erasing
            // before it would flicker.
            return 1;
        case WM_LBUTTONDOWN:
            press(ClientPoint(lp), MouseButton::Left);
            return 0;
        case WM_RBUTTONDOWN:
            press(ClientPoint(lp), MouseButton::Right);
            return 0;
        case WM_MBUTTONDOWN:
            press(ClientPoint(lp), MouseButton::Middle);
            return 0;
        case WM_LBUTTONUP:
            release(ClientPoint(lp));
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lp) != hwnd_) pressed_ = -1;
            break;
        case WM_SETCURSOR: {
            if (reinterpret_cast<HWND>(wp) != hwnd_) {
                // A child's default handling asks its parent first. A nonzero answer stops the
                // child from setting its own cursor, which is wanted only while the override
                // lasts.
                if (AppCursorOverridden()) return SetCursorFor(CursorShape::Default);
                break;
            }
            if (LOWORD(lp) != HTCLIENT) break;
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(hwnd_, &pt);
            const int hit = hitTest({pt.x, pt.y});
            return SetCursorFor(hit >= 0 ? views_[static_cast<std::size_t>(hit)].control->cursor()
                                         : CursorShape::Default);
        }
        case WM_COMMAND:
            for (View& view : views_) {
                // The sender is found by its window handle in lp; the command's own code is in the
                // high word of wp.
                if (view.native && view.native->hwnd() == reinterpret_cast<HWND>(lp)) {
                    view.native->command(HIWORD(wp));
                    break;
                }
            }
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Before the first painting there is no brush yet, and the default background is used.
            if (!backdropBrush_) break;
            HDC dc = reinterpret_cast<HDC>(wp);
            RECT child{};
            GetWindowRect(reinterpret_cast<HWND>(lp), &child);
            MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&child), 2);
            // Shifts the pattern to line up with the window: a child at (40, 10) gets the origin
            // (-40, -10), so its first pixel shows the pattern's pixel (40, 10).
            SetBrushOrgEx(dc, -child.left, -child.top, nullptr);
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(backdropBrush_);
        }
        case WM_TIMER:
            if (wp == kAnimationTimer) {
                showDueFrames();
                return 0;
            }
            break;
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
            // Changes of size or stacking order alone carry SWP_NOMOVE and are not told as moves.
            if (!ownMove_ && !(pos->flags & SWP_NOMOVE) && onMoved) onMoved({pos->x, pos->y});
            break;
        }
        case WM_CLOSE:
            if (onClose_) onClose_();
            // Returning here keeps the window alive, since the default handling of WM_CLOSE would
            // destroy it.
            return 0;
        case WM_DPICHANGED:
            if (onDpiChanged) onDpiChanged(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_QUERYENDSESSION:
            if (onQueryEndSession) onQueryEndSession();
            return TRUE;
        case WM_ENDSESSION:
            // wp is zero when the session's end was called off after the question had been asked.
            if (onEndSession) onEndSession(wp != 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

Bitmap MainWindowView::snapshot() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int w = client.right, h = client.bottom;
    Bitmap out(w, h);
    DibSection copy(w, h);
    if (!copy.valid()) return out;
    HDC dc = GetDC(hwnd_);
    BitBlt(copy.dc(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd_, dc);
    // GDI may batch its calls, so the copy must be completed before the bits are read directly.
    GdiFlush();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = copy.row(y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + x * 4;
            std::uint8_t* o = out.pixel(x, y);
            // The bytes lie in the order blue, green, red. The fourth is not taken from the copy
            // but set here from the key.
            const bool key = p[0] == kFuchsia.b && p[1] == kFuchsia.g && p[2] == kFuchsia.r;
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
            o[3] = key ? 0 : 255;
        }
    }
    // Between whole scales the face is composed at the larger one (and reduced as it is
    // shown): the controls are laid onto it at its size, each pixel taken from the nearest
    // (the key's edge stays sharp).
    const ClockScale& scale = CurrentClockScale();
    if (!form_ || scale.ratio == scale.pictures) return out;
    const Rect b = form_->bounds();
    const int W = b.w * scale.pictures, H = b.h * scale.pictures;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return out;
    Bitmap enlarged(W, H);
    for (int y = 0; y < H; ++y) {
        // With a window of 150 pixels enlarged to 200, position 199 reads 149 and position 1 reads
        // 0. The product is formed in 64 bits so that it cannot overflow.
        const int sy = std::min(h - 1, static_cast<int>(static_cast<long long>(y) * h / H));
        for (int x = 0; x < W; ++x) {
            const int sx = std::min(w - 1, static_cast<int>(static_cast<long long>(x) * w / W));
            std::copy(out.pixel(sx, sy), out.pixel(sx, sy) + 4, enlarged.pixel(x, y));
        }
    }
    return enlarged;
}

void Win32MainWindow::bringToFront() {
    // Raises the window without activating it, so the keyboard focus stays where it is.
    SetWindowPos(view_.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace dorvane
