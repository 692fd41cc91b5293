// A picture's damage: the rectangles a change asks to show again, and that composing only them
// leaves the same pixels as composing all.
#include "raster/picture.h"
#include "support/glyphs.h"

#include <QFont>
#include <QLineF>
#include <QTest>

#include <array>
#include <memory>
#include <vector>

using raster::OverlayLabel;
using raster::OverlayLine;
using raster::OverlayShape;
using raster::Picture;
using raster::Rect;

namespace {

constexpr raster::Rgb green = 0x008000;
constexpr raster::Rgb white = 0xFFFFFF;
constexpr raster::Rgb red = 0xFF0000;

// A board with a line, a label and a dot, as the blackboard holds its markers.
struct Board {
    explicit Board(double ratio = 1.0) : picture(300, 200, green, testGlyphs(), ratio) {
        picture.add(line, 1);
        picture.add(label, 2);
        picture.add(dot, 0);
        picture.takeDamage();
    }
    Picture picture;
    OverlayLine line{red, 5, 20, 40, 60, 40};
    OverlayLabel label{"Ｐ", {"ＭＳ Ｐゴシック", 24, false, white}, 100, 100};
    OverlayShape dot{red, 10, 8, 200, 150};
};

enum class Change {
    LineAlong,
    HideLine,
    LabelFar,
    LabelAlong,
    DotUp,
    DotDiagonal,
    HideDot,
    ShowDot,
    Same
};
// What the damage is made of: the union of the old and new bounds, both apart, one of them, none.
enum class Expect { Joined, Apart, Old, New, None };

struct Outcome {
    std::vector<Rect> damage;
    std::vector<Rect> before, after; // the changed items' bounds
};

Outcome apply(Board& b, Change c) {
    Outcome o;
    const auto step = [&](raster::OverlayItem& item, auto move) {
        o.before.push_back(item.visible() ? item.bounds() : Rect{});
        move();
        o.after.push_back(item.visible() ? item.bounds() : Rect{});
    };
    switch (c) {
    case Change::HideLine:
        step(b.line, [&] { b.line.setVisible(false); });
        break;
    case Change::LineAlong:
        step(b.line, [&] { b.line.setX2(69); });
        break;
    case Change::LabelFar:
        step(b.label, [&] { b.label.setLeft(240); });
        break;
    case Change::LabelAlong:
        step(b.label, [&] { b.label.setLeft(91); });
        break;
    case Change::DotUp:
        step(b.dot, [&] { b.dot.setTop(20); });
        break;
    case Change::DotDiagonal:
        step(b.dot, [&] { b.dot.setLeft(209), b.dot.setTop(159); });
        break;
    case Change::HideDot:
        step(b.dot, [&] { b.dot.setVisible(false); });
        break;
    case Change::ShowDot:
        b.dot.setVisible(false);
        b.picture.takeDamage();
        step(b.dot, [&] { b.dot.setVisible(true); });
        break;
    case Change::Same:
        step(b.label, [&] { b.label.setLeft(100), b.label.setTop(100), b.label.setVisible(true); });
        break;
    }
    o.damage = b.picture.takeDamage();
    return o;
}

// Rectangles as text, so that a failing comparison shows them.
QString text(const std::vector<Rect>& rs) {
    QString t;
    for (const Rect& r : rs)
        t += QString("(%1,%2 %3x%4)").arg(r.x).arg(r.y).arg(r.w).arg(r.h);
    return t;
}

// The pixels where two images differ, as a logical rectangle at most as big as the image.
Rect differing(const raster::Image& a, const raster::Image& b) {
    Rect r;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y))
                r |= Rect{x, y, 1, 1};
    return r;
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QFont::insertSubstitution("ＭＳ Ｐゴシック", "Monapo"); }
    void movedItemDamagesItsPlaces_data();
    void movedItemDamagesItsPlaces();
    void drawingDamagesWhatItDrew();
    void redrawnRowsJoinWhereCheap_data();
    void redrawnRowsJoinWhereCheap();
    void composingTheDamageShowsAll_data();
    void composingTheDamageShowsAll();
    void lineComposedInPiecesIsThePensStroke_data();
    void lineComposedInPiecesIsThePensStroke();
    void labelBoundsHoldWhatItPaints_data();
    void labelBoundsHoldWhatItPaints();
};

