// The program's life, the same on every desktop: one clock per session, the start-up, the
// ticks, one save at whichever orderly end comes first, and the end. A desktop's main
// builds its adapters, hands them over and returns what Run() returns.
//
// Run(): the single-instance marker "DORVANE" (another clock runs: 0 at once, nothing
// shown) → TForm1 built, the desktop's views attached → FormCreate → the main window
// shown above AlphaForm → the ticks → the loop, until an end → the ticks stopped →
// FormDestroy → the views detached.
//
// The clock is closed → the settings are written:
//   app/session.cpp          every orderly end comes here and runs SaveAndQuit once: a close
//                            of either window, End() (signals), QueryEndSession() and
//                            EndSession() (the desktop session), the display lost; the close
//                            picture runs SaveAndQuit itself and comes here by its terminate()
//   app/save_and_quit.cpp    SaveAndQuit: the save at the end, then the loop told to end;
//                            SavedValues: the values to write
//   save/settings_save.cpp   SettingsSave::SaveAtEnd: the one write of the set
//   settings/settings_store.cpp  WriteSettings over the settings key
//   the desktop's SettingsKey    platform/linux/settings_file.cpp: the file, replaced atomically
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ports/event_loop.h"
#include "ports/ports.h"
#include "ports/timer.h"

namespace dorvane {

class TForm1;

// The name of the per-session marker of presence.
inline constexpr const char* kInstanceMarker = "DORVANE";

// One clock per session: takes the marker, held until the process ends. Nothing when this
// start goes on; else its exit status: 0 when another clock runs (nothing is shown), 1 when
// no marker can be made at all (the clock does not start rather than run twice). A desktop
// asks it first, before it builds any window or sound device, and tells the session so.
std::optional<int> ClaimSingleInstance(Process& process);

class Session {
  public:
    Session(Ports& ports, EventLoop& loop, SecondTimer& timer, std::string assetFolder);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Set by the desktop: its views start mirroring the form. Runs once the form is built,
    // before its start-up.
    std::function<void(TForm1&)> attachViews;
    // Set by the desktop: its views let go of the form. Runs after FormDestroy.
    std::function<void()> detachViews;
    // Set by the desktop that has asked ClaimSingleInstance() itself (and goes on); Run()
    // asks it otherwise.
    bool instanceClaimed = false;
    // Set by the desktop: the whole scale the pictures are read at (1, or 2 for
    // name@2x.png), the desktop drawing the clock's units at its screen's ratio.
    int pictureScale = 1;
    // The desktop's screen scale changed while the clock runs (it moved to a screen of
    // another scale): the pictures are read at the new whole scale and the form takes them
    // (TForm1::UsePictures). Nothing when the scale is the one in use, or outside Run().
    void UsePictureScale(int scale);

    // The whole run. The exit status: 0, a refused second start included; 1 when the
    // single-instance marker cannot be made at all (the clock does not start rather than
    // run twice).
    int Run();

    // An orderly end from the desktop (a signal): saves like the close picture, then ends
    // the loop. Only the first end of a run saves; later ones, and ends outside Run(), do
    // nothing.
    void End();
    // The desktop session asks whether it may end: always yes, after saving (the first end).
    bool QueryEndSession();
    // The desktop session ends: when ending is true, saves (the first end) and ends the loop.
    void EndSession(bool ending);

    // The form while Run() lasts; null before and after.
    TForm1* form() const { return form_.get(); }

  private:
    // The form's Process: the desktop's own, but the form's terminate() (the end of
    // SaveAndQuit) comes to the session.
    class FormProcess final : public Process {
      public:
        FormProcess(Process& process, Session& session) : process_(process), session_(session) {}
        std::string executablePath() override { return process_.executablePath(); }
        std::string dataFolder() override { return process_.dataFolder(); }
        void trimWorkingSet() override { process_.trimWorkingSet(); }
        InstanceMarker acquireInstanceMarker(const std::string& name) override {
            return process_.acquireInstanceMarker(name);
        }
        void terminate() override { session_.FormEnded(); }
        void logError(const std::string& line) override { process_.logError(line); }

      private:
        Process& process_;
        Session& session_;
    };

    void EndOnce(const std::function<void()>& end);
    void FormEnded();
    void Tick();
    void SaveChangesSoon();
    void SaveAtLoss();

    Ports& desktopPorts_;
    FormProcess formProcess_;
    Ports formPorts_;
    EventLoop& loop_;
    SecondTimer& timer_;
    std::string assetFolder_;
    std::unique_ptr<TForm1> form_;
    bool ending_ = false;       // the run is ending: no end saves again
    bool savePending_ = false;  // a save of changes is posted to the loop
};

}  // namespace dorvane
