// The drawing surface on real images: lines, arcs, text and its erasure, the border fill, ratios.
#include "raster/blocks.h"
#include "raster/surface.h"
#include "support/glyphs.h"
#include "support/images.h"

#include <QFont>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

using raster::FillStyle;
using raster::Rgb;
using raster::Surface;

namespace {

constexpr Rgb green = 0x008000;
constexpr Rgb white = 0xFFFFFF;
constexpr Rgb yellow = 0xFFFF00;
constexpr Rgb grey = 0xC0C0C0;
constexpr Rgb black = 0x000000;
constexpr Rgb red = 0xFF0000;
constexpr Rgb blue = 0x0000FF;

Rgb at(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// Byte-for-byte, the unused alpha byte included.
bool sameBytes(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.bytesPerLine() == b.bytesPerLine() &&
           std::memcmp(a.constBits(), b.constBits(), static_cast<size_t>(a.sizeInBytes())) == 0;
}

int count(const QImage& img, Rgb c, QRect area = {}) {
    const QRect r = area.isNull() ? img.rect() : area.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += at(img, x, y) == c;
    return n;
}

// The device rectangle of everything not in the back colour.
QRect ink(const QImage& img, Rgb back) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (at(img, x, y) != back)
                r |= QRect(x, y, 1, 1);
    return r;
}

// A surface's device point as a Qt point, for the rectangles the checks count in.
QPoint device(const Surface& s, double x, double y) {
    const raster::Point p = s.toDevice(x, y);
    return {p.x, p.y};
}

Surface board(int w, int h, double dpr = 1) {
    Surface s(w, h, green, testGlyphs(), dpr);
    s.setForeColor(white);
    return s;
}

// Piece outlines of the lesson's figure, with the cell's left edge at L.
enum class Outline { Square, Triangle, QuarterDisc };

void drawOutline(Surface& s, Outline kind, double L) {
    switch (kind) {
    case Outline::Square:
        s.line(L, 270, L + 90, 270);
        s.lineTo(L + 90, 180);
        s.lineTo(L, 180);
        s.lineTo(L, 270);
        break;
    case Outline::Triangle:
        s.line(L, 270, L + 90, 270);
        s.lineTo(L + 90, 180);
        s.lineTo(L, 270);
        break;
    case Outline::QuarterDisc:
        s.circleArc(L + 90, 270, 90, static_cast<float>(279.46 / 180),
                    static_cast<float>(568.34 / 180));
        s.line(L, 270, L + 90, 270);
        s.line(L + 90, 270, L + 90, 180);
        break;
    }
}

// A triangle with its fill and a short arc, as a placed drawing about (x, y), which leaves the
// settings it starts from as they were.
void placedTriangle(Surface& s, double x, double y) {
    s.setDrawWidth(2);
    s.setFillStyle(FillStyle::Solid);
    s.setFillColor(grey);
    s.drawPlaced("triangle", x, y, [&s](double px, double py) {
        s.line(px, py + 90, px + 90, py + 90);
        s.lineTo(px + 90, py);
        s.lineTo(px, py + 90);
        s.floodFillBorder(px + 80, py + 80, s.foreColor());
        s.circleArc(px + 45, py + 45, 20, 0.3f, 2.0f);
    });
}

using Runs = std::vector<raster::Run>;

// Runs of one seeded stream, overlapping in two colours, in no order of rows or places.
Runs tangledRuns() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> row(0, 11), place(0, 39), length(0, 9), colour(0, 2);
    constexpr raster::Pixel colours[] = {0xFF008000, 0xFFFFFFFF, 0xFF000000};
    Runs runs;
    for (int i = 0; i < 300; ++i) {
        const int x0 = place(random);
        runs.push_back({row(random), x0, x0 + length(random), colours[colour(random)]});
    }
    return runs;
}

} // namespace

Q_DECLARE_METATYPE(Outline)
Q_DECLARE_METATYPE(Runs)
Q_DECLARE_METATYPE(FillStyle)

class TestSurface : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QFont::insertSubstitution("ＭＳ Ｐゴシック", "Monapo"); }

    void lineForms_data();
    void lineForms();
    void linePixelsAtRatio_data();
    void linePixelsAtRatio();
    void arcDirection_data();
    void arcDirection();
    void arcIsTheSameWhereverItLies_data();
    void arcIsTheSameWhereverItLies();
    void printThenEraseRestores_data();
    void printThenEraseRestores();
    void printIsCrispAtRatio2();
    void fill_data();
    void fill();
    void fullImageFill_data();
    void fullImageFill();
    void closedOutlinesHoldTheFill_data();
    void closedOutlinesHoldTheFill();
    void realSegmentEraseRestores_data();
    void realSegmentEraseRestores();
    void changedAfterEveryChange();
    void pointsToPixels_data();
    void pointsToPixels();
    void placedDrawingMovedAsDrawn_data();
    void placedDrawingMovedAsDrawn();
    void placedDrawingIsKeptUnderItsName();
    void placedDrawingFromTheCurrentPoint();
    void blocksLeaveWhatRunsPaint_data();
    void blocksLeaveWhatRunsPaint();
    void rescaleDrawsAfresh_data();
    void rescaleDrawsAfresh();
    void rescaleAfterOverdrawing_data();
    void rescaleAfterOverdrawing();
    void stampPaintsAgainWhatWasDrawnOver_data();
    void stampPaintsAgainWhatWasDrawnOver();
};