void TestPicture::movedItemDamagesItsPlaces_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<Expect>("expect");
    QTest::newRow("line longer") << Change::LineAlong << Expect::Joined;
    QTest::newRow("line hidden") << Change::HideLine << Expect::Old;
    QTest::newRow("label moved far") << Change::LabelFar << Expect::Apart;
    QTest::newRow("label a step left: joined without waste")
        << Change::LabelAlong << Expect::Joined;
    QTest::newRow("dot moved far up") << Change::DotUp << Expect::Apart;
    QTest::newRow("dot a step on a slant, by two setters") << Change::DotDiagonal << Expect::Apart;
    QTest::newRow("dot hidden") << Change::HideDot << Expect::Old;
    QTest::newRow("dot shown") << Change::ShowDot << Expect::New;
    QTest::newRow("set to what it is") << Change::Same << Expect::None;
}

// The damage is exactly the old and the new bounds: joined only where the union wastes
// nothing, never the wide rectangle between far places.
void TestPicture::movedItemDamagesItsPlaces() {
    QFETCH(Change, change);
    QFETCH(Expect, expect);
    Board b;
    int asked = 0;
    b.picture.changed = [&asked] { ++asked; };
    const Outcome o = apply(b, change);
    const Rect old = o.before.front(), now = o.after.back();
    const std::vector<Rect> expected[] = {{old | now}, {old, now}, {old}, {now}, {}};
    QCOMPARE(text(o.damage), text(expected[static_cast<int>(expect)]));
    QCOMPARE(asked == 0, expect == Expect::None);
    QVERIFY(b.picture.takeDamage().empty());
}

// Drawing damages the pixels it changed: strokes inside what is already damaged add nothing,
// and drawing that changes no pixel damages nothing.
void TestPicture::drawingDamagesWhatItDrew() {
    Picture fresh(300, 200, green, testGlyphs());
    QCOMPARE(text(fresh.takeDamage()), text({{0, 0, 300, 200}}));
    Board b;
    raster::Surface& s = b.picture.surface();
    QVERIFY(b.picture.takeDamage().empty());
    int asked = 0;
    b.picture.changed = [&asked] { ++asked; };
    s.setDrawWidth(1);
    s.line(10, 10, 110, 10);
    s.line(20, 10, 60, 10);
    s.line(250, 190, 250, 199);
    const std::vector<Rect> damage = b.picture.takeDamage();
    QCOMPARE(text(damage), text({{10, 10, 101, 1}, {250, 190, 1, 10}}));
    QCOMPARE(asked, 2);
    QVERIFY(b.picture.takeDamage().empty());
    // Drawn again as it stands, nothing changes; cleared and drawn again a pixel longer, only
    // that pixel does.
    s.line(20, 10, 60, 10);
    QVERIFY(b.picture.takeDamage().empty());
    s.cls();
    s.line(10, 10, 111, 10);
    s.line(250, 190, 250, 199);
    QCOMPARE(text(b.picture.takeDamage()), text({{111, 10, 1, 1}}));
}

using Stroke = std::array<double, 4>;
using Strokes = std::vector<Stroke>;

void TestPicture::redrawnRowsJoinWhereCheap_data() {
    QTest::addColumn<Strokes>("before");
    QTest::addColumn<Strokes>("after");
    QTest::addColumn<std::vector<Rect>>("expected");
    QTest::newRow("a slant a pixel to the right: its bands joined")
        << Strokes{{10, 10, 60, 60}} << Strokes{{11, 10, 61, 60}}
        << std::vector<Rect>{{10, 10, 52, 51}};
    QTest::newRow("a slant redrawn as it stands: nothing")
        << Strokes{{10, 10, 60, 60}} << Strokes{{10, 10, 60, 60}} << std::vector<Rect>{};
    QTest::newRow("far rows of one redrawing: apart")
        << Strokes{{10, 10, 110, 10}, {10, 180, 110, 180}}
        << Strokes{{10, 10, 111, 10}, {10, 180, 111, 180}}
        << std::vector<Rect>{{111, 10, 1, 1}, {111, 180, 1, 1}};
}

// A step clears and draws its figure again: the rows that changed come back as few rectangles,
// joined where the union composes little in vain, kept apart where it would compose much.
void TestPicture::redrawnRowsJoinWhereCheap() {
    QFETCH(Strokes, before);
    QFETCH(Strokes, after);
    QFETCH(std::vector<Rect>, expected);
    Board b;
    raster::Surface& s = b.picture.surface();
    s.setDrawWidth(1);
    for (const Stroke& l : before)
        s.line(l[0], l[1], l[2], l[3]);
    b.picture.takeDamage();
    s.cls();
    for (const Stroke& l : after)
        s.line(l[0], l[1], l[2], l[3]);
    QCOMPARE(text(b.picture.takeDamage()), text(expected));
}

