// The colour themes as the user and the settings choose them: the six menu items,
// the pictures a theme puts into the live controls, the stored word applied at
// start-up and the checked word for the save. Every list of themes is ThemeTable.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "face/face_assets.h"
#include "form/controls.h"
#include "form/theme_table.h"

namespace dorvane {

// The controls a theme dresses, and its menu items in ThemeTable order.
struct ThemeControls {
    std::array<MenuItem*, ThemeTable.size()> items;
    PictureBox& Image9;  // the alarm panel
    PictureBox& Image8;  // the face's background
    PictureBox& LedOn;
    ImageList &Laa, &Lbb, &Lcc, &Ldd;  // the small digits
    PictureBox& Points;                // the colon
    PictureBox& Image2;                // the alarm switch
};

class Themes {
  public:
    // faceChanged: the face is composed again at the next tick.
    Themes(ThemeControls controls, FaceAssets& assets, std::function<void()> faceChanged);

    // The menu item of one row of ThemeTable, as the form declares it.
    static MenuItem MenuItemOf(std::size_t row);
    MenuItem& Item(std::size_t row) { return *c_.items.at(row); }

    // A theme chosen in the menu.
    void Select(std::size_t row);
    // The stored word, compared exactly with the table's words. A word that matches
    // none dresses the clock in the theme of a first start ("Marine"): with no theme
    // the face has no background to draw.
    void ApplyStartup(const std::string& word);
    // The checked theme's pictures put into the controls again (the assets were read anew,
    // at another scale); nothing when none is checked.
    void ApplyChecked();
    // The word of the checked theme item; empty when none is checked.
    std::string CheckedWord() const;

  private:
    void Apply(std::size_t row);

    ThemeControls c_;
    FaceAssets& assets_;
    std::function<void()> faceChanged_;
};

}  // namespace dorvane
