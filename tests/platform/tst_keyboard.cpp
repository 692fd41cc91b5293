// The lesson worked from the keyboard: typing into the speed box and the readout, and a run.
#include "commands/form1.h"
#include "platform/qt/fonts.h"
#include "support/lesson.h"
#include "window/board.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using model::PieceKind;

class TestKeyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopLesson> form;

    platform::qt::Form1Window& w() { return form->window(); }
    model::LessonState& s() { return form->state(); }
    static QWidget* focused() { return QApplication::focusWidget(); }

    // Gives a control the focus as a pupil does, by clicking into it, and replaces its text
    // with what is typed: one key event per character (keyClicks takes Latin-1 only), or the
    // whole text committed at once as an input method does.
    enum class Typing { Keys, InputMethod };
    void typeInto(QWidget* control, const QString& typed, Typing how = Typing::Keys) {
        QTest::mouseClick(control, Qt::LeftButton);
        QVERIFY(focused() != nullptr);
        // The speed box's edit field passes its focus to the box.
        QVERIFY(focused() == control || focused()->isAncestorOf(control));
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focused(), Qt::Key_Delete);
        if (how == Typing::InputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QApplication::sendEvent(focused(), &commit);
            return;
        }
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c), {});
    }

    // Walks the focus with Tab to a button; a bounded walk, as the order is tested elsewhere.
    void tabTo(platform::qt::Button& b) {
        for (int i = 0; i < 20 && focused() != b.widget(); ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), b.widget());
    }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }
    void init() {
        form = std::make_unique<DesktopLesson>();
        w().show();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
    }
    void cleanup() { form.reset(); }

    // The box keeps exactly the characters typed, and its list stays as designed.
    void speedBoxTakesWhatIsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("pauseMs");
        QTest::newRow("1, not 10") << "1" << qint64(5);
        QTest::newRow("2, not 20") << "2" << qint64(10);
        QTest::newRow("3, not 30") << "3" << qint64(15);
        QTest::newRow("5") << "5" << qint64(25);
        QTest::newRow("1 then 5") << "15" << qint64(75);
        QTest::newRow("2.5") << "2.5" << qint64(12);
        QTest::newRow("full-width 20") << QStringLiteral("２０") << qint64(100);
        QTest::newRow("full-width 2.7") << QStringLiteral("２．７") << qint64(14);
        QTest::newRow("ideographic blank, full-width 5") << QStringLiteral("　５") << qint64(25);
        QTest::newRow("full-width minus") << QStringLiteral("－５") << qint64(0);
    }
    void speedBoxTakesWhatIsTyped() {
        QFETCH(QString, typed);
        QFETCH(qint64, pauseMs);
        QComboBox* combo = w().combo1().widget();
        typeInto(combo->lineEdit(), typed);
        QCOMPARE(QString::fromStdString(w().combo1().text()), typed);
        QCOMPARE(commands::Form1::pauseMs(w().combo1().text()), pauseMs);
        // Leaving the box keeps the text as well.
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(QString::fromStdString(w().combo1().text()), typed);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, (QStringList{"0", "5", "10", "15", "20", "30", "50"}));
    }

    // The table reads x back from what was typed into the readout.
    void readoutTypedFullWidth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inputMethod");
        QTest::addColumn<QString>("column");
        QTest::newRow("２") << QStringLiteral("２") << false << "2 10";
        QTest::newRow("１２．０") << QStringLiteral("１２．０") << false << "12 60";
        QTest::newRow("blank, ３") << QStringLiteral("　３") << false << "3 15";
        QTest::newRow("１２．０ from the input method")
            << QStringLiteral("１２．０") << true << "12 60";
        QTest::newRow("ASCII 7") << "7" << false << "7 35";
    }
    void readoutTypedFullWidth() {
        QFETCH(QString, typed);
        QFETCH(bool, inputMethod);
        QFETCH(QString, column);
        s().cells = {PieceKind::Square, PieceKind::Square, PieceKind::Square};
        w().susumu().widget()->click(); // builds the area table
        typeInto(w().text1().widget(), typed, inputMethod ? Typing::InputMethod : Typing::Keys);
        QCOMPARE(QString::fromStdString(w().text1().text()), typed);
        w().check3().widget()->click(); // 表 prints the column of the readout's x
        QCOMPARE(QString::fromStdString(w().hyo.recordedText()), column);
    }

    // Tab to 自動, Space: ストップ holds the focus during the run, so the next Space stops it
    // instead of toggling 表; then the focus is back on 自動.
    void runStartedAndStoppedWithKeys() {
        w().combo1().setText("20");
        tabTo(w().jidou());
        QWidget* duringRun = nullptr;
        bool wasRunning = false;
        // Served in the first step's pause.
        QTimer::singleShot(0, [&] {
            wasRunning = form->running();
            duringRun = focused();
            if (duringRun)
                QTest::keyClick(duringRun, Qt::Key_Space);
        });
        QTest::keyClick(focused(), Qt::Key_Space);
        QVERIFY(wasRunning);
        QCOMPARE(duringRun, w().tomeru().widget());
        QVERIFY(!form->running());
        QCOMPARE(window::pX(s()), 301); // stopped after its first step
        QCOMPARE(w().check3().value(), 0);
        QCOMPARE(focused(), w().jidou().widget());
        QVERIFY(w().jidou().enabled() && !w().tomeru().enabled());
    }

    // A run to its end gives the focus back to 自動, and a Space starts the next run.
    void runToTheEndGivesTheFocusBack() {
        w().combo1().setText("0");
        tabTo(w().jidou());
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(window::pX(s()), 40);
        QCOMPARE(focused(), w().jidou().widget());
        QTest::keyClick(focused(), Qt::Key_Space); // at the end: the initial screen, a run
        QCOMPARE(window::pX(s()), 40);
        QCOMPARE(focused(), w().jidou().widget());
    }

    // A pupil who moves the focus during a run keeps it there when the run ends.
    void focusMovedDuringARunStays() {
        w().combo1().setText("1");
        tabTo(w().jidou());
        QTimer::singleShot(0, [&] {
            QTest::keyClick(focused(), Qt::Key_Tab); // from ストップ to 表
            w().combo1().setText("0");               // the rest of the run goes without pauses
        });
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(window::pX(s()), 40);
        QCOMPARE(focused(), w().check3().widget());
    }

    // A key held on a control presses it once: the platform's repeats, a release and a press
    // each marked as repeated, press nothing, also once the press has moved the focus on.
    void heldKeyPressesOnce_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("table");
        QTest::newRow("自動") << "jidou" << model::lastStep << 0;
        QTest::newRow("出す") << "susumu" << 1 << 0;
        QTest::newRow("表") << "Check3" << 0 << 1;
    }
    void heldKeyPressesOnce() {
        QFETCH(QString, control);
        QFETCH(int, step);
        QFETCH(int, table);
        w().combo1().setText("0");
        auto* target = w().findChild<QAbstractButton*>(control);
        QVERIFY(target);
        target->setFocus();
        QSignalSpy pressed(target, &QAbstractButton::clicked);
        QSignalSpy stopped(w().tomeru().widget(), &QPushButton::clicked);
        const auto key = [](QEvent::Type type, bool repeat) {
            QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
            QApplication::sendEvent(focused(), &e);
        };
        key(QEvent::KeyPress, false);
        for (int i = 0; i < 30; ++i) {
            key(QEvent::KeyRelease, true);
            key(QEvent::KeyPress, true);
        }
        key(QEvent::KeyRelease, false);
        for (int i = 0; i < 30; ++i) {
            key(QEvent::KeyPress, true);
            key(QEvent::KeyRelease, true);
        }
        QCOMPARE(s().step, step);
        QCOMPARE(w().check3().value(), table);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(stopped.count(), 0);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
