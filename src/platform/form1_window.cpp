// Form1 built from its design: every control under its name, with its place, look and stacking.
#include "platform/form1_window.h"

#include "platform/accessibility.h"
#include "platform/fonts.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPalette>

#include <cstdint>
#include <utility>

namespace platform {

namespace {

// Design colours as written in the design, &H00BBGGRR.
constexpr std::uint32_t olive = 0x00008080;
constexpr std::uint32_t white = 0x00FFFFFF;
constexpr std::uint32_t black = 0x00000000;
constexpr std::uint32_t blue = 0x00FF0000;
constexpr std::uint32_t green = 0x00008000;
constexpr std::uint32_t darkGreen = 0x00004000;
constexpr std::uint32_t red = 0x000000FF;
constexpr std::uint32_t lightRed = 0x008080FF;
constexpr std::uint32_t yellow = 0x0000FFFF;
constexpr std::uint32_t cyan = 0x00FFFF00;
constexpr std::uint32_t darkCyan = 0x00C0C000;
constexpr std::uint32_t lavender = 0x00FFC0C0;
constexpr std::uint32_t lightGreen = 0x0080FF80;
constexpr std::uint32_t brightGreen = 0x0000FF00;
constexpr std::uint32_t paleGreen = 0x00C0FFC0;
constexpr std::uint32_t paleYellow = 0x00C0FFFF;

constexpr const char* caption = "３.１次関数  (by Tolvane)";
// The design's client area, 15465 × 10230 twips.
constexpr int designClientWidth = 1031;
constexpr int designClientHeight = 682;
constexpr int twipsPerPixel = 15;
constexpr int frameWidth = 16;
constexpr int frameHeight = 39;

struct Place {
    int left, top, width, height;
};

QRect rect(Place p) {
    return {p.left, p.top, p.width, p.height};
}

// Children of a picture box are placed in its client area, inside the border.
QRect inClient(Place p) {
    return rect(p).translated(PictureBox::border, PictureBox::border);
}

// points 0: the platform's default font.
QFont fontOf(double points, bool bold) {
    return points > 0 ? designFont(points, bold) : defaultFont();
}

struct LabelDesign {
    const char* name;
    const char* caption;
    std::uint32_t color, back;
    double points;
    int left, top;
};

constexpr LabelDesign label6Design{"Label6", "関数の利用", white, blue, 24, 16, 16};
constexpr LabelDesign label3Design{"Label3", "速度", white, olive, 14.25, 224, 480};

struct ButtonDesign {
    const char* name;
    const char* caption;
    std::uint32_t face;
    double points;
    bool bold;
    Place place;
};

// clang-format off
constexpr ButtonDesign command1Design{"Command1", "初期画面", lavender,    12,    true,  {216, 16, 81, 33}};
constexpr ButtonDesign endDesign     {"end",      "終了",     lavender,    12,    true,  {536, 16, 81, 33}};
constexpr ButtonDesign jidouDesign   {"jidou",    "自    動", brightGreen, 15.75, true,  {16, 480, 113, 49}};
constexpr ButtonDesign tomeruDesign  {"tomeru",   "ストップ", lightGreen,  12,    false, {144, 496, 65, 33}};
constexpr ButtonDesign susumuDesign  {"susumu",   "出す",     yellow,      12,    true,  {304, 480, 65, 49}};
constexpr ButtonDesign modoruDesign  {"modoru",   "戻す",     cyan,        12,    true,  {376, 480, 65, 49}};
constexpr ButtonDesign command2Design{"Command2", "最初に",   darkCyan,    0,     false, {448, 496, 57, 33}};
// clang-format on

struct CheckDesign {
    const char* name;
    const char* caption;
    std::uint32_t color;
    double points;
    Place place;
    int value;
};

constexpr CheckDesign check1Design{"Check1", "方眼", white, 18, {376, 24, 81, 26}, 0};
constexpr CheckDesign check3Design{"Check3", "表", white, 18, {520, 472, 49, 26}, 0};
constexpr CheckDesign check2Design{"Check2", "グラフ", white, 18, {520, 504, 89, 26}, 0};
// On kokuban; its caption lies beyond its 17 px and is never seen.
constexpr CheckDesign check4Design{"Check4", "Check4", black, 0, {240, 360, 17, 17}, 1};

struct BoxDesign {
    const char* name;
    Place place;
    std::uint32_t back;
};

constexpr BoxDesign kokubanDesign{"kokuban", {16, 64, 601, 401}, green};
constexpr BoxDesign hyoDesign{"hyo", {8, 552, 609, 113}, paleGreen};
constexpr BoxDesign gamenDesign{"gamen", {632, 16, 393, 513}, paleYellow};

constexpr Place combo1Place{224, 504, 41, 21};
constexpr double combo1Points = 9.75;
constexpr const char* speedList[] = {"0", "5", "10", "15", "20", "30", "50"};
constexpr const char* speedText = "20";
constexpr Place text1Place{264, 352, 65, 33};
constexpr double text1Points = 18;

// Slots of the overlay controls, so that one table in stacking order fills them all.
enum class Slot {
    Line1,
    Line2,
    Line3,
    Line4,
    Line5,
    Line6,
    Line7,
    Line8,
    Line9,
    Label1,
    Label2,
    Label4,
    Label5,
    Label7
};

struct OverlayDesign {
    bool isLine;
    Slot slot;
    int index;
    std::uint32_t color;
    int width;             // lines only
    double x1, y1, x2, y2; // a label's left and top are x1, y1
    bool flatEnds;
    const char* caption; // labels only
    double points;
    bool bold;
    bool opaque;
    std::uint32_t back;
};

constexpr OverlayDesign line(Slot s, int i, std::uint32_t color, int width, double x1, double y1,
                             double x2, double y2, bool flatEnds = false) {
    return {true, s, i, color, width, x1, y1, x2, y2, flatEnds, "", 0, false, false, 0};
}

constexpr OverlayDesign trayLine(Slot s, int i, double x1, double x2, double y) {
    return line(s, i, yellow, 2, x1, y, x2, y);
}

constexpr OverlayDesign label(Slot s, int i, const char* caption, std::uint32_t color,
                              double points, bool bold, double left, double top, bool opaque,
                              std::uint32_t back) {
    return {false, s, i, color, 0, left, top, 0, 0, false, caption, points, bold, opaque, back};
}

constexpr OverlayDesign boardLabel(Slot s, int i, const char* caption, std::uint32_t color,
                                   double points, double left, double top) {
    return label(s, i, caption, color, points, false, left, top, false, green);
}

// The P dot, topmost of the overlay controls on kokuban.
constexpr Place shape1Place{464, 272, 10, 8};

// kokuban below Text1, Check4 and Shape1, topmost first.
constexpr OverlayDesign kokubanContents[] = {
    line(Slot::Line5, 4, red, 5, 104, 240, 128, 240),
    trayLine(Slot::Line9, 11, 512, 560, 304),
    trayLine(Slot::Line9, 10, 512, 560, 296),
    trayLine(Slot::Line9, 9, 512, 560, 280),
    trayLine(Slot::Line9, 8, 512, 560, 272),
    trayLine(Slot::Line9, 7, 512, 560, 264),
    trayLine(Slot::Line9, 6, 512, 560, 256),
    trayLine(Slot::Line9, 5, 512, 560, 248),
    trayLine(Slot::Line9, 4, 512, 560, 240),
    trayLine(Slot::Line9, 3, 512, 560, 232),
    trayLine(Slot::Line9, 2, 512, 560, 224),
    trayLine(Slot::Line9, 1, 512, 560, 216),
    trayLine(Slot::Line9, 0, 512, 560, 208),
    trayLine(Slot::Line8, 2, 424, 488, 232),
    trayLine(Slot::Line8, 1, 424, 488, 224),
    trayLine(Slot::Line8, 0, 424, 488, 216),
    trayLine(Slot::Line7, 3, 352, 408, 240),
    trayLine(Slot::Line7, 2, 352, 408, 232),
    trayLine(Slot::Line7, 1, 352, 408, 224),
    trayLine(Slot::Line7, 0, 352, 408, 216),
    trayLine(Slot::Line6, 3, 272, 336, 240),
    trayLine(Slot::Line6, 2, 272, 336, 232),
    trayLine(Slot::Line6, 1, 272, 336, 224),
    trayLine(Slot::Line6, 0, 272, 336, 216),
    // The band covers the board from its top edge to y = 116 and ends flat.
    line(Slot::Line1, 0, darkGreen, 120, 0, 56, 600, 56, true),
    line(Slot::Line5, 3, white, 3, 56, 240, 80, 240),
    label(Slot::Label1, 0, "点Ｐが動いた距離χ", white, 18, false, 24, 352, true, green),
    line(Slot::Line5, 1, white, 3, 104, 224, 128, 224),
    label(Slot::Label2, 0, "cm", white, 15.75, true, 336, 360, true, green),
    line(Slot::Line4, 1, red, 3, 24, 384, 232, 384),
    boardLabel(Slot::Label4, 3, "Ｄ", white, 24, 304, 256),
    line(Slot::Line5, 2, white, 3, 152, 224, 176, 224),
    boardLabel(Slot::Label4, 8, "Ｐ", white, 24, 432, 256),
    boardLabel(Slot::Label4, 2, "C", white, 24, 272, 256),
    boardLabel(Slot::Label4, 1, "B", white, 24, 240, 256),
    boardLabel(Slot::Label4, 6, "χcm", lightRed, 18, 336, 264),
    line(Slot::Line5, 0, white, 3, 56, 224, 80, 224),
    boardLabel(Slot::Label4, 5, "５cm", white, 18, 120, 256),
    boardLabel(Slot::Label4, 4, "１５cm", white, 18, 56, 256),
    boardLabel(Slot::Label4, 0, "A", white, 24, 208, 256),
    line(Slot::Line5, 5, white, 3, 192, 232, 216, 232),
    line(Slot::Line5, 6, white, 3, 192, 240, 216, 240),
    line(Slot::Line5, 7, white, 3, 192, 248, 216, 248),
};

// hyo: the rules in the platform's line colour and the row headings; nothing overlaps.
constexpr OverlayDesign hyoContents[] = {
    line(Slot::Line3, 0, black, 3, 8, 56, 600, 56),
    line(Slot::Line2, 0, black, 3, 32, 8, 32, 104),
    label(Slot::Label7, 0, "ｙ", black, 24, true, 8, 64, true, paleGreen),
    label(Slot::Label5, 0, "χ", black, 24, true, 0, 16, true, paleGreen),
};

QLabel* makeLabel(QWidget* parent, const LabelDesign& d) {
    auto* l = new QLabel(QString::fromUtf8(d.caption), parent);
    l->setObjectName(QString::fromUtf8(d.name));
    l->setFont(designFont(d.points));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(vbColor(d.color)));
    pal.setColor(QPalette::Window, QColor::fromRgb(vbColor(d.back)));
    l->setPalette(pal);
    l->setAutoFillBackground(true);
    // A label sizes itself to its caption.
    const QFontMetrics fm(l->font());
    l->setGeometry(d.left, d.top, fm.horizontalAdvance(l->text()), fm.height());
    return l;
}

Button makeButton(QWidget* parent, const ButtonDesign& d) {
    Button b(parent, d.caption, vbColor(d.face), fontOf(d.points, d.bold), rect(d.place));
    b.widget()->setObjectName(QString::fromUtf8(d.name));
    return b;
}

CheckBox makeCheck(QWidget* parent, const CheckDesign& d, QRect place) {
    CheckBox c(parent, d.caption, vbColor(d.color), vbColor(olive), fontOf(d.points, false), place,
               d.value);
    c.widget()->setObjectName(QString::fromUtf8(d.name));
    return c;
}

CheckBox makeCheck(QWidget* parent, const CheckDesign& d) {
    return makeCheck(parent, d, rect(d.place));
}

PictureBox* makeBox(QWidget* parent, const BoxDesign& d) {
    const Place& p = d.place;
    auto* box = new PictureBox(parent, p.left, p.top, p.width, p.height, vbColor(d.back));
    box->setObjectName(QString::fromUtf8(d.name));
    return box;
}

ComboBox makeCombo(QWidget* parent) {
    ComboBox c(parent, designFont(combo1Points), rect(combo1Place));
    c.widget()->setObjectName(QStringLiteral("Combo1"));
    for (const char* item : speedList)
        c.widget()->addItem(QString::fromUtf8(item));
    c.setText(speedText);
    return c;
}

TextBox makeText1(PictureBox* board) {
    TextBox t(board, designFont(text1Points), inClient(text1Place));
    t.widget()->setObjectName(QStringLiteral("Text1"));
    t.setText("Text1");
    return t;
}

OverlayItem* addOverlay(PictureBox* box, const OverlayDesign& d) {
    if (d.isLine) {
        OverlayLine* l = box->addLine(vbColor(d.color), d.width, d.x1, d.y1, d.x2, d.y2);
        l->setFlatEnds(d.flatEnds);
        return l;
    }
    return box->addLabel(
        d.caption,
        LabelLook{designFamily, d.points, d.bold, vbColor(d.color), d.opaque, vbColor(d.back)},
        d.x1, d.y1);
}

} // namespace

