// What a step repaints on the desktop: the moved markers' old and new places and the figure's
// rows, nothing of a picture that did not change, and the screen left as a full paint shows it.
#include "commands/form1.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "support/images.h"
#include "support/lesson.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <map>
#include <vector>

namespace {

using model::PieceKind;

// The figure's rows on the blackboard, grid and pieces, with the pen's reach.
constexpr QRect figureRows{0, 176, 601, 100};

QRect toQt(const raster::Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

// The paint regions each picture box is given, in its client pixels.
class PaintLog : public QObject {
  public:
    explicit PaintLog(const std::vector<QWidget*>& boxes) {
        for (QWidget* b : boxes)
            b->installEventFilter(this);
    }
    QRegion of(QWidget* box) const {
        const auto at = painted.find(box);
        return at == painted.end() ? QRegion() : at->second;
    }
    std::map<QObject*, QRegion> painted;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            const auto* box = static_cast<QWidget*>(o);
            painted[o] +=
                static_cast<QPaintEvent*>(e)->region().translated(-box->contentsRect().topLeft());
        }
        return false;
    }
};

// The markers a step moves: P's label and dot, the distance marker and its label.
std::vector<raster::OverlayItem*> markers(window::KokubanOverlay& o) {
    return {&o.pLabel, &o.pDot, &o.distanceMarker, &o.distanceLabel};
}

std::vector<QRect> placesOf(const std::vector<raster::OverlayItem*>& items) {
    std::vector<QRect> r;
    for (const raster::OverlayItem* i : items)
        r.push_back(i->visible() ? toQt(i->bounds()) : QRect());
    return r;
}

// Every pixel where two images differ.
QRegion differing(const QImage& a, const QImage& b) {
    QRegion r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r += QRect(x, y, 1, 1);
    return r;
}

// The blackboard's client area as the screen shows it, from the window's backing store.
QImage onScreen(platform::qt::Form1Window& w) {
    const QImage shot = w.screen()->grabWindow(w.winId()).toImage();
    const QPoint at = w.kokubanBox->mapTo(&w, w.kokubanBox->contentsRect().topLeft());
    return shot.copy(QRect(at, QSize(w.kokuban.width(), w.kokuban.height())))
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestRepaint : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        platform::qt::useClassicStyle();
        platform::qt::installFontSubstitutes();
    }
    void stepRepaintsItsDamage_data();
    void stepRepaintsItsDamage();
};

void TestRepaint::stepRepaintsItsDamage_data() {
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("graph");
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("steps");
    QTest::newRow("every view, past the gate") << true << true << true << 14;
    QTest::newRow("no graph, no table") << false << false << false << 5;
    QTest::newRow("graph only") << false << true << false << 8;
    // The last steps, at the end, change nothing: nothing is repainted.
    QTest::newRow("table only, beyond the end") << true << false << true << 33;
}

// Each step is checked alone: the boxes' paint regions against the markers' places and what
// changed, and the screen against a full composition of the blackboard.
void TestRepaint::stepRepaintsItsDamage() {
    QFETCH(bool, grid);
    QFETCH(bool, graph);
    QFETCH(bool, table);
    QFETCH(int, steps);
    DesktopLesson form;
    platform::qt::Form1Window& w = form.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.check1().setValue(grid);
    w.check2().setValue(graph);
    form.check2Click();
    w.check3().setValue(table);
    form.check3Click();
    w.check4().setValue(1);
    form.state().cells = {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::Square};
    form.command2Click();
    QApplication::processEvents();
    const std::vector<std::pair<QWidget*, raster::Picture*>> boxes = {
        {w.kokubanBox, &w.kokuban}, {w.hyoBox, &w.hyo}, {w.gamenBox, &w.gamen}};
    PaintLog log({w.kokubanBox, w.hyoBox, w.gamenBox});
    // The controls on the blackboard, in its client pixels.
    const QRegion children =
        (QRegion(w.text1().widget()->geometry()) + w.check4().widget()->geometry())
            .translated(-w.kokubanBox->contentsRect().topLeft());
    for (int i = 0; i < steps; ++i) {
        const QImage before = onScreen(w);
        std::vector<QImage> pictures;
        for (const auto& [box, picture] : boxes)
            pictures.push_back(toQImage(picture->composed()));
        const std::vector<QRect> was = placesOf(markers(w.kokubanItems));
        log.painted.clear();
        const int step = form.state().step;
        form.susumuClick();
        QApplication::processEvents();
        const std::vector<QRect> now = placesOf(markers(w.kokubanItems));
        const QRegion board = log.of(w.kokubanBox);
        QRegion allowed = figureRows;
        for (std::size_t m = 0; m < was.size(); ++m) {
            if (was[m] == now[m])
                continue;
            allowed += was[m];
            allowed += now[m];
            QVERIFY2(board.contains(was[m]) || was[m].isEmpty(), "a marker's old place");
            QVERIFY2(board.contains(now[m]) || now[m].isEmpty(), "a marker's new place");
        }
        QVERIFY2((board - allowed).isEmpty(), "nothing beyond the figure and the markers");
        const QImage after = onScreen(w);
        QVERIFY2((differing(before, after) - board - children).isEmpty(),
                 "every changed pixel repainted");
        QVERIFY2((differing(after, toQImage(w.kokuban.composed())) - children).isEmpty(),
                 "the screen as a full paint shows it");
        // A picture that changed is repainted; one nothing was drawn on, not at all.
        const bool moved = form.state().step != step;
        const bool drawnOn[] = {moved, moved && table, moved && graph};
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const bool painted = !log.of(boxes[b].first).isEmpty();
            if (toQImage(boxes[b].second->composed()) != pictures[b])
                QVERIFY(painted);
            if (!drawnOn[b])
                QVERIFY(!painted);
        }
    }
}

QTEST_MAIN(TestRepaint)
#include "tst_repaint.moc"
