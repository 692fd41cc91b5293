// The overlay controls made from their design rows and stacked on their pictures by rank.
#include "window/overlays.h"

#include "window/form1_design.h"

#include <string>
#include <utility>

namespace window {

namespace {

raster::OverlayLine lineOf(const LineItem& d) {
    return {d.color, d.width, d.x1, d.y1, d.x2, d.y2, d.flatEnds};
}

raster::OverlayLabel labelOf(const LabelItem& d) {
    return {std::string(d.caption),
            raster::LabelLook{designFamily, d.points, d.bold, d.color, d.opaque, d.back}, d.left,
            d.top};
}

// The design rows of an array lie in the order of their indexes.
template <std::size_t N, std::size_t... I>
std::array<raster::OverlayLine, N> linesOf(const LineItem (&rows)[N], std::index_sequence<I...>) {
    return {lineOf(rows[I])...};
}

template <std::size_t N> std::array<raster::OverlayLine, N> linesOf(const LineItem (&rows)[N]) {
    return linesOf(rows, std::make_index_sequence<N>{});
}

template <std::size_t N, std::size_t... I>
std::array<raster::OverlayLabel, N> labelsOf(const LabelItem (&rows)[N],
                                             std::index_sequence<I...>) {
    return {labelOf(rows[I])...};
}

template <std::size_t N>
void stack(raster::Picture& p, std::array<raster::OverlayLine, N>& lines,
           const LineItem (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        p.add(lines[i], rows[i].rank);
}

} // namespace

KokubanOverlay::KokubanOverlay(raster::Picture& kokuban)
    : shape1(window::shape1.color, window::shape1.place.width, window::shape1.place.height,
             window::shape1.place.left, window::shape1.place.top),
      line5(linesOf(window::line5)), line6(linesOf(window::line6)), line7(linesOf(window::line7)),
      line8(linesOf(window::line8)), line9(linesOf(window::line9)), line1(lineOf(window::line1)),
      line4(lineOf(window::line4)), label1(labelOf(window::label1)),
      label2(labelOf(window::label2)),
      label4(labelsOf(window::label4, std::make_index_sequence<std::size(window::label4)>{})) {
    kokuban.add(shape1, window::shape1.rank);
    stack(kokuban, line5, window::line5);
    stack(kokuban, line6, window::line6);
    stack(kokuban, line7, window::line7);
    stack(kokuban, line8, window::line8);
    stack(kokuban, line9, window::line9);
    kokuban.add(line1, window::line1.rank);
    kokuban.add(line4, window::line4.rank);
    kokuban.add(label1, window::label1.rank);
    kokuban.add(label2, window::label2.rank);
    for (std::size_t i = 0; i < std::size(window::label4); ++i)
        kokuban.add(label4.all()[i], window::label4[i].rank);
}

std::span<raster::OverlayLine> KokubanOverlay::trayOutline(model::PieceKind kind) {
    const std::array<std::span<raster::OverlayLine>, 5> byKind = {{{}, line9, line8, line7, line6}};
    return byKind[static_cast<std::size_t>(kind)];
}

HyoOverlay::HyoOverlay(raster::Picture& hyo)
    : line2(lineOf(window::line2)), line3(lineOf(window::line3)), label5(labelOf(window::label5)),
      label7(labelOf(window::label7)) {
    hyo.add(line3, window::line3.rank);
    hyo.add(line2, window::line2.rank);
    hyo.add(label7, window::label7.rank);
    hyo.add(label5, window::label5.rank);
}

} // namespace window
