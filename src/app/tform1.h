// TForm1: the main window of the clock. It holds the clock's whole state in
// its controls (as the names below say) and every event handler, each handler a
// call into the subsystem it belongs to (the alarm and its panel, the drag, the
// menu, the themes, the donation reminder, the save), built and wired here; the
// start and the tick are its own. It draws nothing itself: a desktop backend
// renders the controls and fires their events, and every platform effect goes
// through the ports.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alarm/alarm.h"
#include "alarm/alarm_panel.h"
#include "alarm/media_player.h"
#include "app/deferred_boxes.h"
#include "app/ui_assets.h"
#include "desktop/donation.h"
#include "desktop/drag.h"
#include "desktop/menu_commands.h"
#include "desktop/themes.h"
#include "face/bitmap.h"
#include "face/clock_digits.h"
#include "face/face_assets.h"
#include "face/glyph.h"
#include "face/glyph_cache.h"
#include "form/controls.h"
#include "form/theme_table.h"
#include "ports/ports.h"
#include "save/settings_save.h"
#include "settings/settings_store.h"

namespace dorvane {

inline constexpr const char* kAppTitle = "Dorvane";

// Build settings: the web addresses opened by the about line and by "Yes".
struct SiteAddresses {
    std::string maker = "https://www.meltrin.example/";
    std::string product = "https://www.meltrin.example/dorvane/";
};

class TForm1 {
  public:
    TForm1(Ports& ports, FaceAssets face, UiAssets ui, SiteAddresses sites = {});
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // --- the window itself: bounds are the clock's screen place; hidden until the loop shows it
    Control Form{"Form1", {244, 103, 838, 585}, false};
    std::string Caption = kAppTitle;

    // --- visible controls, in z-order from the bottom
    PictureBox Image1{"Image1", {154, 5, 13, 13}};       // close
    PictureBox Image17{"Image17", {144, 97, 12, 13}};    // menu
    PictureBox LedOn{"LedOn", {15, 65, 24, 28}, false};  // alarm LED; Tag = AlarmArmed
    PictureBox Image2{"Image2", {33, 75, 41, 14}};       // alarm switch
    PictureBox Points{"Points", {73, 37, 9, 27}};        // animated colon
    PictureBox Buzz{"Buzz", {54, 96, 42, 16}, false};    // stop indicator; Tag = AlarmSilenced
    // configuration panel
    PictureBox Image9{"Image9", {0, 0, 151, 101}, false};
    Label Label1{"Label1", {32, 24, 29, 13}, false};
    Label Label2{"Label2", {27, 46, 31, 13}, false};
    Label Label3{"Label3", {115, 49, 24, 13}, false};
    ComboBox ComboBox1{"ComboBox1", {65, 20, 37, 21}, false};
    ComboBox ComboBox2{"ComboBox2", {105, 20, 37, 21}, false};
    PictureBox Image12{"Image12", {61, 46, 16, 16}, false};
    PictureBox Image10{"Image10", {81, 47, 16, 17}, false};
    CheckBox CheckBox1{"CheckBox1", {100, 47, 15, 17}, false};
    Button Button1{"Button1", {85, 69, 50, 19}, false};
    Button Button2{"Button2", {27, 66, 49, 20}, false};
    // donation panels
    PictureBox Don{"Don", {0, 0, 156, 106}, false};  // Tag = TickCount
    Label DonNon{"DonNon", {56, 73, 17, 13}, false};
    Label DonOui{"DonOui", {104, 75, 22, 13}, false};
    PictureBox Don2{"Don2", {0, 0, 156, 106}, false};
    Label DonOk{"DonOk", {108, 76, 18, 13}, false};

    // --- hidden state holders
    Label Label4{"Label4", {}, false};  // caption = SoundPath
    Label R1{"R1", {}, false}, R2{"R2", {}, false}, R3{"R3", {}, false},
        R4{"R4", {}, false};                 // AlarmDigits
    PictureBox Image8{"Image8", {}, false};  // face background of the current theme ("fondpng")
    ImageList LA, LB, LC, LD;                // large digits; LA.tag = LastMinuteDigit
    ImageList Laa{"Laa", {}, 0}, Lbb{"Lbb", {}, 0}, Lcc{"Lcc", {}, 0}, Ldd{"Ldd", {}, 0};

