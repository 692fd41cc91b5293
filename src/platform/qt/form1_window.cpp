// Form1 built from its design: every control under its name, with its place and look.
#include "platform/qt/form1_window.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/fonts.h"
#include "window/form1_design.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPalette>

namespace platform::qt {

namespace {

QRect rectOf(const window::Control& c) {
    const window::Place& p = c.place;
    QRect r(p.left, p.top, p.width, p.height);
    // Children of the blackboard are placed in its client area, inside the border.
    if (c.container == window::Container::Kokuban)
        r.translate(window::pictureBorder, window::pictureBorder);
    return r;
}

QString qstr(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QLabel* makeLabel(QWidget* parent, const window::Control& d) {
    auto* l = new QLabel(qstr(d.caption), parent);
    l->setObjectName(qstr(d.name));
    l->setFont(controlFont(d.font));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(d.fore));
    pal.setColor(QPalette::Window, QColor::fromRgb(d.back));
    l->setPalette(pal);
    l->setAutoFillBackground(true);
    // A label sizes itself to its caption.
    const QFontMetrics fm(l->font());
    l->setGeometry(d.place.left, d.place.top, fm.horizontalAdvance(l->text()), fm.height());
    return l;
}

Button makeButton(QWidget* parent, const window::Control& d) {
    Button b(parent, d.caption, d.back, controlFont(d.font), rectOf(d));
    b.widget()->setObjectName(qstr(d.name));
    return b;
}

CheckBox makeCheck(QWidget* parent, const window::Control& d) {
    CheckBox c(parent, d.caption, d.fore, d.back, controlFont(d.font), rectOf(d), d.value);
    c.widget()->setObjectName(qstr(d.name));
    return c;
}

// Each button and check box of the design, in the order of its id.
std::vector<Button> makeButtons(QWidget* form) {
    std::vector<Button> out;
    for (int id = 0; id < window::buttonCount; ++id)
        out.push_back(makeButton(form, window::controlOf(window::Kind::Button, id)));
    return out;
}

std::vector<CheckBox> makeChecks(QWidget* form, QWidget* board) {
    std::vector<CheckBox> out;
    for (int id = 0; id < window::checkCount; ++id) {
        const window::Control& d = window::controlOf(window::Kind::CheckBox, id);
        out.push_back(makeCheck(d.container == window::Container::Kokuban ? board : form, d));
    }
    return out;
}

PictureBox* makeBox(QWidget* parent, raster::Picture& picture, const window::Control& d,
                    DamageRound& round) {
    auto* box = new PictureBox(parent, picture, rectOf(d), round);
    box->setObjectName(qstr(d.name));
    return box;
}

ComboBox makeCombo(QWidget* parent) {
    const window::Control& d = window::control("Combo1");
    ComboBox c(parent, controlFont(d.font), rectOf(d));
    c.widget()->setObjectName(qstr(d.name));
    for (std::string_view item : window::speedList)
        c.widget()->addItem(qstr(item));
    c.setText(d.caption);
    return c;
}

TextBox makeText1(QWidget* board) {
    const window::Control& d = window::control("Text1");
    TextBox t(board, controlFont(d.font), rectOf(d));
    t.widget()->setObjectName(qstr(d.name));
    // Above ratio 1 the classic bevel leaves a ring of device pixels unpainted, which would show
    // whatever the window held there: the face's colour fills the box first. Filled so, the box
    // is opaque, and a change of the readout leaves the blackboard under it alone.
    t.widget()->setAutoFillBackground(true);
    t.setText(d.caption);
    return t;
}

} // namespace

Form1Window::Form1Window()
    : platform::Form1Window(glyphs, devicePixelRatioF()),
      label6(makeLabel(this, window::control("Label6"))),
      label3(makeLabel(this, window::control("Label3"))),
      kokubanBox(makeBox(this, kokuban, window::control("kokuban"), damageRound_)),
      hyoBox(makeBox(this, hyo, window::control("hyo"), damageRound_)),
      gamenBox(makeBox(this, gamen, window::control("gamen"), damageRound_)),
      buttons_(makeButtons(this)), checks_(makeChecks(this, kokubanBox)), combo1_(makeCombo(this)),
      text1_(makeText1(kokubanBox)) {
    setWindowTitle(QString::fromUtf8(window::caption));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(window::olive));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(window::designClientWidth, window::designClientHeight);
    kokubanBox->onMouseDown = [this](double x, double y) { kokubanPointer(Pointer::Down, x, y); };
    kokubanBox->onMouseMove = [this](double x, double y) { kokubanPointer(Pointer::Move, x, y); };
    kokubanBox->onMouseUp = [this](double x, double y) { kokubanPointer(Pointer::Up, x, y); };
    setTabOrderAsDesigned();
    nameForScreenReaders();
}

QWidget* Form1Window::widgetNamed(std::string_view name) const {
    return findChild<QWidget*>(qstr(name));
}

// Each control is named by its caption; those without one, by a short name of their role.
void Form1Window::nameForScreenReaders() {
    installPictureBoxAccessibility();
    for (const window::Control& c : window::controls)
        if (!c.accessibleName.empty())
            if (QWidget* w = widgetNamed(c.name))
                w->setAccessibleName(qstr(c.accessibleName));
    label3->setBuddy(combo1_.widget());
}

void Form1Window::setTabOrderAsDesigned() {
    for (std::size_t i = 1; i < window::tabOrder.size(); ++i)
        QWidget::setTabOrder(widgetNamed(window::tabOrder[i - 1]),
                             widgetNamed(window::tabOrder[i]));
    // Shown for the first time, the window gives the focus to the first in the order.
    widgetNamed(window::tabOrder.front())->setFocus();
}

void Form1Window::setClientWidth(int pixels) {
    resize(pixels, height());
}

void Form1Window::setClientHeight(int pixels) {
    resize(width(), pixels);
}

void Form1Window::quit() {
    hide();
    QCoreApplication::exit(0);
}

void Form1Window::closeEvent(QCloseEvent* e) {
    if (onClose)
        onClose();
    e->accept();
}

} // namespace platform::qt
