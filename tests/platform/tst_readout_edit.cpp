// The readout's kept copies show on screen what a plain QLineEdit paints, in every state.
#include "model/motion.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/kept_panel_style.h"
#include "platform/qt/readout_edit.h"
#include "support/lesson.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using platform::qt::ReadoutEdit;

namespace {

// A state both boxes are put in, the same way.
using Setting = std::function<void(QLineEdit&)>;

QString readout(int step) {
    return QString::fromStdString(model::readoutText(step));
}

} // namespace

Q_DECLARE_METATYPE(Setting)

class TestReadoutEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopLesson> form;
    ReadoutEdit* box = nullptr;
    // A plain QLineEdit made as the readout is, beside it on the blackboard.
    QLineEdit* twin = nullptr;

    platform::qt::Form1Window& w() { return form->window(); }

    // What the window shows of a box, in device pixels.
    QImage shown(QWidget* b) {
        QApplication::processEvents();
        const qreal r = w().devicePixelRatioF();
        // The window's backing store, at device pixels; a grab of the screen is in logical ones
        // on the offscreen platform.
        const QPaintDevice* store = w().backingStore()->paintDevice();
        if (store->devType() != QInternal::Image)
            return {};
        const QImage& shot = *static_cast<const QImage*>(store);
        const QPointF at = QPointF(b->mapTo(&w(), QPoint())) * r;
        const QSize size(static_cast<int>(std::ceil(b->width() * r)),
                         static_cast<int>(std::ceil(b->height() * r)));
        return shot.copy(QRect(at.toPoint(), size)).convertToFormat(QImage::Format_RGB32);
    }
    void setBoth(const Setting& s) {
        s(*box);
        s(*twin);
    }
    void showBoth(const QString& text) {
        box->setText(text);
        twin->setText(text);
    }
    // The box's text as the program sets it.
    void showBothAsTheProgram(const QString& text) {
        w().text1().setText(text.toStdString());
        twin->setText(text);
    }
    bool same() {
        const QImage a = shown(box);
        return !a.isNull() && a == shown(twin);
    }

  private slots:
    void initTestCase() {
        platform::qt::useClassicStyle();
        platform::qt::installFontSubstitutes();
    }
    void init() {
        form = std::make_unique<DesktopLesson>();
        box = dynamic_cast<ReadoutEdit*>(w().text1().widget());
        QVERIFY(box != nullptr);
        twin = new QLineEdit(w().kokubanBox);
        twin->setFont(box->font());
        twin->setAlignment(box->alignment());
        twin->setAutoFillBackground(true);
        twin->setGeometry(box->geometry().translated(-200, 0));
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
    }
    void cleanup() { form.reset(); }

    void looksAsQLineEdit_data();
    void looksAsQLineEdit();
    void stateChangeShows_data();
    void stateChangeShows();
    void caretWhileFocused();
    void clickAfterCopy_data();
    void clickAfterCopy();
    void programTextsAreOnlyPainted();
    void newTextsShareOneKeptPanel();
    void grabsLookAsQLineEdit_data();
    void grabsLookAsQLineEdit();
    void untakenTextIsTaken_data();
    void untakenTextIsTaken();
    void screenReaderReadsTheShownText();
    void keptImagesAreBounded();
    void nothingShowsThrough_data();
    void nothingShowsThrough();
};

void TestReadoutEdit::looksAsQLineEdit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<bool>("kept");
    const Setting none = [](QLineEdit&) {};
    for (int step = 0; step <= 30; ++step)
        QTest::addRow("step %d", step) << readout(step) << none << true;
    QTest::newRow("typed") << "-0.25" << none << true;
    QTest::newRow("full-width") << "１５" << none << true;
    QTest::newRow("disabled") << "7" << Setting([](QLineEdit& e) { e.setEnabled(false); }) << true;
    QTest::newRow("selection") << "12.5" << Setting([](QLineEdit& e) { e.setSelection(1, 2); })
                               << true;
    QTest::newRow("too wide") << "1234567890.1234567890" << none << false;
    QTest::newRow("empty") << "" << none << true;
}

