// A line edit's panel painted once per state by the wrapped style, and copied after.
#include "platform/qt/kept_panel_style.h"

#include "platform/qt/painted_image.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace platform::qt {

namespace {

// A pixel the panel covers in part would blend with what lies under it, where the painting
// itself would have blended with the ground the image lacks.
bool coversWholePixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (const int a = qAlpha(row[x]); a != 0 && a != 255)
                return false;
    }
    return true;
}

} // namespace

size_t qHash(const KeptPanelStyle::Key& k, size_t seed) {
    return qHashMulti(seed, k.rect.x(), k.rect.y(), k.rect.width(), k.rect.height(), k.state,
                      k.lineWidth, k.midLineWidth, k.features, k.direction, k.palette, k.ratio,
                      int(k.format), k.hints);
}

KeptPanelStyle::KeptPanelStyle(QStyle* base) : QProxyStyle(base) {}

void KeptPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const std::optional<Key> key =
        element == PE_PanelLineEdit && frame && painter ? keyFor(*frame, *painter) : std::nullopt;
    if (!key) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    auto at = kept_.constFind(*key);
    if (at == kept_.cend()) {
        if (kept_.size() >= keptLimit)
            kept_.clear();
        at = kept_.insert(*key, painted(*frame, widget, *key));
    }
    if (at->isNull())
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    else
        painter->drawImage(frame->rect.topLeft(), *at);
}

// The style draws its bevel by the ratio of the painter's device. A copy lands on the pixels the
// painting would cover where the painter scales by that ratio alone and the panel begins on a
// device pixel; it blends as the painting where it is drawn over whole.
std::optional<KeptPanelStyle::Key> KeptPanelStyle::keyFor(const QStyleOptionFrame& frame,
                                                          const QPainter& p) {
    const QImage* target = imageUnder(p);
    if (!target || !p.device())
        return {};
    const qreal ratio = p.device()->devicePixelRatioF();
    if (!drawsOneForOne(p, ratio, frame.rect.topLeft()) ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1 ||
        frame.palette.brush(QPalette::Base).style() != Qt::SolidPattern)
        return {};
    Key k;
    k.rect = frame.rect;
    k.state = int(frame.state);
    k.lineWidth = frame.lineWidth;
    k.midLineWidth = frame.midLineWidth;
    k.features = int(frame.features);
    k.direction = frame.direction;
    k.palette = frame.palette.cacheKey();
    k.ratio = ratio;
    k.format = target->format();
    k.hints = int(p.renderHints());
    return k;
}

QImage KeptPanelStyle::painted(const QStyleOptionFrame& frame, const QWidget* widget,
                               const Key& key) const {
    QImage image(deviceSize(frame.rect.size(), key.ratio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(key.ratio);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::RenderHints(key.hints));
        p.translate(-frame.rect.topLeft());
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &frame, &p, widget);
    }
    ++panelsPainted_;
    return coversWholePixels(image) ? image : QImage();
}

} // namespace platform::qt
