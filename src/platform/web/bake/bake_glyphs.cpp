// Writes the browser's glyph table: every text the pictures can show, rasterised by the desktop.
//
// Each font keeps the runs and advance of its glyphs, and each text where its glyphs stand. The
// baker checks every text so composed against the desktop's own drawing of the whole text and
// keeps the whole text's runs wherever the two differ (large sizes, drawn as outlines at
// fractional places); a ratio that would need too many of those is left out.
#include "model/numbers.h"
#include "platform/qt/fonts.h"
#include "platform/qt/glyph_source.h"
#include "window/form1_design.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The page shows the pictures at every eighth of a device pixel per pixel from 1 up to this;
// above it each ratio's texts drawn as outlines cost half a megabyte or more.
constexpr int ratioSteps = 8;
constexpr int largestStep = 27;

struct Style {
    int family; // 0: the design's family, 1: the platform's default
    bool bold;
    double points;
    auto operator<=>(const Style&) const = default;
};

std::string familyName(int f) {
    return f == 0 ? window::designFamily : window::defaultFamily;
}

std::vector<char32_t> codepoints(const std::string& s) {
    std::vector<char32_t> out;
    for (const uint c : QString::fromStdString(s).toUcs4())
        out.push_back(c);
    return out;
}

std::string utf8(char32_t c) {
    return QString::fromUcs4(&c, 1).toStdString();
}

using Pixels = std::set<std::pair<int, int>>;

Pixels pixelsOf(const std::vector<raster::GlyphRun>& runs, int dx = 0) {
    Pixels p;
    for (const raster::GlyphRun& r : runs)
        for (int x = r.dx0; x <= r.dx1; ++x)
            p.insert({r.dy, x + dx});
    return p;
}

class Blob {
  public:
    void u(std::uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(static_cast<unsigned char>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<unsigned char>(v));
    }
    void s(std::int64_t v) { u(v < 0 ? (~static_cast<std::uint64_t>(v) << 1) | 1 : v << 1); }
    void text(const std::string& t) {
        u(t.size());
        bytes.insert(bytes.end(), t.begin(), t.end());
    }
    // Row by row; within a row left to right, each run after the one before.
    void runs(std::vector<raster::GlyphRun> rs) {
        std::sort(rs.begin(), rs.end(), [](auto& a, auto& b) {
            return std::pair{a.dy, a.dx0} < std::pair{b.dy, b.dx0};
        });
        u(rs.size());
        int y = 0;
        for (const raster::GlyphRun& r : rs) {
            s(r.dy - y);
            y = r.dy;
            s(r.dx0);
            u(r.dx1 - r.dx0);
        }
    }
    std::vector<unsigned char> bytes;
};

using Texts = std::map<Style, std::set<std::string>>;
using FontTexts = std::map<raster::FontKey, std::set<std::string>>;

// Every text the pictures can show, by the font it is shown in.
Texts picturesTexts() {
    Texts texts;
    auto label = [&](const window::LabelItem& l) {
        texts[{0, l.bold, l.points}].insert(std::string(l.caption));
    };
    label(window::label1);
    label(window::label2);
    for (const window::LabelItem& l : window::label4)
        label(l);
    label(window::label5);
    label(window::label7);
    for (int x = 0; x <= 15; ++x)
        texts[{0, true, 14.25}].insert(model::numberText(x));
    for (int t = 0; t <= 750; ++t)
        for (double points : {14.0, 12.0})
            texts[{0, true, points}].insert(model::numberText(t / 10.0));
    std::set<std::string>& graph = texts[{1, false, window::defaultPoints}];
    for (int i = 1; i <= 15; ++i)
        graph.insert(model::numberText(i));
    for (int i = 1; i <= 20; ++i)
        graph.insert(model::numberText(4 * i));
    for (const char* t : {"(cm)", "0", "(cm  )", "2"})
        graph.insert(t);
    return texts;
}