// Painted first as QLineEdit paints, then again from the image kept of it after another text.
void TestReadoutEdit::looksAsQLineEdit() {
    QFETCH(QString, text);
    QFETCH(Setting, setting);
    QFETCH(bool, kept);
    for (int round = 0; round < 2; ++round) {
        showBoth(text);
        QVERIFY(same());
        setBoth(setting);
        if (round == 1)
            QCOMPARE(box->showsKept(), kept);
        QVERIFY(same());
        QCOMPARE(box->text(), text);
        showBoth("9");
        QVERIFY(same());
    }
}

// A state that changes the painting and raises no change event must be part of the key: each
// row's state is shown after the box has kept the same text without it, and then undone.
void TestReadoutEdit::stateChangeShows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Setting>("change");
    QTest::addColumn<Setting>("undo");
    // Whether the classic look shows the change at all.
    QTest::addColumn<bool>("shows");
    QTest::newRow("selection") << "15" << Setting([](QLineEdit& e) { e.setSelection(0, 2); })
                               << Setting([](QLineEdit& e) { e.setSelection(0, 1); }) << true;
    QTest::newRow("alignment") << "15"
                               << Setting([](QLineEdit& e) { e.setAlignment(Qt::AlignLeft); })
                               << Setting([](QLineEdit& e) { e.setAlignment(Qt::AlignCenter); })
                               << true;
    QTest::newRow("frame") << "15" << Setting([](QLineEdit& e) { e.setFrame(false); })
                           << Setting([](QLineEdit& e) { e.setFrame(true); }) << true;
    QTest::newRow("margins") << "15" << Setting([](QLineEdit& e) { e.setTextMargins(12, 0, 0, 0); })
                             << Setting([](QLineEdit& e) { e.setTextMargins(0, 0, 0, 0); }) << true;
    QTest::newRow("placeholder") << "" << Setting([](QLineEdit& e) { e.setPlaceholderText("x"); })
                                 << Setting([](QLineEdit& e) { e.setPlaceholderText(""); }) << true;
    QTest::newRow("password") << "15"
                              << Setting([](QLineEdit& e) { e.setEchoMode(QLineEdit::Password); })
                              << Setting([](QLineEdit& e) { e.setEchoMode(QLineEdit::Normal); })
                              << true;
    QTest::newRow("read-only") << "15" << Setting([](QLineEdit& e) { e.setReadOnly(true); })
                               << Setting([](QLineEdit& e) { e.setReadOnly(false); }) << false;
    QTest::newRow("disabled") << "15" << Setting([](QLineEdit& e) { e.setEnabled(false); })
                              << Setting([](QLineEdit& e) { e.setEnabled(true); }) << true;
    QTest::newRow("palette") << "15" << Setting([](QLineEdit& e) {
        QPalette p = e.palette();
        p.setColor(QPalette::Base, Qt::yellow);
        p.setColor(QPalette::Text, Qt::blue);
        e.setPalette(p);
    }) << Setting([](QLineEdit& e) { e.setPalette(QPalette()); })
                             << true;
    QTest::newRow("font") << "15" << Setting([](QLineEdit& e) {
        QFont f = e.font();
        f.setBold(true);
        e.setFont(f);
    }) << Setting([](QLineEdit& e) {
        QFont f = e.font();
        f.setBold(false);
        e.setFont(f);
    }) << true;
}

void TestReadoutEdit::stateChangeShows() {
    QFETCH(QString, text);
    QFETCH(Setting, change);
    QFETCH(Setting, undo);
    QFETCH(bool, shows);
    showBoth(text);
    const QImage before = shown(box);
    QVERIFY(same());
    setBoth(change);
    QVERIFY(same());
    QCOMPARE(shown(box) != before, shows);
    setBoth(undo);
    QVERIFY(same());
    setBoth(change);
    QVERIFY(same());
}

