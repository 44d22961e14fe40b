// Fake start-with-the-session entry: present or not, with the path it holds.
#pragma once

#include <string>
#include <vector>

#include "ports/startup_entry.h"

namespace dorvane::testing {

// Each write() or remove() is recorded before its failure switch is looked at, so refused calls
// appear in the record too.
class FakeStartupEntry final : public StartupEntry {
  public:
    bool present = false;
    std::string path;
    bool writeFails = false;
    bool removeFails = false;
    std::vector<std::string> calls;  // "write", "remove"

    bool write(const std::string& executablePath) override {
        calls.push_back("write");
        // A refused write leaves the earlier presence and path as they were.
        if (writeFails) return false;
        present = true;
        path = executablePath;
        return true;
    }
    bool remove() override {
        calls.push_back("remove");
        if (removeFails) return false;
        // Succeeds even when nothing was present, as the contract suite expects.
        present = false;
        path.clear();
        return true;
    }
    bool exists() override { return present; }
};

}  // namespace dorvane::testing
