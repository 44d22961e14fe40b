// Fake shell: records the web addresses it was asked to open.
#pragma once

#include <string>
#include <vector>

#include "ports/shell.h"

namespace dorvane::testing {

class FakeShell final : public Shell {
  public:
    std::vector<std::string> opened;
    void openUrl(const std::string& url) override { opened.push_back(url); }
};

}  // namespace dorvane::testing
