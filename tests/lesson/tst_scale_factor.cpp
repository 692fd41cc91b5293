// The window on a screen scaled to 200 %: designed size in logical pixels, images at device ones.
#include "commands/form1.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QTest>

class TestScaleFactor : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { platform::installFontSubstitutes(); }

    void boxesKeepDevicePixels() {
        commands::Form1 form;
        platform::Form1Window& w = form.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.devicePixelRatioF(), 2.0);
        // As large as designed: the sizes in logical pixels do not change with the ratio.
        QCOMPARE(w.kokuban->geometry(), QRect(16, 64, 601, 401));
        QCOMPARE(w.size(), QSize(9700 / 15 - 16, 8700 / 15 - 39));
        for (platform::PictureBox* box : {w.kokuban, w.hyo, w.gamen}) {
            QCOMPARE(box->surface().devicePixelRatio(), 2.0);
            QCOMPARE(box->surface().image().size(),
                     QSize(box->surface().width(), box->surface().height()) * 2);
        }
    }

    // The frame line AB, 3 logical pixels wide, is 6 device pixels of exact white on the
    // screen: drawn at device resolution, not scaled up.
    void overlayAtDeviceResolution() {
        commands::Form1 form;
        platform::Form1Window& w = form.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shown = w.kokuban->grab().toImage();
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        const int y = (platform::PictureBox::border + 225) * 2;
        int white = 0;
        for (int x = (platform::PictureBox::border + 300) * 2;
             x < (platform::PictureBox::border + 320) * 2; ++x)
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
