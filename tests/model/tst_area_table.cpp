// The swept-area table: known slides, exactness for every filling of the cells, the x lookups.
#include "model/area_table.h"
#include "window/pieces.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using model::PieceKind;
using Cells = std::array<PieceKind, model::cellCount>;
Q_DECLARE_METATYPE(Cells)

namespace {

// Area at a whole or half x, read from the table; 0 when x has no entry.
model::Area areaAt(const model::LessonState& s, double x) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    const int k = model::entryIndex(x);
    return k < 0 ? 0 : s.areaTable[static_cast<std::size_t>(k)];
}

constexpr auto E = PieceKind::Empty;
constexpr auto D = PieceKind::QuarterDisc;
constexpr auto T = PieceKind::Triangle;
constexpr auto H = PieceKind::HalfSquare;
constexpr auto S = PieceKind::Square;

const char* kindName(PieceKind k) {
    return window::piece(k).name;
}

// Gives a state with both tables filled for one choice of cells. The disc table and the cells are
// set first, so they are in place when buildAreaTable runs.
model::LessonState builtState(const Cells& cells) {
    model::LessonState s;
    model::fillDiscTable(s);
    s.cells = cells;
    model::buildAreaTable(s);
    return s;
}

// Exact passed area of one piece after m of its steps, in 1/40 cm², from its shape:
// tenths for the disc and the square, eighths for the triangle and the half square.
int passedUnits(PieceKind kind, int m) {
    switch (kind) {
    case PieceKind::QuarterDisc:
        // A tenth of a cm² is 4 units. The full disc is expected at 198 tenths below, which makes
        // 792 units.
        return 4 * model::discTableTenths[static_cast<std::size_t>(m)];
    case PieceKind::Square:
        return 4 * (25 * m); // 2.5 m cm²
    case PieceKind::Triangle:
        // One step passes 1/8 cm², which is 5 units. Tenths alone could not hold it, hence the
        // finer unit; all 10 steps give 500 units, or 12.5 cm².
        return 5 * (m * m); // (m/2)²/2 cm²
    case PieceKind::HalfSquare:
        return 5 * (10 * m); // 1.25 m cm²
    case PieceKind::Empty:
        break;
    }
    return 0;
}

// Adds up the cells, each with its own share of the k steps, clamped to 0..10. For Triangle,
// Square, QuarterDisc and k = 13 the shares are 10, 3 and 0, so the sum is 500 + 300 + 0 = 800
// units, or 20 cm².
int expectedUnits(const Cells& cells, int k) {
    int units = 0;
    for (int i = 0; i < model::cellCount; ++i)
        units += passedUnits(cells[i], std::clamp(k - 10 * i, 0, 10));
    return units;
}

} // namespace

class TestAreaTable : public QObject {
    Q_OBJECT

  private slots:
    void knownSlides_data();
    void knownSlides();
    void everyFilling_data();
    void everyFilling();
    void lookups_data();
    void lookups();
};

void TestAreaTable::knownSlides_data() {
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QList<int>>("tenthsAtWholeX"); // y at x = 0..15, in tenths of cm²

    // The triangle brings 12.5 cm² by x = 5, the square 5 cm² for each further cm up to 37.5 at x
    // = 10, and the disc its 19.8, which ends the row at 573 tenths.
    QTest::newRow("Triangle, Square, QuarterDisc")
        << Cells{T, S, D}
        << QList<int>{0, 5, 20, 45, 80, 125, 175, 225, 275, 325, 375, 396, 432, 475, 523, 573};
    QTest::newRow("three Squares: 5x")
        << Cells{S, S, S}
        << QList<int>{0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750};
    QTest::newRow("three Empty") << Cells{E, E, E} << QList<int>(16, 0);
    QTest::newRow("Triangle in cell 1: (x-5)^2/2")
        << Cells{E, T, E}
        << QList<int>{0, 0, 0, 0, 0, 0, 5, 20, 45, 80, 125, 125, 125, 125, 125, 125};
    QTest::newRow("QuarterDisc in cell 0")
        << Cells{D, E, E}
        << QList<int>{0, 21, 57, 100, 148, 198, 198, 198, 198, 198, 198, 198, 198, 198, 198, 198};
    QTest::newRow("Square, QuarterDisc")
        << Cells{S, D, E}
        << QList<int>{0, 50, 100, 150, 200, 250, 271, 307, 350, 398, 448, 448, 448, 448, 448, 448};
}