enum class Form { Absolute, Offset, FromCurrent };
Q_DECLARE_METATYPE(Form)

void TestSurface::lineForms_data() {
    QTest::addColumn<Form>("form");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("second"); // end point, or offset for Form::Offset
    QTest::addColumn<bool>("explicitColor");
    QTest::addColumn<QPoint>("end");

    QTest::newRow("absolute, horizontal")
        << Form::Absolute << QPointF(10, 20) << QPointF(40, 20) << false << QPoint(40, 20);
    QTest::newRow("absolute, right to left")
        << Form::Absolute << QPointF(40, 20) << QPointF(10, 20) << false << QPoint(10, 20);
    QTest::newRow("offset, vertical")
        << Form::Offset << QPointF(22, 180) << QPointF(0, 90) << false << QPoint(22, 270);
    QTest::newRow("offset, horizontal, colour")
        << Form::Offset << QPointF(22, 198) << QPointF(560, 0) << true << QPoint(582, 198);
    QTest::newRow("from current, upwards")
        << Form::FromCurrent << QPointF(100, 270) << QPointF(100, 180) << true << QPoint(100, 180);
    QTest::newRow("one point") << Form::Absolute << QPointF(5, 5) << QPointF(5, 5) << false
                               << QPoint(5, 5);
}

// Width 1: exactly the pixels from the start to the end point, both included.
void TestSurface::lineForms() {
    QFETCH(Form, form);
    QFETCH(QPointF, start);
    QFETCH(QPointF, second);
    QFETCH(bool, explicitColor);
    QFETCH(QPoint, end);
    Surface s = board(601, 401);
    const std::optional<Rgb> color = explicitColor ? std::optional<Rgb>(black) : std::nullopt;
    switch (form) {
    case Form::Absolute:
        s.line(start.x(), start.y(), second.x(), second.y(), color);
        break;
    case Form::Offset:
        s.lineBy(start.x(), start.y(), second.x(), second.y(), color);
        break;
    case Form::FromCurrent:
        s.setCurrentX(start.x());
        s.setCurrentY(start.y());
        s.lineTo(second.x(), second.y(), color);
        break;
    }
    const Rgb expected = explicitColor ? black : white;
    const QPoint a = start.toPoint();
    const QRect span(QPoint(std::min(a.x(), end.x()), std::min(a.y(), end.y())),
                     QPoint(std::max(a.x(), end.x()), std::max(a.y(), end.y())));
    QCOMPARE(count(toQImage(s.image()), expected, span), span.width() * span.height());
    QCOMPARE(count(toQImage(s.image()), expected), span.width() * span.height());
    QCOMPARE(s.currentX(), double(end.x()));
    QCOMPARE(s.currentY(), double(end.y()));
}

void TestSurface::linePixelsAtRatio_data() {
    QTest::addColumn<double>("dpr");
    QTest::addColumn<int>("width");
    for (const double dpr : {1.0, 1.5, 2.0})
        for (const int width : {1, 2})
            QTest::addRow("dpr %.1f, width %d", dpr, width) << dpr << width;
}

// Every logical pixel on a line reads back as its colour; the stroke is width × dpr wide.
void TestSurface::linePixelsAtRatio() {
    QFETCH(double, dpr);
    QFETCH(int, width);
    Surface s = board(200, 100, dpr);
    s.setDrawWidth(width);
    s.line(10, 20, 150, 20, yellow);
    s.line(170, 90, 170, 10, red);
    for (int x = 10; x <= 150; ++x)
        QCOMPARE(s.pixel(x, 20), yellow);
    for (int y = 10; y <= 90; ++y)
        QCOMPARE(s.pixel(170, y), red);
    const int thick = static_cast<int>(std::lround(width * dpr));
    const QPoint mid = device(s, 100, 20);
    QCOMPARE(count(toQImage(s.image()), yellow, QRect(mid.x(), 0, 1, toQImage(s.image()).height())),
             thick);
    QCOMPARE(s.pixel(200, 20), Surface::noPixel);
}

void TestSurface::arcDirection_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QList<bool>>("quadrants"); // drawn in: top-right, top-left, bottom-left,
                                                // bottom-right
    constexpr double pi = std::numbers::pi;
    QTest::newRow("0 to pi/2: above the centre, right")
        << 0.0 << pi / 2 << QList<bool>{true, false, false, false};
    QTest::newRow("pi/2 to 0: the long way round")
        << pi / 2 << 0.0 << QList<bool>{false, true, true, true};
    QTest::newRow("pi to 3pi/2: below, left")
        << pi << 3 * pi / 2 << QList<bool>{false, false, true, false};
    QTest::newRow("3pi/2 to pi/4 across 0")
        << 3 * pi / 2 << pi / 4 << QList<bool>{true, false, false, true};
}

