// Text drawn once, white on black, on a scratch image; its white pixels are the glyphs.
#include "platform/qt/glyph_source.h"

#include "window/form1_design.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <utility>

namespace platform::qt {

namespace {

QString qstr(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool lit(QRgb p) {
    return (p & 0xFFFFFF) != 0;
}

// The first lit pixel of line from x on, or w. The scratch image is mostly its black margin,
// so black is passed over eight pixels at a time.
int nextLit(const QRgb* line, int x, int w) {
    constexpr int chunk = 8;
    for (; x + chunk <= w; x += chunk) {
        QRgb any = 0;
        for (int i = 0; i < chunk; ++i)
            any |= line[x + i];
        if (lit(any))
            break;
    }
    while (x < w && !lit(line[x]))
        ++x;
    return x;
}

} // namespace

QFont GlyphSource::fontFor(const raster::FontKey& key) {
    QFont f(key.family.empty() ? QString::fromUtf8(window::defaultFamily)
                               : QString::fromStdString(key.family));
    f.setPixelSize(key.pixels);
    f.setBold(key.bold);
    f.setStyleStrategy(QFont::NoAntialias);
    // Named, not left to the default: Qt turns the default hinting off once its own scaling is
    // on, which would give other runs for the same pixel size than the glyphs baked unscaled.
    // Vertical hinting is what the default gives unscaled.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

const GlyphSource::Face& GlyphSource::faceFor(const raster::FontKey& key) const {
    const auto found = faces_.find(key);
    if (found != faces_.end())
        return found->second;
    // A lesson uses a handful of fonts; past this the list starts afresh.
    constexpr std::size_t limit = 64;
    if (faces_.size() >= limit)
        faces_.clear();
    QFont f = fontFor(key);
    const int height = QFontMetrics(f).height();
    return faces_.emplace(key, Face{std::move(f), height}).first->second;
}

raster::TextMetrics GlyphSource::metrics(const raster::FontKey& font, std::string_view utf8) const {
    const Face& face = faceFor(font);
    const QFontMetrics fm(face.font);
    return {fm.horizontalAdvance(qstr(utf8)), face.height, fm.ascent()};
}

// Rendering through Qt costs far more than painting the runs, and the same captions come back
// on every step, so each text is rendered once per font.
std::vector<raster::GlyphRun> GlyphSource::runs(const raster::FontKey& key,
                                                std::string_view utf8) const {
    return cache_.get(key, utf8, [&] { return render(key, utf8); });
}

// The scratch image leaves room around the text for any overhang.
std::vector<raster::GlyphRun> GlyphSource::render(const raster::FontKey& key,
                                                  std::string_view utf8) const {
    const QString text = qstr(utf8);
    const Face& face = faceFor(key);
    const QFont& f = face.font;
    const QFontMetrics fm(f);
    const int margin = 2 * key.pixels + 4;
    QImage scratch(fm.horizontalAdvance(text) + 2 * margin, face.height + 2 * margin,
                   QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QPoint(margin, margin + p.fontMetrics().ascent()), text);
    }
    std::vector<raster::GlyphRun> out;
    const int w = scratch.width();
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = nextLit(line, 0, w); x < w; x = nextLit(line, x, w)) {
            const int start = x;
            while (x < w && lit(line[x]))
                ++x;
            out.push_back({y - margin, start - margin, x - 1 - margin});
        }
    }
    return out;
}

} // namespace platform::qt
