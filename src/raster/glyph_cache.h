// A bounded store of glyph runs by font and text, so that a text is rasterised once.
#pragma once

#include "raster/glyphs.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace raster {

class GlyphCache {
  public:
    // The runs kept for the text, or those `make` gives, kept from then on. The reference holds
    // until the next call.
    template <class Make>
    const std::vector<GlyphRun>& get(const FontKey& key, std::string_view utf8, Make make) {
        auto k = std::make_pair(key, std::string(utf8));
        const auto found = runs_.find(k);
        if (found != runs_.end())
            return found->second;
        if (runs_.size() >= limit)
            runs_.clear();
        return runs_.emplace(std::move(k), make()).first->second;
    }

  private:
    static constexpr std::size_t limit = 1024;
    std::map<std::pair<FontKey, std::string>, std::vector<GlyphRun>> runs_;
};

} // namespace raster