void TestSurface::arcDirection() {
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QList<bool>, quadrants);
    Surface s = board(101, 101);
    s.circleArc(50, 50, 30, static_cast<float>(start), static_cast<float>(end));
    const QImage& img = toQImage(s.image());
    const QList<QRect> areas = {QRect(51, 0, 50, 50), QRect(0, 0, 50, 50), QRect(0, 51, 50, 50),
                                QRect(51, 51, 50, 50)};
    for (int q = 0; q < 4; ++q) {
        const int n = count(img, white, areas[q]);
        QVERIFY2(quadrants[q] ? n > 15 : n == 0,
                 qPrintable(QString("quadrant %1: %2").arg(q).arg(n)));
    }
    QCOMPARE(at(img, 50, 50), green);
    QCOMPARE(count(img, white) + count(img, green), img.width() * img.height());
}

// An arc's band is found once about its centre and reused: drawn near or over any edge it
// must give the pixels that the same arc shows, at the same offset from its centre, well
// inside a large board; one too large to keep is drawn row by row inside the image.
void TestSurface::arcIsTheSameWhereverItLies_data() {
    QTest::addColumn<double>("dpr");
    QTest::addColumn<int>("pen");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QPointF>("centre");
    constexpr double pi = std::numbers::pi;
    const double discStart = 279.46 / 180, discEnd = 568.34 / 180;
    QTest::newRow("inside") << 1.0 << 2 << 40.0 << discStart << discEnd << QPointF(60, 45);
    QTest::newRow("over the left edge") << 1.0 << 2 << 40.0 << 0.0 << 2 * pi << QPointF(5, 45);
    QTest::newRow("over the top-right corner")
        << 1.0 << 3 << 40.0 << discStart << discEnd << QPointF(115, 3);
    QTest::newRow("centre below the image") << 1.0 << 1 << 40.0 << 0.0 << pi << QPointF(60, 120);
    QTest::newRow("three quarters, over the right edge")
        << 1.0 << 2 << 40.0 << 0.0 << 1.5 * pi << QPointF(110, 45);
    QTest::newRow("ratio 1.5, over the bottom")
        << 1.5 << 2 << 40.0 << discStart << discEnd << QPointF(60, 80);
    QTest::newRow("ratio 2, over the left edge")
        << 2.0 << 3 << 40.0 << pi / 4 << 7 * pi / 4 << QPointF(-10, 40);
    QTest::newRow("too large to keep") << 1.0 << 2 << 3000.0 << 0.0 << pi << QPointF(60, 3040);
}

void TestSurface::arcIsTheSameWhereverItLies() {
    QFETCH(double, dpr);
    QFETCH(int, pen);
    QFETCH(double, radius);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QPointF, centre);
    const QPointF far(200, 200 + centre.y() - 45);
    Surface small = board(120, 90, dpr), large = board(400, 400 + int(centre.y()), dpr);
    for (Surface* s : {&small, &large})
        s->setDrawWidth(pen);
    // The large board's arc first, so that the small one's is the band found again.
    large.circleArc(far.x(), far.y(), radius, static_cast<float>(start), static_cast<float>(end));
    small.circleArc(centre.x(), centre.y(), radius, static_cast<float>(start),
                    static_cast<float>(end));
    const QImage drawn = toQImage(small.image());
    const QPoint offset = device(large, far.x(), far.y()) - device(small, centre.x(), centre.y());
    QVERIFY(count(drawn, white) > 0);
    QVERIFY(sameBytes(drawn, toQImage(large.image()).copy(QRect(offset, drawn.size()))));
}

void TestSurface::printThenEraseRestores_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("dpr");
    for (const double dpr : {1.0, 2.0}) {
        QTest::addRow("design font, dpr %.0f", dpr)
            << "ＭＳ Ｐゴシック" << 24.0 << "関数の利用" << dpr;
        QTest::addRow("design font, number, dpr %.0f", dpr)
            << "ＭＳ Ｐゴシック" << 14.25 << " 12.5" << dpr;
        QTest::addRow("default font, dpr %.0f", dpr) << "" << 8.0 << "(cm  )" << dpr;
    }
}

// Only the glyphs, in exactly the fore colour, so the same print in the back colour erases
// them; the current point moves to the next line.
void TestSurface::printThenEraseRestores() {
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(QString, text);
    QFETCH(double, dpr);
    Surface s(200, 60, 0xC0FFC0, testGlyphs(), dpr);
    s.setFont(family.toStdString(), false, points);
    const QImage before = toQImage(s.image()).copy();
    const std::string utf8 = text.toStdString();

    s.setForeColor(blue);
    s.setCurrentX(12);
    s.setCurrentY(7);
    s.print(utf8);
    QCOMPARE(s.currentX(), 0.0);
    QCOMPARE(s.currentY(), 7.0 + s.lineHeight());
    const QImage& img = toQImage(s.image());
    QVERIFY(count(img, blue) > 20);
    QCOMPARE(count(img, blue) + count(img, 0xC0FFC0), img.width() * img.height());
    const QRect box = ink(img, 0xC0FFC0);
    const QPoint topLeft = device(s, 12, 7);
    QVERIFY(box.left() >= topLeft.x() - 1 && box.left() < topLeft.x() + 10 * dpr);
    QVERIFY(box.top() >= topLeft.y() && box.top() < device(s, 0, 7 + s.lineHeight()).y());

    s.setForeColor(0xC0FFC0);
    s.setCurrentX(12);
    s.setCurrentY(7);
    s.print(utf8);
    QVERIFY(sameBytes(toQImage(s.image()), before));
}

