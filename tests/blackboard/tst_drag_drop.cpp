// Drag and drop on the blackboard: tray and cell press zones, the dragged outline, releases.
#include "blackboard/drag_drop.h"
#include "blackboard/tray_outlines.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form1_window.h"
#include "support/images.h"
#include "support/outlines.h"
#include "support/window_test.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>

using model::PieceKind;

namespace {

// White is the pen colour init sets and lightYellow the one left after a release that redraws, so
// foreColor tells the two cases apart.
constexpr raster::Rgb white = 0xFFFFFF, grey = 0xC0C0C0, green = 0x008000, lightYellow = 0xFFFF00;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Cells written as three digits, the piece codes of cells 0, 1 and 2.
std::array<PieceKind, 3> cellsOf(const QString& digits) {
    // Digits follow the order of PieceKind, so "124" is a disc, a triangle and a square. The
    // string must have at least three digits; nothing checks it.
    return {PieceKind(digits[0].digitValue()), PieceKind(digits[1].digitValue()),
            PieceKind(digits[2].digitValue())};
}

QString digitsOf(const std::array<PieceKind, 3>& cells) {
    QString out;
    for (PieceKind k : cells)
        out += QString::number(int(k));
    return out;
}

} // namespace

// The tests call the blackboard's mouse functions directly with the state s and the window's
// overlay items, so no mouse events are sent. The release callback only counts its calls, which
// shows whether a release had an effect even when the cells stay the same.
class TestDragDrop : public WindowTest {
    Q_OBJECT

    int saishoNiCalls = 0;

