// The raster core's images as Qt images, so tests compare and read them with Qt's tools.
#pragma once

#include "raster/image.h"

#include <QImage>

inline QImage toQImage(const raster::Image& img) {
    QImage out(img.width, img.height, QImage::Format_RGB32);
    for (int y = 0; y < img.height; ++y)
        std::copy_n(img.row(y), img.width, reinterpret_cast<raster::Pixel*>(out.scanLine(y)));
    out.setDevicePixelRatio(img.ratio);
    return out;
}