Form1Window::Form1Window()
    : label6(makeLabel(this, label6Design)), label3(makeLabel(this, label3Design)),
      command1(makeButton(this, command1Design)), check1(makeCheck(this, check1Design)),
      end(makeButton(this, endDesign)), kokuban(makeBox(this, kokubanDesign)),
      jidou(makeButton(this, jidouDesign)), tomeru(makeButton(this, tomeruDesign)),
      combo1(makeCombo(this)), susumu(makeButton(this, susumuDesign)),
      modoru(makeButton(this, modoruDesign)), command2(makeButton(this, command2Design)),
      check3(makeCheck(this, check3Design)), check2(makeCheck(this, check2Design)),
      hyo(makeBox(this, hyoDesign)), gamen(makeBox(this, gamenDesign)), text1(makeText1(kokuban)),
      check4(makeCheck(kokuban, check4Design, inClient(check4Design.place))),
      widthTwips_((designClientWidth + frameWidth) * twipsPerPixel),
      heightTwips_((designClientHeight + frameHeight) * twipsPerPixel) {
    setWindowTitle(QString::fromUtf8(caption));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(vbColor(olive)));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(designClientWidth, designClientHeight);

    Surface& board = kokuban->surface();
    board.setForeColor(vbColor(white));
    board.setDrawWidth(3);
    board.setFont(defaultFamily, false, defaultPoints);
    // The table keeps its image as well, so that covering the window never wipes its columns.
    hyo->setKeepsImage(true);
    hyo->surface().setFont(designFamily, true, 14.25);
    gamen->surface().setFont(defaultFamily, false, defaultPoints);

    addKokubanContents();
    addHyoContents();
    setTabOrderAsDesigned();
    nameForScreenReaders();
}

