// Automatic runs back to back with every view on: the process's resident memory after the last
// run stays within 1 MB of its size after the first.
#include "commands/form1.h"
#include "platform/qt/fonts.h"
#include "support/lesson.h"
#include "window/board.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

constexpr int defaultRuns = 100; // TOLVANE_MEMORY_RUNS asks for more
constexpr qint64 boundKb = 1024;

// VmRSS from /proc/self/status, in kB.
qint64 residentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

QPoint boardPoint(double x, double y) {
    return QPoint(int(x) + window::pictureBorder, int(y) + window::pictureBorder);
}

} // namespace

class TestMemorySoak : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopLesson> form;

    platform::qt::Form1Window& w() { return form->window(); }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // A piece from its place in the tray into a cell.
    void drop(int trayX, int cell) {
        QTest::mousePress(w().kokubanBox, Qt::LeftButton, {}, boardPoint(trayX, 50));
        QTest::mouseMove(w().kokubanBox, boardPoint(355 + 90 * cell, 225));
        QTest::mouseRelease(w().kokubanBox, Qt::LeftButton, {}, boardPoint(355 + 90 * cell, 225));
    }
    void run() {
        click(w().command2().widget()); // 最初に: back to B with the pieces
        click(w().jidou().widget());    // returns when P has reached the end
        QCoreApplication::processEvents();
    }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }

    void runsLeaveTheMemoryAsItWas() {
        bool ok = false;
        int runs = qEnvironmentVariableIntValue("TOLVANE_MEMORY_RUNS", &ok);
        if (!ok || runs < 2)
            runs = defaultRuns;
        form = std::make_unique<DesktopLesson>();
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        drop(250, 0);
        drop(540, 1);
        drop(350, 2);
        for (model::PieceKind k : form->state().cells)
            QVERIFY(k != model::PieceKind::Empty);
        for (platform::qt::CheckBox* box : {&w().check1(), &w().check2(), &w().check3()})
            click(box->widget());
        QCOMPARE(w().check4().value(), 1);
        // The smallest pause that still serves events between the steps: 1 ms.
        w().combo1().setText("0.2");
        QCOMPARE(commands::Form1::pauseMs(w().combo1().text()), 1);

        run();
        QCOMPARE(window::pX(form->state()), 40);
        const qint64 first = residentKb();
        for (int i = 1; i < runs; ++i)
            run();
        QCOMPARE(window::pX(form->state()), 40);
        const qint64 last = residentKb();
        QVERIFY(first > 0 && last > 0);
        qInfo("memory: %d automatic runs; VmRSS %lld kB after the first, %lld kB after the last: "
              "%+lld kB",
              runs, first, last, last - first);
        QVERIFY2(last - first <= boundKb, "resident memory grew by more than 1 MB");
        form.reset();
    }
};

QTEST_MAIN(TestMemorySoak)
#include "tst_memory_soak.moc"
