// The window as designed: its controls, their places and fonts, sizes, tab order and pixels.
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form1_window.h"
#include "support/glyphs.h"
#include "support/images.h"
#include "window/form1_design.h"

#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QTest>

#include <memory>

using platform::qt::Form1Window;
using platform::qt::PictureBox;
using raster::Picture;
using raster::Rgb;

namespace {

constexpr Rgb olive = 0x808000, green = 0x008000, darkGreen = 0x004000, white = 0xFFFFFF,
              red = 0xFF0000, yellow = 0xFFFF00, blue = 0x0000FF, paleGreen = 0xC0FFC0,
              paleYellow = 0xFFFFC0, black = 0x000000, lightRed = 0xFF8080;

// QImage::pixel() carries alpha in the top byte; masking it off lets the result be compared with
// the plain 0xRRGGBB constants.
Rgb rgbAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// A null area means the whole image. Any other area is cut to the image first, so no pixel outside
// it is read.
int countOf(const QImage& image, Rgb c, QRect area = {}) {
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += rgbAt(image, x, y) == c;
    return n;
}

// A button's face inside the style's 2 px bevel, whose shadows are black and grey.
QRect faceOf(const QImage& shot) {
    return shot.rect().adjusted(2, 2, -2, -2);
}

// Colours are compared as six-digit text so that a failure shows 004000 and not the decimal 16384.
QString hex(Rgb c) {
    return QString::asprintf("%06X", c);
}

// The overlay controls under the names the lesson gives them.
QHash<QString, raster::OverlayItem*> overlayByName(Form1Window& w) {
    // The table holds pointers into the window's own items, so it may be used only while that
    // window lives.
    window::KokubanOverlay& k = w.kokubanItems;
    QHash<QString, raster::OverlayItem*> items{
        {"Shape1", &k.pDot},
        {"Line1", &k.trayBand},
        {"Line4(1)", &k.legendUnderline},
        {"Label1", &k.legend},
        {"Label2", &k.legendUnit},
        {"Line2", &w.hyoItems.line2},
        {"Line3", &w.hyoItems.line3},
        {"Label5", &w.hyoItems.label5},
        {"Label7", &w.hyoItems.label7},
    };
    // The array parameter is a copy, so the stored addresses stay good only if what is passed is a
    // view, such as a span, onto lines that live in the window.
    auto addArray = [&](const QString& name, auto array) {
        for (std::size_t i = 0; i < array.size(); ++i)
            items.insert(QString("%1(%2)").arg(name).arg(i), &array[i]);
    };
    // Label4 has no element 7.
    const std::pair<int, raster::OverlayItem*> label4[] = {
        {0, &k.labelA},      {1, &k.labelB},      {2, &k.labelC},        {3, &k.labelD},
        {4, &k.lengthLabel}, {5, &k.heightLabel}, {6, &k.distanceLabel}, {8, &k.pLabel}};
    for (const auto& [i, item] : label4)
        items.insert(QString("Label4(%1)").arg(i), item);
    // The position in this list is the element's index: 4 is the distance marker, and 5 to 7 are
    // the three parts of the gate bracket.
    const std::array<raster::OverlayItem*, 8> line5 = {
        &k.baseLine,       &k.sideCD,         &k.sideDA,         &k.gate,
        &k.distanceMarker, &k.gateBracket[0], &k.gateBracket[1], &k.gateBracket[2]};
    for (std::size_t i = 0; i < line5.size(); ++i)
        items.insert(QString("Line5(%1)").arg(i), line5[i]);
    addArray("Line6", k.trayLines(model::PieceKind::Square));
    addArray("Line7", k.trayLines(model::PieceKind::HalfSquare));
    addArray("Line8", k.trayLines(model::PieceKind::Triangle));
    addArray("Line9", k.trayLines(model::PieceKind::QuarterDisc));
    return items;
}

// The control with this name that holds the focus widget (an editable combo's own line edit
// stands for the combo).
QString focusedControl(const QStringList& names) {
    // Climbs from the focus widget through its parents to the first listed name. The result is
    // empty when nothing has the focus or no ancestor is listed.
    for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget())
        if (names.contains(f->objectName()))
            return f->objectName();
    return QString();
}

} // namespace

