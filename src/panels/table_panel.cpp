// The table panel hyo: prints or erases the column of x and y at a whole centimetre.
#include "panels/table_panel.h"

#include "model/area_table.h"
#include "model/numbers.h"

#include <cmath>

namespace panels {
namespace {

constexpr raster::Rgb printColor = raster::qbColor(9);

constexpr int columnPitch = 35;
constexpr model::Area areaPerTenth = model::areaUnitsPerCm2 / 10;

struct Placement {
    double fontSize;
    int top;
    int left; // of column 0
};

// The panel's design size for every x: an erase then always matches its print, whatever
// size the previous y left behind.
constexpr Placement xOneDigit{14.25, 25, 35};
constexpr Placement xTwoDigits{14.25, 25, 30};

// Whole areas larger and 2 px higher; two digits before the point begin further left.
constexpr Placement yWholeOneDigit{14, 70, 35};
constexpr Placement yWholeTwoDigits{14, 70, 30};
constexpr Placement yDecimalOneDigit{12, 72, 28};
constexpr Placement yDecimalTwoDigits{12, 72, 25};

constexpr model::Area floorDiv(model::Area a, model::Area b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The area cut to whole tenths of a cm², exactly.
constexpr int cutToTenths(model::Area a) {
    return floorDiv(a, areaPerTenth);
}

const Placement& yPlacement(int tenths) {
    const bool twoDigits = tenths >= 100;
    if (tenths % 10 == 0)
        return twoDigits ? yWholeTwoDigits : yWholeOneDigit;
    return twoDigits ? yDecimalTwoDigits : yDecimalOneDigit;
}

void printAt(raster::Surface& hyo, const Placement& p, int column, double value) {
    hyo.setFontSize(p.fontSize);
    hyo.setCurrentY(p.top);
    hyo.setCurrentX(p.left + columnPitch * column);
    hyo.print(model::numberText(value));
}

} // namespace

std::string spoken(double value) {
    std::string t = model::numberText(value);
    if (!t.empty() && t.front() == ' ')
        t.erase(0, 1);
    return t;
}

void printTableColumn(const model::LessonState& s, raster::Picture& table, std::string_view readout,
                      bool erase) {
    raster::Surface& hyo = table.surface();
    const double x = model::parseNumber(readout);
    // The pupil may type into the readout: only a whole x that has an entry has a column.
    if (x != std::floor(x) || !model::hasEntry(x))
        return;
    const int column = static_cast<int>(x);
    const int k = model::entryIndex(x);

    hyo.setForeColor(erase ? hyo.backColor() : printColor);
    printAt(hyo, column >= 10 ? xTwoDigits : xOneDigit, column, column);

    const int tenths = cutToTenths(s.areaTable[static_cast<std::size_t>(k)]);
    printAt(hyo, yPlacement(tenths), column, tenths / 10.0);

    // A screen reader reads the columns shown as "x y" pairs.
    if (erase)
        table.forgetText(column);
    else
        table.recordText(column, spoken(column) + " " + spoken(tenths / 10.0));
}

} // namespace panels
