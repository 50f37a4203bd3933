// Qt before Xlib, whose macros (Status, None, Bool) would clash with it.
#include <QImage>
#include <QString>

#include "XPicture.h"

#include <X11/Xutil.h>

namespace xdesk {

Picture SavePicture(Display* display, Window window, const std::string& file)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    // Format_RGB32 reads 4 bytes per pixel, so any other depth is reported as NoPixels instead of
    // being misread.
    if (!image || image->bits_per_pixel != 32) {
        if (image)
            XDestroyImage(image);
        return Picture::NoPixels;
    }
    // The QImage wraps the XImage buffer in place, using bytes_per_line as its stride; copy()
    // gives Qt its own pixels before the buffer is freed.
    const QImage picture(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                         image->bytes_per_line, QImage::Format_RGB32);
    const bool saved = picture.copy().save(QString::fromLocal8Bit(file.c_str()), "PNG");
    XDestroyImage(image);
    return saved ? Picture::Saved : Picture::NotSaved;
}

}  // namespace xdesk
