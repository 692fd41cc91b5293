// Form1 as designed: every control and overlay item with its name, place, look and stacking rank.
#pragma once

#include "raster/colors.h"

#include <array>
#include <string_view>

namespace window {

using raster::Rgb;
using raster::vbColor;

// The design's colours, written as in the design (&H00BBGGRR).
inline constexpr Rgb olive = vbColor(0x00008080);
inline constexpr Rgb white = vbColor(0x00FFFFFF);
inline constexpr Rgb black = vbColor(0x00000000);
inline constexpr Rgb blue = vbColor(0x00FF0000);
inline constexpr Rgb green = vbColor(0x00008000);
inline constexpr Rgb darkGreen = vbColor(0x00004000);
inline constexpr Rgb red = vbColor(0x000000FF);
inline constexpr Rgb lightRed = vbColor(0x008080FF);
inline constexpr Rgb yellow = vbColor(0x0000FFFF);
inline constexpr Rgb cyan = vbColor(0x00FFFF00);
inline constexpr Rgb darkCyan = vbColor(0x00C0C000);
inline constexpr Rgb lavender = vbColor(0x00FFC0C0);
inline constexpr Rgb lightGreen = vbColor(0x0080FF80);
inline constexpr Rgb brightGreen = vbColor(0x0000FF00);
inline constexpr Rgb paleGreen = vbColor(0x00C0FFC0);
inline constexpr Rgb paleYellow = vbColor(0x00C0FFFF);

inline constexpr const char* caption = "３.１次関数  (by Tolvane)";

// "ＭＳ Ｐゴシック" resolves to Monapo, then IPA P Gothic; a control without a font of its own
// has the platform's default, 8 pt sans.
inline constexpr const char* designFamily = "ＭＳ Ｐゴシック";
inline constexpr const char* defaultFamily = "Liberation Sans";
inline constexpr double defaultPoints = 8;

// The design's client area, 15465 × 10230 twips, and the frame the platform adds around it.
inline constexpr int designClientWidth = 1031;
inline constexpr int designClientHeight = 682;
inline constexpr int twipsPerPixel = 15;
inline constexpr int frameWidth = 16;  // 8 px left and right
inline constexpr int frameHeight = 39; // title bar and bottom edge
// The outer sizes the lesson gives the window: without or with the graph, without or with the
// table.
inline constexpr int narrowWidthTwips = 9700, wideWidthTwips = 15700;
inline constexpr int shortHeightTwips = 8700, tallHeightTwips = 10700;
// The platform's single sunken border of a picture box.
inline constexpr int pictureBorder = 2;

struct Place {
    int left, top, width, height;
};

struct Font {
    double points = 0; // 0: the platform's default font
    bool bold = false;
};

enum class Kind { Label, Button, CheckBox, ComboBox, TextBox, PictureBox };

// On the window itself, or in the client area of the blackboard.
enum class Container { Form1, Kokuban };

// The buttons and the check boxes the lesson binds its handlers to; each row of a button or a
// check box in the table below names its own.
enum ButtonId : int { Command1, End, Jidou, Tomeru, Susumu, Modoru, Command2, buttonCount };
enum CheckId : int { Check1, Check2, Check3, Check4, checkCount };

// fore: caption colour (buttons keep the platform's button-text colour); back: the face of a
// button, the back of a label, check box or picture box.
struct Control {
    std::string_view name;
    Kind kind;
    Container container;
    Place place;
    std::string_view caption;
    Rgb fore, back;
    Font font;
    int value;                       // a check box's value in the design
    std::string_view accessibleName; // what a screen reader calls it
    int id = -1;                     // a button's ButtonId, a check box's CheckId
};

// clang-format off
inline constexpr std::array<Control, 18> controls = {{
    {"Label6",   Kind::Label,      Container::Form1,   {16, 16, 160, 33},   "関数の利用", white, blue,        {24},          0, ""},
    {"Command1", Kind::Button,     Container::Form1,   {216, 16, 81, 33},   "初期画面",   black, lavender,    {12, true},    0, "初期画面", Command1},
    {"Check1",   Kind::CheckBox,   Container::Form1,   {376, 24, 81, 26},   "方眼",       white, olive,       {18},          0, "方眼", Check1},
    {"end",      Kind::Button,     Container::Form1,   {536, 16, 81, 33},   "終了",       black, lavender,    {12, true},    0, "終了", End},
    {"kokuban",  Kind::PictureBox, Container::Form1,   {16, 64, 601, 401},  "",           white, green,       {},            0, "黒板"},
    {"jidou",    Kind::Button,     Container::Form1,   {16, 480, 113, 49},  "自    動",   black, brightGreen, {15.75, true}, 0, "自動", Jidou},
    {"tomeru",   Kind::Button,     Container::Form1,   {144, 496, 65, 33},  "ストップ",   black, lightGreen,  {12},          0, "ストップ", Tomeru},
    {"Label3",   Kind::Label,      Container::Form1,   {224, 480, 38, 19},  "速度",       white, olive,       {14.25},       0, ""},
    {"Combo1",   Kind::ComboBox,   Container::Form1,   {224, 504, 41, 21},  "20",         black, white,       {9.75},        0, "速度"},
    {"susumu",   Kind::Button,     Container::Form1,   {304, 480, 65, 49},  "出す",       black, yellow,      {12, true},    0, "出す", Susumu},
    {"modoru",   Kind::Button,     Container::Form1,   {376, 480, 65, 49},  "戻す",       black, cyan,        {12, true},    0, "戻す", Modoru},
    {"Command2", Kind::Button,     Container::Form1,   {448, 496, 57, 33},  "最初に",     black, darkCyan,    {},            0, "最初に", Command2},
    {"Check3",   Kind::CheckBox,   Container::Form1,   {520, 472, 49, 26},  "表",         white, olive,       {18},          0, "表", Check3},
    {"Check2",   Kind::CheckBox,   Container::Form1,   {520, 504, 89, 26},  "グラフ",     white, olive,       {18},          0, "グラフ", Check2},
    {"hyo",      Kind::PictureBox, Container::Form1,   {8, 552, 609, 113},  "",           black, paleGreen,   {14.25, true}, 0, "表"},
    {"gamen",    Kind::PictureBox, Container::Form1,   {632, 16, 393, 513}, "",           black, paleYellow,  {},            0, "グラフ"},
    {"Text1",    Kind::TextBox,    Container::Kokuban, {264, 352, 65, 33},  "Text1",      black, white,       {18},          0, "点Ｐが動いた距離χ (cm)"},
    // Its caption lies beyond its 17 px and is never seen.
    {"Check4",   Kind::CheckBox,   Container::Kokuban, {240, 360, 17, 17},  "Check4",     black, olive,       {},            1, "距離の線を表示", Check4},
}};
// clang-format on

// The design's row of a control, looked up while compiling: a name not in the table stops the
// build instead of giving some other control.
consteval const Control& control(std::string_view name) {
    for (const Control& c : controls)
        if (c.name == name)
            return c;
    throw "no control of that name in the design";
}

// The row of a button or a check box by its id; every id has exactly one.
constexpr const Control& controlOf(Kind kind, int id) {
    for (const Control& c : controls)
        if (c.kind == kind && c.id == id)
            return c;
    throw "no control with that id in the design";
}
constexpr bool eachIdOnce(Kind kind, int count) {
    for (int id = 0; id < count; ++id) {
        int rows = 0;
        for (const Control& c : controls)
            rows += c.kind == kind && c.id == id ? 1 : 0;
        if (rows != 1)
            return false;
    }
    return true;
}
static_assert(eachIdOnce(Kind::Button, buttonCount) && eachIdOnce(Kind::CheckBox, checkCount));

// The speed box's list, in this order, unsorted.
inline constexpr std::array<std::string_view, 7> speedList = {"0",  "5",  "10", "15",
                                                              "20", "30", "50"};

// Keyboard focus order; the window opens with the focus on the first.
inline constexpr std::array<std::string_view, 16> tabOrder = {
    "gamen",  "end",    "Combo1", "Check2", "kokuban",  "susumu", "modoru", "jidou",
    "tomeru", "Check3", "Check1", "hyo",    "Command1", "Check4", "Text1",  "Command2"};

// The overlay controls of the picture boxes. A row's rank is its place in its box's stacking
// order: a lower rank lies above a higher one.
struct LineItem {
    int index;
    int rank;
    Rgb color;
    int width;
    double x1, y1, x2, y2;
    bool flatEnds = false;
};

struct LabelItem {
    int index;
    int rank;
    std::string_view caption;
    Rgb color;
    double points;
    bool bold;
    bool opaque;
    Rgb back;
    double left, top;
};

struct ShapeItem {
    int rank;
    Rgb color;
    Place place;
};

// On kokuban, below Text1 and Check4, which are controls of their own.
inline constexpr ShapeItem shape1{0, red, {464, 272, 10, 8}};

inline constexpr LineItem line5[] = {
    {0, 37, white, 3, 56, 224, 80, 224},   {1, 28, white, 3, 104, 224, 128, 224},
    {2, 32, white, 3, 152, 224, 176, 224}, {3, 26, white, 3, 56, 240, 80, 240},
    {4, 1, red, 5, 104, 240, 128, 240},    {5, 41, white, 3, 192, 232, 216, 232},
    {6, 42, white, 3, 192, 240, 216, 240}, {7, 43, white, 3, 192, 248, 216, 248},
};

// Every line of the tray outlines, whose places are the piece table's: yellow and 2 px, all at
// one rank, as lines of one look show the same pixels in any order.
struct LineLook {
    int rank;
    Rgb color;
    int width;
};
inline constexpr LineLook trayOutline{2, yellow, 2};

// The tray band covers the board from its top edge to y = 116 and ends flat.
inline constexpr LineItem line1{0, 25, darkGreen, 120, 0, 56, 600, 56, true};
// The legend's underline, in the colour of the distance marker; Line4 has only element 1.
inline constexpr LineItem line4{1, 30, red, 3, 24, 384, 232, 384};

// clang-format off
inline constexpr LabelItem label1{0, 27, "点Ｐが動いた距離χ", white, 18, false, true, green, 24, 352};
inline constexpr LabelItem label2{0, 29, "cm", white, 15.75, true, true, green, 336, 360};

// Label4 has the elements 0 to 6 and 8; there is no element 7.
inline constexpr LabelItem label4[] = {
    {0, 40, "A",      white,    24, false, false, green, 208, 256},
    {1, 35, "B",      white,    24, false, false, green, 240, 256},
    {2, 34, "C",      white,    24, false, false, green, 272, 256},
    {3, 31, "Ｄ",     white,    24, false, false, green, 304, 256},
    {4, 39, "１５cm", white,    18, false, false, green, 56, 256},
    {5, 38, "５cm",   white,    18, false, false, green, 120, 256},
    {6, 36, "χcm",    lightRed, 18, false, false, green, 336, 264},
    {8, 33, "Ｐ",     white,    24, false, false, green, 432, 256},
};

// On hyo: the rules in the platform's line colour and the row headings; nothing overlaps.
inline constexpr LineItem line3{0, 0, black, 3, 8, 56, 600, 56};
inline constexpr LineItem line2{0, 1, black, 3, 32, 8, 32, 104};
inline constexpr LabelItem label7{0, 2, "ｙ", black, 24, true, true, paleGreen, 8, 64};
inline constexpr LabelItem label5{0, 3, "χ", black, 24, true, true, paleGreen, 0, 16};
// clang-format on

} // namespace window
