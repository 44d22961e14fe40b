/*
 * Drives one TForm1 over fake ports for a test, from stored settings to a finished tick. The
 * constructor wires the fakes into ports and stores the first values; a test changes settings
 * before create(), which builds the form on demand and runs FormCreate. Each tick() then hands
 * over the queued sound notices before the timer handler runs.
 */
#include "support/form_fixture.h"

#include <stdexcept>

#include "face/glyph.h"
#include "settings/first_values.h"

namespace dorvane::testing {

ClockDigits Digits(const std::string& four) {
    if (four.size() != 4) throw std::invalid_argument("four digits: " + four);
    return DigitsOf(four);
}

FaceAssets& FormFixture::Faces() {
    static FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR);
    return assets;
}

const UiAssets& FormFixture::Ui() {
    static const UiAssets assets = LoadUiAssets(DORVANE_ASSETS_DIR);
    return assets;
}

FormFixture::FormFixture()
    : ports{settings,  startupEntry, alarmDevice, clickDevice, shell,   desktop,  dialogs,
            alphaForm, mainWindow,   clock,       process,     balloon, popupMenu} {
    process.exePath = programPath("dorvane");
    storeFirstValues();
}

FormFixture::~FormFixture() = default;

void FormFixture::storeFirstValues() {
    for (const auto& [name, text] : FirstValues(programFolder())) settings[name] = text;
}

TForm1& FormFixture::construct() {
    // An existing form is kept, so a test that wants a new one must reset form first.
    if (!form) form = std::make_unique<TForm1>(ports, Faces(), Ui(), sites);
    return *form;
}

TForm1& FormFixture::create() {
    construct();
    form->FormCreate();
    return *form;
}

TForm1& FormFixture::start() {
    create();
    tick();
    return *form;
}

void FormFixture::tick() {
    alarmDevice.deliver();
    clickDevice.deliver();
    form->JvTimer1Timer();
}

void FormFixture::runFor(int seconds) {
    for (int i = 0; i < seconds; ++i) {
        // The clock moves before the tick, so the handler already sees the new second.
        clock.advance(1);
        tick();
    }
}

Bitmap FormFixture::expectedFace(const std::string& time4, const std::string& alarm4) {
    // The sources point into the live form, so one must have been built.
    GlyphSources sources{&form->Image8.picture(),
                         &form->LA,
                         &form->LB,
                         &form->LC,
                         &form->LD,
                         &form->Laa,
                         &form->Lbb,
                         &form->Lcc,
                         &form->Ldd};
    Bitmap face;
    ComposeFace(sources, Digits(time4), Digits(alarm4), face);
    return face;
}

}  // namespace dorvane::testing
