// The test bench of the whole clock: every fake port and a TForm1 over them,
// with the face and window pictures of the assets folder.
//
//   settings["Alarme"] = "Activée";
//   create();            // TForm1 built and FormCreate run
//   start();             // create(), then the first tick: the start-up's writes and notice
//   at("07:30:00");      // the fake clock
//   tick();              // queued sound notices delivered, then one timer tick
//   runFor(90);          // 90 times: one second on, one tick
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/tform1.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace dorvane::testing {

// "0730" -> {"0", "7", "3", "0"}
ClockDigits Digits(const std::string& four);

class FormFixture : public ::testing::Test {
  protected:
    FormFixture();
    ~FormFixture() override;

    // Pictures read once per test program from DORVANE_ASSETS_DIR (a theme's when first used).
    static FaceAssets& Faces();
    static const UiAssets& Ui();

    // Stores the values a first start creates (Décalage 57, Heure 08, Minutes 00,
    // Couleur Marine, Position Automatique, Son = <program folder>/alarm.mp3 ...).
    void storeFirstValues();
    // Builds the TForm1 (its constructor only).
    TForm1& construct();
    // Builds the TForm1 if needed and runs FormCreate.
    TForm1& create();
    // create(), then the first tick: the clock is up, what its start-up left to write is
    // written, and what went wrong at start-up is told.
    TForm1& start();
    // Sets the fake clock's time of day ("07:30:00").
    void at(const std::string& hhmmss) { clock.at(hhmmss); }
    // Delivers the sound notices the devices queued, then runs one timer tick.
    void tick();
    // seconds times: the clock moves one second on, then tick().
    void runFor(int seconds);
    // Writes a file into the program's folder; returns its full path.
    std::string programFile(const std::string& name, const std::string& content = "x") {
        return programDir.write(name, content);
    }
    std::string programPath(const std::string& name) const {
        return (programDir.path() / name).string();
    }
    // The program's folder as the clock names it: ending in the system's separator.
    std::string programFolder() const { return (programDir.path() / "").string(); }
    // What the face would be for these digits with the form's current theme slots.
    Bitmap expectedFace(const std::string& time4, const std::string& alarm4);

    TempDir programDir;
    FakeSettingsKey settings;
    FakeStartupEntry startupEntry;
    FakeMediaDevice alarmDevice;
    FakeMediaDevice clickDevice;
    FakeShell shell;
    FakeDesktop desktop;
    FakeDialogs dialogs;
    FakeLayeredWindow alphaForm;
    FakeMainWindow mainWindow;
    FakeClock clock;
    FakeProcess process;
    FakeBalloon balloon;
    FakePopupMenu popupMenu;
    Ports ports;
    SiteAddresses sites;
    std::unique_ptr<TForm1> form;
};

}  // namespace dorvane::testing
