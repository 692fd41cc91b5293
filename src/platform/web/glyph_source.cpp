// Reads the baked table: per font its glyphs, where each text's glyphs stand, and whole texts.
#include "platform/web/glyph_source.h"

#include "window/form1_design.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>

namespace platform::web {

// The bytes are those bake_glyphs writes with writeSource. They carry no tags or offsets, so the
// reads below must follow the order of the baker's main and writeFont field by field.
extern const unsigned char bakedGlyphs[];
extern const std::size_t bakedGlyphsSize;

namespace {

// The baker's encoding: unsigned LEB128, signed ones zigzagged.
class Reader {
  public:
    // Seven bits a byte, lowest group first, the top bit saying that more follow: 0xAC 0x02 gives
    // 0x2C + (2 << 7) = 300. At the table's end it returns what it has gathered, 0 if nothing.
    std::uint64_t u() {
        std::uint64_t v = 0;
        for (int shift = 0; at_ < bakedGlyphsSize; shift += 7) {
            const unsigned char b = bakedGlyphs[at_++];
            v |= std::uint64_t{b & 0x7Fu} << shift;
            if (!(b & 0x80))
                break;
        }
        return v;
    }
    // Even values are halved, odd ones halved and complemented: 4 gives 2, 3 gives -2.
    int s() {
        const std::uint64_t v = u();
        return static_cast<int>(v & 1 ? ~(v >> 1) : v >> 1);
    }
    std::string text() {
        const std::size_t n = u();
        std::string t(reinterpret_cast<const char*>(bakedGlyphs) + at_, n);
        at_ += n;
        return t;
    }
    // Rows are stored as steps from the run before, dx0 as it is, and dx1 as its distance from
    // dx0. Both ends are inclusive, so a run one pixel wide stores 0.
    std::vector<raster::GlyphRun> runs() {
        std::vector<raster::GlyphRun> out(u());
        int y = 0;
        for (raster::GlyphRun& r : out) {
            y += s();
            r.dy = y;
            r.dx0 = s();
            r.dx1 = r.dx0 + static_cast<int>(u());
        }
        return out;
    }