// Each control is named by its caption; those without one, by a short name of their role.
void Form1Window::nameForScreenReaders() {
    installPictureBoxAccessibility();
    const std::pair<QWidget*, const char*> names[] = {
        {susumu.widget(), "出す"},
        {modoru.widget(), "戻す"},
        {command2.widget(), "最初に"},
        {jidou.widget(), "自動"},
        {tomeru.widget(), "ストップ"},
        {command1.widget(), "初期画面"},
        {end.widget(), "終了"},
        {check1.widget(), "方眼"},
        {check3.widget(), "表"},
        {check2.widget(), "グラフ"},
        {check4.widget(), "距離の線を表示"},
        {combo1.widget(), "速度"},
        {text1.widget(), "点Ｐが動いた距離χ (cm)"},
        {kokuban, "黒板"},
        {hyo, "表"},
        {gamen, "グラフ"},
    };
    for (const auto& [widget, name] : names)
        widget->setAccessibleName(QString::fromUtf8(name));
    label3->setBuddy(combo1.widget());
}

void Form1Window::addKokubanContents() {
    const Place& s = shape1Place;
    shape1 = kokuban->addShape(vbColor(red), s.width, s.height, s.left, s.top);
    for (const OverlayDesign& d : kokubanContents) {
        OverlayItem* item = addOverlay(kokuban, d);
        // Cast only where the design says the item is a line.
        const auto line = [item] { return static_cast<OverlayLine*>(item); };
        const auto i = static_cast<std::size_t>(d.index);
        switch (d.slot) {
        case Slot::Line1:
            line1 = line();
            break;
        case Slot::Line4:
            line4_1 = line();
            break;
        case Slot::Line5:
            line5[i] = line();
            break;
        case Slot::Line6:
            line6[i] = line();
            break;
        case Slot::Line7:
            line7[i] = line();
            break;
        case Slot::Line8:
            line8[i] = line();
            break;
        case Slot::Line9:
            line9[i] = line();
            break;
        case Slot::Label1:
            label1 = static_cast<OverlayLabel*>(item);
            break;
        case Slot::Label2:
            label2 = static_cast<OverlayLabel*>(item);
            break;
        case Slot::Label4:
            label4[i] = static_cast<OverlayLabel*>(item);
            break;
        default:
            break;
        }
    }
}

