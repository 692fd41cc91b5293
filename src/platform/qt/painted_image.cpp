// The image under a painter, for those who write or read its pixels in place.
#include "platform/qt/painted_image.h"

#include <QPaintEngine>
#include <QTransform>

#include <cmath>

namespace platform::qt {

// Finds the image behind a painter through its paint engine, and judges from the painter's full
// device transform whether pixels can be copied there without resampling. A painter that is not
// active has no engine, hence no image.
const QImage* imageUnder(const QPainter& p) {
    const QPaintEngine* engine = p.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)
                                                           : nullptr;
}

std::optional<PaintedImage> paintedImage(const QPainter& p) {
    const QImage* image = imageUnder(p);
    if (!image)
        return {};
    const QTransform t = p.deviceTransform();
    // Transform types are ordered by complexity, so only identity and translation pass: an offset
    // of 3 is taken, 3.5 or -1 refused.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()) || t.dx() < 0 || t.dy() < 0)
        return {};
    return PaintedImage{image, QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()))};
}

bool drawsOneForOne(const QPainter& p, qreal ratio, QPointF at) {
    const QTransform t = p.deviceTransform();
    const QPointF device = t.map(at);
    // At ratio 1.5 a point at x = 2 lands on 3 and passes; x = 1 lands on 1.5 and fails.
    return t.type() <= QTransform::TxScale && t.m11() == ratio && t.m22() == ratio &&
           device.x() == std::floor(device.x()) && device.y() == std::floor(device.y());
}

QSize deviceSize(QSize size, qreal ratio) {
    // A width of 101 at ratio 1.25 is 126.25, so 127.
    return {static_cast<int>(std::ceil(size.width() * ratio)),
            static_cast<int>(std::ceil(size.height() * ratio))};
}

} // namespace platform::qt
