// The graph panel in gamen's image: the frame, the pen's path, erasing a step, bad readouts.
#include "model/area_table.h"
#include "model/motion.h"
#include "model/numbers.h"
#include "panels/graph_panel.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form1_window.h"
#include "support/images.h"
#include "support/pixels.h"
#include "support/window_test.h"

#include <QFontMetrics>
#include <QTest>

#include <array>
#include <cmath>
#include <memory>

using model::PieceKind;

namespace {

// Drives the graph panel through a window and checks the pixels and pen values it leaves. Each
// test starts from init's new window, reset pen and newly drawn frame; fill sets the three pieces,
// plot moves P and has one segment drawn or erased, and the checks read gamen's surface. The
// expected numbers share one scale: the origin is at (35, 465), 1 cm is 21 px across and 1 cm² is
// 5.25 px up, so 15 cm and 75 cm² fall at x 350, y 71.25.
constexpr raster::Rgb green = 0x008000, black = 0x000000, lightBlue = 0x0000FF,
                      paleYellow = 0xFFFFC0;

using Cells = std::array<PieceKind, 3>;

// Where a text printed with its top-left at (left, top) puts ink, in the platform's font.
QRect textBox(const QString& text, int left, int top) {
    // Family and size have to be the ones gamen prints with; another size changes the ascent and
    // the box, and the ink would be sought in the wrong place.
    const QFontMetrics fm(
        platform::qt::pixelFont(QString::fromUtf8(window::defaultFamily), window::defaultPoints));
    // boundingRect measures from the baseline, with negative y above it, so adding the ascent
    // turns a top-left print position into that baseline.
    return fm.boundingRect(text).translated(left, top + fm.ascent());
}

} // namespace

class TestGraphPanel : public WindowTest {
    Q_OBJECT

    raster::Surface& gamen() { return w->gamen.surface(); }
    // Where the last plot ended, and so where the next segment begins. x is a double and keeps
    // half pixels; y is already a whole pixel.
    panels::GraphPen pen;

