// The picture box: the picture composed by the raster core, copied one to one into a sunken frame.
#include "platform/qt/picture_box.h"

#include "platform/qt/accessibility.h"
#include "window/form1_design.h"

#include <QAccessible>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace platform::qt {

namespace {

constexpr int border = window::pictureBorder;

raster::Rect fromQt(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect toQt(const raster::Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

} // namespace

PictureBox::PictureBox(QWidget* parent, raster::Picture& picture, QRect place)
    : QFrame(parent), picture_(picture) {
    installPictureBoxAccessibility();
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setGeometry(place);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_.changed = [this](const raster::Rect& area) {
        updateClient(area);
        announceTexts();
    };
    picture_.refreshNow = [this] { repaint(); };
}

void PictureBox::announceTexts() {
    const raster::Surface& s = picture_.surface();
    if (s.recordedTextVersion() == announcedTexts_)
        return;
    announcedTexts_ = s.recordedTextVersion();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent ev(this, QString::fromStdString(s.recordedText()));
        QAccessible::updateAccessibility(&ev);
    }
}

// Drawing and moved items ask for one rectangle, however many changes they make: each request
// covers the ones before it until the paint, so the region to paint stays a single rectangle.
void PictureBox::updateClient(const raster::Rect& r) {
    if (r.isEmpty() || changedSincePaint_.contains(r))
        return;
    changedSincePaint_ |= r;
    update(toQt(changedSincePaint_).translated(contentsRect().topLeft()));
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

// At a fractional ratio the frame's edges fall between device pixels, so the whole box is
// filled first: no device pixel is left with what lay there before.
void PictureBox::paintEvent(QPaintEvent* e) {
    const raster::Rect area = fromQt(e->rect().translated(-contentsRect().topLeft())) &
                              raster::Rect{0, 0, picture_.width(), picture_.height()};
    changedSincePaint_ = raster::Rect{};
    QPainter p(this);
    if (!contentsRect().contains(e->rect()))
        p.fillRect(rect(), palette().window());
    p.end();
    QFrame::paintEvent(e);
    if (area.isEmpty())
        return;
    picture_.compose(area, composed_);
    const raster::Rect source = picture_.toDeviceArea(area);
    if (source.isEmpty())
        return;
    const QImage image(reinterpret_cast<const uchar*>(composed_.pixels.data()), composed_.width,
                       composed_.height, composed_.width * 4, QImage::Format_RGB32);
    const double dpr = composed_.ratio;
    QPainter q(this);
    q.translate(contentsRect().topLeft());
    q.setClipRect(QRect(0, 0, picture_.width(), picture_.height()));
    q.drawImage(QRectF(source.x / dpr, source.y / dpr, source.w / dpr, source.h / dpr), image,
                toQt(source));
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
