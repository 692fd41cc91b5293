// The table panel's columns in hyo's image: places, sizes, the cut of y, erasing, bad readouts.
#include "model/area_table.h"
#include "model/motion.h"
#include "panels/table_panel.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form1_window.h"
#include "support/glyphs.h"
#include "support/images.h"
#include "support/window_test.h"
#include "window/form1_design.h"

#include <QFontMetrics>
#include <QTest>

#include <array>
#include <memory>

using model::PieceKind;

namespace {

// Prints and erases columns of the x and y table in hyo's image and compares the result with text
// boxes, with a second surface and with earlier copies of the image. column moves P and hands the
// readout to printTableColumn; other tests type the readout themselves, because the text and not
// P's step decides which column is meant. Columns are 35 px apart and exist for whole x from 0 to
// 15. y is cut to one decimal, and its size and place depend on whether a decimal is left.
constexpr raster::Rgb lightBlue = 0x0000FF, paleGreen = 0xC0FFC0;
// Size of the x row alone. A whole y is printed at 14 points and one with a decimal at 12, so the
// font size changes within a column.
constexpr double xRowPoints = 14.25;

using Cells = std::array<PieceKind, 3>;

// Where a text printed with its top-left at (left, top) puts ink, in the panel's bold font.
QRect textBox(const std::string& text, double points, int left, int top) {
    // The last argument asks for bold, whose glyphs are wider than the regular ones; the box has
    // to be measured with the same weight that is printed.
    const QFontMetrics fm(
        platform::qt::pixelFont(QString::fromUtf8(window::designFamily), points, true));
    return fm.boundingRect(QString::fromStdString(text)).translated(left, top + fm.ascent());
}

// QRect's bottom() and right() are the last row and column inside the box, hence <= in both loops.
// The box is not clipped, so it has to lie within the surface.
int countColour(const raster::Surface& s, const QRect& r, raster::Rgb c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += s.pixel(x, y) == c ? 1 : 0;
    return n;
}

// Finds ink in places where none was expected, which counting inside the boxes cannot show.
int countOutside(const raster::Surface& s, const QRegion& boxes, raster::Rgb c) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += s.pixel(x, y) == c && !boxes.contains(QPoint(x, y)) ? 1 : 0;
    return n;
}

} // namespace

class TestTablePanel : public WindowTest {
    Q_OBJECT

    raster::Surface& hyo() { return w->hyo.surface(); }