// Twice the pixel size, not an enlarged copy of the text at ratio 1.
void TestSurface::printIsCrispAtRatio2() {
    Surface one(200, 60, white, testGlyphs(), 1), two(200, 60, white, testGlyphs(), 2);
    for (Surface* s : {&one, &two}) {
        s->setFont("ＭＳ Ｐゴシック", false, 24);
        s->setForeColor(black);
        s->setCurrentX(5);
        s->setCurrentY(5);
        s->print("関数の利用");
    }
    const QRect small = ink(toQImage(one.image()), white),
                large = ink(toQImage(two.image()), white);
    QVERIFY(std::abs(large.height() - 2 * small.height()) <= 3);
    QVERIFY(std::abs(large.width() - 2 * small.width()) <= 6);
    bool finer = false;
    const QImage& img = toQImage(two.image());
    for (int y = 0; y + 1 < img.height() && !finer; y += 2)
        for (int x = 0; x + 1 < img.width() && !finer; x += 2) {
            const Rgb c = at(img, x, y);
            finer = at(img, x + 1, y) != c || at(img, x, y + 1) != c || at(img, x + 1, y + 1) != c;
        }
    QVERIFY(finer);
}

enum class Inside { Empty, OtherColourWall, FillColourWall };
Q_DECLARE_METATYPE(Inside)

void TestSurface::fill_data() {
    QTest::addColumn<Inside>("inside");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<FillStyle>("style");
    QTest::addColumn<bool>("fills");

    QTest::newRow("bounded by the border")
        << Inside::Empty << QPoint(25, 25) << FillStyle::Solid << true;
    QTest::newRow("through another colour")
        << Inside::OtherColourWall << QPoint(15, 25) << FillStyle::Solid << true;
    QTest::newRow("through an earlier fill")
        << Inside::FillColourWall << QPoint(15, 25) << FillStyle::Solid << true;
    QTest::newRow("transparent style")
        << Inside::Empty << QPoint(25, 25) << FillStyle::Transparent << false;
    QTest::newRow("seed on the border")
        << Inside::Empty << QPoint(10, 25) << FillStyle::Solid << false;
    QTest::newRow("seed outside the image")
        << Inside::Empty << QPoint(-1, 25) << FillStyle::Solid << false;
}

// A yellow box from (10, 10) to (40, 40), 1 px wide, on green, with a wall across it that
// does not stop the fill.
void TestSurface::fill() {
    QFETCH(Inside, inside);
    QFETCH(QPoint, seed);
    QFETCH(FillStyle, style);
    QFETCH(bool, fills);
    Surface s = board(60, 60);
    s.setForeColor(yellow);
    s.line(10, 10, 40, 10);
    s.lineTo(40, 40);
    s.lineTo(10, 40);
    s.lineTo(10, 10);
    if (inside == Inside::OtherColourWall)
        s.line(20, 11, 20, 39, black);
    if (inside == Inside::FillColourWall) {
        s.line(20, 11, 20, 39, grey);
        s.line(11, 30, 19, 30, grey);
    }
    const QImage before = toQImage(s.image()).copy();
    s.setFillColor(grey);
    s.setFillStyle(style);
    s.floodFillBorder(seed.x(), seed.y(), yellow);

    const QImage& img = toQImage(s.image());
    const QRect interior(11, 11, 29, 29);
    QCOMPARE(count(img, yellow), count(before, yellow));
    QCOMPARE(count(img, green),
             count(before, green) - (fills ? count(before, green, interior) : 0));
    if (fills)
        QCOMPARE(count(img, grey, interior), interior.width() * interior.height());
    else
        QVERIFY(sameBytes(img, before));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            QCOMPARE(qAlpha(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]), 255);
}

void TestSurface::fullImageFill_data() {
    QTest::addColumn<double>("dpr");
    QTest::addColumn<bool>("maze");
    QTest::newRow("open image") << 1.0 << false;
    QTest::newRow("open image, dpr 2") << 2.0 << false;
    QTest::newRow("serpentine") << 1.0 << true;
    QTest::newRow("serpentine, dpr 2") << 2.0 << true;
}

// Without any border the whole image; through a serpentine of walls, every pixel off them.
void TestSurface::fullImageFill() {
    QFETCH(double, dpr);
    QFETCH(bool, maze);
    Surface s = board(601, 401, dpr);
    s.setForeColor(yellow);
    if (maze)
        for (int x = 2; x < 600; x += 2) // walls open alternately at the top and the bottom
            s.line(x, x % 4 == 0 ? 1 : 0, x, x % 4 == 0 ? 400 : 399);
    const int walls = count(toQImage(s.image()), yellow);
    s.setFillColor(white);
    s.setFillStyle(FillStyle::Solid);
    s.floodFillBorder(1, 200, yellow);
    const QImage& img = toQImage(s.image());
    QCOMPARE(count(img, white), img.width() * img.height() - walls);
}

