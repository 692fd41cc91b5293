// The golden pictures shared with the browser's tests: sequences of real events on the desktop.
#include "platform/qt/fonts.h"
#include "support/lesson.h"
#include "window/board.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>

namespace {

// Zero-padded to 16 digits so that equal hashes are equal as text: 0xab becomes
// 0x00000000000000ab, the form the expected hashes must have in the file.
QString hex(std::uint64_t v) {
    return QStringLiteral("0x%1").arg(v, 16, 16, QLatin1Char('0'));
}

// One named run: its events are played in order on a fresh form, then the pictures are compared
// with the expected entry that has the same ratio and picture name.
struct Sequence {
    QString name;
    QList<QStringList> events;
    struct Expected {
        double ratio;
        QString picture, hash;
    };
    QList<Expected> expected;
};

// The first word of a line decides its use. "sequence" opens an entry, and "expect" and
// "expect-at" add a hash to the latest one, the first of them at ratio 1.0. Other words are kept
// unchecked as an event, so a misspelt keyword fails only when play() meets it. Lines before the
// first "sequence" are dropped.
QList<Sequence> readSequences() {
    QFile f(QStringLiteral(TOLVANE_GOLDEN_PICTURES));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", TOLVANE_GOLDEN_PICTURES);
    QList<Sequence> out;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        if (w[0] == "sequence")
            out.append({w.value(1), {}, {}});
        else if (w[0] == "expect" && !out.isEmpty())
            out.last().expected.append({1.0, w.value(1), w.value(2)});
        else if (w[0] == "expect-at" && !out.isEmpty())
            out.last().expected.append({w.value(1).toDouble(), w.value(2), w.value(3)});
        else if (!out.isEmpty())
            out.last().events.append(w);
    }
    return out;
}

class Driver {
  public:
    explicit Driver(DesktopLesson& form) : form_(form), w_(form.window()) {}

    // Ends the program when the name is unknown, so callers can use the result without a null
    // check.
    QWidget* widget(const QString& name) {
        auto* found = w_.findChild<QWidget*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    void click(const QString& name) {
        QWidget* c = widget(name);
        // A check box takes the click on its box, at its left.
        const QPoint at =
            qobject_cast<QCheckBox*>(c) ? QPoint(7, c->height() / 2) : c->rect().center();
        QTest::mouseClick(c, Qt::LeftButton, {}, at);
    }

    // x and y are client pixels of the board, so the border is added to reach widget coordinates.
    // On release the held buttons are empty, because Qt reports the state after the button went
    // up.
    void mouse(QEvent::Type type, double x, double y) {
        QWidget* board = widget("kokuban");
        const QPointF local(x + window::pictureBorder, y + window::pictureBorder);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(type, local, board->mapToGlobal(local), Qt::LeftButton, held, {});
        QApplication::sendEvent(board, &e);
    }

    // Four evenly spaced moves, the last exactly on the end point: from 0 to 100 they fall on 25,
    // 50, 75 and 100.
    void drag(double x0, double y0, double x1, double y1) {
        mouse(QEvent::MouseButtonPress, x0, y0);
        for (int i = 1; i <= 4; ++i)
            mouse(QEvent::MouseMove, x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
        mouse(QEvent::MouseButtonRelease, x1, y1);
    }

    // Works for a control that holds a line edit, such as an editable combo, and for a plain line
    // edit. Selecting everything first lets the first key replace the old text.
    void type(const QString& name, const QString& text) {
        auto* edit = widget(name)->findChild<QLineEdit*>();
        if (!edit)
            edit = qobject_cast<QLineEdit*>(widget(name));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Key clicks may not produce every character, so the text is set directly when the typed
        // result differs.
        if (edit->text() != text)
            edit->setText(text);
    }

    // ストップ pressed in the run's pause once P stands at px.
    void runStop(int px) {
        // The click on jidou has to keep handling events while the run goes on, since the timer
        // can only fire inside it. If P is never seen exactly at px, stopped stays false and the
        // check after the click fails.
        QTimer watch;
        bool stopped = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!stopped && form_.running() && window::pX(form_.state()) == px) {
                stopped = true;
                click("tomeru");
            }
        });
        watch.start(1);
        click("jidou");
        QVERIFY(stopped);
    }

    // A failed check leaves only this method, so sequence() asks currentTestFailed() after each
    // event. Typed words are joined by single spaces, so wider gaps in the file are not kept.
    void play(const QStringList& e) {
        if (e[0] == "click")
            for (int i = 0, n = e.value(2, "1").toInt(); i < n; ++i)
                click(e[1]);
        else if (e[0] == "drag")
            drag(e[1].toDouble(), e[2].toDouble(), e[3].toDouble(), e[4].toDouble());
        else if (e[0] == "type")
            type(e[1], e.mid(2).join(' '));
        else if (e[0] == "run")
            click("jidou");
        else if (e[0] == "run-stop")
            runStop(e[1].toInt());
        else
            QFAIL(qPrintable("unknown event " + e.join(' ')));
    }

    raster::Picture& picture(const QString& name) {
        return name == "kokuban" ? w_.kokuban : name == "hyo" ? w_.hyo : w_.gamen;
    }

  private:
    DesktopLesson& form_;
    platform::qt::Form1Window& w_;
};

} // namespace

class TestWebGolden : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { platform::qt::installFontSubstitutes(); }

    void sequence_data() {
        QTest::addColumn<int>("index");
        const QList<Sequence> all = readSequences();
        // Without this check a file with no sequences would give a test with no rows.
        QVERIFY(!all.isEmpty());
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void sequence() {
        QFETCH(int, index);
        const Sequence s = readSequences()[index];
        DesktopLesson form;
        form.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.window()));
        Driver d(form);
        for (const QStringList& e : s.events) {
            d.play(e);
            if (QTest::currentTestFailed())
                return;
        }
        // The ratio QT_SCALE_FACTOR asks for; each has its own hashes, the browser's too.
        const double ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                 ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                 : 1.0;
        // Checked before any hash, so a wrong screen scale shows up as such and not as a changed
        // picture.
        QCOMPARE(form.window().kokuban.devicePixelRatio(), ratio);
        // TOLVANE_GOLDEN_PRINT=1 prints the hashes as they are, to write them into the file.
        const bool print = qEnvironmentVariableIsSet("TOLVANE_GOLDEN_PRINT");
        for (const QString picture : {"kokuban", "hyo", "gamen"}) {
            const QString actual = hex(raster::pictureHash(d.picture(picture).composed()));
            if (print) {
                qInfo("%s: expect-at %g %s %s", qPrintable(s.name), ratio, qPrintable(picture),
                      qPrintable(actual));
                continue;
            }
            // Exact comparison of doubles works here because both ratios are parsed from decimal
            // text: "1.25" gives the same value on either side.
            const auto want = std::find_if(s.expected.begin(), s.expected.end(), [&](auto& e) {
                return e.ratio == ratio && e.picture == picture;
            });
            QVERIFY2(want != s.expected.end(), qPrintable(picture + " has no hash at this ratio"));
            // The picture's name is put on both sides so that a failure tells which picture
            // differs.
            QCOMPARE(picture + " " + actual, picture + " " + want->hash);
        }
    }
};

QTEST_MAIN(TestWebGolden)
#include "tst_web_golden.moc"
