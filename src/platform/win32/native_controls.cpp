/*
 * Puts Win32 combo boxes, check boxes and push buttons in front of the form's controls and keeps
 * both sides in step. MakeNativeControl picks the view by the control's run-time type. From then
 * on mirror() carries one changed property from the form to the window, and command() carries the
 * user's action back. The two share mirroring_, raised while mirror() works, so that a
 * notification caused by the mirroring itself is not written back to the form by the combo box or
 * check box view.
 */
#include "platform/win32/native_controls.h"

#include <commctrl.h>

#include <exception>
#include <string>

#include "platform/win32/fonts.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/text_encoding.h"

namespace dorvane {
namespace {

// The reported length leaves out the terminating null that GetWindowTextW writes: "7:30" gives n =
// 4, a buffer of 5, then a cut back to 4.
std::wstring TextOf(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// Without WS_VISIBLE and at 1 by 1 pixel, the window stays unseen until Visible and Bounds are
// mirrored. For a child window the menu argument carries the id that WM_COMMAND reports.
HWND Child(const wchar_t* cls, DWORD style, HWND parent, int id) {
    return CreateWindowExW(0, cls, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 1, 1, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

// Keeps a handler's exception from unwinding through the system's window procedure calls; calling
// an empty function would itself throw.
void Run(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception&) {
        // The form reports its own errors.
    }
}

class ComboView final : public NativeControl {
  public:
    ComboView(ComboBox& c, HWND parent, int id)
        : NativeControl(
              c, Child(WC_COMBOBOXW, WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, parent, id)),
          combo_(c) {
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(Font{})), FALSE);
        SendMessageW(hwnd_, CB_SETMINVISIBLE, kVisibleItems, 0);
    }
    void command(WORD code) override {
        if (mirroring_) return;
        if (code == CBN_EDITCHANGE) {
            combo_.setText(WideToUtf8(TextOf(hwnd_)));
        } else if (code == CBN_SELCHANGE) {
            // At CBN_SELCHANGE the edit field still holds the previous text, so the choice is read
            // from the list.
            const LRESULT i = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
            if (i == CB_ERR) return;
            const LRESULT n = SendMessageW(hwnd_, CB_GETLBTEXTLEN, i, 0);
            std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
            SendMessageW(hwnd_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(n));
            combo_.setText(WideToUtf8(text));
        }
    }

  protected:
    void mirrorOwn(Property p) override {
        if (p == Property::Items) {
            SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
            for (const std::string& item : combo_.items())
                SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
            // CB_RESETCONTENT also emptied the edit field, so the form's text has to go back in
            // after the items.
            SetWindowTextW(hwnd_, Widen(combo_.text()).c_str());
        } else if (p == Property::Text) {
            const std::wstring text = Widen(combo_.text());
            // Setting a text moves the caret to the start, which would disturb typing; a text that
            // already matches is left alone.
            if (TextOf(hwnd_) != text) SetWindowTextW(hwnd_, text.c_str());
        } else if (p == Property::Font) {
            // The form gives the combo boxes no font of their own: the default one, at the
            // scale in use.
            SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(Font{})), TRUE);
        }
    }
    // Eight items drop down (the older controls take the list's height from the window's).
    static constexpr int kVisibleItems = 8;
    // Eight rows of 14 units, 112 in all, converted to device pixels here.
    int extraHeight() const override { return ToDevice(kVisibleItems * 14); }

  private:
    ComboBox& combo_;
};

class CheckView final : public NativeControl {
  public:
    CheckView(CheckBox& c, HWND parent, int id)
        : NativeControl(c, Child(WC_BUTTONW, BS_AUTOCHECKBOX, parent, id)), check_(c) {}
    void command(WORD code) override {
        if (mirroring_ || code != BN_CLICKED) return;
        // BS_AUTOCHECKBOX has toggled the box before BN_CLICKED arrives, so this reads the new
        // state.
        const bool checked = SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
        Run([&] { check_.setChecked(checked); });
    }

  protected:
    void mirrorOwn(Property p) override {
        if (p == Property::Checked)
            SendMessageW(hwnd_, BM_SETCHECK, check_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }

  private:
    CheckBox& check_;
};

class ButtonView final : public NativeControl {
  public:
    ButtonView(Button& b, HWND parent, int id)
        : NativeControl(b, Child(WC_BUTTONW, BS_PUSHBUTTON, parent, id)), button_(b) {}
    void command(WORD code) override {
        // The handler is looked up at each click, so one assigned after the view was made still
        // runs.
        if (code == BN_CLICKED) Run(button_.onClick);
    }

  protected:
    void mirrorOwn(Property p) override {
        if (p == Property::Caption) {
            SetWindowTextW(hwnd_, Widen(button_.caption()).c_str());
        } else if (p == Property::Font) {
            SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(button_.font())),
                         TRUE);
        }
    }

  private:
    Button& button_;
};

}  // namespace

// DestroyWindow works only on the thread that created the window, so the view must end there too.
NativeControl::~NativeControl() {
    if (hwnd_) DestroyWindow(hwnd_);
}

// The edit field covers the combo box's text area and gets the mouse there; a window without such
// a child answers for itself.
HWND NativeControl::hintWindow() const {
    if (HWND edit = FindWindowExW(hwnd_, nullptr, L"Edit", nullptr)) return edit;
    return hwnd_;
}

void NativeControl::mirror(Property p) {
    mirroring_ = true;
    switch (p) {
        case Property::Bounds: {
            // extraHeight() is already in device pixels, so it is added after the conversion: at a
            // scale of 1, a combo box 21 high asks for 21 + 112 = 133.
            const Rect b = ToDevice(control_.bounds());
            SetWindowPos(hwnd_, nullptr, b.x, b.y, b.w, b.h + extraHeight(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case Property::Visible:
            // SW_SHOWNA shows the window without activating it.
            ShowWindow(hwnd_, control_.visible() ? SW_SHOWNA : SW_HIDE);
            break;
        case Property::Enabled:
            EnableWindow(hwnd_, control_.enabled());
            break;
        default:
            mirrorOwn(p);
            break;
    }
    mirroring_ = false;
}

// The caller owns the view, which keeps a reference to the control: the control must outlive it.
std::unique_ptr<NativeControl> MakeNativeControl(Control& control, HWND parent, int id) {
    if (auto* c = dynamic_cast<ComboBox*>(&control))
        return std::make_unique<ComboView>(*c, parent, id);
    if (auto* k = dynamic_cast<CheckBox*>(&control))
        return std::make_unique<CheckView>(*k, parent, id);
    if (auto* b = dynamic_cast<Button*>(&control))
        return std::make_unique<ButtonView>(*b, parent, id);
    return nullptr;
}

}  // namespace dorvane
