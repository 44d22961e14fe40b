#include "platform/qt/qt_adapters.h"

#include <QTimer>
#include <memory>

#include "settings/settings_store.h"

namespace dorvane {

QtAdapters::QtAdapters()
    : desktop(std::make_unique<HelperMediaDevice>(soundHelper),
              [this](int hz, int ms) { return tones.beep(hz, ms); }) {
    dialogs.setOwners({&mainView, alphaForm.widget()});
    QObject::connect(&soundNotices, &QSocketNotifier::activated,
                     [this] { soundHelper.dispatch(); });
    sound.setFailureHandler([this](const std::string& why) { tellSoundModuleFailure(why); });
    mainView.onRaised = [this] { dialogs.clockRaised(); };
}

void QtAdapters::tellSoundModuleFailure(const std::string& why) {
    process.logError(why + " No sound file can be played; the alarm beeps instead.");
    // Once the clock is up, or the tick that found it has returned: the notice waits for
    // nothing, and holds nothing back.
    const std::string text = why +
                             "\n\nUntil the clock is started again with a sound module that "
                             "loads, it plays no sound file: the alarm beeps instead.";
    QTimer::singleShot(0, alphaForm.widget(),
                       [this, text] { dialogs.notice(kWarningCaption, text, BoxIcon::Warning); });
}

}  // namespace dorvane
