// Fake settings key: an in-memory map of named values with their stored types; a text is
// stored up to a zero byte, as the real stores keep it.
// The key can be made missing, and single names can be made to fail (a batch holding
// one of them stores nothing).
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ports/settings_key.h"

namespace dorvane::testing {

class FakeSettingsKey final : public SettingsKey {
  public:
    using Status = StoredValue::Status;

    // --- what the test sets up
    bool keyExists = true;             // false: open() fails, as with a missing key
    bool createFails = false;          // create() refuses
    std::set<std::string> failWrite;   // names whose write() fails
    std::set<std::string> failRemove;  // names whose remove() fails
    std::map<std::string, StoredValue> values;
    std::vector<int> unreadable;  // lines the store reports it could not read

    // --- what the fake saw
    int opens = 0;
    int creates = 0;
    int closes = 0;
    std::vector<std::pair<std::string, std::string>> writes;  // successful writes, in order
    std::vector<std::string> queries;
    int batches = 0;  // successful writeAll() calls

    // settings["Alarme"] = "Activée"; std::string s = settings["Alarme"];
    class Entry {
      public:
        Entry(FakeSettingsKey& key, std::string name) : key_(key), name_(std::move(name)) {}
        Entry& operator=(const std::string& text) {
            key_.values[name_] = {Status::Text, text};
            return *this;
        }
        operator std::string() const { return key_.text(name_); }  // NOLINT: reads like a map
        bool operator==(const std::string& text) const { return key_.text(name_) == text; }

      private:
        FakeSettingsKey& key_;
        std::string name_;
    };
    Entry operator[](const std::string& name) { return Entry(*this, name); }

    // Stores a value of another type (ExpandText, OtherType, ReadError).
    void store(const std::string& name, Status status, std::string data = {}) {
        values[name] = {status, std::move(data)};
    }
    bool has(const std::string& name) const { return values.count(name) != 0; }
    // The stored text, or the empty text when there is none.
    std::string text(const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second.data;
    }
    // The names written, in order.
    std::vector<std::string> writtenNames() const {
        std::vector<std::string> names;
        for (const auto& w : writes) names.push_back(w.first);
        return names;
    }

    // --- SettingsKey
    bool open() override {
        ++opens;
        open_ = keyExists;
        return open_;
    }
    bool create() override {
        ++creates;
        if (createFails) return false;
        keyExists = true;
        return true;
    }
    StoredValue query(const std::string& name) override {
        queries.push_back(name);
        if (!open_) return {};
        auto it = values.find(name);
        return it == values.end() ? StoredValue{} : it->second;
    }
    bool write(const std::string& name, const std::string& text) override {
        if (!open_ || failWrite.count(name)) return false;
        values[name] = {Status::Text, text.substr(0, text.find('\0'))};
        writes.emplace_back(name, text);
        return true;
    }
    bool writeAll(const std::vector<std::pair<std::string, std::string>>& batch) override {
        if (!open_) return false;
        for (const auto& w : batch)
            if (failWrite.count(w.first)) return false;
        for (const auto& [name, text] : batch) {
            values[name] = {Status::Text, text.substr(0, text.find('\0'))};
            writes.emplace_back(name, text);
        }
        ++batches;
        return true;
    }
    bool remove(const std::string& name) override {
        if (!open_ || failRemove.count(name)) return false;
        values.erase(name);
        return true;
    }
    void close() override {
        if (open_) ++closes;
        open_ = false;
    }
    std::vector<int> unreadableLines() const override {
        return open_ ? unreadable : std::vector<int>{};
    }
    bool isOpen() const { return open_; }

  private:
    bool open_ = false;
};

}  // namespace dorvane::testing