void TestSurface::closedOutlinesHoldTheFill_data() {
    QTest::addColumn<Outline>("outline");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QPoint>("inner"); // a point well inside, offset from L
    for (const double dpr : {1.0, 1.5, 2.0}) {
        QTest::addRow("square, dpr %.1f", dpr) << Outline::Square << dpr << QPoint(45, 225);
        QTest::addRow("triangle, dpr %.1f", dpr) << Outline::Triangle << dpr << QPoint(70, 255);
        QTest::addRow("quarter disc, dpr %.1f", dpr)
            << Outline::QuarterDisc << dpr << QPoint(60, 220);
    }
}

// 2 px outlines in light yellow, filled from the lesson's seed (L + 5, 268): the fill stays
// inside the outline and reaches its far corner.
void TestSurface::closedOutlinesHoldTheFill() {
    QFETCH(Outline, outline);
    QFETCH(double, dpr);
    QFETCH(QPoint, inner);
    constexpr int L = 130;
    Surface s = board(601, 401, dpr);
    s.setForeColor(yellow);
    s.setDrawWidth(2);
    drawOutline(s, outline, L);
    QCOMPARE(s.pixel(L + 45, 270), yellow);
    QCOMPARE(s.pixel(L + 90, 225), yellow);
    s.setFillStyle(FillStyle::Solid);
    s.setFillColor(white);
    s.floodFillBorder(L + 5, 268, s.foreColor());

    QCOMPARE(s.pixel(L + inner.x(), inner.y()), white);
    QCOMPARE(s.pixel(L + 85, 268), white);
    const QImage& img = toQImage(s.image());
    const QRect piece = QRect(device(s, L, 180), device(s, L + 92, 272));
    QCOMPARE(count(img, white, piece), count(img, white));
    QCOMPARE(s.pixel(L - 3, 268), green);
    QCOMPARE(s.pixel(L + 95, 268), green);
}

void TestSurface::realSegmentEraseRestores_data() {
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QLineF>("segment");
    for (const double dpr : {1.0, 1.5, 2.0}) {
        QTest::addRow("quarters, dpr %.1f", dpr) << dpr << QLineF(45.5, 71.25, 66.75, 60.5);
        QTest::addRow("halves, dpr %.1f", dpr) << dpr << QLineF(12.5, 20.5, 13.5, 93.5);
    }
}

// A 3 px segment between real points, then the same segment reversed in the back colour.
void TestSurface::realSegmentEraseRestores() {
    QFETCH(double, dpr);
    QFETCH(QLineF, segment);
    Surface s = board(120, 120, dpr);
    s.setDrawWidth(3);
    const QImage before = toQImage(s.image()).copy();
    s.line(segment.x1(), segment.y1(), segment.x2(), segment.y2(), red);
    QVERIFY(count(toQImage(s.image()), red) > 0);
    s.line(segment.x2(), segment.y2(), segment.x1(), segment.y1(), green);
    QVERIFY(sameBytes(toQImage(s.image()), before));
}

void TestSurface::changedAfterEveryChange() {
    Surface s = board(50, 50);
    int calls = 0;
    s.changed = [&] { ++calls; };
    s.cls();
    s.line(1, 1, 10, 10);
    s.lineTo(20, 10);
    s.circleArc(25, 25, 10, 0, 1);
    s.print("x");
    s.setFillStyle(FillStyle::Solid);
    s.floodFillBorder(40, 40, white);
    QCOMPARE(calls, 6);
}

void TestSurface::pointsToPixels_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("pixels");
    QTest::newRow("14.25") << 14.25 << 19;
    QTest::newRow("24") << 24.0 << 32;
    QTest::newRow("18") << 18.0 << 24;
    QTest::newRow("14") << 14.0 << 19;
    QTest::newRow("12") << 12.0 << 16;
    QTest::newRow("8") << 8.0 << 11;
}

void TestSurface::pointsToPixels() {
    QFETCH(double, points);
    QFETCH(int, pixels);
    QCOMPARE(raster::pointsToPixels(points), pixels);
}

// Drawn again about another point, a placed drawing paints what drawing it there afresh paints,
// to the byte, and leaves the settings so; where its pixels could differ it is drawn.
void TestSurface::placedDrawingMovedAsDrawn_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("then");
    QTest::newRow("ratio 1") << 1.0 << QPointF(10, 10) << QPointF(11, 20);
    QTest::newRow("ratio 1.5, half a device pixel") << 1.5 << QPointF(10, 10) << QPointF(13, 17);
    QTest::newRow("ratio 1.5, whole pixels") << 1.5 << QPointF(10, 10) << QPointF(12, 14);
    QTest::newRow("ratio 1.25") << 1.25 << QPointF(10, 10) << QPointF(18, 26);
    QTest::newRow("ratio 2") << 2.0 << QPointF(10, 10) << QPointF(57, 3);
    QTest::newRow("ratio 1.1") << 1.1 << QPointF(10, 10) << QPointF(20, 20);
    QTest::newRow("a fraction of a pixel") << 1.0 << QPointF(10.5, 10) << QPointF(20.5, 10);
    QTest::newRow("first cut by the edge") << 1.0 << QPointF(-20, 10) << QPointF(40, 40);
    QTest::newRow("then cut by the edge") << 1.0 << QPointF(40, 40) << QPointF(150, 150);
    QTest::newRow("then beyond the edge") << 1.5 << QPointF(40, 40) << QPointF(-100, 10);
}

