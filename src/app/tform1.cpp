// TForm1's construction: every control as the window lays it out, the menu
// tree, the players, and every event wired to its handler.
#include "app/tform1.h"

#include <exception>

namespace dorvane {

namespace {

// Counts from zero and pads to two characters: a count of 24 gives "00" to "23", with 7 as "07".
std::vector<std::string> TwoDigitItems(int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back((i < 10 ? "0" : "") + std::to_string(i));
    return items;
}

Font Bold() {
    Font f;
    f.bold = true;
    return f;
}

}  // namespace

// The parameters face and ui are moved from here, so later code must read faceAssets_ and
// uiAssets_. The parameter also hides the member bitmap of the same name, hence this->face in the
// callback. The helpers share the form's controls and call back through this, so the form must
// stay at one address while they live. The two callbacks that set 99 make the next tick compose
// the face again.
TForm1::TForm1(Ports& ports, FaceAssets face, UiAssets ui, SiteAddresses sites)
    : MediaPlayer1("MediaPlayer1", ports.alarmDevice, false),
      MediaPlayer2("MediaPlayer2", ports.clickDevice, true),
      ports_(ports),
      faceAssets_(std::move(face)),
      uiAssets_(std::move(ui)),
      sites_(std::move(sites)),
      alarm_({LedOn, Image2, Buzz, CheckBox1, Label4, R1, R2, R3, R4, MediaPlayer1, MediaPlayer2},
             {ports.desktop, ports.alarmDevice, ports.process, ports.balloon,
              [this] { return Form.bounds(); }}),
      panel_({Image9, Label1, Label2, Label3, ComboBox1, ComboBox2, CheckBox1, Button1, Button2,
              Image10, Image12},
             alarm_,
             {ports.desktop, ports.dialogs, ports.alarmDevice, ports.process,
              [this] { SetLastMinuteDigit(99); }}),
      donation_({Don, DonNon, DonOui, Don2, DonOk}, ports.shell, sites_.product),
      menu_({PopupMenu1, Actifaudmarrage1, Memposition, BoutMask},
            {ports.desktop, ports.popupMenu, ports.startupEntry, ports.process, ports.dialogs,
             ports.shell, sites_.maker, uiAssets_.launchOn, uiAssets_.launchOff}),
      drag_(Form, {ports.desktop, ports.alphaForm, ports.mainWindow, ports.clock, ports.balloon,
                   ports.process, [this](const Bitmap& picture) { ShowOnAlphaForm(picture); },
                   [this]() -> const Bitmap& { return this->face; },
                   [this]() -> const Bitmap& { return shownPicture_; }}),
      themes_({{&AquaBlue1, &Pomme1, &Grenadine1, &Ambre1, &Violette1, &Cendres1},
               Image9,
               Image8,
               LedOn,
               Laa,
               Lbb,
               Lcc,
               Ldd,
               Points,
               Image2},
              faceAssets_, [this] { SetLastMinuteDigit(99); }),
      save_({ports.settings, ports.process, ports.dialogs, ports.desktop,
             [this] { return SavedValues(); }}) {
    // Layout goes first, so the values it sets are in place before WireHandlers attaches the
    // form's click handlers.
    LayOut();
    WireHandlers();
}

// Sets the state that holds until FormCreate applies the stored settings. UsePictures repeats the
// picture assignments made here, so a control given a picture here needs the same line there, or
// it keeps the old scale's picture.
void TForm1::LayOut() {
    // Pictures of the window's own controls.
    Image1.setPicture(uiAssets_.close);
    Image1.setCentred(true);
    Image1.setHint("Close");
    Image17.setPicture(uiAssets_.menu);
    Image17.setHint("Menu");
    Image2.setCentred(true);
    Points.setAutoSize(true);  // the colon takes the size of its animation
    Buzz.setPicture(uiAssets_.stopIndicator);
    Buzz.setHint("Stop the alarm clock!");
    Image12.setPicture(uiAssets_.chooser);
    Image12.setHint("Click here to choose a sound");
    Image10.setPicture(uiAssets_.preview);
    Image10.setHint("Listen to the selected sound (click again to stop)");
    Don.setPicture(uiAssets_.donationAsk);
    Don2.setPicture(uiAssets_.donationRemind);

    // The configuration panel.
    for (Label* label : {&Label1, &Label2, &Label3}) {
        label->setColour(kWhite);
        label->setBackground(true, kBlack);
    }
    Label1.setCaption("Time :");
    Label2.setCaption("Beep :");
    Label3.setCaption("Loop");
    ComboBox1.setItems(TwoDigitItems(24));
    // FormCreateSteps leaves a box at this text when the stored value is no number in range, then
    // takes the alarm digits from both boxes; with neither value usable the alarm stands at 08:00.
    ComboBox1.setText("08");
    ComboBox1.setHint("Hours");
    ComboBox2.setItems(TwoDigitItems(60));
    ComboBox2.setText("00");
    ComboBox2.setHint("Minutes");
    CheckBox1.setHint("Play it indefinitely");
    Button1.setCaption("Apply");
    Button2.setCaption("Cancel");
    Font small;
    small.pixelHeight = 5;
    Button2.setFont(small);

    // The donation panels.
    DonNon.setCaption("No");
    DonNon.setFont(Bold());
    DonNon.setColour({255, 128, 128});
    DonNon.setBackground(false, kBlack);
    DonNon.setHint(":-(");
    DonOui.setCaption("Yes");
    DonOui.setFont(Bold());
    DonOui.setColour({138, 236, 128});
    DonOui.setBackground(false, kBlack);
    DonOui.setHint("Dorvane website");
    DonNon.setEnabled(false);
    DonOui.setEnabled(false);
    DonOk.setCaption("OK");
    DonOk.setFont(Bold());
    DonOk.setColour({79, 167, 255});
    DonOk.setBackground(true, kBlack);

    // State holders: the alarm at 08:30, no sound yet, the first tick composes.
    SetAlarmDigits(DigitsOf("0830"));
    // The form works on its own copies of the lists. The keys are set after the copy, which would
    // otherwise replace them; UsePictures later exchanges only the items.
    LA = faceAssets_.LA;
    LB = faceAssets_.LB;
    LC = faceAssets_.LC;
    LD = faceAssets_.LD;
    LA.key = "LA";
    LB.key = "LB";
    LC.key = "LC";
    LD.key = "LD";
    // Minute units run from 0 to 9, so 99 never matches and ClockTick has to compose. This must
    // follow the assignment of LA, whose tag holds the digit.
    SetLastMinuteDigit(99);

    // The pop-up menu.
    PopupMenu1.children() = {&Actifaudmarrage1, &Memposition, &BoutMask, &N1, &Changerdepeau1,
                             &Couleurdelcran1,  &N2,          &trait,    &N3, &fond};
    // One entry for each row of ThemeTable, in table order. The submenu stores pointers to the
    // theme items, not copies.
    for (std::size_t row = 0; row < ThemeTable.size(); ++row) {
        Couleurdelcran1.children().push_back(&themes_.Item(row));
    }
    // Checked stands for a hidden taskbar button: SavedValues writes kMasque for it, and
    // FormCreateSteps unchecks it for any other stored word.
    BoutMask.setChecked(true);
    trait.setEnabled(false);
}

void TForm1::WireHandlers() {
    // The stored closure copies this and the member pointer, so it outlives this local helper.
    // Going through RunGuarded gives each click wired here the same error box and the same save
    // afterwards.
    auto click = [this](Control& control, void (TForm1::*handler)()) {
        control.onClick = [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    click(Image1, &TForm1::Image1Click);
    click(Image2, &TForm1::Image2Click);
    click(Image10, &TForm1::Image10Click);
    click(Image12, &TForm1::Image12Click);
    click(Buzz, &TForm1::BuzzClick);
    click(CheckBox1, &TForm1::CheckBox1Click);
    click(Button1, &TForm1::Button1Click);
    click(Button2, &TForm1::Button2Click);
    click(DonOui, &TForm1::DonOuiClick);
    click(DonNon, &TForm1::DonNonClick);
    click(DonOk, &TForm1::DonOkClick);
    click(Actifaudmarrage1, &TForm1::Actifaudmarrage1Click);
    click(Memposition, &TForm1::MempositionClick);
    click(BoutMask, &TForm1::BoutMaskClick);
    click(Changerdepeau1, &TForm1::Changerdepeau1Click);
    click(AquaBlue1, &TForm1::AquaBlue1Click);
    click(Pomme1, &TForm1::Pomme1Click);
    click(Grenadine1, &TForm1::Grenadine1Click);
    click(Ambre1, &TForm1::Ambre1Click);
    click(Violette1, &TForm1::Violette1Click);
    click(Cendres1, &TForm1::Cendres1Click);
    click(trait, &TForm1::traitClick);
    click(fond, &TForm1::fondClick);

    // FormCreateSteps wires AlphaForm's mouse-down to the same FormMouseDown, so a press on either
    // window takes one path.
    Form.onMouseDown = [this](MouseButton b) { RunGuarded([this, b] { FormMouseDown(b); }); };
    Image17.onMouseDown = [this](MouseButton b) { RunGuarded([this, b] { Image17MouseDown(b); }); };
    // Both windows report moves to one method. These calls bypass RunGuarded, so no save is
    // requested here; a changed place is picked up by SaveChanges in the next tick. FormDestroy
    // clears both handlers.
    ports_.alphaForm.setMovedHandler([this](Point p) { ClockMovedByDesktop(p); });
    ports_.mainWindow.setMovedHandler([this](Point p) { ClockMovedByDesktop(p); });
    ports_.desktop.setWorkAreaChangedHandler([this] { RunGuarded([this] { WorkAreaChanged(); }); });
    MediaPlayer1.OnNotify = [this](NotifyReason r) {
        RunGuarded([this, r] { MediaPlayer1Notify(r); });
    };
}

// The pointers refer to members and are valid only while the form lives. Image8 and the digit
// lists are left out: they are material for the composed face, handed over by Sources.
std::vector<Control*> TForm1::VisualControls() {
    return {&Image1,  &Image17, &LedOn,     &Image2,    &Points,  &Buzz,    &Image9,    &Label1,
            &Label2,  &Label3,  &ComboBox1, &ComboBox2, &Image12, &Image10, &CheckBox1, &Button1,
            &Button2, &Don,     &DonNon,    &DonOui,    &Don2,    &DonOk};
}

// Holds pointers into the form, not copies, so it is built afresh for each composition and must
// not be kept beyond the form's life.
GlyphSources TForm1::Sources() const {
    return GlyphSources{&Image8.picture(), &LA, &LB, &LC, &LD, &Laa, &Lbb, &Lcc, &Ldd,
                        faceAssets_.scale};
}

void TForm1::ShowError(const std::string& text) {
    std::string shown = text;
    // "Disk full" becomes "Disk full.", a text that already ends in a full stop is unchanged, and
    // an empty one is shown as a single full stop.
    if (shown.empty() || shown.back() != '.') shown += '.';
    ports_.dialogs.messageBox(kAppTitle, shown, BoxIcon::Error);
}

// An exception ends the step at the point of the throw, is shown, and lets the caller carry on.
// FormCreate depends on this: it still sets created_ and begins saving after a start-up step has
// failed.
void TForm1::RunShowingErrors(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        ShowError(e.what());
    } catch (...) {
        ShowError("Unknown error");
    }
}

// The check for changes also runs after a handler that failed, since it may have altered a setting
// before it threw.
void TForm1::RunGuarded(const std::function<void()>& handler) {
    RunShowingErrors(handler);
    // What the user just changed goes to disk now, after the handler's own work.
    try {
        if (save_.Changed()) {
            // Session::Run sets this callback, which posts a single save to the event loop however
            // many changes arrive before it runs. With no callback set, the save is made at once.
            if (SaveChangesSoon) {
                SaveChangesSoon();
            } else {
                SaveChanges();
            }
        }
    } catch (...) {
    }
}

}  // namespace dorvane
