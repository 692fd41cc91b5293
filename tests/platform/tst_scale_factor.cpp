// The window on a screen scaled to 200 %: designed size in logical pixels, images at device ones.
#include "commands/form1.h"
#include "platform/qt/fonts.h"
#include "support/images.h"
#include "support/lesson.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

class TestScaleFactor : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }

    void boxesKeepDevicePixels() {
        DesktopLesson form;
        platform::qt::Form1Window& w = form.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.devicePixelRatioF(), 2.0);
        // As large as designed: the sizes in logical pixels do not change with the ratio.
        QCOMPARE(w.kokubanBox->geometry(), QRect(16, 64, 601, 401));
        QCOMPARE(w.size(), QSize(9700 / 15 - 16, 8700 / 15 - 39));
        for (raster::Picture* box : {&w.kokuban, &w.hyo, &w.gamen}) {
            QCOMPARE(box->surface().devicePixelRatio(), 2.0);
            QCOMPARE(toQImage(box->surface().image()).size(),
                     QSize(box->surface().width(), box->surface().height()) * 2);
        }
    }

    // The frame line AB, 3 logical pixels wide, is 6 device pixels of exact white on the
    // screen: drawn at device resolution, not scaled up.
    void overlayAtDeviceResolution() {
        DesktopLesson form;
        platform::qt::Form1Window& w = form.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shown = w.kokubanBox->grab().toImage();
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        const int y = (window::pictureBorder + 225) * 2;
        int white = 0;
        for (int x = (window::pictureBorder + 300) * 2; x < (window::pictureBorder + 320) * 2; ++x)
            white += (shown.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        QCOMPARE(white, 6);
    }

    // A press between pixels, as a pointer on a device pixel of a ratio of 2 reports it, picks
    // up what lies under the pixel under the pointer, as in the browser; a press on the box's
    // border, outside the picture, picks up nothing. Places in the picture's pixels.
    void pressAtHalfPixels_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("picked");
        using model::PieceKind;
        QTest::newRow("last half pixel of the square's zone")
            << 579.5 << 50.0 << int(PieceKind::Square);
        QTest::newRow("just before the zone's end") << 579.99 << 50.0 << int(PieceKind::Square);
        QTest::newRow("the zone's end") << 580.0 << 50.0 << int(PieceKind::Empty);
        QTest::newRow("half a pixel past the triangle's home, still its pixel")
            << 300.5 << 0.5 << int(PieceKind::Empty);
        QTest::newRow("the next pixel") << 301.5 << 0.5 << int(PieceKind::Triangle);
        QTest::newRow("the first row") << 350.0 << 0.0 << int(PieceKind::Triangle);
        QTest::newRow("the border's inner half pixel") << 350.0 << -0.5 << int(PieceKind::Empty);
        QTest::newRow("the border's outer row") << 350.0 << -2.0 << int(PieceKind::Empty);
        QTest::newRow("the left border") << -0.5 << 50.0 << int(PieceKind::Empty);
    }
    void pressAtHalfPixels() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, picked);
        DesktopLesson form;
        platform::qt::Form1Window& w = form.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget* board = w.kokubanBox;
        const QPointF local(x + window::pictureBorder, y + window::pictureBorder);
        QMouseEvent press(QEvent::MouseButtonPress, local, board->mapToGlobal(local),
                          Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(board, &press);
        QCOMPARE(int(form.state().dragKind), picked);
        QMouseEvent release(QEvent::MouseButtonRelease, local, board->mapToGlobal(local),
                            Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(board, &release);
        QCOMPARE(int(form.state().dragKind), int(model::PieceKind::Empty));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestScaleFactor t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_scale_factor.moc"