void TestSurface::placedDrawingMovedAsDrawn() {
    QFETCH(double, ratio);
    QFETCH(QPointF, first);
    QFETCH(QPointF, then);
    Surface moved = board(200, 200, ratio);
    placedTriangle(moved, first.x(), first.y());
    moved.cls();
    moved.setCurrentX(7);
    placedTriangle(moved, then.x(), then.y());
    Surface direct = board(200, 200, ratio);
    direct.setCurrentX(7);
    placedTriangle(direct, then.x(), then.y());
    QVERIFY(sameBytes(toQImage(moved.image()), toQImage(direct.image())));
    QCOMPARE(moved.currentX(), direct.currentX());
    QCOMPARE(moved.currentY(), direct.currentY());
    QCOMPARE(moved.fillColor(), direct.fillColor());
    QCOMPARE(moved.drawWidth(), direct.drawWidth());
}

// What lay under the drawing where it was kept shaped its fill, and the kept pixels are painted
// where it does not: so the name has to tell it, and a new name draws afresh.
void TestSurface::placedDrawingIsKeptUnderItsName() {
    Surface s = board(300, 200);
    s.setDrawWidth(2);
    s.line(60, 0, 60, 199);
    placedTriangle(s, 10, 10);
    QCOMPARE(s.pixel(40, 95), green);
    QCOMPARE(s.pixel(80, 95), grey);
    s.cls();
    placedTriangle(s, 110, 10);
    QCOMPARE(s.pixel(140, 95), green);
    QCOMPARE(s.pixel(180, 95), grey);
    s.drawPlaced("triangle without the line", 110, 10, [&s](double x, double y) {
        s.line(x, y + 90, x + 90, y + 90);
        s.lineTo(x + 90, y);
        s.lineTo(x, y + 90);
        s.floodFillBorder(x + 80, y + 80, s.foreColor());
    });
    QCOMPARE(s.pixel(140, 95), grey);
}

// A drawing that starts where the last one ended is kept for that point: elsewhere it is drawn.
void TestSurface::placedDrawingFromTheCurrentPoint() {
    const auto fromHere = [](Surface& s, QPointF cur, double x) {
        s.setCurrentX(cur.x());
        s.setCurrentY(cur.y());
        s.drawPlaced("from here", x, 10, [&s](double px, double py) {
            s.lineTo(px + 50, py + 50);
            s.setCurrentX(px);
        });
    };
    Surface moved = board(200, 200);
    fromHere(moved, {5, 5}, 10);
    for (const QPointF cur : {QPointF(105, 5), QPointF(30, 150)}) {
        moved.cls();
        fromHere(moved, cur, 110);
        Surface direct = board(200, 200);
        fromHere(direct, cur, 110);
        QVERIFY(sameBytes(toQImage(moved.image()), toQImage(direct.image())));
        QCOMPARE(moved.currentX(), 110.0);
        QCOMPARE(moved.currentY(), 60.0);
    }
}

// The blocks paint every pixel as the runs left it, later over earlier, and no more blocks than
// the stretches of one colour make, joined down the rows.
void TestSurface::blocksLeaveWhatRunsPaint_data() {
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<int>("blocks"); // -1: any number
    constexpr raster::Pixel a = 0xFF008000, b = 0xFFFFFFFF;
    QTest::newRow("a square from overlapping rows out of order")
        << Runs{{2, 0, 5, a}, {0, 3, 9, a}, {1, 0, 9, a}, {0, 0, 4, a}, {2, 4, 9, a}} << 1;
    QTest::newRow("touching runs of one colour") << Runs{{0, 5, 9, a}, {0, 0, 4, a}} << 1;
    QTest::newRow("touching runs of two colours") << Runs{{0, 5, 9, a}, {0, 0, 4, b}} << 2;
    QTest::newRow("a later run inside an earlier") << Runs{{0, 0, 9, a}, {0, 3, 5, b}} << 3;
    QTest::newRow("a run of its colour bridging two")
        << Runs{{0, 0, 2, a}, {0, 6, 8, a}, {0, 3, 5, a}} << 1;
    QTest::newRow("a run over two of other colours")
        << Runs{{0, 0, 4, a}, {0, 6, 10, b}, {0, 3, 7, b}} << 2;
    QTest::newRow("a run covering several")
        << Runs{{0, 0, 1, a}, {0, 3, 4, b}, {0, 6, 6, a}, {0, 0, 9, b}, {1, 0, 9, b}} << 1;
    QTest::newRow("the same stretch in rows apart")
        << Runs{{0, 2, 4, a}, {2, 2, 4, a}, {1, 2, 3, a}} << 3;
    QTest::newRow("tangled") << tangledRuns() << -1;
}

