// The working lesson driven through its real controls: steps, drops, runs and toggles.
#include "commands/form1.h"
#include "model/motion.h"
#include "platform/qt/fonts.h"
#include "support/images.h"
#include "support/lesson.h"
#include "support/pixels.h"
#include "window/board.h"

#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>

using model::PieceKind;

namespace {

// On the board, green is the bare ground, grey a piece still inside the frame and white the part
// that has passed the gate. Light blue is what the table and the graph are written in.
constexpr raster::Rgb white = 0xFFFFFF, grey = 0xC0C0C0, green = 0x008000, lightBlue = 0x0000FF,
                      lightYellow = 0xFFFF00;

// Board coordinates start inside the picture's border, while mouse events count from the widget's
// corner. Fractions are cut off, not rounded.
QPoint widgetPoint(double x, double y) {
    return QPoint(int(x) + window::pictureBorder, int(y) + window::pictureBorder);
}

} // namespace

// Each test gets a new lesson and works it as a user would, with clicks and mouse events on the
// widgets. It then compares the lesson's state with what the board, table, graph and overlay items
// show. The automatic run goes on inside the click that starts it, so tests reach into a run with
// timers set beforehand.
class TestCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopLesson> form;

    // These accessors look into form, so they hold only between init() and cleanup().
    platform::qt::Form1Window& w() { return form->window(); }
    model::LessonState& s() { return form->state(); }
    const raster::Surface& board() { return w().kokuban.surface(); }

    void press(double x, double y) {
        QTest::mousePress(w().kokubanBox, Qt::LeftButton, {}, widgetPoint(x, y));
    }
    void move(double x, double y) { QTest::mouseMove(w().kokubanBox, widgetPoint(x, y)); }
    void release(double x, double y) {
        QTest::mouseRelease(w().kokubanBox, Qt::LeftButton, {}, widgetPoint(x, y));
    }
    // The move comes before the release, so the outline has followed the pointer to the target
    // when it is let go.
    void drag(QPointF from, QPointF to) {
        press(from.x(), from.y());
        move(to.x(), to.y());
        release(to.x(), to.y());
    }
    // Tray zones and cells as a pupil would aim at them.
    static QPointF tray(PieceKind k) { return {150.0 + 100 * int(k), 50}; }
    // Cell i spans 90 px from 310 + 90 * i, between y = 180 and 270, and this is its centre: (535,
    // 225) for cell 2. The tray points above work likewise, with x = 550 for the square, kind 4.
    static QPointF cell(int i) { return {355.0 + 90 * i, 225}; }
    void dropInto(PieceKind k, int i) { drag(tray(k), cell(i)); }
    // QAbstractButton::click() does nothing on a disabled button and returns when the connected
    // handlers have. For jidou that is after the whole run, so lines after such a click see the
    // finished run.
    void click(platform::qt::Button& b) { b.widget()->click(); }
    void toggle(platform::qt::CheckBox& c) { c.widget()->click(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            click(w().susumu());
    }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }
    void init() {
        form = std::make_unique<DesktopLesson>();
        w().show();
    }
    void cleanup() { form.reset(); }

    void startsOnTheInitialScreen() {
        QCOMPARE(w().text1().text(), std::string(" 0.0"));
        QCOMPARE(window::pX(s()), 310);
        for (PieceKind c : s().cells)
            QCOMPARE(c, PieceKind::Empty);
        QVERIFY(!w().tomeru().enabled());
        QVERIFY(w().susumu().enabled() && w().modoru().enabled() && w().jidou().enabled());
        QVERIFY(!w().kokubanItems.distanceLabel.visible());
        QCOMPARE(w().check4().value(), 1);
        QCOMPARE(w().check1().value() + w().check2().value() + w().check3().value(), 0);
        QCOMPARE(w().widthTwips(), 9700);
        QCOMPARE(w().heightTwips(), 8700);
        QCOMPARE(board().drawWidth(), 2);
        // This counts the drawn surface without the overlay items, so the white lines of the frame
        // do not appear in it.
        QCOMPARE(countAll(board(), white), 0);
    }

    // A square into cell 0, then one 出す: the road of a typical action.
    void dropThenStep() {
        // The numbers follow one step of 9 px: P goes from 310 to 301 and the square from 310..400
        // to 301..391. So 305 has passed the gate, 330 has not, and 295 is not reached yet.
        dropInto(PieceKind::Square, 0);
        QCOMPARE(s().cells[0], PieceKind::Square);
        QCOMPARE(board().foreColor(), lightYellow);
        QCOMPARE(board().pixel(360, 250), grey);
        click(w().susumu());
        QCOMPARE(window::pX(s()), window::gateX - window::stepPx);
        QCOMPARE(w().text1().text(), std::string(" 0.5"));
        // The entry for the last step is filled in after a single step, so the table is not built
        // up step by step. It holds the whole square, 25 cm², as 25 * 40 = 1000.
        QCOMPARE(s().areaTable[model::lastStep], 25 * 40);
        QCOMPARE(board().pixel(305, 250), white);
        QCOMPARE(board().pixel(330, 250), grey);
        QCOMPARE(board().pixel(295, 250), green);
        QCOMPARE(w().kokubanItems.pLabel.left(), 283.0);
        QCOMPARE(w().kokubanItems.pDot.left(), 297.0);
        QCOMPARE(w().kokubanItems.distanceMarker.y1(), 270.0);
        QCOMPARE(w().kokubanItems.distanceMarker.x2(), 301.0);
        QVERIFY(w().kokubanItems.distanceLabel.visible());
        // The middle between P and B less 22: (310 + 301) / 2 - 22.
        QCOMPARE(w().kokubanItems.distanceLabel.left(), 283.5);
        QCOMPARE(w().kokubanItems.distanceLabel.top(), 300.0);
    }

    void lastStepReachesTheEnd() {
        dropInto(PieceKind::Triangle, 2);
        steps(model::lastStep);
        QCOMPARE(window::pX(s()), window::endX);
        QCOMPARE(w().text1().text(), std::string(" 15.0"));
        // Taken at the end position, 310 - 30 * 9 = 40. One more click must neither move P nor
        // change a pixel.
        const QImage before = toQImage(board().image());
        w().text1().setText(" 15.0");
        click(w().susumu());
        QCOMPARE(window::pX(s()), window::endX);
        QCOMPARE(toQImage(board().image()), before);
        QCOMPARE(w().kokubanItems.distanceLabel.left(), 153.0);
        QCOMPARE(w().kokubanItems.distanceLabel.top(), 270.0);
    }

    void backAtTheStartChangesNothing() {
        dropInto(PieceKind::Square, 1);
        // The table is opened so that a needless erase or reprint of its column at x = 0 would
        // show up in the comparison.
        toggle(w().check3());
        const QImage boardBefore = toQImage(board().image());
        const QImage tableBefore = toQImage(w().hyo.surface().image());
        click(w().modoru());
        QCOMPARE(window::pX(s()), 310);
        QCOMPARE(w().text1().text(), std::string(" 0.0"));
        QCOMPARE(toQImage(board().image()), boardBefore);
        QCOMPARE(toQImage(w().hyo.surface().image()), tableBefore);
    }

    void backToTheStartKeepsThePieces() {
        dropInto(PieceKind::HalfSquare, 0);
        dropInto(PieceKind::Square, 1);
        toggle(w().check2());
        toggle(w().check3());
        // Taken with the graph open but before any step, so it is the picture that command2 has to
        // restore. The check after the steps proves that something was plotted, without which the
        // later comparison would say nothing.
        const QImage freshGraph = toQImage(w().gamen.surface().image());
        steps(7);
        QVERIFY(toQImage(w().gamen.surface().image()) != freshGraph);
        click(w().command2());
        QCOMPARE(window::pX(s()), 310);
        QCOMPARE(s().cells[0], PieceKind::HalfSquare);
        QCOMPARE(s().cells[1], PieceKind::Square);
        QCOMPARE(w().text1().text(), std::string(" 0.0"));
        QCOMPARE(toQImage(w().gamen.surface().image()), freshGraph);
        // The pen must return to the graph's origin too, or the next step would draw a line from
        // the old place.
        QCOMPARE(form->pen().x, 35.0);
        QCOMPARE(form->pen().y, qint16(465));
        QVERIFY(!w().kokubanItems.distanceLabel.visible());
        QCOMPARE(board().pixel(360, 260), grey);
        // Only the column of x = 0 is left on the table.
        const auto& table = w().hyo.surface();
        // A QRect made from two points includes both corners. Column 0 ends before x = 60, and the
        // second rectangle covers the table from 66 to its right edge.
        QVERIFY(countIn(table, QRect(QPoint(35, 25), QPoint(60, 95)), lightBlue) > 0);
        QCOMPARE(countIn(table, QRect(QPoint(66, 20), QPoint(table.width() - 1, 100)), lightBlue),
                 0);
    }

    void initialScreenEmptiesTheFrame() {
        dropInto(PieceKind::QuarterDisc, 0);
        dropInto(PieceKind::Square, 2);
        toggle(w().check1());
        steps(14);
        click(w().command1());
        QCOMPARE(window::pX(s()), 310);
        for (PieceKind c : s().cells)
            QCOMPARE(c, PieceKind::Empty);
        // Each outline's first line starts at the left end of its home in the tray.
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::Square)[0].x1(), 500.0);
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::QuarterDisc)[0].x1(), 200.0);
        // With neither tone left on the surface, no part of a piece remains on either side of the
        // gate.
        QCOMPARE(countAll(board(), grey), 0);
        QCOMPARE(countAll(board(), white), 0);
        QCOMPARE(board().pixel(40, 200), raster::Rgb(0x000000)); // grid stays on
        QCOMPARE(board().foreColor(), lightYellow);
        QCOMPARE(w().check1().value(), 1);
    }

    void releaseZones_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("cellChanged"); // -1: none
        QTest::addColumn<bool>("backToB");
        // In the band a cell takes a release from its left border up to, but not including, its
        // right one: 400 already belongs to cell 1. The rows at y = 180 and 270 show that the
        // band's own edges lie outside it.
        QTest::newRow("cell 0 from its left end") << QPointF(310, 225) << 0 << true;
        QTest::newRow("cell 1 from its left end") << QPointF(400, 225) << 1 << true;
        QTest::newRow("cell 2 up to its right end") << QPointF(579, 225) << 2 << true;
        QTest::newRow("top edge of the band") << QPointF(350, 180) << -1 << false;
        QTest::newRow("base line") << QPointF(350, 270) << -1 << false;
        // Inside the band but outside the cells, a release fills nothing and yet sends P back to
        // B.
        QTest::newRow("band left of the gate") << QPointF(250, 225) << -1 << true;
        QTest::newRow("band right of CD") << QPointF(585, 225) << -1 << true;
        QTest::newRow("below the frame") << QPointF(350, 320) << -1 << false;
    }
    void releaseZones() {
        QFETCH(QPointF, at);
        QFETCH(int, cellChanged);
        QFETCH(bool, backToB);
        // Moves P to 310 - 4 * 9 = 274 first, so that a return to B can be told from staying put.
        steps(4);
        drag(tray(PieceKind::Triangle), at);
        // With -1 no i matches, so all three cells must still be empty.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(s().cells[i], i == cellChanged ? PieceKind::Triangle : PieceKind::Empty);
        QCOMPARE(window::pX(s()), backToB ? 310 : 274);
        QCOMPARE(s().dragKind, PieceKind::Empty);
        // Whatever the release did, the outline goes home, its first line starting at (300, 100)
        // again.
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::Triangle)[0].x1(), 300.0);
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::Triangle)[0].y1(), 100.0);
    }

    // Presses are stricter than releases: x = 310 and x = 400 pick nothing up, although a release
    // there fills a cell.
    void pressesOnTheZoneBordersPickNothing_data() {
        QTest::addColumn<QPointF>("at");
        QTest::newRow("gate") << QPointF(310, 225);
        QTest::newRow("between cells 0 and 1") << QPointF(400, 225);
        QTest::newRow("between two tray outlines") << QPointF(300, 50);
        QTest::newRow("tray right of the square") << QPointF(580, 50);
        QTest::newRow("frame's top") << QPointF(350, 180);
    }
    void pressesOnTheZoneBordersPickNothing() {
        QFETCH(QPointF, at);
        // Both cells next to the tested borders are filled. With empty cells a press there would
        // find nothing to pick up anyway.
        dropInto(PieceKind::Square, 0);
        dropInto(PieceKind::Square, 1);
        press(at.x(), at.y());
        QCOMPARE(s().dragKind, PieceKind::Empty);
        release(at.x(), at.y());
    }

    void dragsBetweenCells() {
        dropInto(PieceKind::Triangle, 0);
        drag(cell(0), cell(2)); // a copy: the cell it came from keeps its piece
        QCOMPARE(s().cells[0], PieceKind::Triangle);
        QCOMPARE(s().cells[2], PieceKind::Triangle);
        dropInto(PieceKind::Square, 2); // replaces
        QCOMPARE(s().cells[2], PieceKind::Square);
        // P leaves B so that the check for 310 below shows that emptying a cell also takes the
        // figure back.
        steps(3);
        drag(cell(2), tray(PieceKind::Square)); // back to the tray empties it
        QCOMPARE(s().cells[2], PieceKind::Empty);
        QCOMPARE(window::pX(s()), 310);
        QCOMPARE(board().pixel(540, 250), green);
    }

    void trayToTrayChangesNothing() {
        dropInto(PieceKind::Square, 0);
        // Copies the square, so cells 0 and 1 both hold one when the tray is tried.
        drag(cell(0), cell(1));
        steps(3);
        const QImage before = toQImage(board().image());
        drag(tray(PieceKind::QuarterDisc), tray(PieceKind::Triangle));
        QCOMPARE(s().cells[0], PieceKind::Square);
        QCOMPARE(s().cells[1], PieceKind::Square);
        // P stays at 310 - 3 * 9 = 283: a drag that ends in the tray without having come from a
        // cell does not restart the figure.
        QCOMPARE(window::pX(s()), 283);
        QCOMPARE(toQImage(board().image()), before);
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::QuarterDisc)[0].x1(), 200.0);
    }

    void draggedOutlineFollowsThePointer() {
        press(250, 50);
        move(400, 240);
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::QuarterDisc)[0].x1(), 365.0);
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::QuarterDisc)[0].y1(), 295.0);
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::QuarterDisc)[10].x1(), 455.0);
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::QuarterDisc)[10].y1(), 205.0);
        release(400, 240);
        // The pointer decides the cell, not the outline's box: x = 400 is the first pixel of cell
        // 1.
        QCOMPARE(s().cells[1], PieceKind::QuarterDisc);
        QCOMPARE(w().kokubanItems.trayLines(model::PieceKind::QuarterDisc)[0].x1(), 200.0);
    }

    void tableToggle_data() {
        QTest::addColumn<int>("stepCount");
        QTest::addColumn<bool>("printed");
        // The table has columns for whole x only. 14 steps of 0.5 end on column 7, while 15 end
        // between two columns and print nothing.
        QTest::newRow("x = 7") << 14 << true;
        QTest::newRow("x = 7.5") << 15 << false;
    }
    void tableToggle() {
        QFETCH(int, stepCount);
        QFETCH(bool, printed);
        dropInto(PieceKind::Square, 0);
        steps(stepCount);
        toggle(w().check3());
        QCOMPARE(w().heightTwips(), 10700);
        const auto& table = w().hyo.surface();
        QCOMPARE(countIn(table, QRect(QPoint(270, 20), QPoint(300, 100)), lightBlue) > 0,
                 printed); // column 7
        // Opening the table late prints the present column alone; the columns passed while it was
        // closed stay empty.
        QCOMPARE(countIn(table, QRect(QPoint(30, 20), QPoint(265, 100)), lightBlue), 0);
        QCOMPARE(countIn(table, QRect(QPoint(306, 20), QPoint(table.width() - 1, 100)), lightBlue),
                 0);
        if (!printed) {
            click(w().susumu()); // to x = 8
            QVERIFY(countIn(table, QRect(QPoint(305, 20), QPoint(335, 100)), lightBlue) > 0);
        }
        toggle(w().check3());
        QCOMPARE(w().heightTwips(), 8700);
    }

    void tableFollowsTheSteps() {
        dropInto(PieceKind::Triangle, 0);
        toggle(w().check3());
        // Taken with the column of x = 0 printed. Going back over x = 1 has to restore this
        // picture to the pixel.
        const QImage atZero = toQImage(w().hyo.surface().image());
        steps(2); // x = 1 printed
        QVERIFY(countIn(w().hyo.surface(), QRect(QPoint(63, 72), QPoint(90, 95)), lightBlue) > 0);
        click(w().modoru()); // leaves x = 1: erased
        click(w().modoru()); // leaves 0.5: nothing
        QCOMPARE(toQImage(w().hyo.surface().image()), atZero);
    }

    void graphToggledOffAndOn() {
        dropInto(PieceKind::Square, 0);
        toggle(w().check2());
        QCOMPARE(w().widthTwips(), 15700);
        steps(4); // x = 2
        toggle(w().check2());
        QCOMPARE(w().widthTwips(), 9700);
        steps(6); // x = 5, nothing plotted
        // The pen stays at x = 2, which is 35 + 42 = 77, while the graph is closed.
        QCOMPARE(form->pen().x, 35.0 + 21 * 2);
        const QImage before = toQImage(w().gamen.surface().image());
        toggle(w().check2());
        QCOMPARE(toQImage(w().gamen.surface().image()), before);
        // The graph falls 5.25 px per cm² from 465, so the segment runs from (77, 412.5), 10 cm²,
        // to (150.5, 333.75), 25 cm². Its middle is about (114, 373).
        click(w().susumu()); // one straight segment from x = 2 to x = 5.5
        QCOMPARE(form->pen().x, 35.0 + 21 * 5.5);
        QCOMPARE(form->pen().y, qint16(334)); // 25 cm²: 333.75
        // Half-way along the straight segment, well off the curve y = 5x it skipped.
        QCOMPARE(w().gamen.surface().pixel(114, 373), lightBlue);
        // Here the skipped curve would pass: x = 114 is about 3.76 cm, so 18.8 cm² and 465 - 98.8,
        // about 366.
        QVERIFY(w().gamen.surface().pixel(114, 366) != lightBlue);
    }

    void distanceMarkerBox() {
        steps(10);
        toggle(w().check4()); // cleared: off the board at once
        QCOMPARE(w().kokubanItems.distanceMarker.y1(), 800.0);
        // Steps must not bring a switched-off marker back.
        steps(2);
        QCOMPARE(w().kokubanItems.distanceMarker.y1(), 800.0);
        toggle(w().check4()); // set: from B to P at once
        QCOMPARE(w().kokubanItems.distanceMarker.x1(), 310.0);
        QCOMPARE(w().kokubanItems.distanceMarker.y1(), 270.0);
        // After 12 steps P is at 310 - 108 = 202; the marker must reach there without waiting for
        // the next step.
        QCOMPARE(w().kokubanItems.distanceMarker.x2(), double(window::pX(s())));
        click(w().command2());
        QCOMPARE(w().kokubanItems.distanceMarker.x2(), 310.0);
    }

    void gridToggle() {
        dropInto(PieceKind::Square, 0);
        // Six steps put the square at 256..346, so x = 280 lies in its white part, and y = 216 is
        // a row of the grid.
        steps(6);
        toggle(w().check1());
        QCOMPARE(board().pixel(280, 216), raster::Rgb(0x000000)); // over the piece
        toggle(w().check1());
        // Clearing the box has to repaint the figure as well as the ground, since the grid line
        // ran across both.
        QCOMPARE(board().pixel(280, 216), white);
        QCOMPARE(board().pixel(40, 216), green);
    }

    void pauseFromTheSpeedText_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<qint64>("ms");
        // The pause is five times the speed in ms, with halves going to the even number: 2.5 gives
        // 12.5 and so 12, 2.7 gives 13.5 and so 14.
        QTest::newRow("listed") << "20" << qint64(100);
        QTest::newRow("half to even") << "2.5" << qint64(12);
        QTest::newRow("2.7") << "2.7" << qint64(14);
        // Zero, negative and unreadable texts all mean no pause.
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("negative") << "-3" << qint64(0);
        QTest::newRow("not a number") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        // Results above the 32-bit maximum are held at it. 429496730 * 5 = 2147483650 is just 3
        // over 2147483647.
        QTest::newRow("too large") << "1e400" << qint64(std::numeric_limits<qint32>::max());
        QTest::newRow("just too large")
            << "429496730" << qint64(std::numeric_limits<qint32>::max());
    }
    void pauseFromTheSpeedText() {
        QFETCH(QString, speed);
        QFETCH(qint64, ms);
        QCOMPARE(commands::Form1::pauseMs(speed.toStdString()), ms);
    }

    void automaticRunToTheEnd() {
        dropInto(PieceKind::Square, 1);
        // A pause of 1 ms a step.
        w().combo1().setText("0.2");
        bool duringRun = false;
        // Set before the click on jidou, because that click does not return until the run is over.
        // The timer fires while the run handles events, when tomeru must be the one enabled button
        // of those checked.
        QTimer::singleShot(0, [&] {
            duringRun = form->running() && w().tomeru().enabled() && !w().susumu().enabled() &&
                        !w().modoru().enabled() && !w().command1().enabled() &&
                        !w().jidou().enabled();
        });
        click(w().jidou());
        QVERIFY(duringRun);
        QCOMPARE(window::pX(s()), window::endX);
        QCOMPARE(s().areaTable[model::lastStep], 25 * 40);
        QVERIFY(w().susumu().enabled() && w().modoru().enabled() && w().command1().enabled());
        QVERIFY(w().jidou().enabled() && !w().tomeru().enabled());
        // The stop request must be clear after a run, or it could carry over into the next one.
        QCOMPARE(s().stopRequested, qint16(0));
    }

    void stopCutsThePauseShort() {
        w().combo1().setText("100000"); // a pause of more than eight minutes
        QTimer::singleShot(20, [&] { click(w().tomeru()); });
        click(w().jidou());
        // The run steps first and pauses afterwards, so exactly one step is made, to 310 - 9. The
        // stop must end the 500 s pause at once and add no further step.
        QCOMPARE(window::pX(s()), 301);
        QVERIFY(!form->running());
        QVERIFY(w().jidou().enabled() && w().susumu().enabled() && !w().tomeru().enabled());
        QCOMPARE(s().stopRequested, qint16(0));
    }

    // Started at the end, a run begins again from the initial screen: the cells are emptied, so
    // every area it builds is 0, and P still travels the whole way.
    void runAtTheEndStartsAfresh() {
        dropInto(PieceKind::Square, 0);
        steps(model::lastStep);
        w().combo1().setText("0");
        click(w().jidou());
        QCOMPARE(window::pX(s()), window::endX);
        for (PieceKind c : s().cells)
            QCOMPARE(c, PieceKind::Empty);
        for (model::Area a : s().areaTable)
            QCOMPARE(a, 0);
    }

    void runFromTheMiddle() {
        dropInto(PieceKind::Square, 0);
        steps(14);
        // Entry 20 lies ahead of step 14, so the run passes it on its way to the end.
        s().areaTable[20] = 12345; // would be overwritten by a rebuild
        w().combo1().setText("0");
        click(w().jidou());
        QCOMPARE(window::pX(s()), window::endX);
        QCOMPARE(s().areaTable[20], 12345);
    }

    void dropDuringARun() {
        w().combo1().setText("2"); // 10 ms
        bool stopEnabledAfterDrop = false;
        // At 10 ms a step, 35 ms falls early in a run of 30 steps, so the drop meets a moving
        // figure.
        QTimer::singleShot(35, [&] {
            dropInto(PieceKind::Square, 0);
            // Read inside the timer call, before the run can take its next step. The drop has put
            // P back at B, but the run is still on.
            stopEnabledAfterDrop = w().tomeru().enabled() && window::pX(s()) == 310;
        });
        click(w().jidou());
        QVERIFY(stopEnabledAfterDrop);
        // The run carries on from B with the new piece instead of ending at the drop.
        QCOMPARE(window::pX(s()), window::endX);
        QCOMPARE(s().cells[0], PieceKind::Square);
        QCOMPARE(s().areaTable[model::lastStep], 25 * 40); // rebuilt from the new cells
        QVERIFY(!w().tomeru().enabled());
    }

    void togglesAndResetsDuringARun() {
        dropInto(PieceKind::Triangle, 0);
        w().combo1().setText("2");
        int stopsAfterReset = 0;
        // Opens the graph, turns the grid on and resets, all between two steps of the run.
        QTimer::singleShot(25, [&] {
            toggle(w().check2());
            toggle(w().check1());
            click(w().command2());
            stopsAfterReset = w().tomeru().enabled();
            w().combo1().setText("0.4");
        });
        click(w().jidou());
        QCOMPARE(stopsAfterReset, 1);
        QCOMPARE(window::pX(s()), window::endX);
        // The pen has followed the run to x = 15, at 35 + 315 = 350, although the graph was opened
        // and reset under way.
        QCOMPARE(form->pen().x, 35.0 + 21 * 15);
        // x = 22 is a grid line left of the figure, which ends at 40, so no piece can cover it.
        QCOMPARE(board().pixel(22, 200), raster::Rgb(0x000000));
    }

    void endDuringARunStopsStepping() {
        w().combo1().setText("1");
        int pxAtEnd = 0;
        QTimer::singleShot(30, [&] {
            click(w().end());
            // Noted right after the click on end. If the timer never fired, this would stay 0 and
            // the comparison below would fail.
            pxAtEnd = window::pX(s());
        });
        click(w().jidou());
        QCOMPARE(window::pX(s()), pxAtEnd);
        // P must not have reached 40, or the run would have ended by itself and the test would
        // show nothing about end.
        QVERIFY(window::pX(s()) > 40);
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
