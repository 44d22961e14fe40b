// The instances of a typed contract suite, named after their harnesses' kName.
#pragma once

#include <string>

namespace dorvane::testing {

// Names the instances of a typed suite after their harnesses' kName.
struct HarnessName {
    template <typename Harness>
    static std::string GetName(int) {
        return Harness::kName;
    }
};

}  // namespace dorvane::testing
