// A class of pupils clicking everything at once: a long seeded stream of random real events on the
// lesson window, inside and outside automatic runs, with the lesson's invariants checked after
// each.
#include "blackboard/tray_outlines.h"
#include "commands/form1.h"
#include "platform/qt/fonts.h"
#include "support/lesson.h"
#include "window/board.h"
#include "window/pieces.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <random>
#include <vector>

using model::PieceKind;

namespace {

constexpr quint64 defaultSeed = 1;
// The number counts single events, those served inside the pauses of automatic runs included.
constexpr long defaultEvents = 100000;

// Replay a failure with TOLVANE_MONKEY_SEED and TOLVANE_MONKEY_EVENTS as printed.
long long envNumber(const char* name, long long fallback) {
    // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0. An unset or unreadable
    // variable leaves ok false and gives the fallback.
    bool ok = false;
    const long long v = qEnvironmentVariable(name).toLongLong(&ok, 0);
    return ok ? v : fallback;
}

// Area of one piece past the gate after h of its half-centimetre strips, in 1/40 cm², from its
// shape: a square gains 5 cm × 0.5 cm a strip, the half piece half of that, the triangle has
// (h/2)²/2 cm².
int pieceArea(PieceKind kind, int h) {
    // Fortieths of a cm² keep each case whole: the triangle's first strip is 0.125 cm², which is
    // 5. A full square comes to 1000, which is 25 cm².
    switch (kind) {
    case PieceKind::Square:
        return 100 * h;
    case PieceKind::HalfSquare:
        return 50 * h;
    case PieceKind::Triangle:
        return 5 * h * h;
    case PieceKind::QuarterDisc:
        // The table's entries are tenths of a cm², hence four fortieths each. This case takes the
        // model's own table as given, while the other shapes are worked out independently.
        return 4 * model::discTableTenths[static_cast<std::size_t>(h)];
    case PieceKind::Empty:
        break;
    }
    return 0;
}

// The pieces pass the gate one after another, ten strips each, so cell i starts after 10 * i
// steps. With k = 14, a square in cell 0 and a triangle in cell 1, the strips are 10, 4 and 0, and
// the sum is 1000 + 80 = 1080.
int exactArea(const std::array<PieceKind, 3>& cells, int k) {
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += pieceArea(cells[static_cast<std::size_t>(i)], std::clamp(k - 10 * i, 0, 10));
    return sum;
}

// A kind doubles as an index into window::pieces, so anything negative or past its end is a
// damaged value.
bool validKind(PieceKind k) {
    return int(k) >= 0 && std::size_t(k) < window::pieces.size();
}

// Ends are compared as exact doubles without a tolerance, so an outline that drifts by a fraction
// of a pixel counts as moved.
struct LineEnds {
    double x1, y1, x2, y2;
    bool operator==(const LineEnds&) const = default;
};

LineEnds endsOf(const raster::OverlayLine* l) {
    return {l->x1(), l->y1(), l->x2(), l->y2()};
}

// Texts the pupils type: numbers, near-numbers, nonsense and nothing.
const std::array<QString, 22> typedTexts = {
    "0",   "5",    "20",   "2.5", "-3", "1e400", "nan", "",    " 7",     "15",  "0.5",
    "1.0", "14.5", "1e-9", "inf", "-0", "3d2",   ".",   "1e+", "999999", "0.2", "１２"};

} // namespace

// Drives one Form1 with random events; every event is followed by the checks.
class Monkey {
  public:
    // The form must still be as it started, with P at B and nothing dragged, because the positions
    // recorded here are the reference for all later checks. The zero-interval timer fires whenever
    // an event loop runs, which is how events get into the pauses of an automatic run. Its lambda
    // holds this, so the object must stay where it was built.
    Monkey(DesktopLesson& form, quint64 seed, long budget)
        : form_(form), w_(form.window()), rng_(seed), seed_(seed), budget_(budget) {
        for (auto* l : allOutlines())
            home_.push_back(endsOf(l));
        labelAtB_ = w_.kokubanItems.pLabel.left();
        dotAtB_ = w_.kokubanItems.pDot.left();
        QObject::connect(&pauseServer_, &QTimer::timeout, [this] { serveRunPause(); });
        pauseServer_.setTimerType(Qt::PreciseTimer);
        pauseServer_.start(0);
    }

    void run() {
        QElapsedTimer clock;
        clock.start();
        // A single pass can use up many events, since those served inside an automatic run advance
        // index_ too. The first failure ends the stream.
        while (index_ < budget_ && failure_.isEmpty()) {
            // Without this reset, a position left over from an earlier run could make the next
            // run's first pause look already served or count as missed.
            pxAfterBurst_ = -1;
            stopClicked_ = false;
            topLevelEvent();
        }
        seconds_ = clock.elapsed() / 1000.0;
    }

