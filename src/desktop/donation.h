// The donation reminder: what a start does with the launch counter.
#pragma once

#include <vector>

namespace dorvane {

struct DonationDecision {
    bool showPanel = false;
    std::vector<int> writes;  // values stored under "Décalage", in order
    bool operator==(const DonationDecision&) const = default;
};

// With the counter n as read: the panel comes when n is 6 or above 57; 3 becomes 57,
// 6 and above count down by 3, above 57 ends at 57.
DonationDecision DonationStep(int n);

}  // namespace dorvane
