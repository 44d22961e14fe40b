// The alarm configuration panel: opened from the menu, the alarm time in two boxes,
// Apply, Cancel, the loop box, the preview and the sound chooser.
#pragma once

#include <array>
#include <functional>

#include "alarm/alarm.h"
#include "form/controls.h"
#include "ports/desktop.h"
#include "ports/dialogs.h"
#include "ports/media_device.h"
#include "ports/process.h"

namespace dorvane {

// The panel's controls, in the order they are shown and hidden.
struct AlarmPanelControls {
    PictureBox& Image9;  // the panel's picture
    Label &Label1, &Label2, &Label3;
    ComboBox& ComboBox1;  // the hour
    ComboBox& ComboBox2;  // the minute
    CheckBox& CheckBox1;  // the loop
    Button& Button1;      // Apply
    Button& Button2;      // Cancel
    PictureBox& Image10;  // the preview
    PictureBox& Image12;  // the sound chooser

    std::array<Control*, 11> All() {
        return {&Image9,    &Label1,  &Label2,  &Label3,  &ComboBox1, &ComboBox2,
                &CheckBox1, &Button1, &Button2, &Image10, &Image12};
    }
};

class AlarmPanel {
  public:
    struct Needs {
        Desktop& desktop;     // the refusal's beep
        Dialogs& dialogs;     // the sound chooser
        MediaDevice& device;  // made ready for the preview
        Process& process;     // the program's own sounds, where the chooser starts
        // A new alarm time was applied: the face shows it at the next tick.
        std::function<void()> alarmTimeChanged;
    };

    AlarmPanel(AlarmPanelControls controls, Alarm& alarm, Needs needs);

    void Open();         // the menu's "Alarm configuration"
    void Apply();        // Button1
    void Cancel();       // Button2
    void ChooseSound();  // Image12

  private:
    void ShowAlarmTimeInBoxes();
    void Close();

    AlarmPanelControls c_;
    Alarm& alarm_;
    Needs needs_;
};

}  // namespace dorvane