void TestPicture::composingTheDamageShowsAll_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<Change>("change");
    for (const double r : {1.0, 1.5, 2.0}) {
        const QByteArray at = " at " + QByteArray::number(r);
        QTest::newRow("line longer" + at) << r << Change::LineAlong;
        QTest::newRow("label along" + at) << r << Change::LabelAlong;
        QTest::newRow("dot diagonal" + at) << r << Change::DotDiagonal;
        QTest::newRow("dot hidden" + at) << r << Change::HideDot;
    }
}

// What a box does on each step: compose only the damage over what it showed before. That
// must leave every pixel as composing the whole picture afresh, under a line just drawn too.
void TestPicture::composingTheDamageShowsAll() {
    QFETCH(double, ratio);
    QFETCH(Change, change);
    Board b(ratio);
    raster::Image shown = b.picture.composed();
    b.picture.surface().setDrawWidth(3);
    b.picture.surface().line(30, 170, 280, 20, white);
    const raster::Image before = shown;
    for (const Rect& r : apply(b, change).damage)
        b.picture.compose(r, shown);
    const raster::Image whole = b.picture.composed();
    QCOMPARE(differing(shown, whole), Rect{});
    QVERIFY(!differing(before, whole).isEmpty());
}

void TestPicture::lineComposedInPiecesIsThePensStroke_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("width");
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QLineF>("moved");
    const QLineF diagonal(20, 170, 270, 35), level(10, 60, 290, 60);
    QTest::newRow("diagonal, 3 wide") << 1.0 << 3 << diagonal << QLineF(25, 20, 280, 190);
    QTest::newRow("level, 1 wide, at 1.5") << 1.5 << 1 << level << QLineF(10, 62, 200, 90);
    QTest::newRow("diagonal, 2 wide, at 2") << 2.0 << 2 << diagonal << QLineF(40, 20, 41, 190);
    QTest::newRow("far longer than the picture")
        << 1.0 << 5 << QLineF(-100000, 50, 100000, 80) << QLineF(150, -90000, 160, 90000);
}

// A line crosses many of the areas a box composes, each painting its part: together they are
// the stroke of the surface's own pen, before and after the line moves. A line's even pen is
// centred a device pixel up and left of the surface's.
void TestPicture::lineComposedInPiecesIsThePensStroke() {
    QFETCH(double, ratio);
    QFETCH(int, width);
    QFETCH(QLineF, line);
    QFETCH(QLineF, moved);
    Picture p(300, 200, green, testGlyphs(), ratio);
    OverlayLine item{red, width, line.x1(), line.y1(), line.x2(), line.y2()};
    p.add(item, 0);
    for (const QLineF& l : {line, moved}) {
        item.setX1(l.x1());
        item.setY1(l.y1());
        item.setX2(l.x2());
        item.setY2(l.y2());
        raster::Image shown = p.composed();
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 300; x += 11)
                p.compose(Rect{x, y, 11, 7}, shown);
        Picture drawn(300, 200, green, testGlyphs(), ratio);
        drawn.surface().setDrawWidth(width);
        const double shift = raster::Surface::penDiameterAt(width, ratio) % 2 == 0 ? 1 / ratio : 0;
        drawn.surface().line(l.x1() - shift, l.y1() - shift, l.x2() - shift, l.y2() - shift, red);
        QCOMPARE(differing(shown, drawn.composed()), Rect{});
    }
}

void TestPicture::labelBoundsHoldWhatItPaints_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("opaque");
    for (const double r : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        const QByteArray at = " at " + QByteArray::number(r);
        QTest::newRow("Ｐ" + at) << r << "Ｐ" << false << false;
        QTest::newRow("χcm, bold" + at) << r << "χcm" << true << false;
        QTest::newRow("Ａ, opaque" + at) << r << "Ａ" << false << true;
        QTest::newRow("点Ｐが動いた距離χ" + at) << r << "点Ｐが動いた距離χ" << false << false;
    }
}

// A moving label damages its bounds at both places, so they must hold every pixel it paints at
// every ratio: glyphs reaching past the line box, and an opaque back rounded outward.
void TestPicture::labelBoundsHoldWhatItPaints() {
    QFETCH(double, ratio);
    QFETCH(QString, caption);
    QFETCH(bool, bold);
    QFETCH(bool, opaque);
    Picture p(300, 200, green, testGlyphs(), ratio);
    const raster::Image bare = p.composed();
    OverlayLabel label{
        caption.toStdString(), {"ＭＳ Ｐゴシック", 18, bold, white, opaque, red}, 100, 100};
    p.add(label, 0);
    const Rect painted = differing(p.composed(), bare);
    QVERIFY(!painted.isEmpty());
    QVERIFY(p.toDeviceArea(label.bounds()).contains(painted));
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