    // P after k steps.
    void plot(int k, bool erase) {
        // k reaches the panel only through moveTo, so this has to come before the readout is
        // fetched for the call below.
        moveTo(k);
        // For an erase, k is the step gone back to, not the one removed: plot(8, true) after step
        // 9 takes back the segment from 8 to 9 and leaves the pen at 8.
        panels::plotGraphStep(s, pen, w->gamen, w->text1().text(), erase);
    }
    // Starts at 1 because nothing is drawn at step 0. The steps must run in order, as each segment
    // starts from the pen the one before left.
    void stepsTo(int k) {
        for (int i = 1; i <= k; ++i)
            plot(i, false);
    }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }
    // QtTest runs this before every data row. The pen is a member of the test object and would
    // otherwise carry its position from one row into the next.
    void init() {
        freshWindow();
        pen = {};
        panels::drawGraphFrame(gamen(), false);
    }
    void cleanup() { closeWindow(); }

    // Places follow from the scale: 40 cm² is 210 px above the axis, at y 255, and 16 cm is 336 px
    // right of it, at x 371. The paleYellow rows beside them bound how thick and how long the
    // lines may be.
    void frameLines_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<raster::Rgb>("colour");
        QTest::newRow("x axis") << QPoint(200, 465) << green;
        QTest::newRow("x axis doubled below") << QPoint(200, 466) << green;
        QTest::newRow("below the doubled x axis") << QPoint(200, 467) << paleYellow;
        QTest::newRow("y axis") << QPoint(35, 300) << green;
        QTest::newRow("y axis doubled left") << QPoint(34, 300) << green;
        QTest::newRow("left of the doubled y axis") << QPoint(33, 300) << paleYellow;
        QTest::newRow("40 cm² line") << QPoint(100, 255) << green;
        // 84 cm² is 441 px up, at y 24. With green at x 385 and background at 387, the line may
        // end at 385 or 386 and nowhere else.
        QTest::newRow("84 cm² line, right end") << QPoint(385, 24) << green;
        QTest::newRow("past the right ends") << QPoint(387, 24) << paleYellow;
        QTest::newRow("1 cm line") << QPoint(56, 300) << green;
        QTest::newRow("16 cm line, top end") << QPoint(371, 10) << green;
        QTest::newRow("above the top ends") << QPoint(371, 8) << paleYellow;
        QTest::newRow("inside a square") << QPoint(45, 455) << paleYellow;
        QTest::newRow("inside the top right square") << QPoint(380, 15) << paleYellow;
    }
    void frameLines() {
        QFETCH(QPoint, at);
        QFETCH(raster::Rgb, colour);
        QCOMPARE(gamen().pixel(at.x(), at.y()), colour);
        // Whatever pen the frame used for its green lines, it must leave width 1 and black behind.
        QCOMPARE(gamen().drawWidth(), 1);
        QCOMPARE(gamen().foreColor(), black);
    }

    // Column 200 lies between the grid lines at x 182 and 203, and row 200 between those at y 192
    // and 213, so each scan crosses lines and never runs along one.
    void frameLineCounts() {
        int rows = 0, cols = 0;
        for (int y = 0; y < gamen().height(); ++y)
            rows += gamen().pixel(200, y) == green ? 1 : 0;
        for (int x = 0; x < gamen().width(); ++x)
            cols += gamen().pixel(x, 200) == green ? 1 : 0;
        // 0 to 84 cm² in fours makes 22 lines; 0 to 16 cm in ones makes 17.
        QCOMPARE(rows, 22 + 1); // the doubled x axis adds one
        QCOMPARE(cols, 17 + 1);
    }

    // Numbers are 21 px apart like the lines. Two-digit ones start further left to stay centred: x
    // 10 would be at 239 in the one-digit row but stands at 236, and y 12 is at 15 instead of 20.
    void scaleText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("x 1") << " 1" << QPoint(50, 470);
        QTest::newRow("x 9") << " 9" << QPoint(218, 470);
        QTest::newRow("x 10") << " 10" << QPoint(236, 470);
        QTest::newRow("x 15") << " 15" << QPoint(341, 470);
        QTest::newRow("x unit") << "(cm)" << QPoint(362, 470);
        QTest::newRow("origin") << "0" << QPoint(25, 470);
        QTest::newRow("y 4") << " 4" << QPoint(20, 439);
        QTest::newRow("y 8") << " 8" << QPoint(20, 418);
        QTest::newRow("y 12") << " 12" << QPoint(15, 397);
        QTest::newRow("y 80") << " 80" << QPoint(15, 40);
        QTest::newRow("y unit") << "(cm  )" << QPoint(2, 13);
        QTest::newRow("raised 2") << "2" << QPoint(22, 10);
    }
    void scaleText() {
        QFETCH(QString, text);
        QFETCH(QPoint, at);
        QVERIFY(countIn(gamen(), textBox(text, at.x(), at.y()), black) > 0);
    }

    // The scale lies below the x axis and left of the y axis, never inside the grid.
    void noTextInsideTheGrid() {
        // The rectangle starts at column 34 and ends at row 466, so it takes in both doubled axes.
        QCOMPARE(countIn(gamen(), QRect(34, 0, gamen().width() - 34, 467), black), 0);
    }

    void keepDrawsOverTheImage_data() {
        QTest::addColumn<bool>("keep");
        QTest::newRow("keep") << true;
        QTest::newRow("clear") << false;
    }
    void keepDrawsOverTheImage() {
        QFETCH(bool, keep);
        // A width other than 1 shows that the frame sets its own: with 3 left in force, the last
        // check would fail.
        gamen().setDrawWidth(3);
        gamen().line(100, 100, 110, 100, lightBlue);
        panels::drawGraphFrame(gamen(), keep);
        // (105, 100) is on no grid line, so only clearing the image can remove the blue there.
        QCOMPARE(gamen().pixel(105, 100) == lightBlue, keep);
        QCOMPARE(gamen().pixel(200, 465), green);
        QCOMPARE(gamen().drawWidth(), 1);
    }

    void threeSquaresEndAtTheTop() {
        fill({PieceKind::Square, PieceKind::Square, PieceKind::Square});
        stepsTo(model::lastStep);
        // 30 steps of 10.5 px from x 35 give 350. 75 cm² gives y 71.25, stored as 71.
        QCOMPARE(pen.x, 350.0);
        QCOMPARE(pen.y, std::int16_t{71});
        QCOMPARE(gamen().pixel(349, 71), lightBlue);
        // 7.5 cm is x 192.5 and 37.5 cm² is y 268.125.
        QCOMPARE(gamen().pixel(192, 268), lightBlue); // halfway, at 7.5 cm and 37.5 cm²
    }

    // y is rounded half to even: 10 cm² is 52.5 px, so 412.5 becomes 412, and 2 cm² gives 454.5
    // and then 454. At step 1 a square has 2.5 cm², so 451.875 becomes 452, while x stays at 45.5.
    void penFromOneStep_data() {
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("penX");
        QTest::addColumn<int>("penY");
        const auto E = PieceKind::Empty, T = PieceKind::Triangle, S = PieceKind::Square;
        QTest::newRow("10 cm², 412.5 to even") << Cells{S, S, S} << 4 << 77.0 << 412;
        QTest::newRow("2 cm², 454.5 to even") << Cells{T, E, E} << 4 << 77.0 << 454;
        QTest::newRow("half x keeps its half") << Cells{S, E, E} << 1 << 45.5 << 452;
        QTest::newRow("empty stays on the axis") << Cells{E, E, E} << 7 << 108.5 << 465;
    }
    void penFromOneStep() {
        QFETCH(Cells, cells);
        QFETCH(int, k);
        QFETCH(double, penX);
        QFETCH(int, penY);
        fill(cells);
        plot(k, false);
        QCOMPARE(pen.x, penX);
        QCOMPARE(pen.y, std::int16_t(penY));
    }

    // A lone segment on a clean frame, then its erase: the frame comes back pixel for pixel.
    void eraseRemovesALoneSegment_data() {
        // Each row picks the pen position the segment starts from. The half square has 10 cm² at
        // step 8, which is y 412.5 before rounding; step 1 lies at x 45.5. With empty cells the
        // segment lies on the axis itself, so the erase has to bring the green line back.
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<int>("from");
        const auto E = PieceKind::Empty, H = PieceKind::HalfSquare, S = PieceKind::Square;
        QTest::newRow("from a half pixel in y") << Cells{H, E, E} << 8;
        QTest::newRow("from a half pixel in x") << Cells{S, S, S} << 1;
        QTest::newRow("along the x axis") << Cells{E, E, E} << 5;
        QTest::newRow("last step") << Cells{S, H, S} << 29;
    }
    void eraseRemovesALoneSegment() {
        QFETCH(Cells, cells);
        QFETCH(int, from);
        fill(cells);
        // This plot is needed only for the pen, which it leaves at the segment's start. Drawing
        // the frame afterwards clears its ink but cannot move the pen, which is not passed to it.
        plot(from, false);
        panels::drawGraphFrame(gamen(), false);
        const QImage frame = toQImage(gamen().image()).copy();

        plot(from + 1, false);
        QVERIFY(countAll(gamen(), lightBlue) > 0);
        plot(from, true);

        QCOMPARE(countAll(gamen(), lightBlue), 0);
        QCOMPARE(toQImage(gamen().image()), frame);
    }

    // After several steps an erase takes back exactly what the last step added; the only
    // other pixels it clears are those the last segment shared with the one before.
    void eraseUndoesTheLastStep_data() {
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<int>("steps");
        const auto E = PieceKind::Empty, D = PieceKind::QuarterDisc, T = PieceKind::Triangle,
                   H = PieceKind::HalfSquare, S = PieceKind::Square;
        QTest::newRow("second step") << Cells{S, S, S} << 2;
        QTest::newRow("straight line") << Cells{S, S, S} << 9;
        QTest::newRow("bend into the flat") << Cells{H, E, E} << 11;
        QTest::newRow("curve") << Cells{T, D, E} << 15;
        QTest::newRow("to the end") << Cells{D, T, H} << model::lastStep;
    }
    void eraseUndoesTheLastStep() {
        QFETCH(Cells, cells);
        QFETCH(int, steps);
        fill(cells);
        stepsTo(steps - 1);
        // The copy keeps this picture apart from what is drawn next.
        const QImage before = toQImage(gamen().image()).copy();
        // The point where the last two segments meet; the erase must bring the pen back here.
        const double joinX = pen.x;
        const std::int16_t joinY = pen.y;
        plot(steps, false);
        const QImage added = toQImage(gamen().image()).copy();
        plot(steps - 1, true);
        const QImage after = toQImage(gamen().image());

        QCOMPARE(pen.x, joinX);
        QCOMPARE(pen.y, joinY);
        // Half pixels go to the even neighbour: after step 1 the join is at 45.5 and jx is 46.
        const int jx = static_cast<int>(model::roundHalfEven(joinX));
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                // First rule: a pixel the last step changed must have its old colour again, grid
                // lines included.
                if (added.pixel(x, y) != before.pixel(x, y))
                    QVERIFY2(after.pixel(x, y) == before.pixel(x, y),
                             qPrintable(QString("added pixel (%1, %2) left").arg(x).arg(y)));
                if (after.pixel(x, y) == before.pixel(x, y))
                    continue;
                // Second rule: a pixel that differs now was blue, became background and lies
                // within 2 px of the join. The mask drops the alpha byte QImage::pixel puts above
                // the colour, so 0xFF0000FF compares equal to lightBlue.
                QVERIFY2((before.pixel(x, y) & 0xFFFFFF) == lightBlue &&
                             (after.pixel(x, y) & 0xFFFFFF) == paleYellow &&
                             std::abs(x - jx) <= 2 && std::abs(y - joinY) <= 2,
                         qPrintable(QString("pixel (%1, %2) changed").arg(x).arg(y)));
            }
    }

    // Three squares rise 1.25 px for every pixel across, so the line meets each grid line
    // in a short run; the frame is drawn last and lies over it.
    void gridCrossesOverTheLine_data() {
        // At 1 cm the line is 26.25 px up, at y 438.75, hence the crossing at (56, 439). The
        // second point is a neighbour off that grid line, where the blue must show.
        QTest::addColumn<QPoint>("crossing");
        QTest::addColumn<QPoint>("beside");
        QTest::newRow("1 cm line") << QPoint(56, 439) << QPoint(55, 439);
        QTest::newRow("3 cm line") << QPoint(98, 386) << QPoint(99, 386);
        QTest::newRow("4 cm² line") << QPoint(52, 444) << QPoint(52, 443);
        QTest::newRow("16 cm² line") << QPoint(102, 381) << QPoint(102, 382);
    }
    void gridCrossesOverTheLine() {
        QFETCH(QPoint, crossing);
        QFETCH(QPoint, beside);
        fill({PieceKind::Square, PieceKind::Square, PieceKind::Square});
        // Eight steps reach (119, 360), beyond the furthest crossing at (102, 381).
        stepsTo(8);
        QCOMPARE(gamen().pixel(crossing.x(), crossing.y()), green);
        QCOMPARE(gamen().pixel(beside.x(), beside.y()), lightBlue);
    }

    void settingsAfterAStep_data() {
        QTest::addColumn<bool>("erase");
        QTest::newRow("forward") << false;
        QTest::newRow("erase") << true;
    }
    void settingsAfterAStep() {
        QFETCH(bool, erase);
        fill({PieceKind::Square, PieceKind::Empty, PieceKind::Empty});
        w->kokuban.surface().setFillStyle(raster::FillStyle::Solid);
        plot(3, erase);
        // The board's settings are the board's own.
        QCOMPARE(w->kokuban.surface().fillStyle(), raster::FillStyle::Solid);
        QCOMPARE(gamen().drawWidth(), 1);
        QCOMPARE(gamen().foreColor(), black);
    }

    // At B nothing is drawn, whatever the readout holds; elsewhere a readout that names no
    // step draws nothing and never reads outside the table.
    void changesNothing_data() {
        // Steps are half centimetres up to 15, so 15.5 would be step 31 of 30 and 0.25 falls
        // between two steps. 1e300 fits no integer type, so converting it before a range check
        // would be undefined.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("readout");
        QTest::newRow("at B") << 0 << " 0.0";
        QTest::newRow("at B, typed 3") << 0 << " 3.0";
        QTest::newRow("typed 0") << 1 << " 0.0";
        QTest::newRow("beyond 15") << model::lastStep << " 15.5";
        QTest::newRow("far beyond") << model::lastStep << " 1e300";
        QTest::newRow("negative") << 2 << " -1.0";
        QTest::newRow("quarter") << 2 << " 0.25";
        QTest::newRow("words") << 2 << "abc";
    }
    void changesNothing() {
        QFETCH(int, step);
        QFETCH(QString, readout);
        fill({PieceKind::Square, PieceKind::Square, PieceKind::Square});
        // Puts the pen at (56, 439) and ink on the image, so a reset pen or a cleared image would
        // be noticed.
        plot(2, false);
        // A drawn step leaves black and width 1. Other values here reveal a call that touches the
        // settings even if no pixel changes.
        gamen().setForeColor(lightBlue);
        gamen().setDrawWidth(2);
        w->kokuban.surface().setFillStyle(raster::FillStyle::Solid);
        const QImage image = toQImage(gamen().image()).copy();
        const double penX = pen.x;
        const std::int16_t penY = pen.y;

        // Step and readout are set separately so that they can disagree, as with step 0 and "
        // 3.0".
        s.step = step;
        w->text1().setText(readout.toStdString());
        panels::plotGraphStep(s, pen, w->gamen, w->text1().text(), false);

        QCOMPARE(toQImage(gamen().image()), image);
        QCOMPARE(pen.x, penX);
        QCOMPARE(pen.y, penY);
        QCOMPARE(gamen().foreColor(), lightBlue);
        QCOMPARE(gamen().drawWidth(), 2);
        QCOMPARE(w->kokuban.surface().fillStyle(), raster::FillStyle::Solid);
    }
};

// A private slot becomes a test by being declared; QtTest treats only the _data, init and cleanup
// names specially. The moc include has to stay because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestGraphPanel)
#include "tst_graph_panel.moc"