// The fonts at their device sizes at each ratio, with the texts each shows.
std::map<double, FontTexts> fontsByRatio(const Texts& texts) {
    std::map<double, FontTexts> needed;
    for (int step = ratioSteps; step <= largestStep; ++step) {
        const double r = static_cast<double>(step) / ratioSteps;
        for (const auto& [style, set] : texts) {
            const int pixels =
                static_cast<int>(model::roundHalfEven(raster::pointsToPixels(style.points) * r));
            needed[r][{familyName(style.family), style.bold, pixels}].insert(set.begin(),
                                                                             set.end());
        }
    }
    return needed;
}

struct Placed {
    int advance;
    std::vector<int> at;
};
struct Whole {
    raster::TextMetrics metrics;
    std::vector<raster::GlyphRun> runs;
    std::size_t bytes;
};
using Glyph = std::pair<int, std::vector<raster::GlyphRun>>;
struct Baked {
    raster::TextMetrics line;
    std::map<char32_t, Glyph> glyphs;
    std::map<std::string, Placed> placed;
    std::map<std::string, Whole> whole;
};

// Where the desktop puts a glyph of a text: near the sum of the advances before it, where its
// pixels lie within the text's, the nearest such place first.
int glyphPlace(const Pixels& own, const Pixels& drawn, int estimate) {
    auto fits = [&](int x) {
        return std::all_of(own.begin(), own.end(), [&](auto& p) {
            return drawn.count({p.first, p.second + x}) != 0;
        });
    };
    for (int d = 0; d <= 4 && !own.empty(); ++d) {
        if (fits(estimate - d))
            return estimate - d;
        if (fits(estimate + d))
            return estimate + d;
    }
    return estimate;
}

// A text is kept as its glyphs' places where they compose the desktop's drawing of it, else whole.
void bakeText(const platform::qt::GlyphSource& qt, const raster::FontKey& key, const std::string& t,
              Baked& b) {
    const std::vector<raster::GlyphRun> runs = qt.runs(key, t);
    const Pixels drawn = pixelsOf(runs);
    Pixels composed;
    std::vector<int> at;
    int estimate = 0;
    for (char32_t c : codepoints(t)) {
        const auto& [advance, glyphRuns] = b.glyphs[c];
        const Pixels own = pixelsOf(glyphRuns);
        const int best = glyphPlace(own, drawn, estimate);
        for (auto& p : own)
            composed.insert({p.first, p.second + best});
        at.push_back(best);
        estimate = best + advance;
    }
    const raster::TextMetrics m = qt.metrics(key, t);
    if (composed != drawn || m.height != b.line.height || m.ascent != b.line.ascent) {
        Blob size;
        size.runs(runs);
        b.whole[t] = {m, runs, size.bytes.size() + t.size()};
    } else {
        b.placed[t] = {m.advance, at};
    }
}

std::map<raster::FontKey, Baked> bakeFonts(const platform::qt::GlyphSource& qt,
                                           const FontTexts& fonts) {
    std::map<raster::FontKey, Baked> baked;
    for (const auto& [key, set] : fonts) {
        Baked& b = baked[key];
        b.line = qt.metrics(key, "");
        for (const std::string& t : set)
            for (char32_t c : codepoints(t))
                if (!b.glyphs.count(c))
                    b.glyphs[c] = {qt.metrics(key, utf8(c)).advance, qt.runs(key, utf8(c))};
        for (const std::string& t : set)
            bakeText(qt, key, t, b);
    }
    return baked;
}

// Where a text's glyphs are drawn as outlines at fractional places (large sizes), the text is
// kept whole; a ratio that would need too many such texts is left out, and the page uses the
// nearest ratio below it.
struct Kept {
    std::set<double> ratios;
    FontTexts used;
    std::string leftOut;
};
Kept keptRatios(const std::map<double, FontTexts>& needed,
                const std::map<raster::FontKey, Baked>& baked) {
    constexpr std::size_t wholeBytesPerRatio = 48 * 1024;
    Kept kept;
    for (const auto& [r, keys] : needed) {
        std::size_t bytes = 0;
        for (const auto& [k, set] : keys)
            for (const std::string& t : set)
                if (const auto w = baked.at(k).whole.find(t); w != baked.at(k).whole.end())
                    bytes += w->second.bytes;
        if (bytes <= wholeBytesPerRatio) {
            kept.ratios.insert(r);
            for (const auto& [k, set] : keys)
                kept.used[k].insert(set.begin(), set.end());
        } else {
            kept.leftOut += " " + QString::number(r).toStdString() + " (" +
                            std::to_string(bytes / 1024) + " KB whole)";
        }
    }
    return kept;
}

