// What a surface has drawn since its last Cls, kept to draw it again at a new ratio, and its
// stamps and placed drawings: drawings kept as the pixels they painted.
#pragma once

#include "raster/canvas.h"
#include "raster/colors.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace raster {

enum class FillStyle : int { Solid = 0, Transparent = 1 };

// The drawing settings a call is made under.
struct Settings {
    Rgb fore;
    int drawWidth;
    Rgb fillColor;
    FillStyle fillStyle;
    std::string fontFamily;
    bool fontBold;
    double fontSize, curX, curY;
    bool operator==(const Settings&) const = default;
};

struct LineCall {
    double x1, y1, x2, y2;
    std::optional<Rgb> color;
};
struct ArcCall {
    double cx, cy, r;
    float start, end;
};
struct PrintCall {
    std::string text;
};
struct FillCall {
    double x, y;
    Rgb border;
};
struct StampCall {
    std::string name;
    std::function<void()> draw;
};
struct PlacedCall {
    std::string name;
    double x, y;
    std::function<void(double, double)> draw;
};
using Call = std::variant<LineCall, ArcCall, PrintCall, FillCall, StampCall, PlacedCall>;

struct Drawn {
    Settings settings;
    Call call;
};

// Every call paints pixels that depend only on its own arguments and settings, except a fill,
// which reads the image. So a call whose pixels a later call paints over, with no fill between
// them, leaves no trace: it is dropped. Two calls of the same footprint paint the same pixels
// at every ratio, which keeps a lesson's history as short as the distinct things it shows.
class History {
  public:
    // readsImage: what the call paints depends on the image under it.
    void keep(Drawn d, bool readsImage);
    void clear();
    // The calls still kept, in the order they were made.
    std::vector<Drawn> taken();
    void restore(std::vector<Drawn> calls);
    std::size_t size() const { return calls_.size() - dropped_; }

  private:
    void compact();

    std::vector<std::optional<Drawn>> calls_;
    std::size_t dropped_ = 0;
    bool paintsOver(const Drawn& kept);
    // The latest call of each footprint's hash since the last fill, by index, in hash order.
    struct Latest {
        std::size_t hash, index;
    };
    std::vector<Latest> latest_;
    std::string key_, keptKey_; // footprints, kept so that their memory is reused
};

// A stamp's runs by row, each row's runs in the order drawn.
struct Stamp {
    Settings before, after;
    std::vector<Run> runs;
    std::vector<int> rowStarts; // index of the first run of each row from firstRow on
    int firstRow = 0;
    Rect overdrawn; // device pixels other drawing changed since the stamp was painted
    bool valid = true;

    // Sorts the recorded runs into rows.
    void index();
    // Outside what was drawn over it the stamp's pixels still stand as it last painted them.
    void paintOverdrawn(Canvas& cv);
};

// A drawing kept as the pixels it painted about its device origin, under its name, the place of
// its point among the device pixels, and the settings it starts from; the current points in
// its settings are relative to its point.
struct PlacedDrawing {
    std::string name;
    double phaseX, phaseY;
    Settings before, after;
    bool readsCurrent, setsX, setsY; // of the current point
    std::vector<Block> blocks;
    Rect bounds;
};

} // namespace raster
