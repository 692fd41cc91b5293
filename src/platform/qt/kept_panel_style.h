// The readout's style: the classic style, with each line-edit panel it paints kept as an image.
#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>

#include <optional>

class QStyleOptionFrame;

namespace platform::qt {

// Paints as the style it wraps. QLineEdit paints its whole panel, ground and bevel, at every
// painting of a new text, and the panel does not depend on the text: each state's panel is
// painted once by the wrapped style into an image and copied from then on, wherever the copy
// gives the same pixels.
class KeptPanelStyle : public QProxyStyle {
  public:
    // Takes the base style.
    explicit KeptPanelStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

    // How many panels the wrapped style has painted.
    int panelsPainted() const { return panelsPainted_; }
    static constexpr qsizetype keptLimit = 16;

    // Everything the wrapped style's panel and its place on the device depend on.
    struct Key {
        QRect rect;
        int state = 0, lineWidth = 0, midLineWidth = 0, features = 0, direction = 0;
        qint64 palette = 0;
        qreal ratio = 1;
        QImage::Format format = QImage::Format_Invalid;
        int hints = 0;
        bool operator==(const Key&) const = default;
    };

  private:
    static std::optional<Key> keyFor(const QStyleOptionFrame& frame, const QPainter& p);
    QImage painted(const QStyleOptionFrame& frame, const QWidget* widget, const Key& key) const;

    // A null image for a panel that must be painted each time.
    mutable QHash<Key, QImage> kept_;
    mutable int panelsPainted_ = 0;
};

size_t qHash(const KeptPanelStyle::Key& key, size_t seed = 0);

} // namespace platform::qt
