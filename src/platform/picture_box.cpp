// The picture box: the surface's image in a sunken frame, overlay controls painted above it.
#include "platform/picture_box.h"

#include "platform/fonts.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Real positions fall on pixels to the nearest, halves to the even neighbour (283.5 → 284).
int toPixel(double v) {
    double whole = std::floor(v);
    const double rest = v - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return static_cast<int>(whole);
}

QColor qcolor(Rgb c) {
    return QColor::fromRgb(c);
}

} // namespace

void OverlayItem::setVisible(bool v) {
    visible_ = v;
    changed();
}

void OverlayItem::changed() {
    owner_->update();
}

OverlayLine::OverlayLine(PictureBox* owner, Rgb color, int width, double x1, double y1, double x2,
                         double y2)
    : OverlayItem(owner), color_(color), width_(width), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

void OverlayLine::setX1(double v) {
    x1_ = v;
    changed();
}

void OverlayLine::setY1(double v) {
    y1_ = v;
    changed();
}

void OverlayLine::setX2(double v) {
    x2_ = v;
    changed();
}

void OverlayLine::setY2(double v) {
    y2_ = v;
    changed();
}

void OverlayLine::setFlatEnds(bool flat) {
    flatEnds_ = flat;
    changed();
}

void OverlayLine::refresh() {
    owner_->repaint();
}

void OverlayLine::paint(QPainter& p) const {
    p.setPen(QPen(qcolor(color_), width_, Qt::SolidLine, flatEnds_ ? Qt::FlatCap : Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawLine(toPixel(x1_), toPixel(y1_), toPixel(x2_), toPixel(y2_));
}

OverlayLabel::OverlayLabel(PictureBox* owner, std::string caption, LabelLook look, double left,
                           double top)
    : OverlayItem(owner), caption_(std::move(caption)), look_(std::move(look)), left_(left),
      top_(top) {}

void OverlayLabel::setLeft(double v) {
    left_ = v;
    changed();
}

void OverlayLabel::setTop(double v) {
    top_ = v;
    changed();
}

QFont OverlayLabel::font() const {
    return pixelFont(QString::fromStdString(look_.family), look_.points, look_.bold);
}

QSize OverlayLabel::size() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(QString::fromStdString(caption_)), fm.height()};
}

void OverlayLabel::paint(QPainter& p) const {
    const QFont f = font();
    const QPoint topLeft(toPixel(left_), toPixel(top_));
    if (look_.opaque)
        p.fillRect(QRect(topLeft, size()), qcolor(look_.back));
    p.setFont(f);
    p.setPen(qcolor(look_.color));
    p.drawText(topLeft + QPoint(0, QFontMetrics(f).ascent()), QString::fromStdString(caption_));
}

OverlayShape::OverlayShape(PictureBox* owner, Rgb color, int width, int height, double left,
                           double top)
    : OverlayItem(owner), color_(color), width_(width), height_(height), left_(left), top_(top) {}

void OverlayShape::setLeft(double v) {
    left_ = v;
    changed();
}

void OverlayShape::setTop(double v) {
    top_ = v;
    changed();
}

// A circle as wide as the box's shorter side, centred in the box.
void OverlayShape::paint(QPainter& p) const {
    const int d = std::min(width_, height_);
    const int x = toPixel(left_) + (width_ - d) / 2;
    const int y = toPixel(top_) + (height_ - d) / 2;
    p.setPen(QPen(qcolor(color_), 1));
    p.setBrush(qcolor(color_));
    // An aliased outline covers its rectangle's right and bottom edges: d pixels across.
    p.drawEllipse(QRect(x, y, d - 1, d - 1));
}

PictureBox::PictureBox(QWidget* parent, int left, int top, int width, int height, Rgb backColor)
    : QFrame(parent), surface_(width - 2 * border, height - 2 * border, backColor,
                               parent ? parent->devicePixelRatioF() : 1.0) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setGeometry(left, top, width, height);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Drawing asks for one repaint, however many operations it takes.
    surface_.changed = [this] {
        imageChanged_ = true;
        if (!repaintAsked_) {
            repaintAsked_ = true;
            update();
        }
    };
}

OverlayLine* PictureBox::addLine(Rgb color, int width, double x1, double y1, double x2, double y2) {
    auto* item = new OverlayLine(this, color, width, x1, y1, x2, y2);
    overlay_.emplace_back(item);
    update();
    return item;
}

OverlayLabel* PictureBox::addLabel(std::string caption, LabelLook look, double left, double top) {
    auto* item = new OverlayLabel(this, std::move(caption), std::move(look), left, top);
    overlay_.emplace_back(item);
    update();
    return item;
}

OverlayShape* PictureBox::addShape(Rgb color, int width, int height, double left, double top) {
    auto* item = new OverlayShape(this, color, width, height, left, top);
    overlay_.emplace_back(item);
    update();
    return item;
}

void PictureBox::paintClient(QPainter& p) const {
    const QRectF client(0, 0, surface_.width(), surface_.height());
    p.drawImage(client, surface_.image());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(client);
    for (auto it = overlay_.rbegin(); it != overlay_.rend(); ++it) {
        if (!(*it)->visible())
            continue;
        p.save();
        (*it)->paint(p);
        p.restore();
    }
}

QImage PictureBox::composed() const {
    const double dpr = surface_.devicePixelRatio();
    QImage out(QSize(surface_.width(), surface_.height()) * dpr, QImage::Format_RGB32);
    out.setDevicePixelRatio(dpr);
    QPainter p(&out);
    paintClient(p);
    return out;
}

// Back to the back colour without telling the widget, which is painting already; the current
// point stays where the drawing left it.
void PictureBox::wipeImage() {
    auto notify = std::move(surface_.changed);
    const double x = surface_.currentX();
    const double y = surface_.currentY();
    surface_.cls();
    surface_.setCurrentX(x);
    surface_.setCurrentY(y);
    surface_.changed = std::move(notify);
}

void PictureBox::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (!keepsImage_ && !imageChanged_)
        wipeImage();
    imageChanged_ = false;
    repaintAsked_ = false;
    QPainter p(this);
    p.translate(contentsRect().topLeft());
    paintClient(p);
}

// Qt grabs the mouse for the pressed button, so a drag keeps reporting beyond the border.
void PictureBox::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown)
        onMouseDown(e->position().x() - border, e->position().y() - border);
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove)
        onMouseMove(e->position().x() - border, e->position().y() - border);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp)
        onMouseUp(e->position().x() - border, e->position().y() - border);
}

} // namespace platform
