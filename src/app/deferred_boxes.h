// The boxes that the clock tick and the start-up have to show (a picture that
// cannot be prepared): each text once per run, and only after the tick that
// found it has returned, so that no box holds the clock's ticks, and with them
// the alarm, back. Every other use of the dialogs goes straight through.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>

#include "ports/dialogs.h"

namespace dorvane {

class DeferredBoxes final : public Dialogs {
  public:
    explicit DeferredBoxes(Dialogs& shown) : shown_(shown) {}

    // Queues the box, unless a box with this text was queued before.
    void messageBox(const std::string& caption, const std::string& text, BoxIcon icon) override {
        if (told_.insert(text).second) pending_.push_back({caption, text, icon});
    }
    void notice(const std::string& caption, const std::string& text, BoxIcon icon) override {
        shown_.notice(caption, text, icon);
    }
    std::optional<std::string> chooseFile(const std::string& title, const FileFilter& filter,
                                          const std::string& initialDir) override {
        return shown_.chooseFile(title, filter, initialDir);
    }
    // Shows the queued boxes, oldest first; a box shown meanwhile by a nested call is
    // not shown twice.
    void flush() {
        while (!pending_.empty()) {
            const Box box = pending_.front();
            pending_.pop_front();
            shown_.messageBox(box.caption, box.text, box.icon);
        }
    }

  private:
    struct Box {
        std::string caption;
        std::string text;
        BoxIcon icon;
    };
    Dialogs& shown_;
    std::set<std::string> told_;
    std::deque<Box> pending_;
};

}  // namespace dorvane
