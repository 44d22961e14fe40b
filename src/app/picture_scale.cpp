// UsePictures: the clock's pictures read at another whole scale while it runs (a desktop
// whose clock moved to a screen of another scale), put where start-up put them.
#include <utility>

#include "app/tform1.h"

namespace dorvane {

void TForm1::UsePictures(FaceAssets face, UiAssets ui) {
    // Assigned in place: the theme and the menu commands keep references to these members.
    faceAssets_ = std::move(face);
    uiAssets_ = std::move(ui);
    Image1.setPicture(uiAssets_.close);
    Image17.setPicture(uiAssets_.menu);
    Buzz.setPicture(uiAssets_.stopIndicator);
    Image12.setPicture(uiAssets_.chooser);
    Image10.setPicture(uiAssets_.preview);
    Don.setPicture(uiAssets_.donationAsk);
    Don2.setPicture(uiAssets_.donationRemind);
    Actifaudmarrage1.setPicture(Actifaudmarrage1.tag() == 1 ? uiAssets_.launchOn
                                                            : uiAssets_.launchOff);
    // The large digits' lists, keeping their keys and the last minute digit (LA's tag).
    for (auto [list, from] : {std::pair{&LA, &faceAssets_.LA}, std::pair{&LB, &faceAssets_.LB},
                              std::pair{&LC, &faceAssets_.LC}, std::pair{&LD, &faceAssets_.LD}})
        list->items = from->items;
    themes_.ApplyChecked();
    if (!created_) return;
    RunShowingErrors([this] {
        const LocalTime now = ports_.clock.now();
        SetLastMinuteDigit(now.minute % 10);
        ComposeAndShow(TimeDigitsOf(now));
    });
}

}  // namespace dorvane
