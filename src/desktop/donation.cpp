// The donation reminder: the start-up schedule and the panel's three labels.
#include "desktop/donation.h"

#include "app/tform1.h"

namespace dorvane {

DonationDecision DonationStep(int n) {
    DonationDecision d;
    d.showPanel = n == 6 || n > 57;
    if (n == 3) d.writes.push_back(57);
    if (n >= 6) d.writes.push_back(n - 3);
    if (n > 57) d.writes.push_back(57);
    return d;
}

void TForm1::DonOuiClick() {
    ports_.shell.openUrl(sites_.product);
    Don.setVisible(false);
    DonNon.setVisible(false);
    DonOui.setVisible(false);
    DonNon.setEnabled(false);
    DonOui.setEnabled(false);
}

void TForm1::DonNonClick() {
    Don.setVisible(false);
    DonNon.setVisible(false);
    DonOui.setVisible(false);
    DonNon.setEnabled(false);
    DonOui.setEnabled(false);
    Don2.setVisible(true);
    DonOk.setVisible(true);
}

void TForm1::DonOkClick() {
    Don2.setVisible(false);
    DonOk.setVisible(false);
}

}  // namespace dorvane
