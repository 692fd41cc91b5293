// Where the pen, the glyph runs and the stamps write: an image's rows inside a clip.
#pragma once

#include "raster/image.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace raster {

// A Cls fills the whole image, which is the step's yardstick, and a placed drawing's fills are
// most of a step: on x86-64 the widest stores the processor has, chosen when the program starts.
void fillPixels(Pixel* from, Pixel* to, Pixel color);
// Fills rows rows of w pixels from at, stride pixels apart, in one colour.
void fillRows(Pixel* at, std::ptrdiff_t stride, int w, int rows, Pixel color);

// A row's run of pixels of one colour, in device pixels.
struct Run {
    int y, x0, x1;
    Pixel color;
};

// Rows y0..y1 of the pixels x0..x1, in one colour.
struct Block {
    int y0, y1, x0, x1;
    Pixel color;
};

// Upright strokes' rows between their caps, held back so that a run of them (a grid) is
// written row by row, as the image lies in memory.
class HeldColumns {
  public:
    bool empty() const { return columns_.empty(); }
    bool crosses(const Rect& r) const { return !columns_.empty() && bounds_.intersects(r); }
    void add(int y0, int y1, int x0, int x1, Pixel color) {
        columns_.push_back({y0, y1, x0, x1, color});
        bounds_ |= Rect::fromCorners(x0, y0, x1, y1);
    }
    void clear() {
        columns_.clear();
        bounds_ = Rect{};
    }
    // Row by row, each row's pixels of every column in the order they were drawn.
    void writeInto(PixelRows img) {
        if (columns_.empty())
            return;
        for (int y = bounds_.top(); y <= bounds_.bottom(); ++y) {
            Pixel* line = img.row(y);
            // Columns are a pixel or two wide: a loop of stores beats a call per column.
            for (const Column& c : columns_)
                if (y >= c.y0 && y <= c.y1)
                    for (int x = c.x0; x <= c.x1; ++x)
                        line[x] = c.color;
        }
        clear();
    }

  private:
    struct Column {
        int y0, y1, x0, x1;
        Pixel color;
    };
    std::vector<Column> columns_;
    Rect bounds_;
};

// The runs painted are recorded while a stamp is being made; with columns to hold back (and
// nothing recorded), upright strokes wait there.
class Canvas {
  public:
    Canvas(PixelRows img, Rect clip, std::vector<Run>* record = nullptr,
           HeldColumns* hold = nullptr)
        : clip(clip & img.rect()), img_(img), record_(record), hold_(record ? nullptr : hold) {}

    // Pixels x0..x1 of row y, all inside the clip.
    void run(int y, int x0, int x1, Pixel color) {
        writeCrossedColumns(Rect{x0, y, x1 - x0 + 1, 1});
        std::fill(img_.row(y) + x0, img_.row(y) + x1 + 1, color);
        include(y, x0, x1);
        if (record_)
            record_->push_back({y, x0, x1, color});
    }
    // The same pixels x0..x1 in rows y0..y1.
    void column(int y0, int y1, int x0, int x1, Pixel color) {
        include(y0, x0, x1);
        include(y1, x0, x1);
        if (hold_) {
            hold_->add(y0, y1, x0, x1, color);
            return;
        }
        writeCrossedColumns(Rect::fromCorners(x0, y0, x1, y1));
        for (int y = y0; y <= y1; ++y)
            std::fill(img_.row(y) + x0, img_.row(y) + x1 + 1, color);
        if (record_)
            for (int y = y0; y <= y1; ++y)
                record_->push_back({y, x0, x1, color});
    }
    // Blocks moved by (dx, dy), all of them, so moved, inside the clip and inside bounds; never
    // while a drawing is recorded, since kept pixels are painted only outside one.
    void movedBlocks(const std::vector<Block>& blocks, int dx, int dy, const Rect& bounds) {
        writeCrossedColumns(bounds);
        include(bounds.top(), bounds.left(), bounds.right());
        include(bounds.bottom(), bounds.left(), bounds.right());
        const std::ptrdiff_t stride = img_.stride;
        for (const Block& b : blocks) {
            const int w = b.x1 - b.x0 + 1, rows = b.y1 - b.y0 + 1;
            Pixel* at = img_.row(b.y0 + dy) + b.x0 + dx;
            // A grid's and a pen's blocks are a pixel or two wide: a store a row beats a call.
            if (w == 1)
                column(at, stride, rows, b.color);
            else if (w == 2)
                for (int j = 0; j < rows; ++j, at += stride)
                    at[0] = at[1] = b.color;
            else if (w < widePixels)
                for (int j = 0; j < rows; ++j, at += stride)
                    std::fill(at, at + w, b.color);
            else
                fillRows(at, stride, w, rows, b.color);
        }
    }
    // The device pixels painted so far.
    Rect changed() const {
        return minX_ > maxX_ ? Rect{} : Rect::fromCorners(minX_, minY_, maxX_, maxY_);
    }

    const Rect clip;

  private:
    // Four rows a turn: a grid's lines are long and one pixel wide.
    static void column(Pixel* at, std::ptrdiff_t stride, int rows, Pixel color) {
        int j = 0;
        for (; j + 4 <= rows; j += 4, at += 4 * stride)
            at[0] = at[stride] = at[2 * stride] = at[3 * stride] = color;
        for (; j < rows; ++j, at += stride)
            at[0] = color;
    }
    // From this width a call for the widest stores pays.
    static constexpr int widePixels = 16;
    void include(int y, int x0, int x1) {
        minX_ = std::min(minX_, x0);
        maxX_ = std::max(maxX_, x1);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
    void writeCrossedColumns(const Rect& r) {
        if (hold_ && hold_->crosses(r))
            hold_->writeInto(img_);
    }

    PixelRows img_;
    std::vector<Run>* record_;
    HeldColumns* hold_;
    int minX_ = std::numeric_limits<int>::max(), maxX_ = std::numeric_limits<int>::min();
    int minY_ = std::numeric_limits<int>::max(), maxY_ = std::numeric_limits<int>::min();
};

} // namespace raster
