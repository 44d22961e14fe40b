// Port: message boxes and the file chooser. The modal ones return only when the
// user has closed them; events keep being served meanwhile.
#pragma once

#include <optional>
#include <string>

namespace dorvane {

enum class BoxIcon { None, Information, Warning, Error };

struct FileFilter {
    std::string description;  // "Fichiers sons (Wave, Midi, Mp3)"
    std::string patterns;     // "*.wav;*.mid;*.mp3"
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    Dialogs() = default;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // A modal box with one OK button.
    virtual void messageBox(const std::string& caption, const std::string& text, BoxIcon icon) = 0;
    // A box with one OK button that does not wait: it returns at once and the box stays
    // until the user closes it. While one such box is open, further ones are not shown.
    virtual void notice(const std::string& caption, const std::string& text, BoxIcon icon) = 0;
    // The file-open chooser; the chosen file's full name, or nothing when cancelled.
    virtual std::optional<std::string> chooseFile(const std::string& title,
                                                  const FileFilter& filter,
                                                  const std::string& initialDir) = 0;
};

}  // namespace dorvane
