// The main window as data: plain control objects carrying the properties the
// clock uses. Every change of a property tells the control's observers, so a
// desktop backend can mirror it on a real widget. No toolkit here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form/image_list.h"
#include "form/picture.h"
#include "ports/desktop.h"
#include "ports/geometry.h"

namespace dorvane {

enum class Property {
    Bounds,
    Visible,
    Enabled,
    Hint,
    Cursor,
    Caption,
    Text,
    Items,
    Checked,
    Picture,
    Animate,
    Font,
    Colour
};

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kFuchsia{255, 0, 255};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};

struct Font {
    std::string family = "MS Sans Serif";
    int pixelHeight = 11;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

class Control;

// One observer's hold on a control: the observer is told of every change while the
// subscription lives, and never again once it is dropped or reset. Move-only; dropping it
// after the control is gone is safe.
class Subscription {
  public:
    Subscription() = default;
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Unsubscribes now (nothing when already done).
    void reset();

  private:
    friend class Control;
    struct List;
    Subscription(std::weak_ptr<List> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}
    std::weak_ptr<List> list_;
    std::uint64_t id_ = 0;
};

class Control {
  public:
    using Observer = std::function<void(Control&, Property)>;

    Control(std::string name, Rect bounds, bool visible = true);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }

    Rect bounds() const { return bounds_; }
    void setBounds(Rect r) { set(bounds_, r, Property::Bounds); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { set(visible_, v, Property::Visible); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v) { set(enabled_, v, Property::Enabled); }
    const std::string& hint() const { return hint_; }
    void setHint(const std::string& h) { set(hint_, h, Property::Hint); }
    CursorShape cursor() const { return cursor_; }
    void setCursor(CursorShape c) { set(cursor_, c, Property::Cursor); }
    std::int32_t tag() const { return tag_; }
    void setTag(std::int32_t t) { tag_ = t; }  // state only, nothing to show

    // Several observers may watch (the backend, a test), each as long as its subscription
    // lives. An observer may drop any subscription, its own included, while it is told.
    [[nodiscard]] Subscription addObserver(Observer o);

    // Events the user raises; set by TForm1, fired by the backend.
    std::function<void()> onClick;
    std::function<void(MouseButton)> onMouseDown;

  protected:
    template <typename T>
    void set(T& field, const T& value, Property p) {
        if (field == value) return;
        field = value;
        notify(p);
    }
    void notify(Property p);

  private:
    std::string name_;
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string hint_;
    CursorShape cursor_ = CursorShape::Default;
    std::int32_t tag_ = 0;
    std::shared_ptr<Subscription::List> observers_;
};

// TImage: a still picture (PNG), or an animated one (GIF) that runs its frames
// by itself while Animate is on (the colon and the stop indicator).
class PictureBox : public Control {
  public:
    using Control::Control;
    const Picture& picture() const { return picture_; }
    // With autoSize the control takes the size its picture states, in the clock's units
    // (a 2 x picture's pixels halved), keeping its place.
    void setPicture(const Picture& p) {
        set(picture_, p, Property::Picture);
        if (!autoSize_) return;
        const PictureSize size = SizeOf(p);
        const int k = std::max(1, p.scale);
        const Rect r = bounds();
        if (size.width > 0)
            setBounds({r.x, r.y, (size.width + k - 1) / k, (size.height + k - 1) / k});
    }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a) { autoSize_ = a; }
    bool centred() const { return centred_; }
    void setCentred(bool c) { centred_ = c; }
    bool animate() const { return animate_; }
    void setAnimate(bool a) { set(animate_, a, Property::Animate); }

  private:
    Picture picture_;
    bool autoSize_ = false;
    bool centred_ = false;
    bool animate_ = false;
};

class Label : public Control {
  public:
    using Control::Control;
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& c) { set(caption_, c, Property::Caption); }
    const Font& font() const { return font_; }
    void setFont(const Font& f) { set(font_, f, Property::Font); }
    Colour colour() const { return colour_; }
    void setColour(Colour c) { set(colour_, c, Property::Colour); }
    bool transparent() const { return transparent_; }  // else drawn on backColour
    Colour backColour() const { return backColour_; }
    void setBackground(bool transparent, Colour back) {
        transparent_ = transparent;
        backColour_ = back;
        notify(Property::Colour);
    }

  private:
    std::string caption_;
    Font font_;
    Colour colour_ = kBlack;
    bool transparent_ = true;
    Colour backColour_ = kBlack;
};

// An editable drop-down box that completes typed text from its items.
class ComboBox : public Control {
  public:
    using Control::Control;
    const std::vector<std::string>& items() const { return items_; }
    void setItems(const std::vector<std::string>& i) { set(items_, i, Property::Items); }
    const std::string& text() const { return text_; }
    void setText(const std::string& t) { set(text_, t, Property::Text); }

  private:
    std::vector<std::string> items_;
    std::string text_;
};

class CheckBox : public Control {
  public:
    using Control::Control;
    bool checked() const { return checked_; }
    // A change of state runs onClick, as a user's click would.
    void setChecked(bool c) {
        if (c == checked_) return;
        checked_ = c;
        notify(Property::Checked);
        if (onClick) onClick();
    }

  private:
    bool checked_ = false;
};

class Button : public Control {
  public:
    using Control::Control;
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& c) { set(caption_, c, Property::Caption); }
    const Font& font() const { return font_; }
    void setFont(const Font& f) { set(font_, f, Property::Font); }

  private:
    std::string caption_;
    Font font_;
};

// One item of the pop-up menu; a separator has the caption "-".
class MenuItem : public Control {
  public:
    explicit MenuItem(std::string name, std::string caption = {})
        : Control(std::move(name), Rect{}, true), caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& c) { set(caption_, c, Property::Caption); }
    bool checked() const { return checked_; }
    void setChecked(bool c) { set(checked_, c, Property::Checked); }
    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& p) { set(picture_, p, Property::Picture); }
    bool separator() const { return caption_ == "-"; }
    std::vector<MenuItem*>& children() { return children_; }
    const std::vector<MenuItem*>& children() const { return children_; }

  private:
    std::string caption_;
    bool checked_ = false;
    Picture picture_;
    std::vector<MenuItem*> children_;  // owned by the form
};

}  // namespace dorvane