    const QString& failure() const { return failure_; }
    QString summary() const {
        return QString(
                   "monkey: seed %1, %2 events in %3 s (%4 events/s), %5 automatic runs, %6 events "
                   "served inside runs' pauses, %7 pauses passed without their events")
            .arg(seed_)
            .arg(index_)
            .arg(seconds_, 0, 'f', 1)
            .arg(seconds_ > 0 ? index_ / seconds_ : 0, 0, 'f', 0)
            .arg(runs_)
            .arg(inRunEvents_)
            .arg(missedPauses_);
    }

  private:
    using Action = void (Monkey::*)();

    // Every kind's tray outline, kind after kind.
    std::vector<raster::OverlayLine*> allOutlines() const {
        // The order must stay the same from call to call, because home_ is matched to this list by
        // index. Kind 0 is Empty and has no outline, so the loop starts at 1.
        std::vector<raster::OverlayLine*> out;
        for (std::size_t k = 1; k < window::pieces.size(); ++k)
            for (auto& l : w_.kokubanItems.trayLines(PieceKind(k)))
                out.push_back(&l);
        return out;
    }

    // Both bounds are included. The standard fixes the output of mt19937_64 but not how the
    // distributions use it, so a seed gives the same draws only with the same standard library.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    template <class T, std::size_t N> const T& pick(const std::array<T, N>& a) {
        return a[static_cast<std::size_t>(uniform(0, int(N) - 1))];
    }

    // ---- the events ------------------------------------------------------------------------

    QWindow* window() const { return w_.windowHandle(); }
    QPoint windowPoint(QWidget* widget, QPoint p) const { return widget->mapTo(&w_, p); }
    QPoint boardToWindow(QPoint b) const {
        const int border = window::pictureBorder;
        // The box widget's coordinates start at its outer edge and the board's inside the border,
        // so the border is added here and taken off again in windowToBoard.
        return windowPoint(w_.kokubanBox, b + QPoint(border, border));
    }
    QPoint windowToBoard(QPoint p) const {
        const int border = window::pictureBorder;
        return w_.kokubanBox->mapFrom(&w_, p) - QPoint(border, border);
    }

    // A click goes straight to the control and the event loop does not run after it: the window
    // paints when the stream lets it idle, as after a burst of quick clicks.
    void clickWidget(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Returns whether the button was enabled before the click, so that callers check an effect
    // only where one is due. The state is read first because the click's handler may change it. On
    // a disabled button neither P nor the cells may change.
    bool clickButton(platform::qt::Button& b, const char* name) {
        describe(QString("click %1").arg(QString::fromUtf8(name)));
        const int pxBefore = window::pX(s());
        const auto cellsBefore = s().cells;
        const bool enabled = b.enabled();
        clickWidget(b.widget());
        if (!enabled)
            expect(window::pX(s()) == pxBefore && s().cells == cellsBefore,
                   "a disabled button acted");
        return enabled;
    }

    // After a step that moved P the readout shows x with its leading blank and one decimal.
    void expectReadout(const char* what) {
        // After three steps P has gone 1.5 cm and the text must be " 1.5". Dividing by a double
        // keeps the half centimetres, and QString::number writes a point whatever the locale.
        const QString x =
            QString::number((window::gateX - window::pX(s())) / double(window::pxPerCm), 'f', 1);
        expect(QString::fromStdString(w_.text1().text()) == " " + x, what);
    }

    void clickSusumu() {
        const int before = window::pX(s());
        if (!clickButton(w_.susumu(), "出す"))
            return;
        // At the end of the way the maximum makes the expected place the present one, so a further
        // press must leave P alone.
        expect(window::pX(s()) == std::max(window::endX, before - window::stepPx),
               "出す did not take one step forward");
        // A press that could not move P says nothing about the readout, which may still hold text
        // typed by the stream.
        if (window::pX(s()) != before)
            expectReadout("出す left the readout wrong");
    }
    void clickModoru() {
        const int before = window::pX(s());
        if (!clickButton(w_.modoru(), "戻す"))
            return;
        expect(window::pX(s()) == std::min(window::gateX, before + window::stepPx),
               "戻す did not take one step back");
        if (window::pX(s()) != before)
            expectReadout("戻す left the readout wrong");
    }
    void clickCommand2() {
        const auto cells = s().cells;
        if (!clickButton(w_.command2(), "最初に"))
            return;
        // This button stays enabled during a run, so the check also covers a reset between two
        // automatic steps.
        expect(window::pX(s()) == 310 && s().cells == cells,
               "最初に did not bring P to B with the pieces");
        expectReadout("最初に left the readout wrong");
    }
    void clickCommand1() {
        if (!clickButton(w_.command1(), "初期画面"))
            return;
        // An array of value-initialised kinds is three times Empty, kind 0.
        expect(window::pX(s()) == 310 && s().cells == std::array<PieceKind, 3>{},
               "初期画面 did not empty the frame");
        expectReadout("初期画面 left the readout wrong");
    }
    void clickTomeru() {
        const int before = window::pX(s());
        const auto cells = s().cells;
        const bool reached = clickButton(w_.tomeru(), "ストップ");
        // Outside a burst no run is going on and the button is disabled, so the click must do
        // nothing. Inside one, a click that got through is remembered, because checkButtons then
        // expects 自動 to be enabled again although the run has not yet returned.
        if (burstDepth_ == 0)
            expect(window::pX(s()) == before && s().cells == cells,
                   "ストップ while idle changed the lesson");
        else if (reached)
            stopClicked_ = true;
    }
    // The button may be disabled or, after ストップ, enabled again. In both cases the click must not
    // step P, so the result of clickButton is not needed.
    void clickJidouInRun() {
        const int before = window::pX(s());
        clickButton(w_.jidou(), "自動");
        expect(window::pX(s()) == before, "a second 自動 during a run moved P");
    }

    // 自動 from the top level, after typing a small speed so that its pauses are a few ms.
    void automaticRun() {
        static const std::array<QString, 6> speeds = {"0", "0.2", "0.4", "0.6", "1", "0.2x"};
        replaceText(w_.combo1().widget()->lineEdit(), pick(speeds));
        describe(QString("自動 at speed \"%1\"").arg(w_.combo1().widget()->currentText()));
        ++runs_;
        stopClicked_ = false;
        // This click returns when the run has ended. Meanwhile the pause timer calls
        // serveRunPause, which performs further events nested inside this one, each with its own
        // checks and number.
        clickWidget(w_.jidou().widget());
        expect(!form_.running(), "the run did not end");
    }

    void toggle(platform::qt::CheckBox& c, const char* name) {
        describe(QString("toggle %1").arg(QString::fromUtf8(name)));
        const int before = c.value();
        clickWidget(c.widget());
        expect(c.value() != before, "the check box did not toggle");
    }
    void toggleGrid() { toggle(w_.check1(), "方眼"); }
    void toggleGraph() { toggle(w_.check2(), "グラフ"); }
    void toggleTable() { toggle(w_.check3(), "表"); }
    void toggleMarker() { toggle(w_.check4(), "the distance marker box"); }

    // Board positions on the zone borders, on the tray and cells, and anywhere around the board.
    int boardX() {
        // Half the draws fall on a zone border or a chosen spot, give or take one pixel, so that
        // both sides of each comparison and the border itself are hit. The rest range beyond the
        // picture on both sides.
        static const std::array<int, 17> xs = {100, 180, 200, 270, 300, 310, 400, 490, 500,
                                               580, 250, 350, 450, 540, 355, 445, 535};
        if (chance(0.5))
            return pick(xs) + uniform(-1, 1);
        return uniform(-40, 660);
    }
    int boardY() {
        static const std::array<int, 9> ys = {100, 180, 270, 50, 10, 150, 225, 200, 260};
        if (chance(0.5))
            return pick(ys) + uniform(-1, 1);
        return uniform(-90, 500);
    }
    // The margin of 2 px also keeps presses off the button's immediate surroundings. Moves and
    // releases need no such care, since a button is not clicked without a press of its own.
    bool onEndButton(QPoint windowPos) const {
        const QWidget* end = w_.end().widget();
        return end->geometry().adjusted(-2, -2, 2, 2).contains(windowPos);
    }
    // A press lands inside the window and never on 終了.
    QPoint pressPoint() {
        // Points are drawn again until one fits, so the number of random draws varies, but it is
        // still settled by the seed.
        for (;;) {
            const QPoint p = boardToWindow({boardX(), boardY()});
            if (w_.rect().contains(p) && !onEndButton(p))
                return p;
        }
    }

    // A mouse event as the windowing system delivers it: Qt picks the widget under the pointer,
    // or the one that took the first press. No repaint follows; the window paints when idle.
    void sendMouse(QEvent::Type type, Qt::MouseButton button, QPoint p) {
        // The button set sent with an event already includes the button being pressed and no
        // longer includes the one being released, so buttons_ is updated before the call.
        if (type == QEvent::MouseButtonPress)
            buttons_ |= button;
        if (type == QEvent::MouseButtonRelease)
            buttons_ &= ~Qt::MouseButtons(button);
        // The timestamps are milliseconds. Putting each press a second after the previous event
        // keeps Qt from joining two presses into a double click, which would reach the widget as
        // another kind of event.
        timestamp_ += type == QEvent::MouseButtonPress ? 1000 : 1;
        pointer_ = p;
        qt_handleMouseEvent(window(), p, window()->mapToGlobal(p), buttons_, button, type, {},
                            timestamp_);
    }

    QWidget* underPointer(QPoint p) {
        // childAt gives null where no child lies, outside the window too. The window itself then
        // stands for "not the board".
        QWidget* c = w_.childAt(p);
        return c ? c : &w_;
    }

    // Most pupils press the left button; the board ignores which.
    Qt::MouseButton anyButton() {
        // Of twenty draws, seventeen give the left button, two the right and one the middle.
        const int r = uniform(0, 19);
        return r < 17 ? Qt::LeftButton : r < 19 ? Qt::RightButton : Qt::MiddleButton;
    }

    // Where Qt sends a move or a release: to the widget that took the first press while a
    // button is held, else under the pointer; nowhere known while a popup (the speed list, a
    // context menu) has the mouse.
    bool reachesBoard(QPoint p) {
        // A false here makes the callers skip their check. Where the receiver of the event cannot
        // be told, no expectation is better than a wrong one.
        if (QApplication::activePopupWidget() || !grabKnown_)
            return false;
        return (buttons_ ? grabber_ : underPointer(p)) == w_.kokubanBox;
    }

    void mousePress() {
        const Qt::MouseButton button = anyButton();
        // A button that is down cannot be pressed again, so the event becomes a release.
        if (buttons_ & button)
            return mouseRelease();
        const QPoint p = pressPoint();
        const QPoint b = windowToBoard(p);
        describe(
            QString("press button %1 at board (%2, %3)").arg(int(button)).arg(b.x()).arg(b.y()));
        // Whether this is the first button must be settled before sendMouse adds it to buttons_. A
        // further button goes to the widget that holds the grab, not to the one under the pointer.
        const bool first = !buttons_;
        const bool popup = QApplication::activePopupWidget();
        const bool toBoard = !popup && (first ? underPointer(p) == w_.kokubanBox : reachesBoard(p));
        const PieceKind before = s().dragKind;
        sendMouse(QEvent::MouseButtonPress, button, p);
        // The grab belongs to the first press and lasts until all buttons are up. If a popup took
        // that press, the receiver stays unknown until then.
        if (first) {
            grabber_ = underPointer(p);
            grabKnown_ = !popup;
        }
        if (toBoard)
            expect(s().dragKind == pressedKind(b, before), "the press picked the wrong piece");
    }

    // What a press at board point b picks up, given what is being dragged already; on the
    // board's border, outside its picture, nothing.
    PieceKind pressedKind(QPoint b, PieceKind before) {
        // Starting from the kind already dragged covers a second button pressed during a drag: if
        // it hits no piece, the drag goes on with the old one.
        PieceKind k = before;
        const double x = b.x(), y = b.y();
        if (x < 0 || y < 0 || x >= w_.kokuban.width() || y >= w_.kokuban.height())
            return k;
        if (y < 100) {
            for (std::size_t i = 1; i < window::pieces.size(); ++i)
                if (window::pieces[i].homeLeft < x && x < window::pieces[i].zoneRight) {
                    k = PieceKind(i);
                    break;
                }
        }
        // The comparisons are strict, so a press at x = 400, exactly between cells 0 and 1, picks
        // up nothing. A drop there does land in cell 1, as checkDrop has it.
        if (180 < y && y < 270)
            for (int i = 0; i < 3; ++i)
                if (310 + 90 * i < x && x < 400 + 90 * i && s().cells[i] != PieceKind::Empty)
                    k = s().cells[i];
        return k;
    }

    // One point in ten is thrown up to 300 px further in each direction, so drags can leave the
    // window. Presses use pressPoint instead, which stays inside.
    QPoint anyPoint() {
        const QPoint p = boardToWindow({boardX(), boardY()});
        return chance(0.1) ? p + QPoint(uniform(-300, 300), uniform(-300, 300)) : p;
    }

    void mouseMove() {
        const QPoint p = anyPoint();
        const QPoint b = windowToBoard(p);
        describe(QString("move to board (%1, %2)").arg(b.x()).arg(b.y()));
        // Qt drops a move that does not change the pointer's place.
        const bool toBoard = reachesBoard(p) && p != pointer_;
        // The receiver had to be worked out before this call, because sendMouse overwrites
        // pointer_.
        sendMouse(QEvent::MouseMove, Qt::NoButton, p);
        if (toBoard && s().dragKind != PieceKind::Empty)
            checkDraggedOutline(b);
    }

    // The outline of the dragged kind has its top-left 35 px left of and above the pointer.
    void checkDraggedOutline(QPoint b) {
        const window::Piece& p = window::piece(s().dragKind);
        // The offset is taken from the home position and not from the last move, so errors cannot
        // add up. With the pointer at (200, 150) the piece's home corner must be at (165, 115),
        // whatever the kind.
        const double dx = b.x() - 35 - p.homeLeft, dy = b.y() - 35 - p.homeTop;
        const auto lines = allOutlines();
        const auto dragged = w_.kokubanItems.trayLines(s().dragKind);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines are matched by address, which gives the index i under which home_ keeps the
            // same line's resting place.
            if (std::none_of(dragged.begin(), dragged.end(),
                             [&](const raster::OverlayLine& l) { return &l == lines[i]; }))
                continue;
            const LineEnds h = home_[i];
            expect(endsOf(lines[i]) == LineEnds{h.x1 + dx, h.y1 + dy, h.x2 + dx, h.y2 + dy},
                   "the dragged outline is not under the pointer");
        }
    }

    void mouseRelease() {
        // The random button is used only when none is held, which makes a stray release. Otherwise
        // a held one is let go, the last in the loop's order: with left and middle down, the
        // middle one.
        Qt::MouseButton button = anyButton();
        for (Qt::MouseButton held : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (buttons_ & held)
                button = held;
        const QPoint p = anyPoint();
        const QPoint b = windowToBoard(p);
        describe(
            QString("release button %1 at board (%2, %3)").arg(int(button)).arg(b.x()).arg(b.y()));
        // The grab, the drag and the lesson are all noted before the event is sent, since the
        // release can change every one of them. A stray release does not count as a drop.
        const bool toBoard = (buttons_ & button) && reachesBoard(p);
        const PieceKind kind = s().dragKind;
        const bool fromCell = s().dragFromCell;
        const int from = s().dragFrom;
        const auto cells = s().cells;
        const int px = window::pX(s());
        sendMouse(QEvent::MouseButtonRelease, button, p);
        // With another button still down the grab stays, so later moves are still expected at the
        // same widget.
        if (!buttons_) {
            grabber_ = nullptr;
            grabKnown_ = true;
        }
        if (toBoard && kind != PieceKind::Empty)
            checkDrop(b, kind, fromCell, from, cells, px);
    }

    // The board took the release of a drag: the drop's effect follows from where it fell.
    void checkDrop(QPoint b, PieceKind kind, bool fromCell, int from,
                   std::array<PieceKind, 3> cells, int px) {
        const double x = b.x(), y = b.y();
        // A piece taken from a cell and dropped on the tray empties that cell. One that came from
        // the tray changes nothing there, and P keeps its place too.
        if (y < 100 && fromCell) {
            cells[static_cast<std::size_t>(from)] = PieceKind::Empty;
            px = 310;
        } else if (180 < y && y < 270) {
            // Only the target cell is written: a piece dragged from cell 0 to cell 2 is then in
            // both. P goes back to B for any drop in this row, even beside the cells, as at x =
            // 600.
            for (int i = 0; i < 3; ++i)
                if (310 + 90 * i <= x && x < 400 + 90 * i)
                    cells[static_cast<std::size_t>(i)] = kind;
            px = 310;
        }
        expect(s().cells == cells, "the drop left the wrong pieces in the cells");
        expect(window::pX(s()) == px, "the drop left P in the wrong place");
    }

    void mouseEvent() {
        // While a button is held, 30 % of the events are releases and the rest moves. With none
        // held, 10 % are stray releases, and moves and presses share the remaining 90 % equally.
        if (buttons_ ? chance(0.3) : chance(0.1))
            mouseRelease();
        else if (buttons_ || chance(0.5))
            mouseMove();
        else
            mousePress();
    }

    QString randomCharacters(int n) {
        static const std::array<char16_t, 16> specials = {
            u'.',  u'-',  u'+',  u'e', u'E',      u'd',      u' ',      u'\t',
            u'０', u'．', u'ー', u'χ', u'\u00a0', u'\u200b', u'\u3000', u'0'};
        QString out;
        // Each of the n characters comes from one of four equally likely groups. The third stops
        // below the surrogates, and the last adds two UTF-16 units at a time, so the text can be
        // up to twice n units long.
        for (int i = 0; i < n; ++i) {
            switch (uniform(0, 3)) {
            case 0:
                out += QChar(char16_t(uniform('0', '9')));
                break;
            case 1:
                out += QChar(pick(specials));
                break;
            case 2:
                out += QChar(char16_t(uniform(1, 0xD7FF)));
                break;
            default:
                out += QString::fromUcs4(
                    std::array<char32_t, 1>{char32_t(uniform(0x10000, 0x10FFFF))}.data(), 1);
            }
        }
        return out;
    }

    void typeText(QWidget* target, const QString& text) {
        // Long text arrives in one key event, like an input of many characters at once. Short text
        // goes unit by unit, so the box reacts after each one and may briefly hold half a
        // surrogate pair.
        if (text.size() > 8) {
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text, {});
            return;
        }
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), {});
    }
    void replaceText(QWidget* target, const QString& text) {
        // Selecting and deleting first means that an empty text leaves the box empty, which typing
        // alone could not do.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Delete);
        typeText(target, text);
    }

    void typeInto(QWidget* target, const char* name) {
        QString text;
        // About 2 % of the texts are 1000 characters long and 29 % are short random ones. The
        // remaining 69 % come from the list.
        if (chance(0.02))
            text = randomCharacters(1000);
        else if (chance(0.3))
            text = randomCharacters(uniform(1, 6));
        else
            text = pick(typedTexts);
        const bool replace = chance(0.7);
        describe(QString("type %1\"%2\" into %3")
                     .arg(replace ? "over the text " : "")
                     .arg(text.size() > 40 ? text.left(40) + "…" : text)
                     .arg(name));
        if (replace)
            replaceText(target, text);
        else
            typeText(target, text);
    }
    void typeIntoReadout() { typeInto(w_.text1().widget(), "the readout"); }
    void typeIntoSpeed() { typeInto(w_.combo1().widget()->lineEdit(), "the speed box"); }

    void editKey() {
        static const std::array<Qt::Key, 9> keys = {
            Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End,   Qt::Key_Left,
            Qt::Key_Return,    Qt::Key_Up,     Qt::Key_Down, Qt::Key_Escape};
        const Qt::Key key = pick(keys);
        QWidget* target =
            chance(0.5) ? static_cast<QWidget*>(w_.combo1().widget()) : w_.text1().widget();
        describe(QString("key %1 in %2")
                     .arg(int(key), 0, 16)
                     .arg(target == w_.text1().widget() ? "the readout" : "the speed box"));
        QTest::keyClick(target, key);
    }

    void idle() {
        describe("the event loop runs");
        // Pending repaints happen here. The pause timer may fire as well, but serveRunPause
        // returns at once, either because no run is going on or because a burst is already being
        // served.
        QCoreApplication::processEvents();
    }

    // ---- the schedule ----------------------------------------------------------------------

    struct Weighted {
        int weight;
        Action action;
    };

    // The weights are relative and add up to 626 outside a run and 628 inside one. The draw walks
    // down the table until it goes below zero: r = 150 leaves 10 after 出す's 140 and -50 after 戻す's
    // 60, so 戻す is chosen. An entry of weight 0 cannot take r below zero and is never picked.
    Action chooseAction(bool inRun) {
        static const std::array<Weighted, 17> table = {{
            {140, &Monkey::clickSusumu},
            {60, &Monkey::clickModoru},
            {20, &Monkey::clickCommand2},
            {6, &Monkey::clickCommand1},
            {8, &Monkey::clickTomeru},
            {2, &Monkey::automaticRun},
            {10, &Monkey::toggleGrid},
            {10, &Monkey::toggleGraph},
            {10, &Monkey::toggleTable},
            {8, &Monkey::toggleMarker},
            {300, &Monkey::mouseEvent},
            {12, &Monkey::typeIntoReadout},
            {12, &Monkey::typeIntoSpeed},
            {8, &Monkey::editKey},
            {20, &Monkey::idle},
            {0, &Monkey::clickJidouInRun},
            {0, &Monkey::clickTomeru},
        }};
        int total = 0;
        for (const Weighted& e : table)
            total += weightIn(e, inRun);
        int r = uniform(0, total - 1);
        for (const Weighted& e : table) {
            r -= weightIn(e, inRun);
            if (r < 0)
                return e.action;
        }
        return &Monkey::idle;
    }
    // These two actions swap places during a run. automaticRun expects that no run is left when
    // its click returns, which cannot hold inside another run, so clickJidouInRun clicks the
    // button there instead.
    static int weightIn(const Weighted& e, bool inRun) {
        if (e.action == &Monkey::automaticRun)
            return inRun ? 0 : e.weight;
        if (e.action == &Monkey::clickJidouInRun)
            return inRun ? 4 : 0;
        return e.weight;
    }

    void perform(Action action) {
        (this->*action)();
        // The check comes before the count goes up, so a failure carries the number of the event
        // that caused it.
        check();
        ++index_;
    }

    void topLevelEvent() { perform(chooseAction(false)); }

    // Served by the wait between two steps of a run: a burst of events once per pause.
    void serveRunPause() {
        // A burst is served once per pause: not outside a run, not from an event loop nested in a
        // burst, and not again while P still stands where the last burst left it.
        if (!form_.running() || burstDepth_ > 0 || window::pX(s()) == pxAfterBurst_)
            return;
        // Since the last burst P should have gone exactly one step. If it has gone further, the
        // timer did not fire in between; such a gap counts once, however many pauses it spans.
        if (pxAfterBurst_ >= 0 && window::pX(s()) != pxAfterBurst_ - window::stepPx)
            ++missedPauses_;
        ++burstDepth_;
        // The speed is read before the burst, so a slow speed typed during it is noticed at the
        // next pause.
        const bool longPause = commands::Form1::pauseMs(w_.combo1().text()) > 20;
        // Up to four events are served, but not more than the budget has left.
        int n = failure_.isEmpty() && index_ < budget_
                    ? std::min<long>(uniform(0, 4), budget_ - index_)
                    : 0;
        for (int i = 0; i < n && failure_.isEmpty(); ++i) {
            perform(chooseAction(true));
            ++inRunEvents_;
        }
        // A long pause, the end of the budget or a failure: ストップ ends the run at once.
        if (longPause || index_ >= budget_ || !failure_.isEmpty()) {
            // This stop is an event like the others and may take index_ past the budget.
            perform(&Monkey::clickTomeru);
            ++inRunEvents_;
        }
        // P is read after the burst because 最初に may have moved it. The next pause is measured from
        // there.
        pxAfterBurst_ = window::pX(s());
        --burstDepth_;
    }

    // ---- the invariants --------------------------------------------------------------------

    model::LessonState& s() { return form_.state(); }

    void describe(const QString& what) {
        // Actions call this before they act, so that a failure names the event under way and the
        // list of the last twelve ends with it.
        current_ = what;
        recent_.push_back(QString("#%1 %2").arg(index_).arg(what));
        if (recent_.size() > 12)
            recent_.pop_front();
    }

    void expect(bool ok, const char* what) {
        // Only the first failure is kept, since later ones may merely follow from it. The events
        // asked for in the replay are one more than the index, because numbering starts at 0.
        if (ok || !failure_.isEmpty())
            return;
        QStringList lines;
        lines << QString("%1 after event #%2 (%3); replay with TOLVANE_MONKEY_SEED=%4 "
                         "TOLVANE_MONKEY_EVENTS=%5")
                     .arg(what)
                     .arg(index_)
                     .arg(current_)
                     .arg(seed_)
                     .arg(index_ + 1);
        lines << "last events:";
        for (const QString& e : recent_)
            lines << "  " + e;
        failure_ = lines.join('\n');
    }

    void check() {
        const bool inRun = burstDepth_ > 0;
        // The division drops a remainder, and multiplying back in the next check exposes it: with
        // steps of 9 px, a P 10 px from the gate gives k = 1 and 9 instead of 10.
        const int k = (window::gateX - window::pX(s())) / window::stepPx;
        expect(window::pX(s()) == window::gateX - window::stepPx * k && k >= 0 &&
                   k <= model::lastStep,
               "px is not a whole number of steps from B within the frame");
        expect(std::all_of(s().cells.begin(), s().cells.end(), validKind), "a cell holds no kind");
        expect(validKind(s().dragKind), "dragKind is no kind");
        checkMarkers();
        // During a drag an outline may be anywhere, and checkDraggedOutline looks after it.
        // Without one, each line must be back at its recorded place exactly.
        if (s().dragKind == PieceKind::Empty) {
            const auto lines = allOutlines();
            for (std::size_t i = 0; i < lines.size(); ++i)
                expect(endsOf(lines[i]) == home_[i], "an outline is away from home with no drag");
        }
        // Inside a burst the run counts as going on even after ストップ was clicked, because its
        // handler gets control back only when the burst is over.
        expect(form_.running() == inRun, "a run is going on outside the monkey's run");
        expect(w_.tomeru().enabled() == inRun, "ストップ is not enabled exactly during the run");
        checkButtons(inRun);
        checkWindowSize();
        // At B the table may still be that of earlier pieces, as the first step builds it. Once P
        // has left, all its entries must fit the present cells, not just those up to P.
        if (window::pX(s()) < 310)
            for (int j = 0; j <= model::lastStep; ++j)
                expect(s().areaTable[static_cast<std::size_t>(j)] == exactArea(s().cells, j),
                       "an area differs from the exact area of the present cells");
        // An editable QComboBox can add typed text to its list on Return, a key the stream sends.
        // The count shows that this does not happen.
        expect(w_.combo1().widget()->count() == 7, "the speed list changed");
    }

    void checkMarkers() {
        const int px = window::pX(s());
        const auto* chi = &w_.kokubanItems.distanceLabel;
        expect(chi->visible() == (px < 310), "χcm is not visible exactly while px < 310");
        // The label stands 22 px left of the middle between P and B, and lower while the gap is
        // short. At px = 265 that is left 265.5 and top 300; at px = 256 it is 261 and 270.
        if (chi->visible())
            expect(chi->left() == (px + 310) / 2.0 - 22 && chi->top() == (px > 260 ? 300 : 270),
                   "χcm is out of place");
        // The P label and dot move with P, as far as P has moved from B.
        expect(w_.kokubanItems.pLabel.left() == labelAtB_ + (px - 310),
               "the P label did not move with P");
        expect(w_.kokubanItems.pDot.left() == dotAtB_ + (px - 310),
               "the P dot did not move with P");
        const auto* m = &w_.kokubanItems.distanceMarker;
        // A marker that is not shown is parked at y = 800, below the board. With P at B its length
        // would be zero, so with the box set both the parked and the drawn state are accepted
        // there.
        const bool offBoard = m->y1() == 800 && m->y2() == 800;
        if (w_.check4().isSet())
            expect((m->y1() == 270 && m->y2() == 270 && m->x2() == px) || (offBoard && px == 310),
                   "the distance marker does not run from B to P");
        else
            expect(offBoard, "the distance marker shows while its box is cleared");
    }

    void checkButtons(bool inRun) {
        const bool idleButtons = !inRun;
        expect(w_.susumu().enabled() == idleButtons && w_.modoru().enabled() == idleButtons &&
                   w_.command1().enabled() == idleButtons,
               "出す, 戻す or 初期画面 is in the wrong enabled state");
        // After ストップ 自動 is enabled again while the run is still winding up, which is what
        // stopClicked_ stands for.
        expect(w_.jidou().enabled() == (idleButtons || stopClicked_),
               "自動 is in the wrong enabled state");
        expect(w_.command2().enabled() && w_.end().enabled(), "最初に or 終了 is disabled");
    }

    void checkWindowSize() {
        const int wt = w_.check2().isSet() ? 15700 : 9700;
        const int ht = w_.check3().isSet() ? 10700 : 8700;
        expect(w_.widthTwips() == wt && w_.heightTwips() == ht,
               "the window's size does not follow グラフ and 表");
        // The twips are divided by 15 in whole numbers before the frame is taken off. With both
        // boxes cleared, 9700 gives 646 - 16 = 630 px and 8700 gives 580 - 39 = 541 px; with both
        // set it is 1030 by 674.
        expect(w_.width() == wt / 15 - 16 && w_.height() == ht / 15 - 39,
               "the window's client area does not follow グラフ and 表");
    }

    // Both references point into the caller's form, which must outlive this object.
    DesktopLesson& form_;
    platform::qt::Form1Window& w_;
    std::mt19937_64 rng_;
    quint64 seed_;
    long budget_;
    long index_ = 0;
    QString failure_;
    QString current_;
    std::deque<QString> recent_;
    std::vector<LineEnds> home_;
    double labelAtB_ = 0, dotAtB_ = 0;
    QTimer pauseServer_;
    // It is 1 while a burst is served and 0 otherwise, and it also tells the actions and checks
    // whether they are inside a run.
    int burstDepth_ = 0;
    // -1 means that the present run has had no burst yet.
    int pxAfterBurst_ = -1;
    bool stopClicked_ = false;
    // The widget that took the last press through the window, until its release: Qt sends it
    // every move and the release, wherever the pointer is.
    QWidget* grabber_ = nullptr;
    bool grabKnown_ = true;
    Qt::MouseButtons buttons_;
    // It starts far outside the window, so that the first move is not taken for one that stays in
    // place.
    QPoint pointer_{-1000, -1000};
    int timestamp_ = 0;
    long runs_ = 0, inRunEvents_ = 0, missedPauses_ = 0;
    double seconds_ = 0;
};

