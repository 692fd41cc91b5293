// The yellow piece outlines of the tray: at home there, or anywhere under the pointer.
#include "blackboard/tray_outlines.h"

#include "window/pieces.h"

namespace blackboard {

void placeOutline(window::KokubanOverlay& o, model::PieceKind kind, std::int16_t l,
                  std::int16_t t) {
    const std::span<raster::OverlayLine> lines = o.trayLines(kind);
    const std::span<const window::Segment> shape = window::piece(kind).tray;
    for (std::size_t i = 0; i < lines.size() && i < shape.size(); ++i) {
        lines[i].setX1(l + shape[i].x1);
        lines[i].setY1(t + shape[i].y1);
        lines[i].setX2(l + shape[i].x2);
        lines[i].setY2(t + shape[i].y2);
    }
}

// The table's last kind first, as the pieces lie in the tray from right to left.
void homeTrayOutlines(window::KokubanOverlay& o) {
    for (std::size_t k = window::pieces.size() - 1; k > 0; --k) {
        const window::Piece& p = window::pieces[k];
        placeOutline(o, static_cast<model::PieceKind>(k), static_cast<std::int16_t>(p.homeLeft),
                     static_cast<std::int16_t>(p.homeTop));
    }
}

} // namespace blackboard
