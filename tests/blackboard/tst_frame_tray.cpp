// The frame, the P marker, the distance marker and label, and the tray outlines on the board.
#include "blackboard/frame_markers.h"
#include "blackboard/tray_outlines.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form1_window.h"
#include "support/images.h"
#include "support/outlines.h"
#include "support/window_test.h"
#include "window/board.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <span>

namespace {

// Plain 0xRRGGBB values without an alpha byte. QImage::pixel() returns one with alpha, so image
// pixels are masked with 0xFFFFFF before they are compared with these.
constexpr raster::Rgb white = 0xFFFFFF, red = 0xFF0000, yellow = 0xFFFF00, darkGreen = 0x004000;

QLineF ends(const raster::OverlayLine& l) {
    return {l.x1(), l.y1(), l.x2(), l.y2()};
}

// Whether the outline is one closed path: each line starts where the one before it ends.
bool closedPath(std::span<const raster::OverlayLine> lines) {
    // The modulo pairs the last line with the first, which is what closes the path. Ends must
    // match exactly, and an empty span counts as closed because the loop finds no gap.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const raster::OverlayLine& next = lines[(i + 1) % lines.size()];
        if (lines[i].x2() != next.x1() || lines[i].y2() != next.y1())
            return false;
    }
    return true;
}

// Whether some pixel of the column x between y0 and y1 has the colour.
bool inColumn(const QImage& img, int x, int y0, int y1, raster::Rgb c) {
    // Both end rows are included. Callers pass a few rows around a line's y, such as 268 to 272
    // for 270, so a check does not hang on exactly which rows the pen covers.
    for (int y = y0; y <= y1; ++y)
        if ((img.pixel(x, y) & 0xFFFFFF) == c)
            return true;
    return false;
}

using Label = raster::OverlayLabel window::KokubanOverlay::*;

} // namespace

// Lets a pointer to member travel through a test column. The macro specialises a Qt template, so
// it has to stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(Label)

class TestFrameTray : public WindowTest {
    Q_OBJECT

    std::span<raster::OverlayLine> outline(int kind) {
        return w->kokubanItems.trayLines(model::PieceKind(kind));
    }

