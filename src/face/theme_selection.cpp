// The colour themes as the user and the settings choose them: the six menu
// handlers, the start-up application of the stored word, and the word lookup
// of the save.
#include <array>

#include "app/tform1.h"

namespace dorvane {

MenuItem& TForm1::ThemeItem(std::size_t row) {
    std::array<MenuItem*, 6> items{&AquaBlue1, &Pomme1,    &Grenadine1,
                                   &Ambre1,    &Violette1, &Cendres1};
    return *items.at(row);
}

void TForm1::SelectTheme(std::size_t row) {
    MenuItem& own = ThemeItem(row);
    for (MenuItem* item : {&Grenadine1, &Pomme1, &AquaBlue1, &Ambre1, &Violette1, &Cendres1}) {
        item->setChecked(item == &own);
    }
    Points.setVisible(false);
    Image2.setVisible(false);
    LedOn.setVisible(false);

    // Deep copies: the holders keep their own pictures.
    const ThemePictures& theme = faceAssets_.themes.at(row);
    Image9.setPicture(theme.panel);
    Image8.setPicture(theme.face);
    LedOn.setPicture(theme.led);
    Laa.items = theme.laa.items;
    Lbb.items = theme.lbb.items;
    Lcc.items = theme.lcc.items;
    Ldd.items = theme.ldd.items;
    Points.setPicture(theme.colon);
    Image2.setPicture(theme.alarmSwitch);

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

// The stored word, compared exactly with "Marine", "Pomme", "Grenadine", "Violette",
// "Ambre" and "Anthracite". A word that matches none dresses the clock in the theme
// of a first start ("Marine"): with no theme the face has no background to draw.
void TForm1::ApplyStartupTheme(const std::string& word) {
    static constexpr std::array<std::string_view, 6> kOrder{"Marine",   "Pomme", "Grenadine",
                                                            "Violette", "Ambre", "Anthracite"};
    std::string_view chosen = "Marine";
    for (std::string_view candidate : kOrder) {
        if (word == candidate) {
            chosen = candidate;
            break;
        }
    }
    for (std::size_t row = 0; row < ThemeTable.size(); ++row) {
        if (ThemeTable[row].word != chosen) continue;
        const ThemePictures& theme = faceAssets_.themes.at(row);
        Laa.items = theme.laa.items;
        Lbb.items = theme.lbb.items;
        Lcc.items = theme.lcc.items;
        Ldd.items = theme.ldd.items;
        Points.setPicture(theme.colon);
        Image2.setPicture(theme.alarmSwitch);
        LedOn.setPicture(theme.led);
        Image8.setPicture(theme.face);
        Image9.setPicture(theme.panel);
        ThemeItem(row).setChecked(true);
        return;
    }
}

// The word of the checked theme item, looked up in the save's order; empty when none is checked.
std::string TForm1::CheckedThemeWord() const {
    std::string word;
    for (const MenuItem* item :
         {&Grenadine1, &Pomme1, &AquaBlue1, &Ambre1, &Violette1, &Cendres1}) {
        if (!item->checked()) continue;
        for (const ThemeRow& row : ThemeTable) {
            if (row.item == item->name()) word = std::string(row.word);
        }
    }
    return word;
}

}  // namespace dorvane