  private:
    std::size_t at_ = 0;
};

// UTF-8 to code points; the texts are the program's own, so no malformed input is expected.
std::vector<char32_t> codepoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length n, and 0x7F >> n keeps at least its payload bits: E3 81
        // 82 has n = 3 and goes 0x3, 0xC1, 0x3042.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

} // namespace

BakedGlyphSource::BakedGlyphSource() {
    Reader r;
    // Ratios are stored times 10000, so 11250 is 1.125. The baker writes them from a sorted set,
    // and ratioFor relies on that rising order.
    for (std::uint64_t n = r.u(); n > 0; --n)
        ratios_.push_back(static_cast<double>(r.u()) / 10000);
    for (std::uint64_t n = r.u(); n > 0; --n) {
        raster::FontKey key;
        key.family = r.u() == 0 ? window::designFamily : window::defaultFamily;
        key.bold = r.u() != 0;
        key.pixels = static_cast<int>(r.u());
        Font& f = fonts_[key];
        f.line.height = r.s();
        f.line.ascent = r.s();
        f.line.advance = r.s();
        for (std::uint64_t g = r.u(); g > 0; --g) {
            const char32_t c = static_cast<char32_t>(r.u());
            Glyph& glyph = f.glyphs[c];
            glyph.advance = r.s();
            glyph.runs = r.runs();
        }
        for (std::uint64_t t = r.u(); t > 0; --t) {
            std::string text = r.text();
            Placed& p = f.placed[text];
            p.advance = r.s();
            int x = 0;
            // No count of places is stored: there is one per code point, so this split must agree
            // with the baker's or every later read shifts. Each place is a step from the one
            // before.
            for (std::size_t i = codepoints(text).size(); i > 0; --i)
                p.at.push_back(x += r.s());
        }
        for (std::uint64_t t = r.u(); t > 0; --t) {
            std::string text = r.text();
            Whole& w = f.whole[text];
            // The order here is advance, height, ascent, unlike the font's line above, which puts
            // its advance last.
            w.metrics.advance = r.s();
            w.metrics.height = r.s();
            w.metrics.ascent = r.s();
            w.runs = r.runs();
        }
    }
}

// The largest baked ratio not above the wanted one, or the smallest if all are above: with 1,
// 1.125 and 1.25 baked, 1.2 gives 1.125. The 1e-9 lets a ratio a rounding error short still match.
double BakedGlyphSource::ratioFor(double wanted) const {
    double best = ratios_.empty() ? 1.0 : ratios_.front();
    for (double r : ratios_)
        if (r <= wanted + 1e-9)
            best = r;
    return best;
}

// An empty family stands for the default one. Null means the font was not baked at that size and
// weight.
const BakedGlyphSource::Font* BakedGlyphSource::find(const raster::FontKey& key) const {
    raster::FontKey k = key;
    if (k.family.empty())
        k.family = window::defaultFamily;
    const auto found = fonts_.find(k);
    return found == fonts_.end() ? nullptr : &found->second;
}

// A text the table lacks is a fault of the baker's list; it is reported once and drawn from
// the glyphs at their advances, as near as the table allows.
void BakedGlyphSource::miss(const raster::FontKey& key, std::string_view utf8) const {
    ++misses_;
    if (reported_.insert({key, std::string(utf8)}).second)
        EM_ASM(
            {
                console.warn("tolvane: no baked glyphs for " + UTF8ToString($0) + " " + $1 +
                             "px: " + UTF8ToString($2));
            },
            key.family.c_str(), key.pixels, std::string(utf8).c_str());
}

std::vector<raster::GlyphRun> BakedGlyphSource::runs(const raster::FontKey& key,
                                                     std::string_view utf8) const {
    const Font* f = find(key);
    if (!f) {
        miss(key, utf8);
        return {};
    }
    // Whole texts go first: the baker found that their glyphs do not compose to the desktop's
    // drawing.
    if (const auto w = f->whole.find(utf8); w != f->whole.end())
        return w->second.runs;
    const std::vector<char32_t> cps = codepoints(utf8);
    const auto p = f->placed.find(utf8);
    if (p == f->placed.end())
        miss(key, utf8);
    std::vector<raster::GlyphRun> out;
    int x = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const auto g = f->glyphs.find(cps[i]);
        // A baked place replaces the running x, so the advances added below matter only for a
        // missed text.
        if (p != f->placed.end())
            x = p->second.at[i];
        // A glyph the font lacks is skipped and takes no width, just as metrics leaves it out of
        // the sum.
        if (g == f->glyphs.end())
            continue;
        for (const raster::GlyphRun& r : g->second.runs)
            out.push_back({r.dy, r.dx0 + x, r.dx1 + x});
        x += g->second.advance;
    }
    return out;
}

raster::TextMetrics BakedGlyphSource::metrics(const raster::FontKey& key,
                                              std::string_view utf8) const {
    const Font* f = find(key);
    if (!f) {
        miss(key, utf8);
        return {};
    }
    // Answered before the lookups, so an empty text is never counted as a miss.
    if (utf8.empty())
        return f->line;
    if (const auto w = f->whole.find(utf8); w != f->whole.end())
        return w->second.metrics;
    // Placed texts store only an advance, because the baker keeps whole any text whose height or
    // ascent differs from the line's.
    raster::TextMetrics m = f->line;
    if (const auto p = f->placed.find(utf8); p != f->placed.end()) {
        m.advance = p->second.advance;
        return m;
    }
    miss(key, utf8);
    m.advance = 0;
    for (char32_t c : codepoints(utf8))
        if (const auto g = f->glyphs.find(c); g != f->glyphs.end())
            m.advance += g->second.advance;
    return m;
}

} // namespace platform::web