struct Counts {
    std::size_t glyphs = 0, whole = 0, texts = 0;
};

// One font with only the texts of the ratios kept.
void writeFont(Blob& blob, const raster::FontKey& key, const Baked& b,
               const std::set<std::string>& set, Counts& counts) {
    std::map<char32_t, const Glyph*> glyphs;
    std::vector<const std::string*> placed, whole;
    for (const std::string& t : set) {
        for (char32_t c : codepoints(t))
            glyphs[c] = &b.glyphs.at(c);
        (b.placed.count(t) ? placed : whole).push_back(&t);
    }
    blob.u(key.family == window::designFamily ? 0 : 1);
    blob.u(key.bold ? 1 : 0);
    blob.u(key.pixels);
    blob.s(b.line.height);
    blob.s(b.line.ascent);
    blob.s(b.line.advance);
    blob.u(glyphs.size());
    for (const auto& [c, g] : glyphs) {
        blob.u(c);
        blob.s(g->first);
        blob.runs(g->second);
    }
    blob.u(placed.size());
    for (const std::string* t : placed) {
        const Placed& p = b.placed.at(*t);
        blob.text(*t);
        blob.s(p.advance);
        int x = 0;
        for (int a : p.at) {
            blob.s(a - x);
            x = a;
        }
    }
    blob.u(whole.size());
    for (const std::string* t : whole) {
        const Whole& w = b.whole.at(*t);
        blob.text(*t);
        blob.s(w.metrics.advance);
        blob.s(w.metrics.height);
        blob.s(w.metrics.ascent);
        blob.runs(w.runs);
    }
    counts.glyphs += glyphs.size();
    counts.whole += whole.size();
    counts.texts += set.size();
}

bool writeSource(const char* path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path);
    out << "// Generated by bake_glyphs: the desktop's glyphs for every text of the pictures.\n"
           "#include <cstddef>\n\nnamespace platform::web {\n\n"
           "extern const unsigned char bakedGlyphs[];\nextern const std::size_t bakedGlyphsSize;\n"
           "alignas(4) const unsigned char bakedGlyphs[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out << (i % 24 == 0 ? "\n" : "") << int(bytes[i]) << ',';
    out << "\n};\nconst std::size_t bakedGlyphsSize = sizeof bakedGlyphs;\n\n}\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: bake_glyphs OUT.cpp\n";
        return 2;
    }
    platform::qt::installFontSubstitutes();
    const platform::qt::GlyphSource qt;
    const std::map<double, FontTexts> needed = fontsByRatio(picturesTexts());
    FontTexts fonts;
    for (const auto& [r, keys] : needed)
        for (const auto& [k, set] : keys)
            fonts[k].insert(set.begin(), set.end());
    const std::map<raster::FontKey, Baked> baked = bakeFonts(qt, fonts);
    const Kept kept = keptRatios(needed, baked);

    Blob blob;
    blob.u(kept.ratios.size());
    std::string keptList;
    for (double r : kept.ratios) {
        blob.u(static_cast<std::uint64_t>(r * 10000 + 0.5));
        keptList += " " + QString::number(r).toStdString();
    }
    blob.u(kept.used.size());
    Counts counts;
    for (const auto& [key, set] : kept.used)
        writeFont(blob, key, baked.at(key), set, counts);
    std::cout << "bake_glyphs: left out" << kept.leftOut << "\n";
    std::cout << "bake_glyphs: ratios" << keptList << "; " << kept.used.size() << " fonts, "
              << counts.glyphs << " glyphs, " << counts.texts << " texts, " << counts.whole
              << " kept whole, " << blob.bytes.size() << " bytes\n";
    return writeSource(argv[1], blob.bytes) ? 0 : 1;
}