    // P at the whole or half x.
    void column(double x, bool erase) {
        // There are two steps to a centimetre, so x 3 is step 6. Halves are exact in a double, and
        // the cast loses nothing.
        moveTo(static_cast<int>(x * model::stepsPerCm));
        panels::printTableColumn(s, w->hyo, w->text1().text(), erase);
    }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }
    void init() { freshWindow(); }
    void cleanup() { closeWindow(); }

    // x n starts at 35 + 35n, and two-digit texts 5 px further left: " 15" is at 555, not 560. A
    // whole y stands at top 70. One with a decimal stands at 72 and further left, " .5" by 7 px
    // and " 12.5" by 10.
    void printsColumnAtItsPlaceAndSize_data() {
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("planted"); // an uncut area put into the table first, or -1
        QTest::addColumn<QString>("xText");
        QTest::addColumn<QPoint>("xAt");
        QTest::addColumn<QString>("yText");
        QTest::addColumn<double>("yPoints");
        QTest::addColumn<QPoint>("yAt");

        const auto E = PieceKind::Empty, D = PieceKind::QuarterDisc, T = PieceKind::Triangle,
                   H = PieceKind::HalfSquare, S = PieceKind::Square;
        QTest::newRow("column 0") << Cells{E, E, E} << 0 << -1 << " 0" << QPoint(35, 25) << " 0"
                                  << 14.0 << QPoint(35, 70);
        QTest::newRow("triangle .5") << Cells{T, E, E} << 1 << -1 << " 1" << QPoint(70, 25) << " .5"
                                     << 12.0 << QPoint(63, 72);
        QTest::newRow("half square 12.5") << Cells{H, E, E} << 5 << -1 << " 5" << QPoint(210, 25)
                                          << " 12.5" << 12.0 << QPoint(200, 72);
        QTest::newRow("squares 75") << Cells{S, S, S} << 15 << -1 << " 15" << QPoint(555, 25)
                                    << " 75" << 14.0 << QPoint(555, 70);
        QTest::newRow("quarter disc 10") << Cells{D, E, E} << 3 << -1 << " 3" << QPoint(140, 25)
                                         << " 10" << 14.0 << QPoint(135, 70);
        QTest::newRow("quarter disc 14.8") << Cells{D, E, E} << 4 << -1 << " 4" << QPoint(175, 25)
                                           << " 14.8" << 12.0 << QPoint(165, 72);
        // Table entries count fortieths of a cm²: 23 is .575. Cutting gives .5 where rounding
        // would give .6.
        QTest::newRow("uncut .575 shows .5") << Cells{T, E, E} << 1 << 23 << " 1" << QPoint(70, 25)
                                             << " .5" << 12.0 << QPoint(63, 72);
        // 403 is 10.075. Once cut no decimal is left, so it has to take the size and place of a
        // whole number.
        QTest::newRow("uncut 10.075 shows 10")
            << Cells{S, E, E} << 2 << 403 << " 2" << QPoint(105, 25) << " 10" << 14.0
            << QPoint(100, 70);
    }
    void printsColumnAtItsPlaceAndSize() {
        QFETCH(Cells, cells);
        QFETCH(int, x);
        QFETCH(int, planted);
        QFETCH(QString, xText);
        QFETCH(QPoint, xAt);
        QFETCH(QString, yText);
        QFETCH(double, yPoints);
        QFETCH(QPoint, yAt);
        fill(cells);
        // Planted after fill, so that filling cannot replace it, and before the print that has to
        // show it.
        if (planted >= 0)
            s.areaTable[static_cast<std::size_t>(model::entryIndex(x))] = planted;

        column(x, false);

        const QRect xBox = textBox(xText.toStdString(), xRowPoints, xAt.x(), xAt.y());
        const QRect yBox = textBox(yText.toStdString(), yPoints, yAt.x(), yAt.y());
        QVERIFY(countColour(hyo(), xBox, lightBlue) > 0);
        QVERIFY(countColour(hyo(), yBox, lightBlue) > 0);
        // Together the two boxes must hold all the blue there is.
        QCOMPARE(countOutside(hyo(), QRegion(xBox).united(yBox), lightBlue), 0);
        QCOMPARE(QString::fromStdString(w->hyo.recordedText()),
                 xText.trimmed() + " " + yText.trimmed());

        // The same glyphs at the same sizes, pixel for pixel.
        raster::Surface expected(hyo().width(), hyo().height(), paleGreen, testGlyphs());
        // Builds the expected picture with the surface's own calls. Position is set before each
        // print, and setFontSize changes the size alone, keeping family and bold for the y row.
        expected.setFont(window::designFamily, true, xRowPoints);
        expected.setForeColor(lightBlue);
        expected.setCurrentX(xAt.x());
        expected.setCurrentY(xAt.y());
        expected.print(xText.toStdString());
        expected.setFontSize(yPoints);
        expected.setCurrentX(yAt.x());
        expected.setCurrentY(yAt.y());
        expected.print(yText.toStdString());
        // Compares the whole image, so the background and any stray pixel count too.
        QCOMPARE(toQImage(hyo().image()), toQImage(expected.image()));
    }

    // Half squares, triangles and squares give whole and decimal y of one and two digits, so
    // every size meets every other; each erase must restore the image before its print.
    void eraseRestoresTheImage_data() {
        // With the cells used here, y is 5 at x 2, 7.5 at 3 and 10 at 4. In the row {3, 4} the
        // erase of column 3 therefore has to go back to 12 points after column 4 was erased at 14.
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("one column") << QList<int>{3};
        QTest::newRow("decimal after whole") << QList<int>{2, 3};
        QTest::newRow("whole after decimal") << QList<int>{3, 4};
        QTest::newRow("from the start") << QList<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("two digits") << QList<int>{8, 9, 10, 11, 12};
        QTest::newRow("far apart") << QList<int>{11, 2, 14};
    }
    void eraseRestoresTheImage() {
        QFETCH(QList<int>, columns);
        fill({PieceKind::HalfSquare, PieceKind::Triangle, PieceKind::Square});
        std::vector<QImage> before;
        for (int x : columns) {
            // Taken before the print, so before[i] holds the columns printed ahead of column i and
            // no others.
            before.push_back(toQImage(hyo().image()).copy());
            column(x, false);
        }
        // Erasing has to run backwards: before[i] matches only once all later columns are gone.
        // For {11, 2, 14}, erasing 14 must leave 11 and 2. The index is signed so that the loop
        // can end below 0.
        for (qsizetype i = columns.size() - 1; i >= 0; --i) {
            column(columns[i], true);
            QVERIFY2(toQImage(hyo().image()) == before[static_cast<std::size_t>(i)],
                     qPrintable(QString("erasing column %1").arg(columns[i])));
        }
    }

    // The last two rows hold however the text is read: refused as a whole it names no column, and
    // its leading number gives 7.5, which is not whole, or 16, which is beyond 15.
    void readoutWithoutColumnChangesNothing_data() {
        QTest::addColumn<QString>("readout");
        QTest::addColumn<bool>("erase");
        QTest::newRow("half x") << " 7.5" << false;
        QTest::newRow("half x, erase") << " 7.5" << true;
        QTest::newRow("beyond 15") << " 16.0" << false;
        QTest::newRow("far beyond") << " 1e300" << false;
        QTest::newRow("negative, erase") << " -1.0" << true;
        QTest::newRow("quarter") << " 0.25" << false;
        QTest::newRow("trailing words") << " 7.5 cm" << false;
        QTest::newRow("number run into letters") << "16cm" << true;
    }
    void readoutWithoutColumnChangesNothing() {
        QFETCH(QString, readout);
        QFETCH(bool, erase);
        fill({PieceKind::Triangle, PieceKind::Square, PieceKind::Square});
        // Leaves a real column in the image, so an erase or a print in the wrong place has
        // something to spoil.
        column(1, false);
        const QImage image = toQImage(hyo().image()).copy();
        const raster::Rgb fore = hyo().foreColor();
        const double size = hyo().fontSize();
        // A copy of the table, to show that a readout without a column does not write to it
        // either.
        const auto table = s.areaTable;

        // Only the text changes; P stays at x 1, whose column must not be printed again or erased.
        w->text1().setText(readout.toStdString());
        panels::printTableColumn(s, w->hyo, w->text1().text(), erase);

        QCOMPARE(toQImage(hyo().image()), image);
        QCOMPARE(hyo().foreColor(), fore);
        QCOMPARE(hyo().fontSize(), size);
        QVERIFY(s.areaTable == table);
    }

    // P is not moved, so the column can come only from the typed text, here without the leading
    // blank and decimal the program writes. Two centimetres of a square are 10 cm², a whole y at
    // (100, 70).
    void typedWholeXPrintsItsColumn() {
        fill({PieceKind::Square, PieceKind::Empty, PieceKind::Empty});
        w->text1().setText("2");
        panels::printTableColumn(s, w->hyo, w->text1().text(), false);
        const QRect yBox = textBox(" 10", 14, 100, 70);
        QVERIFY(countColour(hyo(), yBox, lightBlue) > 0);
    }
};

QTEST_MAIN(TestTablePanel)
#include "tst_table_panel.moc"
