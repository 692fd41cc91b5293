// The overlay controls made from their design rows and stacked on their pictures by rank.
#include "window/overlays.h"

#include "window/form1_design.h"

#include <string>
#include <utility>

namespace window {

namespace {

// The row's index and rank are not passed on, so the constructors below hand the rank to add
// separately.
raster::OverlayLine lineOf(const LineItem& d) {
    return {d.color, d.width, d.x1, d.y1, d.x2, d.y2, d.flatEnds};
}

raster::OverlayLabel labelOf(const LabelItem& d) {
    return {std::string(d.caption),
            raster::LabelLook{designFamily, d.points, d.bold, d.color, d.opaque, d.back}, d.left,
            d.top};
}

// A design array's row by its element index; Label4 has no element 7.
template <class Row, std::size_t N> constexpr const Row& element(const Row (&rows)[N], int index) {
    // Matches the index field, not the position: element 8 of Label4 is found in row 7 of its
    // array.
    for (const Row& r : rows)
        if (r.index == index)
            return r;
    // An index without a row, such as 7 for label4, stops the build in a constant expression and
    // throws when the call runs in the constructor.
    throw "no such element in the design";
}

// The tray outlines' lines at the design's places, kind after kind.
constexpr std::array<Segment, trayLineCount> designedTrayLines = [] {
    // Empty adds nothing; the disc's 12 lines take places 0 to 11, the triangle's 3 take 12 to 14,
    // the half square's 4 take 15 to 18 and the square's 4 take 19 to 22. firstTrayLine counts in
    // the same order, and trayLines relies on that to cut out one kind's span.
    std::array<Segment, trayLineCount> out{};
    std::size_t n = 0;
    for (const Piece& p : pieces)
        for (const Segment& d : p.designed)
            out[n++] = d;
    return out;
}();

// Expanding the index pack gives the array one initialiser per line, so no OverlayLine has to be
// built empty and filled in later.
template <std::size_t... I>
std::array<raster::OverlayLine, trayLineCount> trayOutlinesAsDesigned(std::index_sequence<I...>) {
    return {raster::OverlayLine{trayOutline.color, trayOutline.width,
                                double(designedTrayLines[I].x1), double(designedTrayLines[I].y1),
                                double(designedTrayLines[I].x2), double(designedTrayLines[I].y2),
                                false}...};
}

constexpr const LineItem& frameLine(int index) {
    return element(line5, index);
}
constexpr const LabelItem& frameLabel(int index) {
    return element(label4, index);
}

} // namespace

// Line5 and Label4 are the design's arrays of the frame and its markers; each element has a role.
KokubanOverlay::KokubanOverlay(raster::Picture& kokuban)
    : pDot(shape1.color, shape1.place.width, shape1.place.height, shape1.place.left,
           shape1.place.top),
      baseLine(lineOf(frameLine(0))), sideCD(lineOf(frameLine(1))), sideDA(lineOf(frameLine(2))),
      gate(lineOf(frameLine(3))),
      distanceMarker(lineOf(frameLine(4))), gateBracket{lineOf(frameLine(5)), lineOf(frameLine(6)),
                                                        lineOf(frameLine(7))},
      trayOutlines(trayOutlinesAsDesigned(std::make_index_sequence<trayLineCount>{})),
      trayBand(lineOf(line1)), legendUnderline(lineOf(line4)), legend(labelOf(label1)),
      legendUnit(labelOf(label2)), labelA(labelOf(frameLabel(0))), labelB(labelOf(frameLabel(1))),
      labelC(labelOf(frameLabel(2))), labelD(labelOf(frameLabel(3))),
      lengthLabel(labelOf(frameLabel(4))), heightLabel(labelOf(frameLabel(5))),
      distanceLabel(labelOf(frameLabel(6))), pLabel(labelOf(frameLabel(8))) {
    kokuban.add(pDot, shape1.rank);
    // Each index must be the one the initialiser list used for the same member. A mismatch would
    // still compile, but would stack the item at another element's rank.
    const std::pair<raster::OverlayLine*, int> frame[] = {
        {&baseLine, 0},       {&sideCD, 1},         {&sideDA, 2},         {&gate, 3},
        {&distanceMarker, 4}, {&gateBracket[0], 5}, {&gateBracket[1], 6}, {&gateBracket[2], 7}};
    for (const auto& [item, index] : frame)
        kokuban.add(*item, frameLine(index).rank);
    // Rank 2 puts the outlines above the tray band at 25, where they rest, and below the distance
    // marker at 1 and the dot at 0.
    for (raster::OverlayLine& l : trayOutlines)
        kokuban.add(l, trayOutline.rank);
    kokuban.add(trayBand, line1.rank);
    kokuban.add(legendUnderline, line4.rank);
    kokuban.add(legend, label1.rank);
    kokuban.add(legendUnit, label2.rank);
    const std::pair<raster::OverlayLabel*, int> labels[] = {
        {&labelA, 0},      {&labelB, 1},      {&labelC, 2},        {&labelD, 3},
        {&lengthLabel, 4}, {&heightLabel, 5}, {&distanceLabel, 6}, {&pLabel, 8}};
    for (const auto& [item, index] : labels)
        kokuban.add(*item, frameLabel(index).rank);
}

// The members share their names with the design's rows, so window:: is needed: a plain line2 in
// here means the member.
HyoOverlay::HyoOverlay(raster::Picture& hyo)
    : line2(lineOf(window::line2)), line3(lineOf(window::line3)), label5(labelOf(window::label5)),
      label7(labelOf(window::label7)) {
    hyo.add(line3, window::line3.rank);
    hyo.add(line2, window::line2.rank);
    hyo.add(label7, window::label7.rank);
    hyo.add(label5, window::label5.rank);
}

} // namespace window
