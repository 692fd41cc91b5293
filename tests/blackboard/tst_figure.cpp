// The figure in the blackboard's image: pieces, the two-tone fill at the gate, and the grid.
#include "blackboard/figure.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form1_window.h"
#include "support/glyphs.h"
#include "support/images.h"
#include "support/pixels.h"
#include "support/window_test.h"
#include "window/pieces.h"

#include <QTest>

#include <array>
#include <cmath>
#include <memory>

using model::PieceKind;

namespace {

constexpr raster::Rgb white = 0xFFFFFF, grey = 0xC0C0C0, green = 0x008000, black = 0x000000,
                      lightYellow = 0xFFFF00;

// How far from an outline a pixel must lie to be judged: the pen is 2 px wide, and the
// disc's arc overshoots its straight sides by up to 2 px.
constexpr double margin = 3;
constexpr double boxMargin = 5;

// u from the cell's left edge, v up from the base line, both of a pixel's centre.
bool insideShape(PieceKind k, double u, double v) {
    if (u < margin || u > 90 - margin || v < margin || v > 90 - margin)
        return false;
    switch (k) {
    case PieceKind::QuarterDisc:
        return std::hypot(90 - u, v) < 90 - margin;
    case PieceKind::Triangle:
        return v < u - margin * 1.5;
    case PieceKind::HalfSquare:
        return v < 45 - margin;
    case PieceKind::Square:
        return true;
    case PieceKind::Empty:
        break;
    }
    return false;
}

bool outsideShape(PieceKind k, double u, double v) {
    if (u < -boxMargin || u > 90 + boxMargin || v < -boxMargin || v > 90 + boxMargin)
        return true;
    switch (k) {
    case PieceKind::QuarterDisc:
        return std::hypot(90 - u, v) > 90 + margin;
    case PieceKind::Triangle:
        return v > u + margin * 1.5;
    case PieceKind::HalfSquare:
        return v > 45 + margin;
    case PieceKind::Square:
        return false;
    case PieceKind::Empty:
        break;
    }
    return true;
}

using Cells = std::array<PieceKind, 3>;

bool nearGate(int x, int y) {
    return x >= 308 && x <= 311 && y >= 178 && y <= 272;
}

// The colour a pixel must have, or 0xFFFFFFFF where the outlines and the gate make it open.
raster::Rgb expected(const Cells& cells, int left, int x, int y) {
    if (nearGate(x, y))
        return 0xFFFFFFFF;
    bool outside = true;
    for (int i = 0; i < 3; ++i) {
        const double u = x + 0.5 - (left + 90 * i), v = 270 - (y + 0.5);
        if (insideShape(cells[i], u, v))
            return x < 310 ? white : grey;
        outside = outside && outsideShape(cells[i], u, v);
    }
    return outside ? green : 0xFFFFFFFF;
}

QString hex(raster::Rgb c) {
    return QString::number(c, 16).rightJustified(6, '0');
}

// The first fault of the figure drawn at left in the rows y0..y1, or an empty text.
QString figureFault(const raster::Surface& b, const Cells& cells, int left, int y0, int y1) {
    const QImage& img = toQImage(b.image());
    for (int y = y0; y <= y1; ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const raster::Rgb got = img.pixel(x, y) & 0xFFFFFF;
            const raster::Rgb want = expected(cells, left, x, y);
            if (want != 0xFFFFFFFF && got != want)
                return QString("(%1, %2) is %3, not %4").arg(x).arg(y).arg(hex(got), hex(want));
            if ((got == grey && x < 309) || (got == white && x > 311))
                return QString("(%1, %2) is %3 on the wrong side of the gate")
                    .arg(x)
                    .arg(y)
                    .arg(hex(got));
        }
    }
    return {};
}

// Every kind of the piece table is drawn and checked against its shape below.
constexpr int kindCount = static_cast<int>(window::pieces.size());

const char* kindName(PieceKind k) {
    return window::piece(k).name;
}

// Every figure of a lesson's steps, drawn in turn on one surface that keeps its pieces' pixels,
// against the same figure drawn on a fresh surface. Where a moved piece's pixels differed from
// drawing it there, the bytes differ.
QString placedFault(const std::vector<Cells>& lessons, double ratio, raster::Rgb pen, bool grid) {
    model::LessonState s;
    const auto surfaceAt = [&] {
        raster::Surface b(597, 397, 0x008000, testGlyphs(), ratio);
        b.setForeColor(pen);
        b.setDrawWidth(2);
        return b;
    };
    raster::Surface kept = surfaceAt();
    const auto drawOn = [&](raster::Surface& b, int step) {
        const auto left = static_cast<std::int16_t>(window::pX(step));
        if (grid)
            blackboard::drawFigureUnderGrid(s, b, left);
        else
            blackboard::drawFigure(s, b, false, left);
    };
    for (const Cells& cells : lessons) {
        s.cells = cells;
        for (int step = 0; step <= model::lastStep; ++step) {
            drawOn(kept, step);
            raster::Surface fresh = surfaceAt();
            drawOn(fresh, step);
            if (kept.image().pixels != fresh.image().pixels)
                return QString("%1 %2 %3 at step %4")
                    .arg(kindName(cells[0]), kindName(cells[1]), kindName(cells[2]))
                    .arg(step);
        }
    }
    return {};
}

