// The picture box: the picture composed by the raster core, copied one to one into a sunken frame.
#include "platform/qt/picture_box.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/painted_image.h"
#include "window/form1_design.h"

#include <QAccessible>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform::qt {

namespace {

constexpr int border = window::pictureBorder;

raster::Rect fromQt(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect toQt(const raster::Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

// Pixels that hold 0xFFRRGGBB as the raster core writes them.
bool isOpaquePixelFormat(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void DamageRound::add(PictureBox& box) {
    if (std::find(boxes_.begin(), boxes_.end(), &box) != boxes_.end())
        return;
    if (boxes_.empty())
        QMetaObject::invokeMethod(
            context_, [this] { ask(); }, Qt::QueuedConnection);
    boxes_.push_back(&box);
}

// The damage is asked for once the handler that drew has returned: a step draws its whole
// figure again, and only then does the picture know what really changed.
void DamageRound::ask() {
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->askForDamage();
    boxes_.clear();
}

PictureBox::PictureBox(QWidget* parent, raster::Picture& picture, QRect place, DamageRound& round)
    : QFrame(parent), picture_(picture), round_(round) {
    installPictureBoxAccessibility();
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setGeometry(place);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_.changed = [this] {
        round_.add(*this);
        announceTexts();
    };
    // What the picture drew before the box existed.
    round_.add(*this);
    picture_.refreshNow = [this] {
        QRegion damage;
        for (const QRect& q : askForDamage())
            damage += q;
        if (!damage.isEmpty())
            repaint(damage);
    };
}

void PictureBox::announceTexts() {
    if (picture_.recordedTextVersion() == announcedTexts_)
        return;
    announcedTexts_ = picture_.recordedTextVersion();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent ev(this, QString::fromStdString(picture_.recordedText()));
        QAccessible::updateAccessibility(&ev);
    }
}

// Asks for each rectangle of the damage alone, so the far-apart places of a moved item are not
// joined; gives the rectangles asked for, in the box's pixels.
const std::vector<QRect>& PictureBox::askForDamage() {
    asked_.clear();
    const double r = devicePixelRatioF();
    const int reach = r == std::floor(r) ? 0 : 1;
    for (const raster::Rect& d : picture_.takeDamage()) {
        asked_.push_back(
            toQt(d).translated(contentsRect().topLeft()).adjusted(-reach, -reach, reach, reach));
        update(asked_.back());
    }
    return asked_;
}

// Moved to a screen of another pixel ratio, the box keeps its picture at the new ratio: the
// blackboard is drawn afresh at its next step, the graph's frame at its next segment.
bool PictureBox::event(QEvent* e) {
    const bool handled = QFrame::event(e);
    bool ratioMayHaveChanged = e->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    ratioMayHaveChanged = ratioMayHaveChanged || e->type() == QEvent::DevicePixelRatioChange;
#endif
    if (ratioMayHaveChanged && devicePixelRatioF() != picture_.devicePixelRatio()) {
        picture_.surface().rescale(devicePixelRatioF());
        update();
    }
    return handled;
}

// The sunken frame and the picture are painted in device pixels, so that at a fractional ratio
// no device pixel falls between them and keeps what the screen held before: the frame's
// two shades take the device pixels up to where the picture begins, the picture's ratio
// gives it whole device pixels from there.
void PictureBox::paintEvent(QPaintEvent* e) {
    announceTexts();
    const double r = devicePixelRatioF();
    QPainter p(this);
    p.setWorldTransform(QTransform::fromScale(1 / r, 1 / r));
    const int inset = static_cast<int>(std::ceil(border * r - 1e-9));
    if (!contentsRect().contains(e->rect()))
        paintFrame(p, inset);
    if (composeOntoDevice(p, inset))
        return;
    for (const QRect& q : e->region())
        paintClient(p, inset, fromQt(q.translated(-contentsRect().topLeft())));
}

// Where the painter writes an image of 32-bit pixels (a window's buffer, a grab) at whole device
// pixels, the picture is composed straight into it inside what this paint may reach: no copy
// in between, and none of drawImage's own cost for every rectangle. Elsewhere (a fractional
// place, a screen of 16 bits) it is composed apart and drawn.
bool PictureBox::composeOntoDevice(QPainter& p, int inset) {
    const std::optional<PaintedImage> painted = paintedImage(p);
    if (!painted)
        return false;
    const QImage* buffer = painted->image;
    const QRegion reach = p.paintEngine()->systemClip();
    if (!isOpaquePixelFormat(buffer->format()) || reach.isEmpty())
        return false;
    const int left = painted->origin.x() + inset, top = painted->origin.y() + inset;
    const std::ptrdiff_t stride = buffer->bytesPerLine() / 4;
    // The painter has made the buffer its own, so its pixels are written in place, as it does.
    auto* pixels = reinterpret_cast<raster::Pixel*>(const_cast<uchar*>(buffer->constBits()));
    const raster::Image& image = picture_.surface().image();
    const raster::PixelRows rows{pixels + top * stride + left, stride, image.width, image.height,
                                 image.ratio};
    for (const QRect& q : reach)
        picture_.composeDevice(fromQt((q & buffer->rect()).translated(-left, -top)), rows);
    return true;
}

// Composes one rectangle of the client area and copies it, one to one, onto the device.
void PictureBox::paintClient(QPainter& p, int inset, const raster::Rect& client) {
    const raster::Rect area = client & raster::Rect{0, 0, picture_.width(), picture_.height()};
    if (area.isEmpty())
        return;
    picture_.compose(area, composed_);
    const raster::Rect source = picture_.toDeviceArea(area);
    if (source.isEmpty())
        return;
    const QImage image(reinterpret_cast<const uchar*>(composed_.pixels.data()), composed_.width,
                       composed_.height, composed_.width * 4, QImage::Format_RGB32);
    p.drawImage(QPoint(inset + source.x, inset + source.y), image, toQt(source));
}

// Outer shades top-left dark and bottom-right light, inner ones black and the light bevel.
void PictureBox::paintFrame(QPainter& p, int inset) {
    const double r = devicePixelRatioF();
    // The box's device pixels as the platform rounds its geometry.
    const int w = static_cast<int>(std::lround(width() * r));
    const int h = static_cast<int>(std::lround(height() * r));
    const int outer = std::max(1, static_cast<int>(std::lround(r)));
    const raster::Image& img = picture_.surface().image();
    const int right = inset + img.width, bottom = inset + img.height;
    const int outerRight = std::min(outer, std::max(w - right, 0));
    const int outerBottom = std::min(outer, std::max(h - bottom, 0));
    const QPalette& pal = palette();
    p.fillRect(QRect(0, 0, w, h), pal.light());
    p.fillRect(QRect(outer, outer, w - outerRight - outer, h - outerBottom - outer),
               pal.midlight());
    p.fillRect(QRect(0, 0, w - outerRight, outer), pal.dark());
    p.fillRect(QRect(0, 0, outer, h - outerBottom), pal.dark());
    p.fillRect(QRect(outer, outer, right - outer, inset - outer), pal.shadow());
    p.fillRect(QRect(outer, outer, inset - outer, bottom - outer), pal.shadow());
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

} // namespace platform::qt
