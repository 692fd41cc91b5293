// The controls' classic look on real pixels: flat faces, hard bevels, no gradient, no soft edge.
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form1_window.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using platform::qt::Form1Window;
using raster::Rgb;

namespace {

constexpr Rgb white = 0xFFFFFF, black = 0x000000, grey = 0x808080, olive = 0x808000,
              blue = 0x0000FF, yellow = 0xFFFF00, cyan = 0x00FFFF, darkCyan = 0x00C0C0,
              lavender = 0xC0C0FF, lightGreen = 0x80FF80, brightGreen = 0x00FF00;
constexpr Rgb faces[] = {yellow, cyan, darkCyan, lavender, lightGreen, brightGreen};

Rgb rgbAt(const QImage& image, QPoint p) {
    return image.pixel(p) & 0xFFFFFF;
}

QString hex(Rgb c) {
    return QString::asprintf("%06X", c);
}

int channel(Rgb c, int shift) {
    return int(c >> shift) & 0xFF;
}

// c lies on the straight line from a to b, as text antialiased from colour a over back b does.
bool isBlend(Rgb c, Rgb a, Rgb b) {
    int span = 0, shift = 0;
    for (int s : {0, 8, 16})
        if (std::abs(channel(b, s) - channel(a, s)) > span) {
            span = std::abs(channel(b, s) - channel(a, s));
            shift = s;
        }
    if (span == 0)
        return c == a;
    const double t =
        double(channel(c, shift) - channel(a, shift)) / (channel(b, shift) - channel(a, shift));
    if (t < 0 || t > 1)
        return false;
    for (int s : {0, 8, 16})
        if (std::abs(channel(a, s) + t * (channel(b, s) - channel(a, s)) - channel(c, s)) > 3)
            return false;
    return true;
}

// c is a mix of a, b and back, as a disabled caption's grey glyphs over their white etching.
bool isMix(Rgb c, Rgb a, Rgb b, Rgb back) {
    double aa = 0, ab = 0, bb = 0, ac = 0, bc = 0;
    for (int s : {0, 8, 16}) {
        const double da = channel(a, s) - channel(back, s), db = channel(b, s) - channel(back, s),
                     dc = channel(c, s) - channel(back, s);
        aa += da * da, ab += da * db, bb += db * db, ac += da * dc, bc += db * dc;
    }
    const double det = aa * bb - ab * ab;
    if (det == 0)
        return isBlend(c, a, back) || isBlend(c, b, back);
    const double u = (ac * bb - bc * ab) / det, v = (bc * aa - ac * ab) / det;
    const double eps = 0.02;
    if (u < -eps || v < -eps || u + v > 1 + eps)
        return false;
    for (int s : {0, 8, 16}) {
        const double fit = channel(back, s) + u * (channel(a, s) - channel(back, s)) +
                           v * (channel(b, s) - channel(back, s));
        if (std::abs(fit - channel(c, s)) > 3)
            return false;
    }
    return true;
}

// What may show outside the pictures: the design's colours, the bevels' and the text colours;
// any other colour only as a caption's antialiased edge over the back it is drawn on.
struct Palette {
    std::set<Rgb> plain;
    std::vector<std::pair<Rgb, Rgb>> textOnBack;
    std::vector<Rgb> disabledFaces;

    bool allows(Rgb c) const {
        if (plain.count(c))
            return true;
        for (const auto& [text, back] : textOnBack)
            if (isBlend(c, text, back))
                return true;
        for (Rgb face : disabledFaces)
            if (isMix(c, grey, white, face))
                return true;
        return false;
    }
};

Palette windowPalette() {
    Palette p;
    // The speed box's arrow button and the inner light of sunken edges keep the style's own.
    const QPalette app = QApplication::palette();
    p.plain = {white,
               black,
               grey,
               olive,
               blue,
               app.color(QPalette::Button).rgb() & 0xFFFFFF,
               app.color(QPalette::Midlight).rgb() & 0xFFFFFF};
    for (Rgb face : faces) {
        p.plain.insert(face);
        // Captions black; grey over a white etching while disabled.
        p.textOnBack.push_back({black, face});
        p.disabledFaces.push_back(face);
    }
    p.textOnBack.push_back({white, olive}); // check boxes, 速度
    p.textOnBack.push_back({white, blue});  // the title
    p.textOnBack.push_back({black, white}); // the speed box and the readout
    return p;
}

} // namespace

