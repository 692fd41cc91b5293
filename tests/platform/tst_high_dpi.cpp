// The boxes at device pixel ratios above 1: the same picture in logical pixels, drawn finer.
#include "blackboard/figure.h"
#include "commands/form1.h"
#include "platform/qt/fonts.h"
#include "support/board.h"
#include "support/images.h"
#include "support/lesson.h"

#include <QTest>

#include <array>
#include <functional>
#include <memory>

using model::PieceKind;

namespace {

using Cells = std::array<PieceKind, 3>;

constexpr raster::Rgb white = 0xFFFFFF, grey = 0xC0C0C0, green = 0x008000, lightYellow = 0xFFFF00;

raster::Rgb rgb(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// Where the picture at ratio 1 is of one colour for two pixels around, every device pixel of
// the finer image must have that colour: outlines and glyphs may be drawn finer, but nothing
// moves, no fill leaks and no fill falls short. Gives the first fault, or an empty text.
QString fault(const QImage& plain, const QImage& fine, double ratio) {
    for (int y = 0; y < fine.height(); ++y) {
        for (int x = 0; x < fine.width(); ++x) {
            const int lx = static_cast<int>(x / ratio), ly = static_cast<int>(y / ratio);
            if (lx < 2 || ly < 2 || lx >= plain.width() - 2 || ly >= plain.height() - 2)
                continue;
            const raster::Rgb want = rgb(plain, lx, ly);
            bool uniform = true;
            for (int dy = -2; dy <= 2 && uniform; ++dy)
                for (int dx = -2; dx <= 2 && uniform; ++dx)
                    uniform = rgb(plain, lx + dx, ly + dy) == want;
            if (uniform && rgb(fine, x, y) != want)
                return QString("device (%1, %2), logical (%3, %4): %5, not %6")
                    .arg(x)
                    .arg(y)
                    .arg(lx)
                    .arg(ly)
                    .arg(rgb(fine, x, y), 6, 16, QChar('0'))
                    .arg(want, 6, 16, QChar('0'));
        }
    }
    return {};
}

// Every colour of an image, which for a crisp picture are only the colours drawn with.
QSet<raster::Rgb> colours(const QImage& img) {
    QSet<raster::Rgb> found;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            found.insert(rgb(img, x, y));
    return found;
}

const Cells mixed = {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::Square};
const Cells others = {PieceKind::HalfSquare, PieceKind::Square, PieceKind::QuarterDisc};

} // namespace

Q_DECLARE_METATYPE(Cells)

class TestHighDpi : public QObject {
    Q_OBJECT

    static QImage figure(double ratio, const Cells& cells, int left, bool grid) {
        platform::qt::Form1Window w;
        raster::Surface& board = boardAfterADrop(w, ratio);
        w.check1().setValue(grid ? 1 : 0);
        model::LessonState s;
        s.cells = cells;
        blackboard::drawFigure(s, w.kokuban.surface(), w.check1().isSet(),
                               static_cast<std::int16_t>(left));
        if (grid)
            blackboard::drawGrid(board);
        return toQImage(board.image());
    }

    // A lesson with every view on, at a ratio, after some steps.
    static void startLesson(DesktopLesson& form, double ratio, const Cells& cells) {
        platform::qt::Form1Window& w = form.window();
        for (raster::Picture* box : boxesOf(w))
            box->surface().setDevicePixelRatio(ratio);
        w.kokuban.surface().setForeColor(lightYellow);
        w.check1().setValue(1);
        w.check2().setValue(1);
        w.check3().setValue(1);
        form.showInitialScreen();
        form.state().cells = cells;
        form.command2Click();
        for (int i = 0; i < 14; ++i)
            form.susumuClick();
    }
    static std::array<raster::Picture*, 3> boxesOf(platform::qt::Form1Window& w) {
        return {&w.kokuban, &w.hyo, &w.gamen};
    }
    static std::array<QImage, 3> shown(platform::qt::Form1Window& w) {
        const auto boxes = boxesOf(w);
        return {toQImage(boxes[0]->composed()), toQImage(boxes[1]->composed()),
                toQImage(boxes[2]->composed())};
    }

    // The three boxes as shown after some steps of a lesson with every view on.
    static std::array<QImage, 3> lesson(double ratio, const Cells& cells) {
        DesktopLesson form;
        startLesson(form, ratio, cells);
        return shown(form.window());
    }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }

