// The end of the run: every setting written, then the event loop told to end.
#include <string>

#include "app/tform1.h"

namespace dorvane {

// Each run writes the whole set in one write; a second run (both session messages) writes
// it again and ends the loop again. A failed write is logged and never holds up the end.
// Before start-up has returned nothing is written: the controls would hold a state only
// half applied, and the user has changed nothing yet.
void TForm1::SaveAndQuit() {
    SaveSettings();
    ended_ = true;
    ports_.process.terminate();
}

void TForm1::Image1Click() {
    SaveAndQuit();
}

bool TForm1::QueryEndSession() {
    SaveAndQuit();
    return true;
}

void TForm1::EndSession(bool ending) {
    if (ending) SaveAndQuit();
}

void TForm1::FormDestroy() {
    ports_.alphaForm.setMovedHandler({});
    ports_.mainWindow.setMovedHandler({});
    face = Bitmap{};
}

}  // namespace dorvane