    raster::Surface& board() { return w->kokuban.surface(); }
    std::span<raster::OverlayLine> outline(PieceKind k) { return w->kokubanItems.trayLines(k); }
    // Every outline's box has its bottom-right corner at that of its tray place.
    bool allAtHome() {
        // Bottom-right corners are compared because the half square's lines start 45 px down, so
        // its box does not begin at its home corner. The disc's corner is 200 + 90, 10 + 90.
        return span(w->kokubanItems.trayLines(model::PieceKind::QuarterDisc)).bottomRight() ==
                   QPointF(290, 100) &&
               span(w->kokubanItems.trayLines(model::PieceKind::Triangle)).bottomRight() ==
                   QPointF(390, 100) &&
               span(w->kokubanItems.trayLines(model::PieceKind::HalfSquare)).bottomRight() ==
                   QPointF(490, 100) &&
               span(w->kokubanItems.trayLines(model::PieceKind::Square)).bottomRight() ==
                   QPointF(590, 100);
    }
    // A press changes the state alone; the outline first moves with move().
    void press(QPointF p) { blackboard::kokubanMouseDown(s, p.x(), p.y()); }
    void move(QPointF p) { blackboard::kokubanMouseMove(s, w->kokubanItems, p.x(), p.y()); }
    void release(QPointF p) {
        blackboard::kokubanMouseUp(s, w->kokubanItems, board(), w->check1().isSet(), p.x(), p.y(),
                                   [this] { ++saishoNiCalls; });
    }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }
    // Runs before each test and each data row. The white pen must be set before a test starts, as
    // a later yellow one is taken as proof of a redraw.
    void init() {
        freshWindow();
        saishoNiCalls = 0;
        board().setDrawWidth(2);
        board().setForeColor(white);
        board().cls();
        blackboard::homeTrayOutlines(w->kokubanItems);
    }
    void cleanup() { closeWindow(); }

    void discFromTheTrayIntoCell1() {
        press({250, 50});
        QCOMPARE(s.dragKind, PieceKind::QuarterDisc);
        move({400, 240});
        // The outline's corner lies 35 px left of and above the pointer: 400 - 35 = 365 and 240 -
        // 35 = 205.
        QCOMPARE(span(w->kokubanItems.trayLines(model::PieceKind::QuarterDisc)),
                 QRectF(365, 205, 90, 90));
        QCOMPARE(span(w->kokubanItems.trayLines(model::PieceKind::Square)),
                 QRectF(500, 10, 90, 90));
        // x = 400 is exactly the left edge of cell 1, 310 + 90, and counts as inside it.
        release({400, 240});
        QCOMPARE(digitsOf(s.cells), QString("010"));
        QCOMPARE(saishoNiCalls, 1);
        QCOMPARE(s.dragKind, PieceKind::Empty);
        QVERIFY(allAtHome());
        QCOMPARE(board().foreColor(), lightYellow);
        // The new figure is drawn at B: the disc in cell 1, light grey.
        QCOMPARE(board().pixel(480, 260), grey);
        QCOMPARE(board().pixel(355, 260), green);
    }

    // Columns are the cells before, the press, the release, the cells after and the number of
    // callback calls. The cell points are centres: 310 + 45 = 355, then 90 px further for each
    // cell, at y = 225.
    void releases_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("calls");
        const QPointF tray1(250, 50), tray2(350, 50), tray3(450, 50), tray4(550, 50);
        const QPointF cell0(355, 225), cell1(445, 225), cell2(535, 225);
        QTest::newRow("into cell 0 at its left end")
            << "000" << tray4 << QPointF(310, 225) << "400" << 1;
        QTest::newRow("into cell 2 at its far corner")
            << "000" << tray3 << QPointF(579.5, 269.5) << "003" << 1;
        // The band is open at both ends: a release at y = 180 or y = 270 is outside it and changes
        // nothing.
        QTest::newRow("on the band's top edge")
            << "000" << tray4 << QPointF(355, 180) << "000" << 0;
        QTest::newRow("on the base line") << "000" << tray4 << QPointF(355, 270) << "000" << 0;
        QTest::newRow("between tray and band") << "000" << tray4 << QPointF(355, 140) << "000" << 0;
        // Beside the cells but at band height, the cells stay as they are, yet the callback still
        // runs and the figure is redrawn.
        QTest::newRow("left of the gate") << "000" << tray2 << QPointF(300, 225) << "000" << 1;
        QTest::newRow("right of the frame") << "000" << tray2 << QPointF(580, 225) << "000" << 1;
        QTest::newRow("cell to cell copies") << "400" << cell0 << cell2 << "404" << 1;
        QTest::newRow("replaces a triangle") << "020" << tray4 << cell1 << "040" << 1;
        QTest::newRow("click on a filled cell") << "030" << cell1 << cell1 << "030" << 1;
        QTest::newRow("cell to tray empties it") << "124" << cell2 << tray3 << "120" << 1;
        // The tray has no upper limit for a release, so y = -40 empties the cell as well.
        QTest::newRow("cell to above the board")
            << "124" << cell0 << QPointF(355, -40) << "024" << 1;
        QTest::newRow("tray to tray") << "124" << tray1 << tray2 << "124" << 0;
        QTest::newRow("click on a tray outline") << "124" << tray3 << tray3 << "124" << 0;
        QTest::newRow("press on an empty cell") << "004" << cell0 << cell2 << "004" << 0;
        // A press at x = 310 misses cell 0, although a release at the same x lands in it.
        QTest::newRow("press on the gate") << "400" << QPointF(310, 225) << cell1 << "400" << 0;
        // x = 300 ends the disc's zone and starts the triangle's, and picks neither.
        QTest::newRow("press between tray zones")
            << "000" << QPointF(300, 50) << cell0 << "000" << 0;
        QTest::newRow("press right of the tray")
            << "000" << QPointF(580, 50) << cell0 << "000" << 0;
        QTest::newRow("press below the tray") << "000" << QPointF(250, 100) << cell0 << "000" << 0;
        QTest::newRow("press at NaN")
            << "000" << QPointF(notANumber, notANumber) << cell0 << "000" << 0;
        // The drag ends and the outline goes home, but the cells and the picture are left alone.
        QTest::newRow("release at NaN")
            << "400" << cell0 << QPointF(notANumber, notANumber) << "400" << 0;
        // Converting 1e300 to an int is undefined, so this row covers an x far outside the range
        // of a cell index.
        QTest::newRow("release far right in the band")
            << "000" << tray4 << QPointF(1e300, 225) << "000" << 1;
        // Over the tray the height alone decides, so even an infinite x empties the cell.
        QTest::newRow("release at minus infinity over the tray")
            << "040" << cell1 << QPointF(-inf, 50) << "000" << 1;
        QTest::newRow("release far below") << "040" << cell1 << QPointF(355, 1e300) << "040" << 0;
    }
    void releases() {
        QFETCH(QString, before);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QString, after);
        QFETCH(int, calls);
        s.cells = cellsOf(before);
        const QImage untouched = toQImage(board().image());
        press(from);
        move(to);
        release(to);
        QCOMPARE(digitsOf(s.cells), after);
        QCOMPARE(saishoNiCalls, calls);
        QCOMPARE(s.dragKind, PieceKind::Empty);
        QVERIFY(allAtHome());
        QCOMPARE(board().foreColor(), calls > 0 ? lightYellow : white);
        // Without a callback the picture must be identical, pixel for pixel, to the one saved
        // before the press.
        if (calls == 0) {
            QCOMPARE(toQImage(board().image()), untouched);
            return;
        }
        // The point 45 px into the cell and 5 px above the base lies inside all four shapes, so
        // one sample per cell tells filled from empty.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(board().pixel(355 + 90 * i, 265),
                     s.cells[i] == PieceKind::Empty ? green : grey);
    }

    // After a drag from a cell, a drag from the tray back onto it must not empty that cell.
    void trayDragAfterACellDrag() {
        s.cells = cellsOf("444");
        press({535, 225});
        release({535, 50});
        QCOMPARE(digitsOf(s.cells), QString("440"));
        press({250, 50});
        release({250, 50});
        QCOMPARE(digitsOf(s.cells), QString("440"));
        // Cell 2 is already empty, so the digits would read 440 either way; the count of one call
        // shows that the second release did nothing.
        QCOMPARE(saishoNiCalls, 1);
        // dragFrom still holds the cell of the first drag, so it cannot by itself tell that a drag
        // began in a cell.
        QCOMPARE(s.dragFrom, 2);
    }

    // The 35 px are taken off before rounding, and halves go to the even number: 400.5 gives 365.5
    // and then 366, while 401.5 gives 366.5 and also 366. Values out of range stop at -32768 or
    // 32767, and NaN gives -32768.
    void outlineFollowsThePointer_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPointF>("topLeft");
        QTest::newRow("disc") << QPointF(250, 50) << QPointF(400, 240) << QPointF(365, 205);
        QTest::newRow("halves to even, up")
            << QPointF(350, 50) << QPointF(400.5, 240.5) << QPointF(366, 206);
        QTest::newRow("halves to even, down")
            << QPointF(450, 50) << QPointF(401.5, 241.5) << QPointF(366, 206);
        QTest::newRow("negative") << QPointF(550, 50) << QPointF(-100.5, 0.5) << QPointF(-136, -34);
        QTest::newRow("NaN") << QPointF(250, 50) << QPointF(notANumber, notANumber)
                             << QPointF(-32768, -32768);
        QTest::newRow("huge") << QPointF(350, 50) << QPointF(1e300, -1e300)
                              << QPointF(32767, -32768);
        QTest::newRow("infinite") << QPointF(450, 50) << QPointF(inf, -inf)
                                  << QPointF(32767, -32768);
    }
    void outlineFollowsThePointer() {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QPointF, topLeft);
        press(from);
        const PieceKind kind = s.dragKind;
        move(to);
        // The limit applies to the corner, and the 90 px are added after it, so a line may end at
        // 32767 + 90 = 32857.
        QCOMPARE(span(outline(kind)).bottomRight(), topLeft + QPointF(90, 90));
        for (PieceKind other : {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::HalfSquare,
                                PieceKind::Square})
            if (other != kind)
                QCOMPARE(span(outline(other)).bottom(), 100.0);
    }

    // The same release would fill cell 1 if a drag were under way, as the first test shows.
    void movesWithoutADragAreIgnored() {
        move({400, 240});
        release({400, 240});
        QVERIFY(allAtHome());
        QCOMPARE(saishoNiCalls, 0);
        QCOMPARE(digitsOf(s.cells), QString("000"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below.
QTEST_MAIN(TestDragDrop)
#include "tst_drag_drop.moc"
