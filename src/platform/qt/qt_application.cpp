#include "platform/qt/qt_application.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPixmapCache>
#include <cstdlib>

#include "app/tform1.h"
#include "platform/linux/data_folder.h"
#include "platform/qt/cursors.h"
#include "platform/qt/picture_image.h"
#include "platform/qt/screen_scale.h"

namespace dorvane {

namespace {
constexpr int kPixmapCacheKb = 1024;
}  // namespace

void PrepareQtEnvironment() {
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    // A forced factor is the clock's to apply (screen_scale.h), not Qt's as well.
    TakeOverQtScaleFactor();
    // The windows are small: plain image uploads cost less than shared memory, whose every
    // repaint waits on a round trip to the X server (a wake-up of two threads).
    ::setenv("QT_XCB_NO_MITSHM", "1", 0);
}

void PrepareQtApplication() {
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kApplicationId));
    // The style keeps what it draws in Qt's pixmap cache, and a menu made afresh at each
    // opening draws under new keys: with Qt's 10 MB the cache grew by about 1 KB a theme
    // change for 10,000 changes. What the clock's few widgets draw fits in far less.
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
}

void UseProgramPictures(const UiAssets& ui) {
    if (QPixmap icon = QPixmap::fromImage(ImageFromPicture(ui.icon)); !icon.isNull())
        QApplication::setWindowIcon(QIcon(icon));
    SetHandCursorPicture(ui.handCursor);
}

}  // namespace dorvane
