// The donation reminder: the start-up schedule and the panel's three labels.
#include "desktop/donation.h"

#include <utility>

namespace dorvane {

// If each start reads the last value written, 57 falls by 3 to 6, where the panel shows and 3 is
// stored; 3 then restarts at 57. Values below 6 other than 3 write nothing.
DonationDecision DonationStep(int n) {
    DonationDecision d;
    d.showPanel = n == 6 || n > 57;
    if (n == 3) d.writes.push_back(57);
    if (n >= 6) d.writes.push_back(n - 3);
    // Must come last: 58 writes 55, then 57, which stands.
    if (n > 57) d.writes.push_back(57);
    return d;
}

DonationReminder::DonationReminder(DonationControls controls, Shell& shell,
                                   std::string productAddress)
    : c_(controls), shell_(shell), productAddress_(std::move(productAddress)) {}

void DonationReminder::Ask() {
    ShowQuestion(true);
}

void DonationReminder::ShowQuestion(bool shown) {
    c_.Don.setVisible(shown);
    for (Label* answer : {&c_.DonNon, &c_.DonOui}) {
        answer->setVisible(shown);
        answer->setEnabled(shown);
    }
}

void DonationReminder::Yes() {
    shell_.openUrl(productAddress_);
    ShowQuestion(false);
}

void DonationReminder::No() {
    // Hidden first because TForm1 gives both panels the same rectangle.
    ShowQuestion(false);
    c_.Don2.setVisible(true);
    c_.DonOk.setVisible(true);
}

void DonationReminder::Ok() {
    c_.Don2.setVisible(false);
    c_.DonOk.setVisible(false);
}

}  // namespace dorvane