// Tabbed into and typed in, the box shows its caret; tabbed out of, it looks plain again.
void TestReadoutEdit::caretWhileFocused() {
    showBoth("5");
    QVERIFY(same());
    auto* before = w().findChild<QWidget*>("Check4");
    QVERIFY(before != nullptr);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(box->text(), QString("x"));
    twin->setText("x");
    QVERIFY2(!same(), "the caret shows");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!box->hasFocus());
    QVERIFY(same());
    QVERIFY(box->showsKept());
}

void TestReadoutEdit::clickAfterCopy_data() {
    QTest::addColumn<int>("dx");
    for (const int dx : {-9, -3, -1, 1, 3, 9})
        QTest::addRow("%d px from the middle", dx) << dx;
}

// A copy of a short text shown after a long one was painted: a click into it still lands on
// the character under the pointer, as it does in the plain box.
void TestReadoutEdit::clickAfterCopy() {
    QFETCH(int, dx);
    for (const char* t : {"1", "12.75", "1"}) {
        showBoth(t);
        QVERIFY(same());
    }
    QVERIFY(box->showsKept());
    const QPoint at = box->rect().center() + QPoint(dx, 0);
    for (QWidget* b : {static_cast<QWidget*>(box), static_cast<QWidget*>(twin)}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(b, &press);
    }
    QCOMPARE(box->cursorPosition(), twin->cursorPosition());
}

// A run's readouts, each already kept, are painted from their images without QLineEdit laying
// out their text, and the program reads back what is shown.
void TestReadoutEdit::programTextsAreOnlyPainted() {
    for (int round = 0; round < 2; ++round) {
        QSignalSpy laidOut(box, &QLineEdit::textChanged);
        for (int step = 0; step <= 30; ++step) {
            showBothAsTheProgram(readout(step));
            QVERIFY2(same(), qPrintable(QString("round %1, step %2").arg(round).arg(step)));
            QCOMPARE(QString::fromStdString(w().text1().text()), readout(step));
        }
        QCOMPARE(laidOut.isEmpty(), round == 1);
    }
}

// A run's new texts are each laid out and painted by QLineEdit, over the one panel its style
// painted for the box's state; another state has its own.
void TestReadoutEdit::newTextsShareOneKeptPanel() {
    const auto* style = dynamic_cast<const platform::qt::KeptPanelStyle*>(box->style());
    QVERIFY(style != nullptr);
    showBothAsTheProgram(readout(0));
    QVERIFY(same());
    const int painted = style->panelsPainted();
    for (int step = 1; step <= 30; ++step) {
        showBothAsTheProgram(readout(step));
        QVERIFY2(same(), qPrintable(QString("step %1").arg(step)));
    }
    QCOMPARE(style->panelsPainted(), painted);
    setBoth([](QLineEdit& e) { e.setEnabled(false); });
    showBothAsTheProgram("2.5");
    QVERIFY(same());
    QCOMPARE(style->panelsPainted(), painted + 1);
}

void TestReadoutEdit::grabsLookAsQLineEdit_data() {
    QTest::addColumn<qreal>("ratio");
    for (const qreal r : {1.0, 1.5, 2.0, 3.0})
        QTest::newRow(qPrintable(QString("at %1").arg(r))) << r;
}

// Painted into an image of another ratio than its screen's, as a grab for a larger picture is,
// the box still looks as QLineEdit, before and after its text was kept.
void TestReadoutEdit::grabsLookAsQLineEdit() {
    QFETCH(qreal, ratio);
    const auto grab = [ratio](QWidget* b) {
        QImage image(b->size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);
        b->render(&image);
        return image;
    };
    for (int round = 0; round < 2; ++round) {
        showBothAsTheProgram(readout(7 + round));
        QApplication::processEvents();
        QCOMPARE(grab(box), grab(twin));
        showBothAsTheProgram(readout(7));
        QApplication::processEvents();
        QCOMPARE(grab(box), grab(twin));
    }
}

