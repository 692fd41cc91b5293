// A picture box on the window's buffer shows its picture as composed, device pixel for device
// pixel, whether it is composed straight into the buffer or apart and drawn, as for a grab.
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "support/images.h"
#include "support/lesson.h"
#include "window/form1_design.h"

#include <QApplication>
#include <QBackingStore>
#include <QTest>

#include <cmath>
#include <vector>

using model::PieceKind;
using platform::qt::PictureBox;

namespace {

struct Box {
    PictureBox* widget;
    raster::Picture* picture;
};

std::vector<Box> boxesOf(platform::qt::Form1Window& w) {
    return {{w.kokubanBox, &w.kokuban}, {w.hyoBox, &w.hyo}, {w.gamenBox, &w.gamen}};
}

// The window's buffer, in device pixels.
const QImage* bufferOf(QWidget& w) {
    const QPaintDevice* store = w.backingStore()->paintDevice();
    return store->devType() == QInternal::Image ? static_cast<const QImage*>(store) : nullptr;
}

int insetAt(double r) {
    return static_cast<int>(std::ceil(window::pictureBorder * r - 1e-9));
}

// The controls that lie over the boxes, in the window's device pixels, a pixel wider each way
// for their rounding.
QRegion controlsOver(platform::qt::Form1Window& w, double r) {
    QRegion all;
    for (QWidget* c : std::vector<QWidget*>{w.text1().widget(), w.check4().widget()}) {
        const QRectF g = QRectF(c->geometry().translated(c->parentWidget()->mapTo(&w, QPoint())));
        all += QRectF(g.topLeft() * r, g.size() * r).toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    return all;
}

// The device pixels, in the window's buffer, where an image placed at `at` differs from it,
// outside `covered`.
QRegion differingFrom(const QImage& buffer, QPoint at, const QImage& picture,
                      const QRegion& covered) {
    QRegion r;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if ((buffer.pixel(p) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF) &&
                !covered.contains(p))
                r += QRect(p, QSize(1, 1));
        }
    return r;
}

bool sameColours(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// The window shown, every view on, the mixed figure in its frame, at B.
bool startLesson(DesktopLesson& form) {
    platform::qt::Form1Window& w = form.window();
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    w.check1().setValue(1);
    w.check2().setValue(1);
    form.check2Click();
    w.check3().setValue(1);
    form.check3Click();
    form.state().cells = {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::Square};
    form.command2Click();
    return w.hyoBox->isVisible() && w.gamenBox->isVisible();
}

} // namespace

class TestPictureBox : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        platform::qt::useClassicStyle();
        platform::qt::installFontSubstitutes();
    }
    void bufferShowsThePictures();
    void grabShowsWhatTheBufferShows();
};

// At the window's first paint and after each step of a lesson with every view on, which
// repaints only what changed, and nothing beyond it.
void TestPictureBox::bufferShowsThePictures() {
    DesktopLesson form;
    platform::qt::Form1Window& w = form.window();
    QVERIFY(startLesson(form));
    const double r = w.devicePixelRatioF();
    const QRegion covered = controlsOver(w, r);
    for (int step = 0; step <= 31; ++step) {
        QApplication::processEvents();
        // Painting may have given the window a new buffer.
        const QImage* buffer = bufferOf(w);
        QVERIFY(buffer != nullptr);
        for (const Box& b : boxesOf(w)) {
            const QPoint at =
                (QPointF(b.widget->mapTo(&w, QPoint())) * r).toPoint() + QPoint(1, 1) * insetAt(r);
            const QRegion wrong =
                differingFrom(*buffer, at, toQImage(b.picture->composed()), covered);
            QVERIFY2(wrong.isEmpty(), qPrintable(QString("step %1, %2: %3 px from (%4, %5)")
                                                     .arg(step)
                                                     .arg(b.widget->objectName())
                                                     .arg(wrong.boundingRect().width())
                                                     .arg(wrong.boundingRect().x())
                                                     .arg(wrong.boundingRect().y())));
        }
        // Nothing was painted over what lies above a box: the window shows what the window
        // painted apart, as for a grab, shows.
        QVERIFY2(sameColours(*buffer, w.grab().toImage()),
                 qPrintable(QString("step %1: the window").arg(step)));
        form.susumuClick();
    }
}

// A grab paints the box apart, frame and all, at no offset: the same device pixels as on the
// window, where the box may lie at a fractional place and be drawn rather than composed into.
void TestPictureBox::grabShowsWhatTheBufferShows() {
    DesktopLesson form;
    platform::qt::Form1Window& w = form.window();
    QVERIFY(startLesson(form));
    for (int i = 0; i < 9; ++i)
        form.susumuClick();
    QApplication::processEvents();
    const double r = w.devicePixelRatioF();
    const QImage* buffer = bufferOf(w);
    QVERIFY(buffer != nullptr);
    const QRegion covered = controlsOver(w, r);
    for (const Box& b : boxesOf(w)) {
        const QImage grabbed = b.widget->grab().toImage();
        QCOMPARE(grabbed.size(), (QSizeF(b.widget->size()) * r).toSize());
        const QPointF from = QPointF(b.widget->mapTo(&w, QPoint())) * r;
        const QPointF to = from + QPointF(b.widget->width(), b.widget->height()) * r;
        // The device pixels that lie wholly inside the box; the window's own fill may win the
        // ones the box only partly covers.
        const QRect inside(QPoint(int(std::ceil(from.x())), int(std::ceil(from.y()))),
                           QPoint(int(std::floor(to.x())) - 1, int(std::floor(to.y())) - 1));
        const QRect wrong = differingFrom(*buffer, from.toPoint(), grabbed,
                                          covered + (QRegion(buffer->rect()) - inside))
                                .boundingRect();
        QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 × %2 px from (%3, %4)")
                                                 .arg(wrong.width())
                                                 .arg(wrong.height())
                                                 .arg(wrong.x())
                                                 .arg(wrong.y())));
    }
}

QTEST_MAIN(TestPictureBox)
#include "tst_picture_box.moc"
