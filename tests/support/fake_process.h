// Fake process: an executable path in a folder of the test's choosing, its data
// folder (the executable's own folder unless set), counts of trims and
// terminations, a scripted single-instance answer.
#pragma once

#include <string>
#include <vector>

#include "ports/process.h"

namespace dorvane::testing {

class FakeProcess final : public Process {
  public:
    std::string exePath = "/tmp/dorvane-test/dorvane";
    std::string dataDir;  // ends in a separator; empty: the executable's folder
    InstanceMarker markerAnswer = InstanceMarker::Acquired;
    int trims = 0;
    int terminates = 0;
    std::vector<std::string> markers;
    std::vector<std::string> errors;  // lines of the error output

    std::string executablePath() override { return exePath; }
    std::string dataFolder() override {
        return dataDir.empty() ? exePath.substr(0, exePath.find_last_of("/\\") + 1) : dataDir;
    }
    void trimWorkingSet() override { ++trims; }
    InstanceMarker acquireInstanceMarker(const std::string& name) override {
        markers.push_back(name);
        return markerAnswer;
    }
    void terminate() override { ++terminates; }
    void logError(const std::string& line) override { errors.push_back(line); }
};

}  // namespace dorvane::testing