// The table counts in 1/40 cm², so the expected tenths are multiplied by 4: 175 tenths at x = 6 in
// the first row stand for 700.
void TestAreaTable::knownSlides() {
    QFETCH(Cells, cells);
    QFETCH(QList<int>, tenthsAtWholeX);

    const model::LessonState s = builtState(cells);
    for (int x = 0; x <= 15; ++x)
        QCOMPARE(areaAt(s, x), 4 * tenthsAtWholeX[x]);
}

// One row for every ordered choice of three kinds. The casts count on the kinds being numbered
// from 0 without gaps, in step with window::pieces.
void TestAreaTable::everyFilling_data() {
    QTest::addColumn<Cells>("cells");
    const std::size_t kinds = window::pieces.size();
    for (std::size_t a = 0; a < kinds; ++a)
        for (std::size_t b = 0; b < kinds; ++b)
            for (std::size_t c = 0; c < kinds; ++c)
                QTest::addRow("%s, %s, %s", kindName(PieceKind(a)), kindName(PieceKind(b)),
                              kindName(PieceKind(c)))
                    << Cells{PieceKind(a), PieceKind(b), PieceKind(c)};
}

void TestAreaTable::everyFilling() {
    QFETCH(Cells, cells);

    const model::LessonState s = builtState(cells);
    for (int k = 0; k < model::positionCount; ++k) {
        QCOMPARE(s.areaTable[k], expectedUnits(cells, k));
        // An even k is a whole x, where the area has to be a whole number of tenths, so a multiple
        // of 4 units. The triangle shows why it holds: m = 2 gives 5 * 4 = 20 units, while m = 1
        // gives 5.
        if (k % 2 == 0)
            QVERIFY2(s.areaTable[k] % 4 == 0, "a whole-x area needs more than one decimal");
        // Equal neighbours are allowed because an Empty cell adds nothing.
        if (k > 0)
            QVERIFY(s.areaTable[k] >= s.areaTable[k - 1]);
    }
    // At entries 10, 20 and 30 a cell has just been passed in full, so the table must equal the
    // sum of whole pieces so far.
    int wholeAreas = 0;
    for (int i = 0; i < model::cellCount; ++i) {
        wholeAreas += passedUnits(cells[i], 10);
        QCOMPARE(s.areaTable[10 * (i + 1)], wholeAreas);
    }

    // A second build on a filled state has to overwrite the old entries; adding to them would show
    // up here as a difference.
    model::LessonState again = s;
    model::buildAreaTable(again);
    QCOMPARE(again.areaTable, s.areaTable);
}

void TestAreaTable::lookups_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("index"); // -1: no entry

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("0") << 0.0 << 0;
    // Negative zero compares equal to 0, so it finds entry 0 although its sign bit is set.
    QTest::newRow("-0") << -0.0 << 0;
    const double step = 1.0 / model::stepsPerCm, end = model::cellCm * model::cellCount;
    QTest::newRow("one step") << step << 1;
    QTest::newRow("7") << 7.0 << 7 * model::stepsPerCm;
    QTest::newRow("a step before the end") << end - step << model::lastStep - 1;
    QTest::newRow("15") << end << model::lastStep;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << -1;
    QTest::newRow("inf") << inf << -1;
    QTest::newRow("-inf") << -inf << -1;
    QTest::newRow("a step before B") << -step << -1;
    QTest::newRow("a step beyond the end") << end + step << -1;
    QTest::newRow("16") << 16.0 << -1;
    // Between two entries there is no rounding to the nearer one: the lookup reports no entry.
    QTest::newRow("half a step") << step / 2 << -1;
    QTest::newRow("tiny") << 1e-300 << -1;
    // Converting a double this large to int is undefined in C++, so the range has to be checked
    // before any conversion.
    QTest::newRow("1e300") << 1e300 << -1;
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << -1;
    QTest::newRow("-largest double") << -std::numeric_limits<double>::max() << -1;
}

void TestAreaTable::lookups() {
    QFETCH(double, x);
    QFETCH(int, index);

    const model::LessonState s = builtState(Cells{S, S, S});
    QCOMPARE(model::hasEntry(x), index >= 0);
    QCOMPARE(model::entryIndex(x), index);
    // The index is used on the table only when it is not negative; for the other rows areaAt has
    // to give 0.
    QCOMPARE(areaAt(s, x), index >= 0 ? s.areaTable[index] : 0);
}

QTEST_APPLESS_MAIN(TestAreaTable)
#include "tst_area_table.moc"
