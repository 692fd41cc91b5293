// Pixels kept as blocks: rows of one stretch of one colour, as a drawing painted them.
#pragma once

#include "raster/canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace raster {

// The smallest rectangle holding every run.
Rect boundsOf(const std::vector<Run>& runs);

// Finds blocks with its scratch lists kept from one drawing to the next, so that a drawing's
// blocks cost one allocation once warm.
class BlockFinder {
  public:
    // The pixels that runs inside bounds leave, later runs over earlier ones, as blocks: one for
    // each stretch of one colour in a row, joined with the same stretch of the rows above, so
    // an upright edge or a square's fill is one block. Every colour painted is opaque, so a
    // pixel without alpha is one not painted; runs that are not give a block each.
    std::vector<Block> blocksOf(const std::vector<Run>& runs, const Rect& bounds);

  private:
    // Pixels x0..x1 of a row in one colour.
    struct Stretch {
        int x0, x1;
        Pixel color;
        bool operator==(const Stretch&) const = default;
    };
    // A block that reached the row above, and its stretch.
    struct Open {
        Stretch s;
        std::size_t block;
    };

    void sortRows(const std::vector<Run>& runs, const Rect& bounds);
    bool joinOverlaps();
    void paint(const Stretch& run);
    void joinRow(int y);

    // Each row's runs in the order painted, from starts_[row] to starts_[row + 1].
    std::vector<Stretch> byRow_;
    std::vector<std::uint32_t> starts_, next_;
    // What the runs leave in the row at hand: stretches in the order of their pixels, apart, and
    // never two of one colour touching, so each is a block's row as it stands.
    std::vector<Stretch> row_;
    std::vector<Open> above_, here_;
    std::vector<Block> out_;
};

} // namespace raster