void TestReadoutEdit::untakenTextIsTaken_data() {
    QTest::addColumn<Setting>("action");
    QTest::newRow("tabbed into and typed in") << Setting([](QLineEdit& e) {
        e.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&e, Qt::Key_End);
        QTest::keyClick(&e, Qt::Key_5);
    });
    QTest::newRow("clicked") << Setting([](QLineEdit& e) {
        const QPoint at = e.rect().center() + QPoint(3, 0);
        QMouseEvent press(QEvent::MouseButtonPress, at, e.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(&e, &press);
    });
    QTest::newRow("double-clicked") << Setting(
        [](QLineEdit& e) { QTest::mouseDClick(&e, Qt::LeftButton, {}, e.rect().center()); });
    QTest::newRow("bold") << Setting([](QLineEdit& e) {
        QFont f = e.font();
        f.setBold(true);
        e.setFont(f);
    });
    QTest::newRow("resized") << Setting([](QLineEdit& e) { e.resize(e.width() + 10, e.height()); });
}

// A text the program showed without QLineEdit taking it is QLineEdit's own before anything can
// read or change it: the pupil's keys and clicks, and a change of look. Each box is looked at
// before the other takes the focus, which would clear its selection.
void TestReadoutEdit::untakenTextIsTaken() {
    QFETCH(Setting, action);
    showBoth("12.75");
    QVERIFY(same());
    showBoth("1");
    QVERIFY(same());
    showBothAsTheProgram("12.75");
    QVERIFY(same());
    QCOMPARE(box->text(), QString("1"));
    action(*box);
    const QString text = box->text(), selected = box->selectedText();
    const int cursor = box->cursorPosition();
    action(*twin);
    QCOMPARE(text, twin->text());
    QCOMPARE(selected, twin->selectedText());
    QCOMPARE(cursor, twin->cursorPosition());
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QVERIFY(same());
}

// A screen reader reads QLineEdit's text, so one starting takes the text shown.
void TestReadoutEdit::screenReaderReadsTheShownText() {
    for (const char* t : {"12.75", "1"}) {
        showBoth(t);
        QVERIFY(same());
    }
    showBothAsTheProgram("12.75");
    QVERIFY(same());
    QCOMPARE(box->text(), QString("1"));
    QAccessible::setActive(true);
    QAccessible::setActive(false);
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value),
             QString("12.75"));
    QVERIFY(same());
}

// Whatever a pupil types, the box keeps a bounded number of images and still looks right.
void TestReadoutEdit::keptImagesAreBounded() {
    for (int i = 0; i < 3 * ReadoutEdit::keptLimit; ++i) {
        box->setText(QString::number(i));
        QApplication::processEvents();
        QVERIFY(box->keptCount() <= ReadoutEdit::keptLimit);
    }
    QVERIFY(box->keptCount() > 0);
    showBoth("191");
    QVERIFY(same());
    QVERIFY(box->showsKept());
}

void TestReadoutEdit::nothingShowsThrough_data() {
    QTest::addColumn<bool>("focused");
    QTest::newRow("from a kept copy") << false;
    QTest::newRow("painted by QLineEdit") << true;
}

// Above ratio 1 the classic bevel leaves a ring of device pixels unpainted: what the window
// held there before must not show through it.
void TestReadoutEdit::nothingShowsThrough() {
    QFETCH(bool, focused);
    if (focused)
        box->setFocus();
    showBoth(readout(7));
    QApplication::processEvents();
    QVERIFY(box->showsKept() != focused);
    QPaintDevice* store = w().backingStore()->paintDevice();
    QVERIFY(store->devType() == QInternal::Image);
    {
        QPainter p(static_cast<QImage*>(store));
        p.fillRect(QRect(box->mapTo(&w(), QPoint()), box->size()), Qt::magenta);
    }
    box->update();
    const QImage after = shown(box);
    QVERIFY(!after.isNull());
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            QVERIFY2(after.pixel(x, y) != QColor(Qt::magenta).rgb(),
                     qPrintable(QString("at %1, %2").arg(x).arg(y)));
}

QTEST_MAIN(TestReadoutEdit)
#include "tst_readout_edit.moc"
