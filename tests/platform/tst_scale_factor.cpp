// The window on a screen scaled to 200 %: designed size in logical pixels, images at device ones.
#include "commands/form1.h"
#include "platform/qt/fonts.h"
#include "support/images.h"
#include "support/lesson.h"

#include <QApplication>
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
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestScaleFactor t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_scale_factor.moc"
