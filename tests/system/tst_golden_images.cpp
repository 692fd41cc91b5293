// Golden images: hashes of the blackboard and both panels, so faster drawing changes no pixel.
#include "blackboard/figure.h"
#include "commands/form1.h"
#include "platform/qt/fonts.h"
#include "support/board.h"
#include "support/images.h"
#include "support/lesson.h"
#include "window/board.h"

#include <QApplication>
#include <QTest>

#include <array>
#include <cstdint>

using model::PieceKind;

namespace {

using Cells = std::array<PieceKind, 3>;

constexpr raster::Rgb lightYellow = 0xFFFF00;

// FNV-1a over the size and the colour of every device pixel, row by row.
class ImageHash {
  public:
    void add(const QImage& img) {
        mix(static_cast<std::uint32_t>(img.width()));
        mix(static_cast<std::uint32_t>(img.height()));
        for (int y = 0; y < img.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                mix(line[x] & 0xFFFFFF);
        }
    }
    quint64 value() const { return h_; }

  private:
    void mix(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h_ ^= (v >> (8 * i)) & 0xFF;
            h_ *= 0x100000001B3ull;
        }
    }
    quint64 h_ = 0xCBF29CE484222325ull;
};

QString hex(quint64 v) {
    return QStringLiteral("0x%1").arg(v, 16, 16, QLatin1Char('0'));
}

const Cells mixed = {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::Square};
const Cells others = {PieceKind::HalfSquare, PieceKind::QuarterDisc, PieceKind::Triangle};
const Cells gaps = {PieceKind::Triangle, PieceKind::Empty, PieceKind::HalfSquare};

// A lesson on boxes kept at the ratio, with 表 set and the cells filled as after a drop.
void startLesson(DesktopLesson& form, double ratio, const Cells& cells) {
    platform::qt::Form1Window& w = form.window();
    for (raster::Picture* box : {&w.kokuban, &w.hyo, &w.gamen})
        box->surface().setDevicePixelRatio(ratio);
    w.kokuban.surface().setForeColor(lightYellow);
    w.check3().setValue(1);
    form.showInitialScreen();
    form.state().cells = cells;
    form.command2Click();
}

} // namespace

Q_DECLARE_METATYPE(Cells)

class TestGoldenImages : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }

    // Every position a step can reach, with the grid under and over the pieces as a step draws it.
    void figureAtEveryStep_data() {
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<quint64>("hash");
        QTest::newRow("mixed") << mixed << false << 1.0 << quint64{0xf29d89777d8d299bu};
        QTest::newRow("mixed, grid") << mixed << true << 1.0 << quint64{0xa6c38bba67b3a041u};
        QTest::newRow("others, grid") << others << true << 1.0 << quint64{0xc6866ddd5786c789u};
        QTest::newRow("gaps") << gaps << false << 1.0 << quint64{0x4758aa6154aa7d4fu};
        QTest::newRow("mixed, grid, 1.5") << mixed << true << 1.5 << quint64{0x6305b9f1a381a834u};
        QTest::newRow("others, 2") << others << false << 2.0 << quint64{0xda71cf81ee6f4ca9u};
        QTest::newRow("gaps, grid, 2") << gaps << true << 2.0 << quint64{0xfb5d862fc68da51bu};
    }
    void figureAtEveryStep() {
        QFETCH(Cells, cells);
        QFETCH(bool, grid);
        QFETCH(double, ratio);
        QFETCH(quint64, hash);
        platform::qt::Form1Window w;
        raster::Surface& board = boardAfterADrop(w, ratio);
        w.check1().setValue(grid ? 1 : 0);
        model::LessonState s;
        s.cells = cells;
        ImageHash h;
        for (int left = window::gateX; left >= window::endX; left -= window::stepPx) {
            blackboard::drawFigure(s, w.kokuban.surface(), w.check1().isSet(),
                                   static_cast<std::int16_t>(left));
            if (grid)
                blackboard::drawGrid(board);
            h.add(toQImage(board.image()));
        }
        QCOMPARE(hex(h.value()), hex(hash));
    }

    // A lesson with every view on: thirty steps out, three back, a reset; after each press the
    // three images as they stand.
    void lessonWithEveryView_data() {
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<quint64>("hash");
        QTest::newRow("mixed") << mixed << 1.0 << quint64{0x07cdcd70397c027bu};
        QTest::newRow("others") << others << 1.0 << quint64{0x7541af370716a159u};
        QTest::newRow("mixed, 1.5") << mixed << 1.5 << quint64{0x92d6c64c1f468926u};
        QTest::newRow("gaps, 2") << gaps << 2.0 << quint64{0xd57acaadf966ec96u};
    }
    void lessonWithEveryView() {
        QFETCH(Cells, cells);
        QFETCH(double, ratio);
        QFETCH(quint64, hash);
        DesktopLesson form;
        platform::qt::Form1Window& w = form.window();
        w.check1().setValue(1);
        w.check2().setValue(1);
        startLesson(form, ratio, cells);
        ImageHash h;
        const auto press = [&](void (commands::Form1::*handler)()) {
            (form.*handler)();
            for (raster::Picture* box : {&w.kokuban, &w.hyo, &w.gamen})
                h.add(toQImage(box->surface().image()));
        };
        for (int i = 0; i < 30; ++i)
            press(&commands::Form1::susumuClick);
        for (int i = 0; i < 3; ++i)
            press(&commands::Form1::modoruClick);
        press(&commands::Form1::command2Click);
        QCOMPARE(hex(h.value()), hex(hash));
    }
    // What the boxes show, overlay controls included, along a lesson with the marker, at the
    // ratios of a plain screen and of a projector at 200 %.
    void composedBoxes_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<quint64>("hash");
        QTest::newRow("1") << 1.0 << quint64{0x59b93fec8e157912u};
        QTest::newRow("2") << 2.0 << quint64{0xb656b9e6c81929c2u};
    }
    void composedBoxes() {
        QFETCH(double, ratio);
        QFETCH(quint64, hash);
        DesktopLesson form;
        platform::qt::Form1Window& w = form.window();
        startLesson(form, ratio, mixed);
        ImageHash h;
        for (int i = 0; i < 12; ++i) {
            form.susumuClick();
            for (raster::Picture* box : {&w.kokuban, &w.hyo, &w.gamen})
                h.add(toQImage(box->composed()));
        }
        QCOMPARE(hex(h.value()), hex(hash));
    }
};

QTEST_MAIN(TestGoldenImages)
#include "tst_golden_images.moc"
