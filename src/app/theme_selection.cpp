// The colour themes as the user and the settings choose them: the six menu
// handlers, the start-up application of the stored word, and the word lookup
// of the save. Every list of themes here is ThemeTable.
#include <array>

#include "app/tform1.h"

namespace dorvane {

namespace {

// The theme items of a form, in ThemeTable order.
template <typename Form>
auto& ThemeItemOf(Form& form, std::size_t row) {
    const std::array items{&form.AquaBlue1, &form.Pomme1,    &form.Grenadine1,
                           &form.Ambre1,    &form.Violette1, &form.Cendres1};
    static_assert(items.size() == ThemeTable.size());
    return *items.at(row);
}

}  // namespace

MenuItem TForm1::ThemeMenuItem(std::size_t row) {
    const ThemeRow& theme = ThemeTable.at(row);
    return MenuItem(std::string(theme.item), std::string(theme.caption));
}

MenuItem& TForm1::ThemeItem(std::size_t row) {
    return ThemeItemOf(*this, row);
}

// Copies one theme's pictures into the live slots. Deep copies: the holders
// keep their own pictures.
void TForm1::ApplyTheme(std::size_t row) {
    const ThemePictures& theme = faceAssets_.themes.at(row).pictures();
    Image9.setPicture(theme.panel);
    Image8.setPicture(theme.face);
    LedOn.setPicture(theme.led);
    Laa.items = theme.laa.items;
    Lbb.items = theme.lbb.items;
    Lcc.items = theme.lcc.items;
    Ldd.items = theme.ldd.items;
    Points.setPicture(theme.colon);
    Image2.setPicture(theme.alarmSwitch);
}

void TForm1::SelectTheme(std::size_t row) {
    for (std::size_t other = 0; other < ThemeTable.size(); ++other) {
        ThemeItem(other).setChecked(other == row);
    }
    Points.setVisible(false);
    Image2.setVisible(false);
    LedOn.setVisible(false);
    ApplyTheme(row);
    SetLastMinuteDigit(99);
}

void TForm1::AquaBlue1Click() {
    SelectTheme(0);
}
void TForm1::Pomme1Click() {
    SelectTheme(1);
}
void TForm1::Grenadine1Click() {
    SelectTheme(2);
}
void TForm1::Ambre1Click() {
    SelectTheme(3);
}
void TForm1::Violette1Click() {
    SelectTheme(4);
}
void TForm1::Cendres1Click() {
    SelectTheme(5);
}

// The stored word, compared exactly with the table's words. A word that matches
// none dresses the clock in the theme of a first start ("Marine"): with no theme
// the face has no background to draw.
void TForm1::ApplyStartupTheme(const std::string& word) {
    const std::size_t row = ThemeRowOfWord(word).value_or(*ThemeRowOfWord("Marine"));
    ApplyTheme(row);
    ThemeItem(row).setChecked(true);
}

// The word of the checked theme item; empty when none is checked.
std::string TForm1::CheckedThemeWord() const {
    for (std::size_t row = 0; row < ThemeTable.size(); ++row) {
        if (ThemeItemOf(*this, row).checked()) return std::string(ThemeTable[row].word);
    }
    return {};
}

}  // namespace dorvane
