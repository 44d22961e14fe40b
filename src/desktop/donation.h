// The donation reminder: what a start does with the launch counter, and the panel
// with its three labels.
#pragma once

#include <string>
#include <vector>

#include "form/controls.h"
#include "ports/shell.h"

namespace dorvane {

struct DonationDecision {
    bool showPanel = false;
    std::vector<int> writes;  // values stored under "Décalage", in order
    bool operator==(const DonationDecision&) const = default;
};

// With the counter n as read: the panel comes when n is 6 or above 57; 3 becomes 57,
// 6 and above count down by 3, above 57 ends at 57.
DonationDecision DonationStep(int n);

// The controls of the two panels: the question with "Yes" and "No", and the reminder
// with "OK".
struct DonationControls {
    PictureBox& Don;
    Label& DonNon;
    Label& DonOui;
    PictureBox& Don2;
    Label& DonOk;
};

class DonationReminder {
  public:
    DonationReminder(DonationControls controls, Shell& shell, std::string productAddress);

    // Shows the question (a start whose counter asks for it).
    void Ask();
    // "Yes": the product's web page, and the question goes.
    void Yes();
    // "No": the question goes, the reminder comes.
    void No();
    // "OK": the reminder goes.
    void Ok();

  private:
    void ShowQuestion(bool shown);

    DonationControls c_;
    Shell& shell_;
    std::string productAddress_;
};

}  // namespace dorvane
