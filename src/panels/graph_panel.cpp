// The graph panel gamen: the frame of grid, axes and scale, and one segment of y(x) per step.
#include "panels/graph_panel.h"

#include "model/area_table.h"
#include "model/numbers.h"
#include "panels/table_panel.h"

#include <cstdint>
#include <string_view>

namespace panels {
namespace {

constexpr raster::Rgb gridColor = raster::qbColor(2);
constexpr raster::Rgb textColor = raster::qbColor(0);
constexpr raster::Rgb lineColor = raster::qbColor(9);

constexpr int frameWidth = 1;
constexpr int plotWidth = 3;

constexpr int originX = graphOriginX;
constexpr int originY = graphOriginY;
constexpr int pxPerCm = 21;           // one grid square across, 1 cm
constexpr double pxPerCm2 = 21.0 / 4; // one grid square up, 4 cm²
constexpr int cm2PerSquare = 4;

constexpr int horizontalLines = 22;
constexpr int horizontalLength = 350;
constexpr int verticalLines = 17;
constexpr int verticalLength = 455;

constexpr int xScaleCount = 15;
constexpr int xScaleTop = 470;
constexpr int xScaleLeft = 29;     // of the number under grid line 0
constexpr int xScaleWideLeft = 26; // two-digit numbers
constexpr int yScaleCount = 20;
constexpr int yScaleRaise = 5;       // above its grid line
constexpr int yScaleNarrowLeft = 20; // the one-digit numbers 4 and 8
constexpr int yScaleLeft = 15;

struct FixedText {
    int left, top;
    std::string_view text;
};
constexpr FixedText xUnitAndOrigin[] = {{362, xScaleTop, "(cm)"}, {25, xScaleTop, "0"}};
// The raised "2" stands in the gap of the two blanks, so that the two read as cm².
constexpr FixedText yUnit[] = {{2, 13, "(cm  )"}, {22, 10, "2"}};

void printAt(raster::Surface& gamen, int left, int top, std::string_view text) {
    gamen.setCurrentX(left);
    gamen.setCurrentY(top);
    gamen.print(text);
}

void drawGrid(raster::Surface& gamen) {
    for (int i = 0; i < horizontalLines; ++i)
        gamen.lineBy(originX, originY - pxPerCm * i, horizontalLength, 0, gridColor);
    for (int i = 0; i < verticalLines; ++i)
        gamen.lineBy(originX + pxPerCm * i, originY, 0, -verticalLength, gridColor);
    // The axes are two pixels thick: one more line just below and just left of them.
    gamen.lineBy(originX - 1, originY + 1, horizontalLength, 0, gridColor);
    gamen.lineBy(originX - 1, originY, 0, -verticalLength, gridColor);
}

void printScale(raster::Surface& gamen) {
    for (int i = 1; i <= xScaleCount; ++i)
        printAt(gamen, (i >= 10 ? xScaleWideLeft : xScaleLeft) + pxPerCm * i, xScaleTop,
                model::numberText(i));
    for (const FixedText& f : xUnitAndOrigin)
        printAt(gamen, f.left, f.top, f.text);
    for (int i = 1; i <= yScaleCount; ++i)
        printAt(gamen, i < 3 ? yScaleNarrowLeft : yScaleLeft, originY - yScaleRaise - pxPerCm * i,
                model::numberText(cm2PerSquare * i));
    for (const FixedText& f : yUnit)
        printAt(gamen, f.left, f.top, f.text);
}

} // namespace

// The grid's lines carry their own colour and every line and print its own start, so the
// text colour and the current point can be set first. The frame then always starts from the
// same settings, and the surface keeps it as a stamp: drawn again over a new segment, only
// the pixels that the segment touched are painted.
void drawGraphFrame(raster::Surface& gamen, bool keep) {
    gamen.setDrawWidth(frameWidth);
    if (!keep)
        gamen.cls();
    gamen.setForeColor(textColor);
    gamen.setCurrentX(0);
    gamen.setCurrentY(0);
    gamen.stamp("frame", [&gamen] {
        drawGrid(gamen);
        printScale(gamen);
    });
}

void plotGraphStep(const model::LessonState& s, GraphPen& pen, raster::Picture& graph,
                   std::string_view readout, bool erase) {
    if (s.step == 0)
        return;
    // The pupil may have typed into the readout: without a step's entry there is no segment.
    const double x = model::parseNumber(readout);
    const int k = model::entryIndex(x);
    if (k < 1)
        return;

    raster::Surface& gamen = graph.surface();
    gamen.setDrawWidth(plotWidth);
    gamen.setForeColor(erase ? gamen.backColor() : lineColor);
    const double sx = originX + pxPerCm * x;
    const double sy = originY - model::toCm2(s.areaTable[k]) * pxPerCm2;
    gamen.line(pen.x, pen.y, sx, sy);
    // A screen reader reads the points plotted so far as "x y" pairs; after an erase the line
    // ends at the present x.
    if (erase) {
        for (int later = k + 1; later < static_cast<int>(s.areaTable.size()); ++later)
            graph.forgetText(later);
    } else {
        graph.recordText(k, spoken(x) + " " + spoken(model::toCm2(s.areaTable[k])));
    }
    pen.x = sx;
    pen.y = static_cast<std::int16_t>(model::roundHalfEven(sy));
    gamen.setDrawWidth(frameWidth);
    drawGraphFrame(gamen, true);
}

} // namespace panels
