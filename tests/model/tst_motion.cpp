// Point P's steps between B and the left end, and the readout that carries x to the panels.
#include "model/motion.h"
#include "model/numbers.h"

#include <QTest>

class TestMotion : public QObject {
    Q_OBJECT

  private slots:
    void slideToTheEndAndBack();
    void backwardAtTheStart();
    void readout_data();
    void readout();
};

void TestMotion::slideToTheEndAndBack() {
    model::LessonState s;
    for (int k = 1; k <= 30; ++k) {
        QVERIFY(model::forwardStep(s));
        QCOMPARE(s.px, 310 - 9 * k);
    }
    QCOMPARE(s.px, 40);
    QCOMPARE(model::readoutText(s.px), std::string(" 15.0"));

    QVERIFY(!model::forwardStep(s));
    QCOMPARE(s.px, 40);

    for (int k = 29; k >= 0; --k) {
        QVERIFY(model::backwardStep(s));
        QCOMPARE(s.px, 310 - 9 * k);
    }
    QVERIFY(!model::backwardStep(s));
    QCOMPARE(s.px, 310);
}

void TestMotion::backwardAtTheStart() {
    model::LessonState s;
    QVERIFY(!model::backwardStep(s));
    QCOMPARE(s.px, 310);
    QCOMPARE(model::readoutText(s.px), std::string(" 0.0"));
}

void TestMotion::readout_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("text");
    for (int k = 0; k <= 30; ++k)
        QTest::addRow("k=%d", k) << k << " " + QByteArray::number(k / 2) + (k % 2 ? ".5" : ".0");
}

void TestMotion::readout() {
    QFETCH(int, k);
    QFETCH(QByteArray, text);

    const int px = 310 - 9 * k;
    QCOMPARE(QByteArray::fromStdString(model::readoutText(px)), text);
    QVERIFY(model::distance(px) == k / 2.0);
    QVERIFY(model::parseNumber(text.toStdString()) == k / 2.0);
}

QTEST_APPLESS_MAIN(TestMotion)
#include "tst_motion.moc"