    // --- pop-up menu
    MenuItem PopupMenu1{"PopupMenu1"};
    MenuItem Actifaudmarrage1{"Actifaudmarrage1", "Launch at startup"};
    MenuItem Memposition{"Memposition", "Remember position"};
    MenuItem BoutMask{"BoutMask", "Hide taskbar button"};
    MenuItem N1{"N1", "-"};
    MenuItem Changerdepeau1{"Changerdepeau1", "Alarm configuration"};
    MenuItem Couleurdelcran1{"Couleurdelcran1", "Screen color"};
    // The theme items take their names and captions from ThemeTable, row by row.
    MenuItem AquaBlue1 = Themes::MenuItemOf(0), Pomme1 = Themes::MenuItemOf(1),
             Grenadine1 = Themes::MenuItemOf(2), Ambre1 = Themes::MenuItemOf(3),
             Violette1 = Themes::MenuItemOf(4), Cendres1 = Themes::MenuItemOf(5);
    MenuItem N2{"N2", "-"};
    MenuItem trait{"trait", "You didn't make any donation!"};
    MenuItem N3{"N3", "-"};
    MenuItem fond{"fond", "Dorvane, by Meltrin (website)"};

    // --- players
    MediaPlayer MediaPlayer1;  // alarm player; Tag = AlarmSounding
    MediaPlayer MediaPlayer2;  // click player

    // --- the composed face, held for the whole run
    Bitmap face;
    // Presents a picture on AlphaForm (PresentLayered) and keeps it as the one shown.
    void ShowOnAlphaForm(const Bitmap& picture);
    // The picture AlphaForm shows: the face, or a drag picture during a drag.
    const Bitmap& ShownPicture() const { return shownPicture_; }

    // The main window's controls that a backend shows, bottom to top.
    std::vector<Control*> VisualControls();

    // --- ClockState, read and written through these names (the alarm's in AlarmControls)
    std::int32_t AlarmArmed() const { return alarm_.controls().AlarmArmed(); }
    void SetAlarmArmed(std::int32_t v) { alarm_.controls().SetAlarmArmed(v); }
    std::int32_t AlarmSounding() const { return alarm_.controls().AlarmSounding(); }
    void SetAlarmSounding(std::int32_t v) { alarm_.controls().SetAlarmSounding(v); }
    std::int32_t AlarmSilenced() const { return alarm_.controls().AlarmSilenced(); }
    void SetAlarmSilenced(std::int32_t v) { alarm_.controls().SetAlarmSilenced(v); }
    const std::string& SoundPath() const { return alarm_.controls().SoundPath(); }
    void SetSoundPath(const std::string& p) { alarm_.controls().SetSoundPath(p); }
    ClockDigits AlarmDigits() const { return alarm_.controls().AlarmDigits(); }
    void SetAlarmDigits(const ClockDigits& d) { alarm_.controls().SetAlarmDigits(d); }
    std::int32_t LastMinuteDigit() const { return LA.tag; }
    void SetLastMinuteDigit(std::int32_t v) { LA.tag = v; }
    std::int32_t TickCount() const { return Don.tag(); }
    void SetTickCount(std::int32_t v) { Don.setTag(v); }
    std::string AlarmHourText() const { return alarm_.controls().AlarmHourText(); }
    std::string AlarmMinuteText() const { return alarm_.controls().AlarmMinuteText(); }

    // --- start, tick, end
    void FormCreate();
    void JvTimer1Timer();
    void ClockTick();
    // Writes every setting, then ends the loop; no save of changes comes after it.
    void SaveAndQuit();
    // Writes every setting as SaveAndQuit does, without ending the loop: for an end that the
    // program cannot stop (the display gone). A failure is logged, never shown.
    void SaveSettings() { save_.SaveAll(); }
    // Writes the settings when one of them changed since the last write (run after every
    // user event and every tick, so a change is on disk within a second). The first failure
    // beeps and shows one warning that does not wait; the next ones are only logged.
    void SaveChanges() { save_.SaveChanges(); }
    // Set by a desktop to run SaveChanges once the events already queued (the drawing of the
    // change) are done, one run for a burst of events. Unset, a change is saved at once.
    std::function<void()> SaveChangesSoon;
    void Image1Click();
    // The session asks whether it may end: always yes (true), after saving.
    bool QueryEndSession();
    // The session ends: saves when ending is true.
    void EndSession(bool ending);
    void FormDestroy();

    // --- themes
    void AquaBlue1Click() { themes_.Select(0); }
    void Pomme1Click() { themes_.Select(1); }
    void Grenadine1Click() { themes_.Select(2); }
    void Ambre1Click() { themes_.Select(3); }
    void Violette1Click() { themes_.Select(4); }
    void Cendres1Click() { themes_.Select(5); }

