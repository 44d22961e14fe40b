#include "form/controls.h"

#include <list>

namespace dorvane {

// The observers of one control, in the order they came. A list, so that entries stay where
// they are while observers are told; one dropped meanwhile is only marked, and erased once
// the telling is over.
struct Subscription::List {
    struct Entry {
        std::uint64_t id;
        Control::Observer observer;
        bool dropped = false;
    };
    std::list<Entry> entries;
    std::uint64_t nextId = 1;
    int telling = 0;  // notifications under way

    void drop(std::uint64_t id) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->id != id) continue;
            if (telling > 0) {
                it->dropped = true;
            } else {
                entries.erase(it);
            }
            return;
        }
    }
};

Subscription::Subscription(Subscription&& other) noexcept
    : list_(std::move(other.list_)), id_(other.id_) {
    other.list_.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        list_ = std::move(other.list_);
        id_ = other.id_;
        other.list_.reset();
    }
    return *this;
}

void Subscription::reset() {
    if (auto list = list_.lock()) list->drop(id_);
    list_.reset();
}

Control::Control(std::string name, Rect bounds, bool visible)
    : name_(std::move(name)),
      bounds_(bounds),
      visible_(visible),
      observers_(std::make_shared<Subscription::List>()) {}

Control::~Control() = default;

Subscription Control::addObserver(Observer o) {
    const std::uint64_t id = observers_->nextId++;
    observers_->entries.push_back({id, std::move(o)});
    return Subscription(observers_, id);
}

void Control::notify(Property p) {
    // Held here, so that the list outlives a telling even when an observer drops the last
    // hold on the control's list.
    const std::shared_ptr<Subscription::List> list = observers_;
    ++list->telling;
    // Observers subscribed while telling are told from the next change on.
    const std::size_t count = list->entries.size();
    std::size_t told = 0;
    for (auto it = list->entries.begin(); it != list->entries.end() && told < count; ++it, ++told) {
        if (!it->dropped) it->observer(*this, p);
    }
    if (--list->telling == 0) list->entries.remove_if([](const auto& e) { return e.dropped; });
}

}  // namespace dorvane
