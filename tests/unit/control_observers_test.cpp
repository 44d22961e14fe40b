// Observers of a control: told while their subscription lives, never after, whichever of
// the control and the observer goes first.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/controls.h"

namespace dorvane {
namespace {

// A backend's view of one control: it mirrors the caption while it lives.
struct View {
    explicit View(Label& label, std::vector<std::string>& log)
        : watch(label.addObserver([&log](Control& c, Property p) {
              if (p == Property::Caption) log.push_back(static_cast<Label&>(c).caption());
          })) {}
    Subscription watch;
};

TEST(ControlObserversTest, ADroppedSubscriptionIsToldNothingMore) {
    Label label{"Label1", {}};
    std::vector<std::string> first, second;
    auto one = std::make_unique<View>(label, first);
    View two(label, second);
    label.setCaption("a");
    one.reset();  // the view goes before its control
    label.setCaption("b");
    Subscription moved = std::move(two.watch);
    label.setCaption("c");
    moved.reset();
    label.setCaption("d");
    EXPECT_EQ(first, (std::vector<std::string>{"a"}));
    EXPECT_EQ(second, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ControlObserversTest, AViewMayOutliveItsControl) {
    std::vector<std::string> log;
    std::optional<View> view;
    {
        Label label{"Label1", {}};
        view.emplace(label, log);
        label.setCaption("a");
    }
    view.reset();  // dropping the hold on a control that is gone
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST(ControlObserversTest, AnObserverMayDropAnyHoldWhileItIsTold) {
    Label label{"Label1", {}};
    std::vector<std::string> log;
    Subscription self, other;
    self = label.addObserver([&](Control&, Property) {
        log.push_back("self");
        self.reset();
        other.reset();
    });
    other = label.addObserver([&](Control&, Property) { log.push_back("other"); });
    label.setCaption("a");
    label.setCaption("b");
    EXPECT_EQ(log, std::vector<std::string>{"self"});
}

}  // namespace
}  // namespace dorvane