    // --- alarm
    void Image2Click() { alarm_.Toggle(); }
    void Changerdepeau1Click() { panel_.Open(); }
    void Button1Click() { panel_.Apply(); }
    void Button2Click() { panel_.Cancel(); }
    void Image12Click() { panel_.ChooseSound(); }
    void Image10Click() { alarm_.Preview(); }
    void MediaPlayer1Notify(NotifyReason reason) { alarm_.PlayerNotified(reason); }
    // The alarm checks on a minute (each tick runs them through Alarm::Tick).
    void AlarmStep(const ClockDigits& timeDigits) { alarm_.Step(timeDigits); }
    void BuzzClick() { alarm_.Silence(); }
    void CheckBox1Click() { alarm_.LoopChanged(); }

    // --- desktop
    void FormMouseDown(MouseButton button) { drag_.Press(button); }
    // The desktop moved one of the two windows by itself (a window manager's or keyboard
    // move, a change of screens): the other follows, and the place is the clock's place.
    void ClockMovedByDesktop(Point topLeft) { drag_.MovedByDesktop(topLeft); }
    // The work area changed: a clock still where the corner placement put it keeps to the
    // corner (form_create.cpp).
    void WorkAreaChanged();
    // True while a press drags the clock.
    bool Dragging() const { return drag_.Dragging(); }
    // The pictures read at another whole scale (the clock moved to a screen of another
    // scale): every control, the menu item, the theme and the digits take them, and the face
    // is composed again from them and shown at once (picture_scale.cpp).
    void UsePictures(FaceAssets face, UiAssets ui);
    void Image17MouseDown(MouseButton) { menu_.Open(); }
    void Actifaudmarrage1Click() { menu_.LaunchAtStartup(); }
    void MempositionClick() { menu_.RememberPosition(); }
    void BoutMaskClick() { menu_.HideTaskbarButton(); }
    void fondClick() { menu_.OpenMakerSite(); }
    // The donation line stays disabled; choosing it does nothing.
    void traitClick() {}
    void DonOuiClick() { donation_.Yes(); }
    void DonNonClick() { donation_.No(); }
    void DonOkClick() { donation_.Ok(); }

    // Runs a step: an error leaving it ends it and is shown in the standard error box
    // ("Dorvane", error icon, the text with a period appended); the clock runs on.
    void RunShowingErrors(const std::function<void()>& step);
    // Runs a user-event handler as a step, then saves what the user changed.
    void RunGuarded(const std::function<void()>& handler);

    // True once FormCreate has returned; ticks wait for it.
    bool Created() const { return created_; }
    // The folder of the program's own sounds and pictures ("alarm.mp3", "bip.mp3",
    // "Infobulle.wav"), ending in a separator: the program's folder in a build tree,
    // share/dorvane beside it in an installed copy.
    std::string DataDir() const { return ports_.process.dataFolder(); }
    // The pictures of the window's own controls (a desktop takes its icon and cursor here).
    const UiAssets& Ui() const { return uiAssets_; }
    // What PrepareGlyph reads: Image8's picture and the eight digit lists.
    GlyphSources Sources() const;

  private:
    // --- core helpers (src/app)
    void LayOut();
    void WireHandlers();
    void FormCreateSteps();
    // Composes the face for the time's digits and shows it (a failed picture is told after
    // the tick).
    void ComposeAndShow(const ClockDigits& timeDigits);
    // The face's four large digits for this time (clock_tick.cpp).
    static ClockDigits TimeDigitsOf(const LocalTime& now);
    void ShowError(const std::string& text);

    // The values the save writes, in order (src/app/save_and_quit.cpp).
    SettingValues SavedValues() const;
    bool ticking_ = false;  // a tick is running (a modal box inside it serves events)
    // Where the corner placement put the clock, while it stands there.
    std::optional<Point> cornerPlaced_;
    // Moves the main window to the corner of the primary work area, when there is one.
    void PlaceInCorner();

    Ports& ports_;
    Bitmap shownPicture_;  // presented again when the desktop starts or stops blending
    // Picture errors, told once, after the tick.
    DeferredBoxes pictureBoxes_{ports_.dialogs, kAppTitle};
    FaceAssets faceAssets_;
    // The glyphs of the face, decoded once per picture shown (the live theme's).
    GlyphCache glyphs_;
    UiAssets uiAssets_;
    SiteAddresses sites_;
    bool created_ = false;

    Alarm alarm_;
    AlarmPanel panel_;
    DonationReminder donation_;
    MenuCommands menu_;
    ClockDrag drag_;
    Themes themes_;
    SettingsSave save_;
};

}  // namespace dorvane