    // Turns P's pixel into a step and places everything that follows P. px must lie a whole number
    // of steps left of the gate: 265 gives (310 - 265) / 9 = 5, which is x = 2.5.
    void step(int px) {
        s.step = (window::gateX - px) / window::stepPx;
        // The placing calls take P's position from the lesson state, so the step has to be set
        // before them.
        blackboard::placePMarker(s, w->kokubanItems);
        blackboard::placeDistanceMarker(s, w->kokubanItems, true);
        blackboard::placeDistanceLabel(s, w->kokubanItems);
    }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }
    void init() {
        freshWindow();
        // Tests move these items about, so each one starts with a new window, the markers at B and
        // the outlines in the tray.
        blackboard::placeFrameAndMarkers(s, w->kokubanItems);
        blackboard::homeTrayOutlines(w->kokubanItems);
    }
    void cleanup() { closeWindow(); }

    void initialLabels_data() {
        // Qt Test runs a _data function before init(), when this test's window does not exist yet.
        // The rows therefore hold member pointers, and the test applies them to its own window.
        QTest::addColumn<Label>("label");
        QTest::addColumn<QPointF>("at");
        using K = window::KokubanOverlay;
        QTest::newRow("A") << &K::labelA << QPointF(302, 145);
        QTest::newRow("B") << &K::labelB << QPointF(314, 270);
        QTest::newRow("C") << &K::labelC << QPointF(572, 270);
        QTest::newRow("D") << &K::labelD << QPointF(572, 145);
        QTest::newRow("15cm") << &K::lengthLabel << QPointF(425, 275);
        QTest::newRow("5cm") << &K::heightLabel << QPointF(533, 200);
        QTest::newRow("x cm") << &K::distanceLabel << QPointF(310, 300);
        QTest::newRow("P") << &K::pLabel << QPointF(292, 270);
    }
    void initialLabels() {
        QFETCH(Label, label);
        QFETCH(QPointF, at);
        const raster::OverlayLabel& l = w->kokubanItems.*label;
        QCOMPARE(QPointF(l.left(), l.top()), at);
        // The distance label is the one row that must start hidden, as P still stands at B; the
        // other labels must be visible.
        QCOMPARE(l.visible(), label != &window::KokubanOverlay::distanceLabel);
    }

    void initialLines_data() {
        QTest::addColumn<int>("index"); // 0 to 4 the lines by role, then the bracket's three
        QTest::addColumn<QLineF>("line");
        QTest::newRow("base line") << 0 << QLineF(20, 270, 580, 270);
        QTest::newRow("CD") << 1 << QLineF(580, 270, 580, 180);
        QTest::newRow("DA") << 2 << QLineF(580, 180, 310, 180);
        QTest::newRow("gate AB") << 3 << QLineF(310, 180, 310, 270);
        QTest::newRow("marker out of sight") << 4 << QLineF(310, 800, 310, 800);
        QTest::newRow("bracket upper") << 5 << QLineF(310, 180, 290, 195);
        QTest::newRow("bracket upright") << 6 << QLineF(290, 195, 290, 255);
        QTest::newRow("bracket lower") << 7 << QLineF(290, 255, 310, 270);
    }
    void initialLines() {
        QFETCH(int, index);
        QFETCH(QLineF, line);
        window::KokubanOverlay& k = w->kokubanItems;
        // The order has to follow the index column of the data: 0 to 3 the frame with its gate, 4
        // the distance marker, 5 to 7 the bracket from top to bottom.
        const std::array<const raster::OverlayLine*, 8> lines = {
            &k.baseLine,       &k.sideCD,         &k.sideDA,         &k.gate,
            &k.distanceMarker, &k.gateBracket[0], &k.gateBracket[1], &k.gateBracket[2]};
        QCOMPARE(ends(*lines[static_cast<std::size_t>(index)]), line);
    }

    void initialDotAndPixels() {
        QCOMPARE(QPointF(w->kokubanItems.pDot.left(), w->kokubanItems.pDot.top()),
                 QPointF(306, 266));
        // The composed image has the overlay items laid over the board, so these checks see the
        // lines as they show on the screen, not just their coordinates.
        const QImage img = toQImage(w->kokuban.composed());
        QVERIFY(inColumn(img, 310, 220, 230, white)); // the gate
        QVERIFY(inColumn(img, 450, 268, 272, white)); // the base line, no marker on it
        QVERIFY(!inColumn(img, 450, 260, 280, red));
    }

    void steps_data() {
        QTest::addColumn<int>("px");
        QTest::addColumn<QPointF>("label");
        // The label's left is the middle between P and B less 22: (310 + 301) / 2 - 22 = 283.5,
        // and for x = 15, (310 + 40) / 2 - 22 = 153. Its top is 300 up to x = 2.5 and 270 from x =
        // 3.
        QTest::newRow("x = 0.5") << 301 << QPointF(283.5, 300);
        QTest::newRow("x = 2.5") << 265 << QPointF(265.5, 300);
        QTest::newRow("x = 3") << 256 << QPointF(261, 270);
        QTest::newRow("x = 15") << 40 << QPointF(153, 270);
    }
    void steps() {
        QFETCH(int, px);
        QFETCH(QPointF, label);
        // Read before the step moves them. For px = 265 both must shift by -45, the label from 292
        // to 247 and the dot from 306 to 261.
        const QPointF labelAtB(w->kokubanItems.pLabel.left(), w->kokubanItems.pLabel.top());
        const QPointF dotAtB(w->kokubanItems.pDot.left(), w->kokubanItems.pDot.top());
        step(px);
        // The P label and dot move with P from their places at B, as far as P has moved.
        const QPointF moved(px - 310, 0);
        QCOMPARE(QPointF(w->kokubanItems.pLabel.left(), w->kokubanItems.pLabel.top()),
                 labelAtB + moved);
        QCOMPARE(QPointF(w->kokubanItems.pDot.left(), w->kokubanItems.pDot.top()), dotAtB + moved);
        QCOMPARE(ends(w->kokubanItems.distanceMarker), QLineF(310, 270, px, 270));
        QCOMPARE(QPointF(w->kokubanItems.distanceLabel.left(), w->kokubanItems.distanceLabel.top()),
                 label);
        QVERIFY(w->kokubanItems.distanceLabel.visible());
        // The red marker lies over the white base line between the P dot and B.
        QVERIFY(inColumn(toQImage(w->kokuban.composed()), px + 7, 268, 272, red));

        // With false the marker still follows P in x but is parked at y = 800, out of sight.
        blackboard::placeDistanceMarker(s, w->kokubanItems, false);
        QCOMPARE(ends(w->kokubanItems.distanceMarker), QLineF(310, 800, px, 800));
        // The column px + 7 is clear of the dot's left end at px - 4 and still left of the gate
        // after the shortest move, where it is 301 + 7 = 308.
        QVERIFY(!inColumn(toQImage(w->kokuban.composed()), px + 7, 260, 280, red));
    }

    // Goes one step out first, so that the label has been shown and has to be hidden again. Back
    // at B the marker shrinks to a point on the base line; it is not parked at y = 800.
    void backAtBHidesTheLabel() {
        step(301);
        step(310);
        QVERIFY(!w->kokubanItems.distanceLabel.visible());
        QCOMPARE(ends(w->kokubanItems.distanceMarker), QLineF(310, 270, 310, 270));
        QCOMPARE(w->kokubanItems.pLabel.left(), 292.0);
        QCOMPARE(w->kokubanItems.pDot.left(), 306.0);
    }

    void trayHomes_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRectF>("box");
        // A kind's home starts at x = 100 + 100 * kind, and every outline stands on y = 100. The
        // half square is 45 high, hence its top at 55.
        QTest::newRow("quarter disc") << 1 << QRectF(200, 10, 90, 90);
        QTest::newRow("triangle") << 2 << QRectF(300, 10, 90, 90);
        QTest::newRow("half square") << 3 << QRectF(400, 55, 90, 45);
        QTest::newRow("square") << 4 << QRectF(500, 10, 90, 90);
    }
    void trayHomes() {
        QFETCH(int, kind);
        QFETCH(QRectF, box);
        const auto lines = outline(kind);
        QCOMPARE(span(lines), box);
        // The box alone would not show a gap between two lines or lines in the wrong order.
        QVERIFY(closedPath(lines));
        // Yellow on the band at the bottom side, the band's dark green inside the outline.
        const QImage img = toQImage(w->kokuban.composed());
        // The inner pixel is 30 right of the middle and 5 above the bottom side. That lies inside
        // all four shapes, also the quarter disc and the triangle, which leave the upper left of
        // their box free.
        const int mid = int(box.center().x());
        QVERIFY(inColumn(img, mid, 98, 102, yellow));
        QCOMPARE(img.pixel(mid + 30, 95) & 0xFFFFFF, darkGreen);
    }

    void dragPlacesMoveTheWholeOutline() {
        // The two numbers are the top left corner of the 90 px box, so the triangle's slope runs
        // from (365, 205 + 90) up to (365 + 90, 205).
        blackboard::placeOutline(w->kokubanItems, model::PieceKind::Triangle, 365, 205);
        QCOMPARE(ends(w->kokubanItems.trayLines(model::PieceKind::Triangle)[0]),
                 QLineF(365, 295, 455, 205));
        QCOMPARE(span(w->kokubanItems.trayLines(model::PieceKind::Triangle)),
                 QRectF(365, 205, 90, 90));
        blackboard::placeOutline(w->kokubanItems, model::PieceKind::QuarterDisc, 365, 205);
        QCOMPARE(span(w->kokubanItems.trayLines(model::PieceKind::QuarterDisc)),
                 QRectF(365, 205, 90, 90));
        QVERIFY(closedPath(w->kokubanItems.trayLines(model::PieceKind::QuarterDisc)));
        // The tray's fixed arc, not the exact circle: (36, 16) and (81, 1).
        QCOMPARE(QPointF(w->kokubanItems.trayLines(model::PieceKind::QuarterDisc)[4].x1(),
                         w->kokubanItems.trayLines(model::PieceKind::QuarterDisc)[4].y1()),
                 QPointF(401, 221));
        // The arc's points are offsets from the box corner: 365 + 81 = 446 and 205 + 1 = 206.
        QCOMPARE(QPointF(w->kokubanItems.trayLines(model::PieceKind::QuarterDisc)[9].x1(),
                         w->kokubanItems.trayLines(model::PieceKind::QuarterDisc)[9].y1()),
                 QPointF(446, 206));
        // One call has to bring back both outlines moved above.
        blackboard::homeTrayOutlines(w->kokubanItems);
        QCOMPARE(span(w->kokubanItems.trayLines(model::PieceKind::QuarterDisc)),
                 QRectF(200, 10, 90, 90));
        QCOMPARE(span(w->kokubanItems.trayLines(model::PieceKind::Triangle)),
                 QRectF(300, 10, 90, 90));
    }
};

// The test class is declared in this .cpp, so the moc output is included below, after the class it
// describes.
QTEST_MAIN(TestFrameTray)
#include "tst_frame_tray.moc"
