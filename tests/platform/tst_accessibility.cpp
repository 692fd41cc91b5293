// What a screen reader is told: every control's name, the readout, the table and the graph.
#include "commands/form1.h"
#include "platform/qt/fonts.h"
#include "support/lesson.h"

#include <QAccessible>
#include <QTest>

#include <memory>

using model::PieceKind;

namespace {

// Asks Qt's accessibility interface for the name or value of a widget, and checks it while the
// lesson runs. Each test gets its own DesktopLesson, sets cells and check boxes directly, calls
// the click handlers as a pupil's clicks would, and compares the text told afterwards. The table,
// the graph and the blackboard draw their content as pixels, so their values have to be kept in
// step with every print, erase and reset. A widget without an interface yields a readable text,
// and the comparison fails instead of following a null pointer.
QString accessibleText(QWidget* w, QAccessible::Text t) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(t) : QStringLiteral("(no interface)");
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopLesson> form;
    // Valid only between init and cleanup, while form holds a lesson.
    platform::qt::Form1Window& w() { return form->window(); }

    // Searches the whole widget tree and gives null when no widget has that object name.
    QWidget* byName(const QString& objectName) { return w().findChild<QWidget*>(objectName); }

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }
    void init() { form = std::make_unique<DesktopLesson>(); }
    void cleanup() { form.reset(); }

    // Controls are looked up by object name because the told names are not unique: Check3 and hyo
    // are both 表, Check2 and gamen both グラフ.
    void everyControlHasAName_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("susumu") << "susumu"
                                << "出す";
        QTest::newRow("modoru") << "modoru"
                                << "戻す";
        QTest::newRow("Command2") << "Command2"
                                  << "最初に";
        QTest::newRow("jidou, without its blanks") << "jidou"
                                                   << "自動";
        QTest::newRow("tomeru") << "tomeru"
                                << "ストップ";
        QTest::newRow("Command1") << "Command1"
                                  << "初期画面";
        QTest::newRow("end") << "end"
                             << "終了";
        QTest::newRow("Check1") << "Check1"
                                << "方眼";
        QTest::newRow("Check3") << "Check3"
                                << "表";
        QTest::newRow("Check2") << "Check2"
                                << "グラフ";
        QTest::newRow("Check4, whose caption is never seen") << "Check4"
                                                             << "距離の線を表示";
        QTest::newRow("Combo1") << "Combo1"
                                << "速度";
        QTest::newRow("Text1") << "Text1"
                               << "点Ｐが動いた距離χ (cm)";
        QTest::newRow("kokuban") << "kokuban"
                                 << "黒板";
        QTest::newRow("hyo") << "hyo"
                             << "表";
        QTest::newRow("gamen") << "gamen"
                               << "グラフ";
    }
    void everyControlHasAName() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget* widget = byName(control);
        // Stops a row with a mistyped control name here, before the null widget is queried.
        QVERIFY(widget);
        QCOMPARE(accessibleText(widget, QAccessible::Name), name);
    }

    void readoutTellsTheDistance() {
        QCOMPARE(accessibleText(w().text1().widget(), QAccessible::Value), QString(" 0.0"));
        // Each click is half a centimetre, so two give 1.0. The value is the readout's text as it
        // stands, with its leading blank.
        form->susumuClick();
        form->susumuClick();
        QCOMPARE(accessibleText(w().text1().widget(), QAccessible::Value), QString(" 1.0"));
    }

    // The columns printed, as "x y" pairs; an erased column is gone, a reset leaves column 0.
    void tableTellsItsColumns() {
        // The triangle goes into cell 1 before any column is printed, since y comes from the
        // cells: x²/2 gives .5 at x 1 and 2 at x 2.
        form->state().cells = {PieceKind::Triangle, PieceKind::Empty, PieceKind::Empty};
        w().check3().setValue(1);
        // The handler is called explicitly, so the test does not depend on setValue raising a
        // click. Showing the table prints column 0 at once.
        form->check3Click();
        QCOMPARE(accessibleText(w().hyoBox, QAccessible::Value), QString("0 0"));
        // Four half steps end at x 2. Those at .5 and 1.5 have no column and add no pair.
        for (int i = 0; i < 4; ++i)
            form->susumuClick();
        QCOMPARE(accessibleText(w().hyoBox, QAccessible::Value), QString("0 0, 1 .5, 2 2"));
        // Going back from x 2 to 1.5 removes the column of the x just left.
        form->modoruClick();
        QCOMPARE(accessibleText(w().hyoBox, QAccessible::Value), QString("0 0, 1 .5"));
        form->command2Click();
        QCOMPARE(accessibleText(w().hyoBox, QAccessible::Value), QString("0 0"));
    }

    // The points plotted so far; 戻す takes back the last, 最初に all.
    void graphTellsItsPoints() {
        form->state().cells = {PieceKind::Square, PieceKind::Empty, PieceKind::Empty};
        w().check2().setValue(1);
        form->check2Click();
        // Unlike the table, the graph starts empty: nothing is plotted at x 0.
        QCOMPARE(accessibleText(w().gamenBox, QAccessible::Value), QString());
        for (int i = 0; i < 3; ++i)
            form->susumuClick();
        // Here every half step adds a point. A square gives 5 cm² per cm, so x .5 has y 2.5, told
        // without a zero before the point.
        QCOMPARE(accessibleText(w().gamenBox, QAccessible::Value), QString(".5 2.5, 1 5, 1.5 7.5"));
        form->modoruClick();
        QCOMPARE(accessibleText(w().gamenBox, QAccessible::Value), QString(".5 2.5, 1 5"));
        form->command2Click();
        QCOMPARE(accessibleText(w().gamenBox, QAccessible::Value), QString());
    }

    void speedBoxTellsItsSpeed() {
        QCOMPARE(accessibleText(w().combo1().widget(), QAccessible::Value), QString("20"));
        // The value has to follow the text when it changes, while the name stays the same.
        w().combo1().setText("50");
        QCOMPARE(accessibleText(w().combo1().widget(), QAccessible::Value), QString("50"));
        QCOMPARE(accessibleText(w().combo1().widget(), QAccessible::Name), QString("速度"));
    }

    // The piece in each cell and the distance x, through a step, a Cls of the board and a reset.
    void blackboardTellsItsCellsAndDistance() {
        // Asks again at each call, so every comparison sees the present state.
        const auto told = [this] { return accessibleText(w().kokubanBox, QAccessible::Value); };
        QCOMPARE(told(), QString("ます1 空き、ます2 空き、ます3 空き、距離 x 0 cm"));
        form->state().cells = {PieceKind::Triangle, PieceKind::Empty, PieceKind::Square};
        form->susumuClick();
        form->susumuClick();
        QCOMPARE(told(), QString("ます1 三角形、ます2 空き、ます3 正方形、距離 x 1 cm"));
        // Puts P back to x 0 but keeps the pieces; command1Click below empties the cells as well.
        form->command2Click();
        QCOMPARE(told(), QString("ます1 三角形、ます2 空き、ます3 正方形、距離 x 0 cm"));
        form->command1Click();
        QCOMPARE(told(), QString("ます1 空き、ます2 空き、ます3 空き、距離 x 0 cm"));
    }

    void blackboardIsAGraphic() {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w().kokubanBox);
        // The interface is dereferenced next, so a missing one has to end the test here.
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Graphic);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