class TestClassicLook : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Window> w;

    QPushButton* button(const QString& name) { return w->findChild<QPushButton*>(name); }

  private slots:
    void initTestCase() {
        platform::qt::installFontSubstitutes();
        platform::qt::useClassicStyle();
        QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
    }
    void init() {
        w = std::make_unique<Form1Window>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup() { w.reset(); }

    // A raised button: white outer top-left edge, black outer and grey inner bottom-right edge,
    // and its face colour up to the white edge.
    void buttons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Rgb>("face");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("出す") << "susumu" << yellow << true;
        QTest::newRow("戻す") << "modoru" << cyan << true;
        QTest::newRow("最初に") << "Command2" << darkCyan << true;
        QTest::newRow("初期画面") << "Command1" << lavender << true;
        QTest::newRow("終了") << "end" << lavender << true;
        QTest::newRow("自動") << "jidou" << brightGreen << true;
        QTest::newRow("ストップ") << "tomeru" << lightGreen << true;
        QTest::newRow("ストップ disabled") << "tomeru" << lightGreen << false;
    }
    void buttons() {
        QFETCH(QString, name);
        QFETCH(Rgb, face);
        QFETCH(bool, enabled);
        QPushButton* b = button(name);
        QVERIFY(b);
        b->setEnabled(enabled);
        const QImage shot = b->grab().toImage();
        const int r = shot.width() - 1, bottom = shot.height() - 1, mid = shot.height() / 2;
        const std::pair<QPoint, Rgb> expected[] = {
            {{0, mid}, white},    {{shot.width() / 2, 0}, white},
            {{r, mid}, black},    {{shot.width() / 2, bottom}, black},
            {{r - 1, mid}, grey}, {{shot.width() / 2, bottom - 1}, grey},
            {{1, mid}, face},     {{shot.width() / 2, 1}, face},
            {{3, 3}, face},       {{r - 2, bottom - 2}, face}};
        for (const auto& [at, color] : expected)
            QVERIFY2(rgbAt(shot, at) == color,
                     qPrintable(QString("(%1, %2) is %3, expected %4")
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(hex(rgbAt(shot, at)), hex(color))));
        // The face is flat: each row of it, away from the caption, is one colour.
        for (int y = 2; y < bottom - 1; ++y)
            QCOMPARE(hex(rgbAt(shot, {2, y})), hex(face));
    }

    // A sunken white well with a hard-edged black tick.
    void checkBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("set");
        QTest::newRow("方眼") << "Check1" << false;
        QTest::newRow("表, set") << "Check3" << true;
        QTest::newRow("Check4") << "Check4" << true;
    }
    void checkBoxes() {
        QFETCH(QString, name);
        QFETCH(bool, set);
        auto* box = w->findChild<QCheckBox*>(name);
        QVERIFY(box);
        box->setChecked(set);
        QStyleOptionButton opt;
        opt.initFrom(box);
        const QRect well = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
        const QImage shot = box->grab(well).toImage();
        const int r = shot.width() - 1, bottom = shot.height() - 1;
        QCOMPARE(hex(rgbAt(shot, {r / 2, 0})), hex(grey));
        QCOMPARE(hex(rgbAt(shot, {0, bottom / 2})), hex(grey));
        QCOMPARE(hex(rgbAt(shot, {r / 2, 1})), hex(black));
        QCOMPARE(hex(rgbAt(shot, {r / 2, bottom})), hex(white));
        QCOMPARE(hex(rgbAt(shot, {r, bottom / 2})), hex(white));
        int ticks = 0;
        for (int y = 2; y < bottom - 1; ++y)
            for (int x = 2; x < r - 1; ++x) {
                const Rgb c = rgbAt(shot, {x, y});
                QVERIFY2(c == white || c == black, qPrintable(hex(c)));
                ticks += c == black;
            }
        QCOMPARE(ticks > 0, set);
    }

    // The readout and the speed box sit in a sunken edge; the box's arrow button is raised.
    void editFields_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("readout") << "Text1";
        QTest::newRow("speed box") << "Combo1";
    }
    void editFields() {
        QFETCH(QString, name);
        auto* field = w->findChild<QWidget*>(name);
        QVERIFY(field);
        const QImage shot = field->grab().toImage();
        const int r = shot.width() - 1, bottom = shot.height() - 1, mid = shot.height() / 2;
        QCOMPARE(hex(rgbAt(shot, {0, mid})), hex(grey));
        QCOMPARE(hex(rgbAt(shot, {1, mid})), hex(black));
        QCOMPARE(hex(rgbAt(shot, {r, mid})), hex(white));
        QCOMPARE(hex(rgbAt(shot, {4, bottom})), hex(white));
    }
    void speedBoxArrow() {
        QComboBox* combo = w->combo1().widget();
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = true;
        opt.subControls = QStyle::SC_All;
        const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                           QStyle::SC_ComboBoxArrow, combo);
        QVERIFY(arrow.width() > 6 && arrow.height() > 6);
        const QImage shot = combo->grab(arrow).toImage();
        const Rgb face = QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF;
        const int r = shot.width() - 1, bottom = shot.height() - 1;
        // Outer top-left in the face, then white; grey, then black at the bottom-right.
        QCOMPARE(hex(rgbAt(shot, {r / 2, 0})), hex(face));
        QCOMPARE(hex(rgbAt(shot, {r / 2, 1})), hex(white));
        QCOMPARE(hex(rgbAt(shot, {1, bottom / 2})), hex(white));
        QCOMPARE(hex(rgbAt(shot, {r / 2, bottom - 1})), hex(grey));
        QCOMPARE(hex(rgbAt(shot, {r / 2, bottom})), hex(black));
        QCOMPARE(hex(rgbAt(shot, {r, bottom / 2})), hex(black));
        int arrowPixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const Rgb c = rgbAt(shot, {x, y});
                QVERIFY2(c == face || c == white || c == grey || c == black, qPrintable(hex(c)));
                arrowPixels += c == black && x > 1 && x < r - 1 && y > 1 && y < bottom - 1;
            }
        QVERIFY(arrowPixels >= 4);
    }

    // Outside the pictures the window shows only its palette; colours in between come only
    // from the captions' antialiased glyphs, never from a gradient or a soft edge.
    void fewColoursOutsideThePictures() {
        w->tomeru().setEnabled(false);
        const QImage shot = w->grab().toImage();
        const Palette allowed = windowPalette();
        const QRect pictures[] = {w->kokubanBox->geometry(), w->hyoBox->geometry(),
                                  w->gamenBox->geometry()};
        std::set<Rgb> plain;
        QStringList strays;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                if (std::any_of(std::begin(pictures), std::end(pictures),
                                [x, y](const QRect& r) { return r.contains(x, y); }))
                    continue;
                const Rgb c = rgbAt(shot, {x, y});
                if (!allowed.allows(c) && strays.size() < 10)
                    strays << QString("(%1, %2) %3").arg(x).arg(y).arg(hex(c));
                if (allowed.plain.count(c))
                    plain.insert(c);
            }
        QVERIFY2(strays.isEmpty(), qPrintable(strays.join(", ")));
        QVERIFY(plain.size() <= allowed.plain.size());
        // The controls on the board: the readout and the distance marker's box.
        for (QWidget* c : {static_cast<QWidget*>(w->text1().widget()),
                           static_cast<QWidget*>(w->check4().widget())}) {
            const QImage part = c->grab().toImage();
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x)
                    QVERIFY2(allowed.allows(rgbAt(part, {x, y})),
                             qPrintable(c->objectName() + ": " + hex(rgbAt(part, {x, y}))));
        }
    }
};

QTEST_MAIN(TestClassicLook)
#include "tst_classic_look.moc"