// Each kind after each kind, in every cell.
std::vector<Cells> everyPair() {
    std::vector<Cells> out;
    for (int a = 0; a < kindCount; ++a)
        for (int b = 0; b < kindCount; ++b)
            out.push_back({PieceKind(a), PieceKind(b), PieceKind((a + b) % kindCount)});
    return out;
}

std::vector<Cells> everyLesson() {
    std::vector<Cells> out;
    for (int a = 0; a < kindCount; ++a)
        for (int b = 0; b < kindCount; ++b)
            for (int c = 0; c < kindCount; ++c)
                out.push_back({PieceKind(a), PieceKind(b), PieceKind(c)});
    return out;
}

} // namespace

class TestFigure : public WindowTest {
    Q_OBJECT

    raster::Surface& board() { return w->kokuban.surface(); }
    void draw(const Cells& cells, int left) {
        s.cells = cells;
        blackboard::drawFigure(s, board(), w->check1().isSet(), static_cast<std::int16_t>(left));
    }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }
    void init() {
        freshWindow();
        board().setDrawWidth(2);
        board().setForeColor(lightYellow);
        // As the graph panel leaves it: the figure must set a solid fill itself.
        board().setFillStyle(raster::FillStyle::Transparent);
    }
    void cleanup() { closeWindow(); }

    void twoToneFill_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("left");
        for (int k = 1; k < kindCount; ++k)
            for (int left : {310, 301, 229, 220, 40})
                QTest::addRow("%s at %d", kindName(PieceKind(k)), left) << k << left;
    }
    void twoToneFill() {
        QFETCH(int, kind);
        QFETCH(int, left);
        const Cells cells = {PieceKind(kind), PieceKind(kind), PieceKind(kind)};
        draw(cells, left);
        const QString fault = figureFault(board(), cells, left, 0, board().height() - 1);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(countAll(board(), white) > 0, left < 310);
        QCOMPARE(countAll(board(), grey) > 0, left + 180 > 220);
        QCOMPARE(board().fillStyle(), raster::FillStyle::Solid);
    }

    void triangleTipAtTheFirstStep() {
        draw({PieceKind::Triangle, PieceKind::Empty, PieceKind::Empty}, 301);
        const int whiteInTip = countIn(board(), QRect(301, 260, 9, 11), white);
        QVERIFY(whiteInTip >= 5);
        QVERIFY(whiteInTip <= 45);
        QCOMPARE(countAll(board(), white), whiteInTip);
    }

    void emptyCellsLeaveOnlyTheGate() {
        draw({PieceKind::Square, PieceKind::Square, PieceKind::Square}, 301);
        draw({}, 301);
        const QRect gate(308, 178, 5, 95);
        const int gatePixels = countIn(board(), gate, lightYellow);
        QVERIFY(gatePixels >= 90);
        QCOMPARE(countAll(board(), lightYellow), gatePixels);
        QCOMPARE(countAll(board(), green), board().width() * board().height() - gatePixels);
    }

    void outlinesInTheForeColour_data() {
        QTest::addColumn<raster::Rgb>("fore");
        QTest::addColumn<raster::Rgb>("other");
        QTest::newRow("white before the first drop") << white << lightYellow;
        QTest::newRow("light yellow after it") << lightYellow << white;
    }
    void outlinesInTheForeColour() {
        QFETCH(raster::Rgb, fore);
        QFETCH(raster::Rgb, other);
        board().setForeColor(fore);
        draw({PieceKind::Empty, PieceKind::Square, PieceKind::Empty}, 310);
        QVERIFY(countIn(board(), QRect(308, 220, 5, 1), fore) > 0); // gate
        QVERIFY(countIn(board(), QRect(488, 220, 5, 1), fore) > 0); // right side
        QVERIFY(countIn(board(), QRect(440, 178, 1, 5), fore) > 0); // top side
        QCOMPARE(countAll(board(), other), 0);
        QCOMPARE(board().pixel(445, 225), grey);
    }

    void gridUnderThePiecesUntilDrawnAgain() {
        w->check1().setValue(1);
        draw({PieceKind::Empty, PieceKind::Square, PieceKind::Empty}, 310);
        QVERIFY(countIn(board(), QRect(111, 190, 3, 1), black) > 0);  // vertical line x = 112
        QVERIFY(countIn(board(), QRect(100, 197, 1, 3), black) > 0);  // horizontal line y = 198
        QCOMPARE(countIn(board(), QRect(100, 253, 1, 30), black), 0); // none on the base line
        QCOMPARE(countIn(board(), QRect(404, 184, 83, 83), black), 0);
        QCOMPARE(board().drawWidth(), 2);

        blackboard::drawGrid(board());
        QVERIFY(countIn(board(), QRect(417, 225, 3, 1), black) > 0); // x = 418 over the piece
        QVERIFY(countIn(board(), QRect(445, 233, 1, 3), black) > 0); // y = 234 over the piece
        QCOMPARE(board().pixel(445, 225), grey);
    }

    // The grid's rows cross the gate line; the passed part must stay white all the same.
    void twoToneFillOverTheGrid_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("left");
        for (int k = 1; k < kindCount; ++k)
            for (int left : {229, 265, 301})
                QTest::addRow("%s at %d", kindName(PieceKind(k)), left) << k << left;
    }
    void twoToneFillOverTheGrid() {
        QFETCH(int, kind);
        QFETCH(int, left);
        w->check1().setValue(1);
        draw({PieceKind(kind), PieceKind::Empty, PieceKind::Empty}, left);
        QCOMPARE(board().pixel(306, 268), white);
        QCOMPARE(board().pixel(314, 268), grey);
        QCOMPARE(countIn(board(), QRect(0, 0, 308, board().height()), grey), 0);
        QCOMPARE(countIn(board(), QRect(312, 0, 300, board().height()), white), 0);
    }

    void gridRestoresThePenWidth() {
        board().setDrawWidth(3);
        blackboard::drawGrid(board());
        QCOMPARE(board().drawWidth(), 2);
        draw({PieceKind::Square, PieceKind::Empty, PieceKind::Empty}, 310);
        // A 2 px right side, not a 1 px one.
        QCOMPARE(countIn(board(), QRect(396, 225, 9, 1), lightYellow), 2);
    }

    // Every outline at every place a caller can put it is closed: no fill leaks into the
    // board, nor across the gate or into a neighbour.
    void outlinesAreClosedEverywhere_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("left");
        for (int k = 1; k < kindCount; ++k)
            for (int step = 0; step <= model::lastStep; ++step)
                QTest::addRow("%s, P at %d", kindName(PieceKind(k)), window::pX(step))
                    << k << window::pX(step);
    }
    void outlinesAreClosedEverywhere() {
        QFETCH(int, kind);
        QFETCH(int, left);
        const PieceKind k = PieceKind(kind);
        const std::array<Cells, 4> fillings = {{{k, PieceKind::Empty, PieceKind::Empty},
                                                {PieceKind::Empty, k, PieceKind::Empty},
                                                {PieceKind::Empty, PieceKind::Empty, k},
                                                {k, k, k}}};
        for (const Cells& cells : fillings) {
            draw(cells, left);
            const QString fault = figureFault(board(), cells, left, 170, 280);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        for (int i = 0; i < 3; ++i) {
            const int L = left + 90 * i;
            if (220 < L && L < 310) {
                const QRect box(L, 180, 91, 91);
                QVERIFY(countIn(board(), box, white) > 0);
                QVERIFY(countIn(board(), box, grey) > 0);
            }
        }
    }
    // A step paints each piece from the pixels it had at its last place where they are the
    // same; at a ratio of whole eighths, a half or whole device pixel's step.
    void movedPiecesAsDrawnAfresh_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("every");
        QTest::addColumn<raster::Rgb>("pen");
        QTest::addColumn<bool>("grid");
        QTest::newRow("every lesson, ratio 1") << 1.0 << true << lightYellow << true;
        QTest::newRow("no grid, a white pen") << 1.0 << false << white << false;
        QTest::newRow("ratio 1.25") << 1.25 << false << lightYellow << true;
        QTest::newRow("ratio 1.5") << 1.5 << false << lightYellow << true;
        QTest::newRow("ratio 2") << 2.0 << false << lightYellow << true;
        QTest::newRow("ratio 1.1, drawn each time") << 1.1 << false << lightYellow << true;
    }
    void movedPiecesAsDrawnAfresh() {
        QFETCH(double, ratio);
        QFETCH(bool, every);
        QFETCH(raster::Rgb, pen);
        QFETCH(bool, grid);
        QCOMPARE(placedFault(every ? everyLesson() : everyPair(), ratio, pen, grid), QString());
    }
};

QTEST_MAIN(TestFigure)
#include "tst_figure.moc"
