// The four yellow piece outlines: at home in the tray, or anywhere under the pointer.
#include "blackboard/tray_outlines.h"

#include "blackboard/pieces.h"

namespace blackboard {

void placeOutline(window::KokubanOverlay& o, model::PieceKind kind, std::int16_t l,
                  std::int16_t t) {
    const std::span<raster::OverlayLine> lines = o.trayOutline(kind);
    const std::span<const Segment> shape = piece(kind).tray;
    for (std::size_t i = 0; i < lines.size() && i < shape.size(); ++i) {
        lines[i].setX1(l + shape[i].x1);
        lines[i].setY1(t + shape[i].y1);
        lines[i].setX2(l + shape[i].x2);
        lines[i].setY2(t + shape[i].y2);
    }
}

// The square first, the quarter disc last, as the pieces lie in the tray from right to left.
void homeTrayOutlines(window::KokubanOverlay& o) {
    for (const model::PieceKind kind :
         {model::PieceKind::Square, model::PieceKind::HalfSquare, model::PieceKind::Triangle,
          model::PieceKind::QuarterDisc}) {
        const Piece& p = piece(kind);
        placeOutline(o, kind, static_cast<std::int16_t>(p.homeLeft),
                     static_cast<std::int16_t>(p.homeTop));
    }
}

} // namespace blackboard
