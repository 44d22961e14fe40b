#include "platform/qt/picture_image.h"

#include <QBitmap>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImageReader>

namespace dorvane {

QImage ImageFromPicture(const Picture& picture) {
    if (picture.empty()) return {};
    const char* format = picture.format == Picture::Format::Gif ? "GIF" : "PNG";
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(picture.bytes.data()),
                                               static_cast<qsizetype>(picture.bytes.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The format is known from the file's signature. Left to guess, Qt would load every
    // image plugin it has (JPEG's library among them) at the first picture.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap KeyedPixmap(const Picture& picture) {
    QImage image = ImageFromPicture(picture);
    if (image.isNull()) return {};
    QPixmap pixmap = QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32));
    pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    return pixmap;
}

}  // namespace dorvane
