// The boxes that the clock tick and the start-up have to show (a picture that
// cannot be prepared): each text once per run, and only after the tick that
// found it has returned, so that no box holds the clock's ticks, and with them
// the alarm, back.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <utility>

#include "ports/dialogs.h"

namespace dorvane {

class DeferredBoxes final {
  public:
    DeferredBoxes(Dialogs& shown, std::string caption)
        : shown_(shown), caption_(std::move(caption)) {}

    // Queues a box with this text, unless one with the same text was queued before.
    void add(const std::string& text) {
        if (told_.insert(text).second) pending_.push_back(text);
    }
    // Shows the queued boxes, oldest first; a box shown meanwhile by a nested call is
    // not shown twice.
    void flush() {
        while (!pending_.empty()) {
            const std::string text = pending_.front();
            pending_.pop_front();
            shown_.messageBox(caption_, text, BoxIcon::None);
        }
    }

  private:
    Dialogs& shown_;
    std::string caption_;
    std::set<std::string> told_;
    std::deque<std::string> pending_;
};

}  // namespace dorvane
