// Where a painter writes pixels straight into an image: a window's buffer or a grab.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include <optional>

namespace platform::qt {

struct PaintedImage {
    const QImage* image;
    QPoint origin; // the device pixel the painter's (0, 0) falls on
};

// The image the painter writes into; nothing for any other device.
const QImage* imageUnder(const QPainter& p);

// The image the painter writes into, where its transformation only moves by whole device
// pixels into the image; nothing for any other device or a place between pixels.
std::optional<PaintedImage> paintedImage(const QPainter& p);

// Whether an image of the given ratio, drawn by the painter at a logical point, falls on device
// pixels one for one: the painter only scales, by that ratio, and the point lands on a pixel.
bool drawsOneForOne(const QPainter& p, qreal ratio, QPointF at);

// The device pixels a logical size covers at a ratio, a part pixel counted whole.
QSize deviceSize(QSize size, qreal ratio);

} // namespace platform::qt
