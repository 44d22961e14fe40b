/*
 * Dresses the live controls in one theme's pictures and lets the menu's check marks record which
 * theme that is. A menu choice, the stored word and a re-read of the assets all end in the same
 * copying step, but only the menu choice also reports a changed face. One row number serves the
 * theme table, the menu items and the assets, so their orders must agree.
 */
#include "desktop/themes.h"

#include <utility>

namespace dorvane {

Themes::Themes(ThemeControls controls, FaceAssets& assets, std::function<void()> faceChanged)
    : c_(controls), assets_(assets), faceChanged_(std::move(faceChanged)) {}

MenuItem Themes::MenuItemOf(std::size_t row) {
    const ThemeRow& theme = ThemeTable.at(row);
    return MenuItem(std::string(theme.item), std::string(theme.caption));
}

// Copies one theme's pictures into the live slots. Deep copies: the holders
// keep their own pictures.
void Themes::Apply(std::size_t row) {
    const ThemePictures& theme = assets_.themes.at(row).pictures();
    c_.Image9.setPicture(theme.panel);
    c_.Image8.setPicture(theme.face);
    c_.LedOn.setPicture(theme.led);
    c_.Laa.items = theme.laa.items;
    c_.Lbb.items = theme.lbb.items;
    c_.Lcc.items = theme.lcc.items;
    c_.Ldd.items = theme.ldd.items;
    c_.Points.setPicture(theme.colon);
    c_.Image2.setPicture(theme.alarmSwitch);
}

void Themes::Select(std::size_t row) {
    for (std::size_t other = 0; other < ThemeTable.size(); ++other) {
        Item(other).setChecked(other == row);
    }
    c_.Points.setVisible(false);
    c_.Image2.setVisible(false);
    c_.LedOn.setVisible(false);
    Apply(row);
    faceChanged_();
}

void Themes::ApplyStartup(const std::string& word) {
    // The fallback is looked up and dereferenced even when the word matches, so the table must
    // keep a "Marine" row.
    const std::size_t row = ThemeRowOfWord(word).value_or(*ThemeRowOfWord("Marine"));
    Apply(row);
    Item(row).setChecked(true);
}

void Themes::ApplyChecked() {
    for (std::size_t row = 0; row < ThemeTable.size(); ++row) {
        if (c_.items.at(row)->checked()) Apply(row);
    }
}

std::string Themes::CheckedWord() const {
    for (std::size_t row = 0; row < ThemeTable.size(); ++row) {
        if (c_.items.at(row)->checked()) return std::string(ThemeTable[row].word);
    }
    return {};
}

}  // namespace dorvane
