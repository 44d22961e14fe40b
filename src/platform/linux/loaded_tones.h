// Tones from the sound module (sound_library.h), made at the first beep.
//
// Implements: beep() loads the module and makes its tones at the first call, then asks
// them; false when the module does not load (the caller rings the display's bell).
// Does not implement: anything of its own about tones.
#pragma once

#include <memory>

#include "platform/linux/sound_library.h"
#include "platform/linux/tones.h"

namespace dorvane {

class LoadedTones final : public Tones {
  public:
    explicit LoadedTones(SoundLibrary& library);
    bool beep(int hz, int ms) override;

  private:
    SoundLibrary& library_;
    std::unique_ptr<Tones> tones_;
};

}  // namespace dorvane