void TestSurface::blocksLeaveWhatRunsPaint() {
    QFETCH(Runs, runs);
    QFETCH(int, blocks);
    raster::Image painted(48, 16, 1), fromBlocks(48, 16, 1);
    raster::Canvas direct(painted.rows(), painted.rect());
    for (const raster::Run& r : runs)
        direct.run(r.y, r.x0, r.x1, r.color);
    // The finder's kept lists start from another drawing.
    raster::BlockFinder finder;
    const Runs before = tangledRuns();
    finder.blocksOf(before, raster::boundsOf(before));
    const raster::Rect bounds = raster::boundsOf(runs);
    const std::vector<raster::Block> found = finder.blocksOf(runs, bounds);
    raster::Canvas(fromBlocks.rows(), fromBlocks.rect()).movedBlocks(found, 0, 0, bounds);
    QCOMPARE(fromBlocks.pixels, painted.pixels);
    if (blocks >= 0)
        QCOMPARE(static_cast<int>(found.size()), blocks);
}

QTEST_MAIN(TestSurface)
// A picture of every kind of drawing since its last Cls: lines of several widths and colours,
// an arc, a border fill, prints at two sizes and a stamp drawn twice.
void drawEverything(Surface& s) {
    s.cls();
    s.setDrawWidth(2);
    drawOutline(s, Outline::Square, 100);
    drawOutline(s, Outline::QuarterDisc, 10);
    s.setFillStyle(FillStyle::Solid);
    s.setFillColor(0xC0C0C0);
    s.floodFillBorder(150, 250, white);
    s.setDrawWidth(3);
    s.line(5.5, 30, 190.25, 71.75, Rgb(0x0000FF));
    s.setFont("ＭＳ Ｐゴシック", true, 14.25);
    s.setCurrentX(20);
    s.setCurrentY(40);
    s.print(" 12.5");
    s.setFontSize(12);
    s.print(" .5");
    for (int i = 0; i < 2; ++i) {
        s.setDrawWidth(1);
        s.stamp("frame", [&s] {
            for (int k = 0; k < 5; ++k)
                s.lineBy(20 + 21 * k, 150, 0, -100, Rgb(0x008000));
        });
        s.setDrawWidth(3);
        s.line(20, 150, 60 + 40 * i, 120);
        placedTriangle(s, 60 + 9 * i, 180);
    }
}

// A new ratio draws all that was drawn since the last Cls afresh: the picture is the one drawn
// at that ratio from the start, to the byte, and the settings are as they were.
void TestSurface::rescaleDrawsAfresh_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("1.25 to 1") << 1.25 << 1.0;
    QTest::newRow("1 to 1.5") << 1.0 << 1.5;
    QTest::newRow("2 to 2.5") << 2.0 << 2.5;
    QTest::newRow("3 to 1.75") << 3.0 << 1.75;
}

void TestSurface::rescaleDrawsAfresh() {
    QFETCH(double, from);
    QFETCH(double, to);
    Surface moved = board(200, 300, from);
    drawEverything(moved);
    Surface direct = board(200, 300, to);
    drawEverything(direct);
    moved.rescale(to);
    QVERIFY(sameBytes(toQImage(moved.image()), toQImage(direct.image())));
    QCOMPARE(moved.drawWidth(), direct.drawWidth());
    QCOMPARE(moved.currentY(), direct.currentY());
    // What is drawn next lands as it would have.
    moved.line(0, 0, 199, 299);
    direct.line(0, 0, 199, 299);
    QVERIFY(sameBytes(toQImage(moved.image()), toQImage(direct.image())));
}

// Drawing that paints over earlier drawing, many times over: what is kept to draw again stays
// as short as the distinct things drawn, and a new ratio still draws the picture afresh. A
// fill reads what lies under it, so what was drawn before it stays, covered or not.
enum class Overdrawing { EraseAndRedraw, ReversedLine, PrintOverPrint, StampAgain, FillBetween };
Q_DECLARE_METATYPE(Overdrawing)