// init() builds a new window before each test and each data row, and cleanup() destroys it, so a
// test may move, disable or hide anything without affecting the next. Rows are mostly named after
// the control or overlay item they describe, and the test looks the object up by that tag.
class TestDesign : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Window> w;

    QPoint onBoard(int x, int y) const {
        return w->kokubanBox->pos() + QPoint(window::pictureBorder + x, window::pictureBorder + y);
    }

  private slots:
    // As the program starts: the classic style and the fonts before any window.
    void initTestCase() {
        platform::qt::useClassicStyle();
        platform::qt::installFontSubstitutes();
    }
    void init() { w = std::make_unique<Form1Window>(); }
    void cleanup() { w.reset(); }

    void windowCaption() { QCOMPARE(w->windowTitle(), QString("３.１次関数  (by Tolvane)")); }

    // Places in twips as designed, in the container's client area; points 0 is the default
    // font; a height of 0 is a label's, which comes from its caption.
    void controls_data() {
        // A pixel is 15 twips (1440 to the inch at 96 pixels to the inch), so 240 twips stand for
        // 16 pixels. Each row's name is also the object name by which controls() finds the widget.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        auto row = [](const char* name, const char* kind, const char* text, QRect twips,
                      double points, bool bold) {
            QTest::newRow(name) << kind << QString(text) << twips << points << bold;
        };
        row("Label6", "QLabel", "関数の利用", {240, 240, 2400, 0}, 24, false);
        row("Command1", "QPushButton", "初期画面", {3240, 240, 1215, 495}, 12, true);
        row("Check1", "QCheckBox", "方眼", {5640, 360, 1215, 390}, 18, false);
        row("end", "QPushButton", "終了", {8040, 240, 1215, 495}, 12, true);
        row("kokuban", "platform::qt::PictureBox", "", {240, 960, 9015, 6015}, 0, false);
        row("jidou", "QPushButton", "自    動", {240, 7200, 1695, 735}, 15.75, true);
        row("tomeru", "QPushButton", "ストップ", {2160, 7440, 975, 495}, 12, false);
        row("Label3", "QLabel", "速度", {3360, 7200, 570, 0}, 14.25, false);
        row("Combo1", "QComboBox", "20", {3360, 7560, 615, 315}, 9.75, false);
        row("susumu", "QPushButton", "出す", {4560, 7200, 975, 735}, 12, true);
        row("modoru", "QPushButton", "戻す", {5640, 7200, 975, 735}, 12, true);
        row("Command2", "QPushButton", "最初に", {6720, 7440, 855, 495}, 0, false);
        row("Check3", "QCheckBox", "表", {7800, 7080, 735, 390}, 18, false);
        row("Check2", "QCheckBox", "グラフ", {7800, 7560, 1335, 390}, 18, false);
        row("hyo", "platform::qt::PictureBox", "", {120, 8280, 9135, 1695}, 0, false);
        row("gamen", "platform::qt::PictureBox", "", {9480, 240, 5895, 7695}, 0, false);
        row("Text1", "QLineEdit", "Text1", {3960, 5280, 975, 495}, 18, false);
        row("Check4", "QCheckBox", "Check4", {3600, 5400, 255, 255}, 0, false);
    }
    void controls() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QRect, twips);
        QFETCH(double, points);
        QFETCH(bool, bold);
        const QString name = QTest::currentDataTag();
        auto* c = w->findChild<QWidget*>(name);
        QVERIFY2(c, qPrintable(name));
        QVERIFY2(c->inherits(qPrintable(kind)), c->metaObject()->className());

        QString shown;
        // Each kind of widget keeps its visible text elsewhere. A picture box matches none of the
        // branches, so its text stays empty, as its row expects.
        if (auto* l = qobject_cast<QLabel*>(c))
            shown = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            shown = b->text();
        else if (auto* cb = qobject_cast<QComboBox*>(c))
            shown = cb->currentText();
        else if (auto* le = qobject_cast<QLineEdit*>(c))
            shown = le->text();
        QCOMPARE(shown, text);

        // Qt gives a child's place from its parent's outer corner, border included, while the
        // design counts from the client area. Children of the board are therefore shifted back by
        // the border before comparing.
        QRect place = c->geometry();
        if (c->parentWidget() == w->kokubanBox)
            place.translate(-window::pictureBorder, -window::pictureBorder);
        QCOMPARE(place.topLeft(), twips.topLeft() / 15);
        QCOMPARE(place.width(), twips.width() / 15);
        // Only the width of such a label is checked, since its height follows from the font.
        if (twips.height() > 0)
            QCOMPARE(place.height(), twips.height() / 15);

        // The font columns of the picture box rows are placeholders; nothing below applies to
        // them.
        if (kind == "platform::qt::PictureBox")
            return;
        const QFont f = c->font();
        const bool isDefault = points == 0;
        // Points become pixels at 96 dpi: 15.75 points give 21 pixels, 14.25 give 19 and 9.75 give
        // 13.
        QCOMPARE(f.pixelSize(), isDefault ? 11 : qRound(points * 96 / 72));
        QCOMPARE(f.bold(), bold);
        // Controls draw their captions as the platform does; only the pictures' text is bitmap.
        QVERIFY(!(f.styleStrategy() & QFont::NoAntialias));
        // QFontInfo names the family really in use, not the one asked for, so this also fails when
        // the substitution did not take effect.
        QCOMPARE(QFontInfo(f).family(), isDefault ? QString("Liberation Sans") : "Monapo");
    }

    // Each client size is the outer size in controls_data() less a 2 pixel border on every side:
    // kokuban is 9015 / 15 = 601 wide outside and 597 inside, and 6015 / 15 = 401 high outside and
    // 397 inside.
    void pictureBoxes_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<Rgb>("back");
        QTest::newRow("kokuban") << QSize(597, 397) << green;
        QTest::newRow("hyo") << QSize(605, 109) << paleGreen;
        QTest::newRow("gamen") << QSize(389, 509) << paleYellow;
    }
    void pictureBoxes() {
        QFETCH(QSize, client);
        QFETCH(Rgb, back);
        auto* box = w->findChild<PictureBox*>(QTest::currentDataTag());
        QCOMPARE(box->contentsRect().size(), client);
        QCOMPARE(QSize(box->picture().width(), box->picture().height()), client);
        QCOMPARE(box->picture().surface().backColor(), back);
        QCOMPARE(box->frameShape(), QFrame::WinPanel);
        QCOMPARE(box->frameShadow(), QFrame::Sunken);
        // The box shows the window's own picture, whose surface keeps its image.
        const QHash<QString, const Picture*> pictures{
            {"kokuban", &w->kokuban}, {"hyo", &w->hyo}, {"gamen", &w->gamen}};
        QCOMPARE(&box->picture(), pictures.value(QTest::currentDataTag()));
        QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
    }

    void boardSettings() {
        QCOMPARE(w->kokuban.surface().foreColor(), white);
        QCOMPARE(w->kokuban.surface().drawWidth(), 3);
    }

    // Lines as (x1, y1)–(x2, y2) with their width, labels at (left, top) with their pixel
    // size; the pixel places of the design.
    void overlay_data() {
        // Lines and labels share these columns. For a line, size is the pen width and caption,
        // bold and opaque go unread; for a label, size is the font's pixel height.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Rgb>("color");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<QLineF>("place");
        auto line = [](const QString& name, Rgb c, int width, QLineF l) {
            QTest::newRow(qPrintable(name)) << QString() << c << width << false << false << l;
        };
        // The label's corner is stored as a line of zero length, so that it fits the same place
        // column; overlay() reads it back with p1().
        auto label = [](const char* name, const char* caption, Rgb c, double points, bool bold,
                        bool opaque, QPointF at) {
            QTest::newRow(name) << QString(caption) << c << qRound(points * 96 / 72) << bold
                                << opaque << QLineF(at, at);
        };
        line("Line5(4)", red, 5, {104, 240, 128, 240});
        // Written out because the spacing is not even: the steps are 8 pixels up to 280, then one
        // of 16 to 296.
        const int discY[] = {208, 216, 224, 232, 240, 248, 256, 264, 272, 280, 296, 304};
        for (int i = 0; i < 12; ++i)
            line(QString("Line9(%1)").arg(i), yellow, 2, QLineF(512, discY[i], 560, discY[i]));
        for (int i = 0; i < 3; ++i)
            line(QString("Line8(%1)").arg(i), yellow, 2,
                 QLineF(424, 216 + 8 * i, 488, 216 + 8 * i));
        for (int i = 0; i < 4; ++i) {
            line(QString("Line7(%1)").arg(i), yellow, 2,
                 QLineF(352, 216 + 8 * i, 408, 216 + 8 * i));
            line(QString("Line6(%1)").arg(i), yellow, 2,
                 QLineF(272, 216 + 8 * i, 336, 216 + 8 * i));
        }
        line("Line1", darkGreen, 120, {0, 56, 600, 56});
        line("Line5(3)", white, 3, {56, 240, 80, 240});
        label("Label1", "点Ｐが動いた距離χ", white, 18, false, true, {24, 352});
        line("Line5(1)", white, 3, {104, 224, 128, 224});
        label("Label2", "cm", white, 15.75, true, true, {336, 360});
        line("Line4(1)", red, 3, {24, 384, 232, 384});
        label("Label4(3)", "Ｄ", white, 24, false, false, {304, 256});
        line("Line5(2)", white, 3, {152, 224, 176, 224});
        label("Label4(8)", "Ｐ", white, 24, false, false, {432, 256});
        label("Label4(2)", "C", white, 24, false, false, {272, 256});
        label("Label4(1)", "B", white, 24, false, false, {240, 256});
        label("Label4(6)", "χcm", lightRed, 18, false, false, {336, 264});
        line("Line5(0)", white, 3, {56, 224, 80, 224});
        label("Label4(5)", "５cm", white, 18, false, false, {120, 256});
        label("Label4(4)", "１５cm", white, 18, false, false, {56, 256});
        label("Label4(0)", "A", white, 24, false, false, {208, 256});
        // The three bracket lines lie 8 pixels apart: y is 232, 240 and 248 for elements 5, 6 and
        // 7.
        for (int i = 5; i <= 7; ++i)
            line(QString("Line5(%1)").arg(i), white, 3,
                 QLineF(192, 232 + 8 * (i - 5), 216, 232 + 8 * (i - 5)));
        line("Line3", black, 3, {8, 56, 600, 56});
        line("Line2", black, 3, {32, 8, 32, 104});
        label("Label7", "ｙ", black, 24, true, true, {8, 64});
        label("Label5", "χ", black, 24, true, true, {0, 16});
    }
    void overlay() {
        QFETCH(QString, caption);
        QFETCH(Rgb, color);
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(bool, opaque);
        QFETCH(QLineF, place);
        const QString name = QTest::currentDataTag();
        // value() gives null for a name that is not in the table, so a wrong row name fails here
        // and is not followed.
        raster::OverlayItem* item = overlayByName(*w).value(name);
        QVERIFY2(item, qPrintable(name));
        QVERIFY(item->visible());
        // The item's real type decides which columns are compared; a line is done after its ends,
        // colour, width and cap style.
        if (auto* l = dynamic_cast<raster::OverlayLine*>(item)) {
            QCOMPARE(QLineF(l->x1(), l->y1(), l->x2(), l->y2()), place);
            QCOMPARE(hex(l->color()), hex(color));
            QCOMPARE(l->width(), size);
            // Line1 alone has flat ends. It is the 120 pixel wide band, and the other lines are
            // expected not to have them.
            QCOMPARE(l->flatEnds(), name == "Line1");
            return;
        }
        auto* l = dynamic_cast<raster::OverlayLabel*>(item);
        QVERIFY(l);
        QCOMPARE(QString::fromStdString(l->caption()), caption);
        QCOMPARE(QPointF(l->left(), l->top()), place.p1());
        QCOMPARE(QString::fromStdString(l->look().family), QString("ＭＳ Ｐゴシック"));
        QCOMPARE(hex(l->look().color), hex(color));
        // The look stores points while the row holds pixels, so the size goes through the
        // renderer's own conversion, which must agree with the rounding in overlay_data().
        QCOMPARE(raster::pointsToPixels(l->look().points), size);
        QCOMPARE(l->look().bold, bold);
        QCOMPARE(l->look().opaque, opaque);
        // An opaque label has to paint the background of the picture it lies on. The text colour
        // tells which: the black labels belong to the table with its pale green, the white ones to
        // the green board.
        if (opaque)
            QCOMPARE(hex(l->look().back), hex(l->look().color == black ? paleGreen : green));
    }

    void shapeAndMissingElement() {
        QCOMPARE(w->kokubanItems.pDot.left(), 464.0);
        QCOMPARE(w->kokubanItems.pDot.top(), 272.0);
        QCOMPARE(w->kokubanItems.pDot.color(), red);
        // Elements 0 to 6 and 8: eight labels, none for 7.
        QCOMPARE(std::size(window::label4), std::size_t(8));
        // The count alone would not show which index is left out, so each row is checked as well.
        for (const window::LabelItem& row : window::label4)
            QVERIFY(row.index != 7);
        QCOMPARE(std::size(window::line5), std::size_t(8));
    }

    void labelWidths_data() {
        QTest::addColumn<int>("width");
        // The row's name is the caption itself, and the width is that of the whole label in
        // pixels, so a change of font or of text measuring shows here.
        QTest::newRow("点Ｐが動いた距離χ") << 206;
        QTest::newRow("関数の利用") << 160;
        QTest::newRow("χcm") << 54;
    }
    void labelWidths() {
        QFETCH(int, width);
        const QString caption = QTest::currentDataTag();
        // Stays 0 when no label has the caption, so a missing label fails the comparison too.
        int got = 0;
        if (caption == w->label6->text())
            got = w->label6->width();
        // The title is a real widget and was handled above; the other captions are found by
        // searching the overlay labels, as the table is keyed by control name.
        for (raster::OverlayItem* item : overlayByName(*w))
            if (auto* l = dynamic_cast<raster::OverlayLabel*>(item))
                if (QString::fromStdString(l->caption()) == caption)
                    got = l->width();
        QCOMPARE(got, width);
    }

    void clientSize_data() {
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("heightTwips");
        QTest::addColumn<QSize>("client");
        // The twips are the outer size, frame included. In whole pixels 9700 / 15 is 646, less 16
        // gives 630; 8700 / 15 is 580, less 39 gives 541. The other rows follow the same way.
        QTest::newRow("start-up") << 9700 << 8700 << QSize(630, 541);
        QTest::newRow("graph") << 15700 << 8700 << QSize(1030, 541);
        QTest::newRow("table") << 9700 << 10700 << QSize(630, 674);
        QTest::newRow("both") << 15700 << 10700 << QSize(1030, 674);
    }
    void clientSize() {
        QFETCH(int, widthTwips);
        QFETCH(int, heightTwips);
        QFETCH(QSize, client);
        w->setWidthTwips(widthTwips);
        w->setHeightTwips(heightTwips);
        QCOMPARE(w->size(), client);
        // The twips must come back as they were set. They can't be worked out again from the
        // pixels: 630 + 16 = 646 pixels would give 9690, not 9700.
        QCOMPARE(w->widthTwips(), widthTwips);
        QCOMPARE(w->heightTwips(), heightTwips);
    }

    // The focus starts on gamen and Tab walks the design's order, past the disabled ストップ.
    void tabOrder() {
        const QStringList order{"gamen",    "end",    "Combo1", "Check2",  "kokuban", "susumu",
                                "modoru",   "jidou",  "tomeru", "Check3",  "Check1",  "hyo",
                                "Command1", "Check4", "Text1",  "Command2"};
        // A disabled widget is passed over by Tab, which is why its name is taken out of the
        // expected list below.
        w->tomeru().setEnabled(false);
        w->show();
        // Focus belongs to the active window only, so the walk can't start until the window has
        // become active.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QStringList walked{focusedControl(order)};
        // One press fewer than there are names: 16 names less the disabled one leave 15 stops, so
        // the 15th Tab comes back to gamen and shows that the order closes into a ring.
        for (int i = 0; i < order.size() - 1; ++i) {
            // The key goes to whichever widget has the focus now, which for the combo is its inner
            // line edit.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << focusedControl(order);
        }
        // The starting control is already first in the list, so the return to it is appended at
        // the end.
        QStringList expected = order;
        expected.removeOne("tomeru");
        expected << "gamen";
        QCOMPARE(walked, expected);
    }

    // Colours of the window as it is rendered, at points in window pixels.
    void windowPixels_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Rgb>("color");
        QTest::newRow("window background") << QPoint(4, 4) << olive;
        QTest::newRow("title back") << QPoint(17, 47) << blue;
        // 18 and 66 are the board's client corner in the window: its place of 16 and 64 pixels
        // plus the 2 pixel border. What is added to them is a client position on the board.
        QTest::newRow("blackboard") << QPoint(18 + 300, 66 + 150) << green;
        QTest::newRow("band at the top edge") << QPoint(18 + 300, 66) << darkGreen;
        // The band is centred on y = 56 and 120 wide, so it reaches down to about 116: 114 is
        // still inside it, and 118 in the next row is outside.
        QTest::newRow("band bottom") << QPoint(18 + 590, 66 + 114) << darkGreen;
        QTest::newRow("below the band") << QPoint(18 + 590, 66 + 118) << green;
        // Check4 is 255 / 15 = 17 pixels square, so an offset of 16 is its last column and row,
        // clear of the tick box.
        QTest::newRow("Check4 back") << QPoint(18 + 240 + 16, 66 + 360 + 16) << olive;
        // The button points are taken a few pixels inside an edge, past the bevel and away from
        // the caption, so that only the face colour is met.
        QTest::newRow("初期画面 face") << QPoint(216 + 5, 16 + 5) << 0xC0C0FFu;
        QTest::newRow("終了 face") << QPoint(536 + 75, 16 + 27) << 0xC0C0FFu;
        QTest::newRow("自動 face") << QPoint(16 + 5, 480 + 5) << 0x00FF00u;
        QTest::newRow("ストップ face") << QPoint(144 + 5, 496 + 5) << 0x80FF80u;
        QTest::newRow("出す face") << QPoint(304 + 5, 480 + 43) << 0xFFFF00u;
        QTest::newRow("戻す face") << QPoint(376 + 59, 480 + 5) << 0x00FFFFu;
        QTest::newRow("最初に face") << QPoint(448 + 5, 496 + 5) << 0x00C0C0u;
        QTest::newRow("table panel") << QPoint(8 + 2 + 300, 552 + 2 + 30) << paleGreen;
        // The rule is Line3, at y = 56 in the table's client area; the point above it, at 30, is
        // plain panel.
        QTest::newRow("table rule") << QPoint(8 + 2 + 300, 552 + 2 + 56) << black;
        QTest::newRow("graph panel") << QPoint(632 + 2 + 200, 16 + 2 + 200) << paleYellow;
    }
    void windowPixels() {
        QFETCH(QPoint, at);
        QFETCH(Rgb, color);
        // grab() renders the widget with its children into a pixmap, so the window needn't be
        // shown first.
        const QImage shot = w->grab().toImage();
        QCOMPARE(hex(rgbAt(shot, at.x(), at.y())), hex(color));
    }

    // A disabled button keeps its face and greys its caption.
    void disabledButton() {
        QPushButton* b = w->tomeru().widget();
        const QImage enabled = b->grab().toImage();
        // Shows that the enabled caption is really found as black inside the face; without this,
        // the count of zero further down would prove nothing.
        QVERIFY(countOf(enabled, black, faceOf(enabled)) > 20);
        w->tomeru().setEnabled(false);
        QVERIFY(!w->tomeru().enabled());
        const QImage shot = b->grab().toImage();
        QCOMPARE(hex(rgbAt(shot, 5, 5)), hex(0x80FF80));
        // Only the face is counted, because the bevel has black and grey of its own that stay when
        // the button is disabled.
        QCOMPARE(countOf(shot, black, faceOf(shot)), 0);
        QVERIFY(countOf(shot, 0x808080, faceOf(shot)) > 20);
    }

    // The blackboard's own labels stay bitmap text, in their two colours only, so that they
    // look the same on any screen.
    void boardLabelsWithoutAntialiasing() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const raster::OverlayLabel& legend = w->kokubanItems.legend;
        // The label's place is in client pixels while grab() wants widget coordinates, hence the
        // border added to the corner but not to the size.
        const QRect place(QPoint(int(legend.left()), int(legend.top())) +
                              QPoint(window::pictureBorder, window::pictureBorder),
                          QSize(legend.width(), legend.height()));
        const QImage shot = w->kokubanBox->grab(place).toImage();
        const int whites = countOf(shot, white);
        QVERIFY(whites > 50);
        // White and green pixels together must fill the whole area. A single blended pixel at a
        // letter's edge would make the sum fall short.
        QCOMPARE(whites + countOf(shot, green), shot.width() * shot.height());
    }

    void titleText() { QVERIFY(countOf(w->grab(w->label6->geometry()).toImage(), white) > 100); }

    // A tray outline lies over the band; the P dot over the red marker over the white base.
    void stacking_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Rgb>("color");
        // The test moves the first Square line to y = 50, inside the band, which ends near 116;
        // the line runs from x = 272 to 336, so x = 300 is on it.
        QTest::newRow("tray outline over the band") << QPoint(300, 50) << yellow;
        QTest::newRow("band beside the outline") << QPoint(300, 44) << darkGreen;
        QTest::newRow("dot over the base line") << QPoint(301, 270) << red;
        QTest::newRow("marker over the base line") << QPoint(320, 270) << red;
        QTest::newRow("marker wider than the base line") << QPoint(320, 268) << red;
        QTest::newRow("base line beside the dot") << QPoint(292, 270) << white;
        // The corner pixel of the dot's box lies outside its circle and above the base line, so
        // the bare board shows.
        QTest::newRow("round dot: its box's corner") << QPoint(297, 266) << green;
    }
    void stacking() {
        QFETCH(QPoint, at);
        QFETCH(Rgb, color);
        w->kokubanItems.trayLines(model::PieceKind::Square)[0].setY1(50);
        w->kokubanItems.trayLines(model::PieceKind::Square)[0].setY2(50);
        // The items are put close together so that one picture holds every overlap. The marker
        // starts at x = 310, to the right of the dot's sample at 301, so that red comes from the
        // dot.
        w->kokubanItems.baseLine.setX1(20);
        w->kokubanItems.baseLine.setY1(270);
        w->kokubanItems.baseLine.setX2(580);
        w->kokubanItems.baseLine.setY2(270);
        w->kokubanItems.distanceMarker.setX1(310);
        w->kokubanItems.distanceMarker.setY1(270);
        w->kokubanItems.distanceMarker.setX2(330);
        w->kokubanItems.distanceMarker.setY2(270);
        w->kokubanItems.pDot.setLeft(297);
        w->kokubanItems.pDot.setTop(266);
        QCOMPARE(hex(rgbAt(toQImage(w->kokuban.composed()), at.x(), at.y())), hex(color));
    }

    // 284.5 falls on 284; the dot's circle covers the 8 columns from 1 px into its box.
    void realPlacesRoundHalvesToEven() {
        // Halves go to the even neighbour, so the box starts at 284 and red covers columns 285 to
        // 292. Rounding up would start it at 285 and shift red to 286 to 293, failing the checks
        // at both 285 and 293.
        w->kokubanItems.pDot.setLeft(284.5);
        w->kokubanItems.pDot.setTop(300);
        const QImage board = toQImage(w->kokuban.composed());
        QCOMPARE(hex(rgbAt(board, 284, 303)), hex(green));
        QCOMPARE(hex(rgbAt(board, 285, 303)), hex(red));
        QCOMPARE(hex(rgbAt(board, 292, 303)), hex(red));
        QCOMPARE(hex(rgbAt(board, 293, 303)), hex(green));
    }

    void overlayIsNotInTheImage() {
        raster::Surface& s = w->kokuban.surface();
        // After clearing, the surface holds its back colour alone. The two points lie on Line1 and
        // on Line5(0), so they are green in the surface and take the line's colour only in
        // composed().
        s.cls();
        QCOMPARE(hex(s.pixel(300, 56)), hex(green));
        QCOMPARE(hex(s.pixel(68, 224)), hex(green));
        const QImage board = toQImage(w->kokuban.composed());
        QCOMPARE(hex(rgbAt(board, 300, 56)), hex(darkGreen));
        QCOMPARE(hex(rgbAt(board, 68, 224)), hex(white));
        QVERIFY(countOf(board, lightRed) > 0);
        // The distance label is the one item in light red, so hiding it must leave none of that
        // colour; composed() has to follow the visibility at each call.
        w->kokubanItems.distanceLabel.setVisible(false);
        QCOMPARE(countOf(toQImage(w->kokuban.composed()), lightRed), 0);
    }

    // Drawing shows, and a later repaint by the platform keeps it.
    void keepsImage() {
        Picture picture(60, 40, paleGreen, testGlyphs());
        raster::OverlayLine rule(black, 3, 0, 30, 60, 30);
        picture.add(rule, 0);
        QObject context;
        platform::qt::DamageRound round(&context);
        // The box is 4 pixels larger each way than the 60 by 40 picture, leaving room for the
        // border.
        PictureBox box(nullptr, picture, QRect(0, 0, 64, 44), round);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        picture.surface().setForeColor(red);
        picture.surface().setDrawWidth(3);
        picture.surface().line(5, 10, 50, 10);
        // What the box paints of its client area.
        auto shown = [&] {
            // Takes a new grab at each call, so every check sees the box as it paints at that
            // moment.
            return box.grab(QRect(window::pictureBorder, window::pictureBorder, 60, 40)).toImage();
        };
        QCOMPARE(hex(rgbAt(shown(), 20, 10)), hex(red));
        rule.setY1(32);
        // The red line was drawn once, into the surface, and isn't drawn again here, so it can
        // survive this repaint only if the box paints from the kept image.
        box.repaint();
        QCOMPARE(hex(rgbAt(shown(), 20, 10)), hex(red));
        QCOMPARE(hex(rgbAt(shown(), 20, 31)), hex(black));
    }

    // Positions come in client pixels; a drag keeps reporting after it leaves the box.
    void mouseInClientPixels() {
        QList<QPointF> down, move, up;
        w->onKokubanMouseDown = [&](double x, double y) { down << QPointF(x, y); };
        w->onKokubanMouseMove = [&](double x, double y) { move << QPointF(x, y); };
        w->onKokubanMouseUp = [&](double x, double y) { up << QPointF(x, y); };
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // QTest takes widget coordinates while the handlers report client pixels. Adding the
        // border here means the reported numbers must equal the ones written below.
        const QPoint client(window::pictureBorder, window::pictureBorder);
        QTest::mousePress(w->kokubanBox, Qt::LeftButton, {}, client + QPoint(250, 50));
        QTest::mouseMove(w->kokubanBox, client + QPoint(350, 240));
        // 30 pixels above the client area. The widget where the button went down keeps receiving
        // the mouse until release, so a negative y has to arrive unclipped.
        QTest::mouseMove(w->kokubanBox, client + QPoint(350, -30));
        QTest::mouseRelease(w->kokubanBox, Qt::LeftButton, {}, client + QPoint(350, -30));
        QCOMPARE(down, QList<QPointF>{QPointF(250, 50)});
        // Looked up anywhere in the list, because further moves may be reported along the way;
        // only the last one has a fixed position.
        QVERIFY(move.contains(QPointF(350, 240)));
        QCOMPARE(move.last(), QPointF(350, -30));
        QCOMPARE(up, QList<QPointF>{QPointF(350, -30)});
    }

    void checkBoxClick() {
        int clicks = 0;
        int valueSeen = -1;
        w->check1().onClick([&] {
            ++clicks;
            valueSeen = w->check1().value();
        });
        // Setting the value from code must not run the click handler, so the count is still 0
        // below.
        w->check1().setValue(1);
        QCOMPARE(w->check1().value(), 1);
        QVERIFY(w->check1().isSet());
        QCOMPARE(clicks, 0);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(w->check1().widget(), Qt::LeftButton);
        QCOMPARE(clicks, 1);
        // The box was set to 1, and the click turns it over before the handler runs, so the
        // handler already reads the new value 0.
        QCOMPARE(valueSeen, 0);
        // Check4 is set although nothing here touched it: that is its starting state, and the
        // click on Check1 leaves it alone.
        QCOMPARE(w->check4().value(), 1);
    }

    void buttonClick() {
        int clicks = 0;
        w->susumu().onClick([&] { ++clicks; });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(w->susumu().widget(), Qt::LeftButton);
        QCOMPARE(clicks, 1);
        w->susumu().setEnabled(false);
        // A disabled button swallows the click, so the count stays at 1.
        QTest::mouseClick(w->susumu().widget(), Qt::LeftButton);
        QCOMPARE(clicks, 1);
        QVERIFY(!w->susumu().widget()->isDefault() && !w->susumu().widget()->autoDefault());
    }

    void speedBoxAndReadout() {
        QComboBox* combo = w->combo1().widget();
        QVERIFY(combo->isEditable());
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, (QStringList{"0", "5", "10", "15", "20", "30", "50"}));
        QCOMPARE(w->combo1().text(), std::string("20"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Typing a value that isn't in the list and pressing Return must be accepted as the text
        // without adding an entry, so the list still has its seven items.
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), "7");
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(w->combo1().text(), std::string("7"));
        QCOMPARE(combo->count(), 7);

        QLineEdit* text = w->text1().widget();
        QVERIFY(!text->isReadOnly());
        QCOMPARE(text->alignment(), Qt::AlignCenter);
        w->text1().setText(" 0.0");
        text->setFocus();
        // Moves the cursor to the end without selecting, so that the typed 5 is added to " 0.0"
        // and doesn't replace it. The leading space must survive as well.
        text->end(false);
        QTest::keyClicks(text, "5");
        QCOMPARE(w->text1().text(), std::string(" 0.05"));
        // Text goes in and comes out as std::string, so this checks that characters outside ASCII
        // survive the way to Qt and back.
        w->text1().setText("点Ｐ");
        QCOMPARE(w->text1().text(), std::string("点Ｐ"));
    }

    void closeRunsHandler() {
        int closes = 0;
        w->onClose = [&] { ++closes; };
        w->show();
        // close() returns true only when the window accepted the event, so the handler must run
        // once and must not stop the closing.
        QVERIFY(w->close());
        QCOMPARE(closes, 1);
    }
};

QTEST_MAIN(TestDesign)
#include "tst_design.moc"
