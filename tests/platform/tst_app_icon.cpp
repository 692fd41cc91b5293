// The embedded window icon: both sizes load from the resources and show the lesson's picture.
#include "platform/qt/app_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTest>

// Samples single pixels of the application's window icon and compares them with a table of
// expected colours. The icon is installed once, before the tests, and they read it back through
// QGuiApplication's global state. Each table row then runs the pixel check on its own.
class TestAppIcon : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { platform::qt::setApplicationIcon(); }

    void desktopIdentity() {
        QCOMPARE(QGuiApplication::desktopFileName(), QLatin1String(platform::qt::desktopId));
    }

    void picture_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPointF>("where");
        QTest::addColumn<QColor>("colour");
        // Places as fractions of the icon's side, so one table serves both sizes.
        const struct {
            const char* name;
            QPointF where;
            QColor colour;
        } points[] = {
            {"blackboard", {0.5, 0.25}, QColor(0x00, 0x80, 0x00)},
            {"passed part", {0.15, 0.5}, Qt::white},
            {"part inside", {0.35, 0.58}, QColor(0xC0, 0xC0, 0xC0)},
            {"empty cell", {0.82, 0.5}, QColor(0x00, 0x80, 0x00)},
            {"gate above the frame", {0.29, 0.35}, Qt::white},
            {"outside the board", {0.5, 0.05}, Qt::transparent},
        };
        // Six places at two sizes give twelve rows, named like "48 px, blackboard".
        for (int size : {48, 256})
            for (const auto& p : points)
                QTest::newRow(qPrintable(QStringLiteral("%1 px, %2").arg(size).arg(p.name)))
                    << size << p.where << p.colour;
    }
    // The size must be listed as available first, since QIcon would otherwise scale a larger
    // picture down and hide a missing one. Fractions truncate to a pixel: 0.15 of 48 is 7.2, so
    // column 7.
    void picture() {
        QFETCH(int, size);
        QFETCH(QPointF, where);
        QFETCH(QColor, colour);
        const QIcon icon = QGuiApplication::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        const QColor got = image.pixelColor(int(where.x() * size), int(where.y() * size));
        // A fully transparent pixel may carry any red, green and blue, so only its alpha counts.
        if (colour.alpha() == 0)
            QCOMPARE(got.alpha(), 0);
        else
            QCOMPARE(got.rgba(), colour.rgba());
    }
};

QTEST_MAIN(TestAppIcon)
#include "tst_app_icon.moc"