void overdraw(Surface& s, Overdrawing kind, int times) {
    s.cls();
    s.setDrawWidth(3);
    s.setFillStyle(FillStyle::Solid);
    s.setFillColor(blue);
    s.setFont("ＭＳ Ｐゴシック", false, 12);
    // Drawn first and never over: it stays kept however much is dropped after it.
    s.setForeColor(white);
    s.setCurrentX(120);
    s.setCurrentY(250);
    s.print("kept");
    for (int i = 0; i < times; ++i) {
        switch (kind) {
        case Overdrawing::EraseAndRedraw:
            s.line(10, 10, 150, 90, red);
            s.line(10, 10, 150, 90, green);
            break;
        case Overdrawing::ReversedLine:
            s.line(10, 10, 150, 90, red);
            s.line(150, 90, 10, 10, i % 2 == 0 ? white : red);
            break;
        case Overdrawing::PrintOverPrint:
            s.setCurrentX(20);
            s.setCurrentY(30);
            s.setForeColor(i % 2 == 0 ? red : white);
            s.print(" 12.5");
            break;
        case Overdrawing::StampAgain:
            s.setCurrentX(0);
            s.setCurrentY(0);
            s.stamp("grid", [&s] {
                for (int k = 0; k < 4; ++k)
                    s.lineBy(20 + 30 * k, 10, 0, 150, Rgb(0x008000));
            });
            s.line(10, 100, 180, 20 + i % 3, red);
            break;
        case Overdrawing::FillBetween:
            // The line walls the fill in; erased after it, it must still hold the fill back.
            s.line(0, 120, 199, 120, white);
            s.floodFillBorder(100, 200, white);
            s.line(0, 120, 199, 120, green);
            break;
        }
    }
}

void TestSurface::rescaleAfterOverdrawing_data() {
    QTest::addColumn<Overdrawing>("kind");
    QTest::addColumn<double>("to");
    QTest::newRow("erase and redraw") << Overdrawing::EraseAndRedraw << 1.5;
    QTest::newRow("reversed line") << Overdrawing::ReversedLine << 2.0;
    QTest::newRow("print over print") << Overdrawing::PrintOverPrint << 1.25;
    QTest::newRow("stamp again") << Overdrawing::StampAgain << 1.75;
    QTest::newRow("fill between") << Overdrawing::FillBetween << 1.5;
}

void TestSurface::rescaleAfterOverdrawing() {
    QFETCH(Overdrawing, kind);
    QFETCH(double, to);
    Surface moved = board(200, 300);
    overdraw(moved, kind, 3);
    const std::size_t kept = moved.keptCalls();
    overdraw(moved, kind, 3000);
    if (kind != Overdrawing::FillBetween)
        QCOMPARE(moved.keptCalls(), kept);
    Surface direct = board(200, 300, to);
    overdraw(direct, kind, 3000);
    moved.rescale(to);
    QVERIFY(sameBytes(toQImage(moved.image()), toQImage(direct.image())));
}

// A frame as the graph's: level lines, upright lines across them in another colour and a print
// over both, so that the runs of a row overlap and the last drawn must win.
void drawCrossedFrame(Surface& s) {
    s.setDrawWidth(1);
    for (int k = 0; k < 6; ++k)
        s.lineBy(10, 20 + 30 * k, 250, 0, Rgb(0x008000));
    s.setDrawWidth(2);
    for (int k = 0; k < 9; ++k)
        s.lineBy(14 + 31 * k, 10, 0, 170, Rgb(0x0000FF));
    s.setFont("ＭＳ Ｐゴシック", true, 14.25);
    s.setForeColor(white);
    s.setCurrentX(40);
    s.setCurrentY(76);
    s.print("12.5 cm² の面積");
}

using Segments = std::vector<std::array<double, 4>>;

void TestSurface::stampPaintsAgainWhatWasDrawnOver_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<Segments>("segments");
    // Short strokes such as a graph's segments, on and across the edges of the columns the
    // stamp is kept in (each 64 device pixels wide), and one across the whole frame.
    const Segments shortOnes{{60, 70, 66, 90},     {120, 15, 131, 40}, {31, 100, 33, 104},
                             {200, 150, 190, 160}, {127, 76, 129, 77}, {250, 20, 262, 25}};
    for (const double r : {1.0, 1.5, 2.0}) {
        const QByteArray at = " at " + QByteArray::number(r);
        QTest::newRow("short strokes" + at) << r << shortOnes;
        QTest::newRow("a stroke across it all" + at) << r << Segments{{5, 5, 270, 185}};
    }
}

// Drawn over and then stamped again, the frame's pixels are those of drawing it again whole:
// every overlapping run painted again in its order, nothing painted beyond what was drawn over.
void TestSurface::stampPaintsAgainWhatWasDrawnOver() {
    QFETCH(double, ratio);
    QFETCH(Segments, segments);
    Surface stamped = board(280, 200, ratio), drawn = board(280, 200, ratio);
    // Kept pixels are painted again only under the settings the stamp was made from.
    const auto stampFrame = [&stamped] {
        stamped.setDrawWidth(1);
        stamped.setFont("ＭＳ Ｐゴシック", true, 14.25);
        stamped.setCurrentX(0);
        stamped.setCurrentY(0);
        stamped.stamp("frame", [&stamped] { drawCrossedFrame(stamped); });
    };
    stampFrame();
    drawCrossedFrame(drawn);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& l = segments[i];
        const Rgb c = i % 2 == 0 ? red : Rgb(0x00FFFF);
        for (Surface* s : {&stamped, &drawn}) {
            s->setDrawWidth(3);
            s->line(l[0], l[1], l[2], l[3], c);
        }
        stampFrame();
        drawCrossedFrame(drawn);
        QVERIFY2(sameBytes(toQImage(stamped.image()), toQImage(drawn.image())),
                 qPrintable(QString("after stroke %1").arg(i)));
    }
}

#include "tst_surface.moc"
