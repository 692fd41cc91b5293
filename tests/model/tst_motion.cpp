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

// Walks all 30 half-centimetre steps out and back. At either end the step function returns false
// and leaves s.step as it was, so a caller can use the result to stop.
void TestMotion::slideToTheEndAndBack() {
    model::LessonState s;
    for (int k = 1; k <= 30; ++k) {
        QVERIFY(model::forwardStep(s));
        QCOMPARE(s.step, k);
    }
    QCOMPARE(model::readoutText(s.step), std::string(" 15.0"));

    QVERIFY(!model::forwardStep(s));
    QCOMPARE(s.step, 30);

    for (int k = 29; k >= 0; --k) {
        QVERIFY(model::backwardStep(s));
        QCOMPARE(s.step, k);
    }
    QVERIFY(!model::backwardStep(s));
    QCOMPARE(s.step, 0);
}

void TestMotion::backwardAtTheStart() {
    model::LessonState s;
    QVERIFY(!model::backwardStep(s));
    QCOMPARE(s.step, 0);
    QCOMPARE(model::readoutText(s.step), std::string(" 0.0"));
}

void TestMotion::readout_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("text");
    // Integer division gives the whole centimetres and the remainder picks the decimal: k = 7
    // becomes " 3.5".
    for (int k = 0; k <= 30; ++k)
        QTest::addRow("k=%d", k) << k << " " + QByteArray::number(k / 2) + (k % 2 ? ".5" : ".0");
}

void TestMotion::readout() {
    QFETCH(int, k);
    QFETCH(QByteArray, text);

    QCOMPARE(QByteArray::fromStdString(model::readoutText(k)), text);
    // Halves are exact in binary, so plain == is right here. The next check sends the text back
    // through the parser, which has to skip its leading blank.
    QVERIFY(model::distance(k) == k / 2.0);
    QVERIFY(model::parseNumber(text.toStdString()) == k / 2.0);
}

QTEST_APPLESS_MAIN(TestMotion)
#include "tst_motion.moc"
