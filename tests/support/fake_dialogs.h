// Fake dialogs: records every message box, answers the file chooser with
// what the test scripted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ports/dialogs.h"

namespace dorvane::testing {

struct ShownBox {
    std::string caption;
    std::string text;
    BoxIcon icon = BoxIcon::None;
    bool operator==(const ShownBox&) const = default;
};

struct ChooserCall {
    std::string title;
    FileFilter filter;
    std::string initialDir;
};

class FakeDialogs final : public Dialogs {
  public:
    std::vector<ShownBox> boxes;    // modal boxes
    std::vector<ShownBox> notices;  // boxes that did not wait
    std::vector<ChooserCall> chooserCalls;
    std::optional<std::string> chooserAnswer;  // nothing: the user cancels
    // Runs while a box is open (the modal loop serves events meanwhile).
    std::function<void(const ShownBox&)> whileBoxOpen;
    // Runs while the chooser is open.
    std::function<void()> whileChooserOpen;

    void messageBox(const std::string& caption, const std::string& text, BoxIcon icon) override {
        boxes.push_back({caption, text, icon});
        if (whileBoxOpen) whileBoxOpen(boxes.back());
    }
    void notice(const std::string& caption, const std::string& text, BoxIcon icon) override {
        notices.push_back({caption, text, icon});
    }
    std::optional<std::string> chooseFile(const std::string& title, const FileFilter& filter,
                                          const std::string& initialDir) override {
        chooserCalls.push_back({title, filter, initialDir});
        if (whileChooserOpen) whileChooserOpen();
        return chooserAnswer;
    }
};

}  // namespace dorvane::testing