    void figureInLogicalPixels_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("grid");
        for (double ratio : {1.5, 2.0})
            for (int left : {310, 301, 265, 229, 220, 130, 40}) {
                QTest::addRow("%.1f, mixed at %d", ratio, left) << ratio << mixed << left << false;
                QTest::addRow("%.1f, others at %d, grid", ratio, left)
                    << ratio << others << left << true;
            }
    }
    void figureInLogicalPixels() {
        QFETCH(double, ratio);
        QFETCH(Cells, cells);
        QFETCH(int, left);
        QFETCH(bool, grid);
        const QImage plain = figure(1.0, cells, left, grid);
        const QImage fine = figure(ratio, cells, left, grid);
        QCOMPARE(fine.size(), (QSizeF(plain.size()) * ratio).toSize());
        const QString f = fault(plain, fine, ratio);
        QVERIFY2(f.isEmpty(), qPrintable(f));
    }

    // The split at the gate and the seeds, read back in logical pixels.
    void twoToneSplit_data() {
        QTest::addColumn<double>("ratio");
        for (double ratio : {1.0, 1.5, 2.0})
            QTest::addRow("%.1f", ratio) << ratio;
    }
    void twoToneSplit() {
        QFETCH(double, ratio);
        platform::qt::Form1Window w;
        raster::Surface& board = boardAfterADrop(w, ratio);
        model::LessonState s;
        s.cells = {PieceKind::Square, PieceKind::Square, PieceKind::Empty};
        blackboard::drawFigure(s, w.kokuban.surface(), w.check1().isSet(), 247);
        QCOMPARE(board.pixel(252, 268), white); // seed of the passed part
        QCOMPARE(board.pixel(306, 200), white);
        QCOMPARE(board.pixel(314, 200), grey);
        QCOMPARE(board.pixel(332, 268), grey); // seed of the part inside
        QCOMPARE(board.pixel(420, 200), grey); // the second square
        QCOMPARE(board.pixel(200, 200), green);
        QCOMPARE(board.pixel(430, 200), green);
        QCOMPARE(board.pixel(310, 225), lightYellow); // the gate
    }

    void panelsInLogicalPixels_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<Cells>("cells");
        QTest::newRow("1.5, mixed") << 1.5 << mixed;
        QTest::newRow("2, others") << 2.0 << others;
    }
    void panelsInLogicalPixels() {
        QFETCH(double, ratio);
        QFETCH(Cells, cells);
        const auto plain = lesson(1.0, cells);
        const auto fine = lesson(ratio, cells);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            QCOMPARE(fine[i].size(), (QSizeF(plain[i].size()) * ratio).toSize());
            const QString f = fault(plain[i], fine[i], ratio);
            QVERIFY2(f.isEmpty(), qPrintable(QString("box %1: %2").arg(i).arg(f)));
        }
    }

    // Nothing is smoothed: at twice the pixels the graph and the table hold only the colours
    // they were drawn in.
    void crispAtTwice() {
        const auto boxes = lesson(2.0, mixed);
        const QSet<raster::Rgb> graph = {0xFFFFC0, 0x008000, 0x000000, 0x0000FF};
        QCOMPARE(colours(boxes[2]), graph);
        const QSet<raster::Rgb> table = {0xC0FFC0, 0x000000, 0x0000FF};
        QCOMPARE(colours(boxes[1]), table);
    }

    // A box moved to a screen of another ratio keeps its picture until it is drawn again.
    void rescaleKeepsThePicture_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("1 to 2") << 1.0 << 2.0;
        QTest::newRow("2 to 1.5") << 2.0 << 1.5;
        QTest::newRow("1.5 to 1") << 1.5 << 1.0;
    }
    void rescaleKeepsThePicture() {
        QFETCH(double, from);
        QFETCH(double, to);
        platform::qt::Form1Window w;
        raster::Surface& board = boardAfterADrop(w, from);
        model::LessonState s;
        s.cells = mixed;
        blackboard::drawFigure(s, w.kokuban.surface(), w.check1().isSet(), 265);
        const QImage before = toQImage(board.image());
        board.rescale(to);
        QCOMPARE(board.devicePixelRatio(), to);
        QCOMPARE(toQImage(board.image()).size(),
                 (QSizeF(board.width(), board.height()) * to).toSize());
        for (const QPoint& p : {QPoint(270, 268), QPoint(306, 200), QPoint(320, 268),
                                QPoint(400, 260), QPoint(100, 100), QPoint(500, 200)})
            QCOMPARE(board.pixel(p.x(), p.y()),
                     rgb(before, static_cast<int>(p.x() * from), static_cast<int>(p.y() * from)));
        // The next drawing is at the new ratio throughout.
        blackboard::drawFigure(s, w.kokuban.surface(), w.check1().isSet(), 256);
        const QString f = fault(figure(1.0, mixed, 256, false), toQImage(board.image()), to);
        QVERIFY2(f.isEmpty(), qPrintable(f));
    }

    // A lesson left open all day, never reset, and then moved to a screen of another ratio:
    // every box shows what a lesson drawn at that ratio from the start shows, and what each
    // keeps to draw again does not grow with the lesson's length.
    void longLessonRescaled_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("1 to 1.5") << 1.0 << 1.5;
        QTest::newRow("1.25 to 1") << 1.25 << 1.0;
    }
    void longLessonRescaled() {
        QFETCH(double, from);
        QFETCH(double, to);
        DesktopLesson fresh;
        startLesson(fresh, to, mixed);
        fresh.susumuClick();
        fresh.modoruClick();
        DesktopLesson form;
        startLesson(form, from, mixed);
        std::array<std::size_t, 3> kept{};
        // Past a hundred thousand drawing calls on the graph without a Cls.
        for (int pair = 0; pair < 25001; ++pair) {
            form.susumuClick();
            form.modoruClick();
            if (pair == 0)
                for (int i = 0; i < 3; ++i)
                    kept[i] = boxesOf(form.window())[i]->surface().keptCalls();
        }
        for (int i = 0; i < 3; ++i) {
            raster::Surface& s = boxesOf(form.window())[i]->surface();
            QCOMPARE(s.keptCalls(), kept[i]);
            s.rescale(to);
        }
        const auto want = shown(fresh.window());
        const auto got = shown(form.window());
        for (int i = 0; i < 3; ++i)
            QVERIFY2(got[i] == want[i], qPrintable(QString("box %1").arg(i)));
    }
};

QTEST_MAIN(TestHighDpi)
#include "tst_high_dpi.moc"
