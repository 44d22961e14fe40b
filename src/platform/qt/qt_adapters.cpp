#include "platform/qt/qt_adapters.h"

#include <memory>

namespace dorvane {

QtAdapters::QtAdapters()
    : desktop(std::make_unique<LoadedMediaDevice>(sound),
              [this](int hz, int ms) { return tones.beep(hz, ms); }) {
    dialogs.setOwners({&mainView, alphaForm.widget()});
    mainView.onRaised = [this] { dialogs.clockRaised(); };
}

}  // namespace dorvane