namespace {

// The handler that was installed before quietExpected. It receives all messages that are not
// filtered and is put back after the stream.
QtMessageHandler testLogger = nullptr;

// Warnings that the stream causes by design: QTest's for a drag that leaves the window or a
// click on a disabled button, and the fonts' for the random scripts typed into the boxes.
void quietExpected(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    static const std::array<const char*, 4> expected = {
        "occurs outside target window", "not accepted by receiving widget",
        "OpenType support missing", "This plugin does not support"};
    for (const char* e : expected)
        if (type == QtWarningMsg && msg.contains(QLatin1String(e)))
            return;
    testLogger(type, context, msg);
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }

    void randomEventsKeepTheLessonSound() {
        const quint64 seed = quint64(envNumber("TOLVANE_MONKEY_SEED", defaultSeed));
        const long events = long(envNumber("TOLVANE_MONKEY_EVENTS", defaultEvents));
        // The form is declared before the monkey, so the monkey and its timer are destroyed first.
        auto form = std::make_unique<DesktopLesson>();
        form->window().show();
        // The mouse events go to the window's native handle, which exists once the window has been
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(&form->window()));
        testLogger = qInstallMessageHandler(quietExpected);
        Monkey monkey(*form, seed, events);
        monkey.run();
        // The old handler is restored before QVERIFY2, which returns from the function on failure
        // and would otherwise leave the filter installed. The summary is printed first so that it
        // appears in both cases.
        qInstallMessageHandler(testLogger);
        qInfo().noquote() << monkey.summary();
        QVERIFY2(monkey.failure().isEmpty(), qPrintable(monkey.failure()));
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
