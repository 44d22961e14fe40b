#include "platform/qt/picture_image.h"

#include <QBitmap>
#include <QColor>

namespace dorvane {

QImage ImageFromPicture(const Picture& picture) {
    if (picture.empty()) return {};
    const char* format = picture.format == Picture::Format::Gif ? "GIF" : "PNG";
    return QImage::fromData(picture.bytes.data(), static_cast<int>(picture.bytes.size()), format);
}

QPixmap KeyedPixmap(const Picture& picture) {
    QImage image = ImageFromPicture(picture);
    if (image.isNull()) return {};
    QPixmap pixmap = QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32));
    pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    return pixmap;
}

}  // namespace dorvane
