/*
 * Builds the QFont for a form font, with its height converted to device pixels and held at 1 or
 * more, since Qt rejects zero.
 */
#include "platform/qt/fonts.h"

#include "platform/qt/screen_scale.h"

namespace dorvane {

QFont QtFont(const Font& font) {
    QFont f(font.family == "MS Sans Serif" ? QStringLiteral("DejaVu Sans")
                                           : QString::fromStdString(font.family));
    f.setPixelSize(std::max(1, ToDevice(font.pixelHeight)));
    f.setBold(font.bold);
    f.setStretch(QFont::SemiCondensed);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

}  // namespace dorvane
