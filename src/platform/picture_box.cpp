// The picture box: the surface's image in a sunken frame, overlay controls painted above it.
#include "platform/picture_box.h"

#include "platform/accessibility.h"
#include "platform/fonts.h"

#include "model/numbers.h"

#include <QAccessible>

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Real positions fall on pixels to the nearest, halves to the even neighbour (283.5 → 284);
// a position far off the box is held where painting it stays harmless.
int toPixel(double v) {
    constexpr std::int64_t far = 1 << 24;
    return static_cast<int>(model::roundClamped(v, -far, far));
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
    const QRect now = visible_ ? bounds() : QRect();
    owner_->updateClient(shownAt_ | now);
    shownAt_ = now;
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

QRect OverlayLine::bounds() const {
    const int m = width_ / 2 + 2;
    return QRect(QPoint(std::min(toPixel(x1_), toPixel(x2_)), std::min(toPixel(y1_), toPixel(y2_))),
                 QPoint(std::max(toPixel(x1_), toPixel(x2_)), std::max(toPixel(y1_), toPixel(y2_))))
        .adjusted(-m, -m, m, m);
}

void OverlayLine::paint(QPainter& p) const {
    p.setPen(QPen(qcolor(color_), width_, Qt::SolidLine, flatEnds_ ? Qt::FlatCap : Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawLine(toPixel(x1_), toPixel(y1_), toPixel(x2_), toPixel(y2_));
}

// The caption and its font never change, so the font and its size are found once.
OverlayLabel::OverlayLabel(PictureBox* owner, std::string caption, LabelLook look, double left,
                           double top)
    : OverlayItem(owner), caption_(std::move(caption)), look_(std::move(look)),
      font_(pixelFont(QString::fromStdString(look_.family), look_.points, look_.bold)), left_(left),
      top_(top) {
    const QFontMetrics fm(font_);
    size_ = {fm.horizontalAdvance(QString::fromStdString(caption_)), fm.height()};
}

void OverlayLabel::setLeft(double v) {
    left_ = v;
    changed();
}

void OverlayLabel::setTop(double v) {
    top_ = v;
    changed();
}

QSize OverlayLabel::size() const {
    return size_;
}

// Glyphs may reach a little beyond the advance and the line's height.
QRect OverlayLabel::bounds() const {
    const int m = size_.height() / 2 + 2;
    return QRect(QPoint(toPixel(left_), toPixel(top_)), size_).adjusted(-m, -m, m, m);
}

void OverlayLabel::drawAt(QPainter& p, QPoint topLeft) const {
    if (look_.opaque)
        p.fillRect(QRect(topLeft, size_), qcolor(look_.back));
    p.setFont(font_);
    p.setPen(qcolor(look_.color));
    p.drawText(topLeft + QPoint(0, QFontMetrics(font_).ascent()), QString::fromStdString(caption_));
}

// Laying out the caption is the dear part, so at a whole ratio the label is drawn once into an
// image and copied: its glyphs are opaque and the rest clear, and every offset stays a whole
// device pixel, so the copy gives the pixels that drawing it there would.
void OverlayLabel::paint(QPainter& p) const {
    const QPoint topLeft(toPixel(left_), toPixel(top_));
    const double dpr = p.device()->devicePixelRatioF();
    if (dpr != std::floor(dpr)) {
        drawAt(p, topLeft);
        return;
    }
    const QRect box = bounds();
    if (rendered_.isNull() || rendered_.devicePixelRatio() != dpr) {
        rendered_ = QImage(box.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        rendered_.setDevicePixelRatio(dpr);
        rendered_.fill(Qt::transparent);
        QPainter r(&rendered_);
        r.setRenderHint(QPainter::Antialiasing, false);
        r.setRenderHint(QPainter::TextAntialiasing, false);
        drawAt(r, topLeft - box.topLeft());
    }
    p.drawImage(box.topLeft(), rendered_);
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

QRect OverlayShape::bounds() const {
    return QRect(toPixel(left_), toPixel(top_), width_, height_).adjusted(-1, -1, 1, 1);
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
    installPictureBoxAccessibility();
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setGeometry(left, top, width, height);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.changed = [this] {
        imageChanged_ = true;
        updateClient(surface_.takeChangedArea());
        announceTexts();
    };
}

OverlayLine* PictureBox::addLine(Rgb color, int width, double x1, double y1, double x2, double y2) {
    auto* item = new OverlayLine(this, color, width, x1, y1, x2, y2);
    overlay_.emplace_back(item);
    item->changed();
    return item;
}

OverlayLabel* PictureBox::addLabel(std::string caption, LabelLook look, double left, double top) {
    auto* item = new OverlayLabel(this, std::move(caption), std::move(look), left, top);
    overlay_.emplace_back(item);
    item->changed();
    return item;
}

OverlayShape* PictureBox::addShape(Rgb color, int width, int height, double left, double top) {
    auto* item = new OverlayShape(this, color, width, height, left, top);
    overlay_.emplace_back(item);
    item->changed();
    return item;
}

void PictureBox::announceTexts() {
    if (surface_.recordedTextVersion() == announcedTexts_)
        return;
    announcedTexts_ = surface_.recordedTextVersion();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent ev(this, QString::fromStdString(surface_.recordedText()));
        QAccessible::updateAccessibility(&ev);
    }
}

// Drawing and moved items ask for one rectangle, however many changes they make: each request
// covers the ones before it until the paint, so the region to paint stays a single rectangle.
// That keeps the painter's clip simple, which lets the image be copied on this thread alone.
void PictureBox::updateClient(const QRect& r) {
    if (r.isEmpty() || asked_.contains(r))
        return;
    asked_ |= r;
    update(asked_.translated(contentsRect().topLeft()));
}

// Only the items that reach into the area are painted; the painter clips the rest.
void PictureBox::paintClient(QPainter& p, const QRect& area) const {
    const QRectF client(0, 0, surface_.width(), surface_.height());
    // Only the device pixels of the area are copied, one to one.
    const QImage& image = surface_.image();
    const double dpr = image.devicePixelRatio();
    const QRect source =
        QRectF(area.x() * dpr, area.y() * dpr, area.width() * dpr, area.height() * dpr)
            .toAlignedRect() &
        image.rect();
    if (!source.isEmpty())
        p.drawImage(
            QRectF(source.x() / dpr, source.y() / dpr, source.width() / dpr, source.height() / dpr),
            image, source);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(client);
    for (auto it = overlay_.rbegin(); it != overlay_.rend(); ++it) {
        if (!(*it)->visible() || !(*it)->bounds().intersects(area))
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
    paintClient(p, QRect(0, 0, surface_.width(), surface_.height()));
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

// Moved to a screen of another pixel ratio, the box keeps its picture at the new ratio: the
// blackboard is drawn afresh at its next step, the graph's frame at its next segment.
bool PictureBox::event(QEvent* e) {
    const bool handled = QFrame::event(e);
    bool ratioMayHaveChanged = e->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    ratioMayHaveChanged = ratioMayHaveChanged || e->type() == QEvent::DevicePixelRatioChange;
#endif
    if (ratioMayHaveChanged && devicePixelRatioF() != surface_.devicePixelRatio()) {
        surface_.rescale(devicePixelRatioF());
        update();
    }
    return handled;
}

void PictureBox::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (!keepsImage_ && !imageChanged_)
        wipeImage();
    imageChanged_ = false;
    asked_ = QRect();
    QPainter p(this);
    p.translate(contentsRect().topLeft());
    paintClient(p, e->rect().translated(-contentsRect().topLeft()));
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