void Form1Window::addHyoContents() {
    for (const OverlayDesign& d : hyoContents) {
        OverlayItem* item = addOverlay(hyo, d);
        switch (d.slot) {
        case Slot::Line2:
            line2 = static_cast<OverlayLine*>(item);
            break;
        case Slot::Line3:
            line3 = static_cast<OverlayLine*>(item);
            break;
        case Slot::Label5:
            label5 = static_cast<OverlayLabel*>(item);
            break;
        case Slot::Label7:
            label7 = static_cast<OverlayLabel*>(item);
            break;
        default:
            break;
        }
    }
}

void Form1Window::setTabOrderAsDesigned() {
    QWidget* const order[] = {gamen,
                              end.widget(),
                              combo1.widget(),
                              check2.widget(),
                              kokuban,
                              susumu.widget(),
                              modoru.widget(),
                              jidou.widget(),
                              tomeru.widget(),
                              check3.widget(),
                              check1.widget(),
                              hyo,
                              command1.widget(),
                              check4.widget(),
                              text1.widget(),
                              command2.widget()};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Shown for the first time, the window gives the focus to the first in the order.
    gamen->setFocus();
}

void Form1Window::setWidthTwips(int twips) {
    widthTwips_ = twips;
    resize(twips / twipsPerPixel - frameWidth, height());
}

void Form1Window::setHeightTwips(int twips) {
    heightTwips_ = twips;
    resize(width(), twips / twipsPerPixel - frameHeight);
}

int Form1Window::widthTwips() const {
    return widthTwips_;
}

int Form1Window::heightTwips() const {
    return heightTwips_;
}

void Form1Window::closeEvent(QCloseEvent* e) {
    if (onClose)
        onClose();
    e->accept();
}

} // namespace platform
