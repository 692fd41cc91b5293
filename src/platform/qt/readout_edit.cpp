// The readout's line edit: copies of QLineEdit's own painting, keyed on what that painting shows.
#include "platform/qt/readout_edit.h"

#include "platform/qt/kept_panel_style.h"
#include "platform/qt/painted_image.h"

#include <QApplication>
#include <QBackingStore>
#include <QDragEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cmath>
#include <utility>

namespace platform::qt {

namespace {

// QLineEdit's margin on each side of the text inside its contents.
constexpr int textInset = 2;
// Room left beyond the text's advance, so that a text only just fitting, whose laid-out width
// may round otherwise, is painted as QLineEdit does.
constexpr int fitSlack = 2;

// The window's pixels are a QImage on the raster backends; a kept image takes its format, since
// antialiased text may blend differently on an image with alpha.
QImage::Format screenFormat(const QWidget* w) {
    QBackingStore* store = w->window()->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return QImage::Format_Invalid;
    return static_cast<QImage*>(device)->format();
}

// At a fractional ratio a box may begin inside a device pixel, where a copy would not fall on
// the pixels QLineEdit's own painting covers.
bool onDevicePixels(const QWidget* w) {
    const QPointF origin = QPointF(w->mapTo(w->window(), QPoint())) * w->devicePixelRatioF();
    return origin.x() == std::floor(origin.x()) && origin.y() == std::floor(origin.y());
}

} // namespace

size_t qHash(const ReadoutEdit::Look& l, size_t seed) {
    return qHashMulti(seed, l.text, l.placeholder, l.room.x(), l.room.y(), l.room.width(),
                      l.room.height(), l.ratio, int(l.format), l.palette, l.colourGroup, l.font,
                      l.alignment, l.selectionStart, l.selectionLength, l.direction, l.enabled,
                      l.readOnly, l.frame, l.active, l.hovered, l.style);
}

// Until the pixels QLineEdit leaves unpainted are known, a new text is kept before it is
// painted, so that its first painting is already a copy; from then on its first painting is kept.
ReadoutEdit::ReadoutEdit(QWidget* parent) : QLineEdit(parent) {
    // A run's new texts are painted by QLineEdit, whose panel under them is then copied.
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name())) {
        auto* style = new KeptPanelStyle(base);
        style->setParent(this);
        setStyle(style);
    }
    connect(this, &QLineEdit::textChanged, this, &ReadoutEdit::keepBeforePainting);
    QAccessible::installActivationObserver(this);
}

ReadoutEdit::~ReadoutEdit() {
    QAccessible::removeActivationObserver(this);
}

void ReadoutEdit::showText(const QString& text) {
    if (showableUntaken(text)) {
        if (untaken_ != text) {
            untaken_ = text;
            update();
        }
        return;
    }
    untaken_.reset();
    setText(text);
}

QString ReadoutEdit::shownText() const {
    return untaken_ ? *untaken_ : text();
}

// Setting the text leaves no selection, so a box without one looks, with the new text, as the
// key of that text's kept image says.
bool ReadoutEdit::showableUntaken(const QString& text) const {
    if (QAccessible::isActive() || echoMode() != Normal || hasSelectedText() || !copyable())
        return false;
    Look look = lookNow();
    look.text = text;
    return kept_.contains(look);
}

void ReadoutEdit::catchUpText() {
    if (untaken_)
        setText(*std::exchange(untaken_, std::nullopt));
}

// A screen reader reads QLineEdit's text.
void ReadoutEdit::accessibilityActiveChanged(bool active) {
    if (active)
        catchUpText();
}

ReadoutEdit::Look ReadoutEdit::lookNow() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QPalette& pal = palette();
    Look l;
    l.text = untaken_ ? *untaken_ : displayText();
    l.placeholder = placeholderText();
    l.room = style()
                 ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                 .marginsRemoved(textMargins());
    l.ratio = devicePixelRatioF();
    l.format = screenFormat(this);
    l.palette = pal.cacheKey();
    l.colourGroup = pal.currentColorGroup();
    l.font = font();
    l.alignment = int(alignment());
    l.selectionStart = selectionStart();
    l.selectionLength = selectionLength();
    l.direction = layoutDirection();
    l.enabled = isEnabled();
    l.readOnly = isReadOnly();
    l.frame = hasFrame();
    l.active = isActiveWindow();
    l.hovered = underMouse();
    l.style = style();
    return l;
}

// A text wider than its room scrolls with the cursor, from where the last painting left it;
// only a text that fits is placed by its alignment alone.
bool ReadoutEdit::keepable(const Look& look) const {
    if (look.format == QImage::Format_Invalid || !actions().isEmpty())
        return false;
    const QString& shown = look.text.isEmpty() ? look.placeholder : look.text;
    const int used = fontMetrics().horizontalAdvance(shown) + 1;
    return used + fitSlack <= look.room.width() - 2 * textInset;
}

// Qt paints no widget inside its own paint event, so an image is made after the painting that
// missed it, of the state the box is then in.
void ReadoutEdit::keepLater() {
    if (keepAsked_)
        return;
    keepAsked_ = true;
    QTimer::singleShot(0, this, [this] {
        keepAsked_ = false;
        keepNow();
    });
}

// Inside a painting the text is kept from that painting.
void ReadoutEdit::keepBeforePainting() {
    if (unpaintedFor_ != bareOf(lookNow()) && !testAttribute(Qt::WA_WState_InPaintEvent))
        keepNow();
}

// QLineEdit paints every pixel of the box but the unpainted ones, whatever lay under them, so
// the window's pixels after a painting of the whole box are the image a rendering would give.
bool ReadoutEdit::keepPainted(const QPaintEvent& e) {
    const Look look = lookNow();
    if (unpaintedFor_ != bareOf(look) || !(QRegion(rect()) - e.region()).isEmpty() ||
        kept_.contains(look) || !keepable(look))
        return false;
    QPainter p(this);
    p.setWorldTransform(QTransform::fromScale(1 / look.ratio, 1 / look.ratio));
    const std::optional<PaintedImage> painted = paintedImage(p);
    if (!painted)
        return false;
    const QRect box(painted->origin, deviceSize(size(), look.ratio));
    if (painted->image->format() != look.format || !painted->image->rect().contains(box))
        return false;
    QImage image = painted->image->copy(box);
    image.setDevicePixelRatio(look.ratio);
    keep(look, image);
    return true;
}

// A pupil may type anything: the kept images stay few.
void ReadoutEdit::keep(const Look& look, const QImage& painted) {
    if (kept_.size() >= keptLimit)
        kept_.clear();
    kept_.insert(look, unpainted_.isEmpty() ? painted : withHoles(painted, unpainted_));
}

void ReadoutEdit::keepNow() {
    if (!copyable())
        return;
    const Look look = lookNow();
    if (kept_.contains(look) || !keepable(look))
        return;
    catchUpText();
    const QImage onBlack = renderedOver(Qt::black, look);
    const Look bare = bareOf(look);
    if (unpaintedFor_ != bare) {
        unpainted_ = unpaintedPixels(onBlack, renderedOver(Qt::white, look));
        unpaintedFor_ = bare;
    }
    keep(look, onBlack);
}

// Without its image a text shown must be QLineEdit's to paint.
void ReadoutEdit::forgetKept() {
    catchUpText();
    kept_.clear();
}

// What the box's frame and ground depend on, and so the pixels QLineEdit leaves as they were:
// the text, its selection and place are painted inside the contents alone.
ReadoutEdit::Look ReadoutEdit::bareOf(Look look) {
    look.text.clear();
    look.placeholder.clear();
    look.alignment = look.selectionStart = look.selectionLength = 0;
    return look;
}

QImage ReadoutEdit::renderedOver(Qt::GlobalColor ground, const Look& look) {
    QImage image(deviceSize(size(), look.ratio), look.format);
    image.fill(ground);
    image.setDevicePixelRatio(look.ratio);
    qtPaints_ = true;
    render(&image, QPoint(), QRegion(), {});
    qtPaints_ = false;
    scrollBehind_ = false;
    return image;
}

// QLineEdit may leave pixels of its box as they were (the classic bevel, drawn one device pixel
// wide at a ratio above 1, leaves a ring inside it): those a painting over black and one over
// white disagree on.
QRegion ReadoutEdit::unpaintedPixels(const QImage& onBlack, const QImage& onWhite) {
    QRegion left;
    for (int y = 0; y < onBlack.height(); ++y)
        for (int x = 0; x < onBlack.width(); ++x)
            if (onBlack.pixel(x, y) != onWhite.pixel(x, y))
                left += QRect(x, y, 1, 1);
    return left;
}

// The copy leaves those pixels as they were too.
QImage ReadoutEdit::withHoles(const QImage& painted, const QRegion& holes) {
    QImage part = painted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const QRect& r : holes)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                part.setPixel(x, y, 0);
    return part;
}

bool ReadoutEdit::copyable() const {
    return !qtPaints_ && !hasFocus() && !dragOver_ && isVisible() && onDevicePixels(this);
}

void ReadoutEdit::paintEvent(QPaintEvent* e) {
    // Set through QLineEdit's own calls after the text was shown, these show on its text.
    if (echoMode() != Normal || hasSelectedText())
        catchUpText();
    const bool copy = copyable();
    if (const auto at = copy ? kept_.constFind(lookNow()) : kept_.cend(); at != kept_.cend()) {
        QPainter p(this);
        // Into a device of another ratio, as a grab at another scale, a copy would be resampled.
        if (drawsOneForOne(p, at.key().ratio, QPointF())) {
            p.drawImage(QPoint(), *at);
            scrollBehind_ = true;
            return;
        }
    }
    catchUpText();
    QLineEdit::paintEvent(e);
    scrollBehind_ = false;
    if (copy && !keepPainted(*e))
        keepLater();
}

// A click or a drop finds its place in the text from where QLineEdit last
// painted it.
void ReadoutEdit::catchUpScroll() {
    if (!scrollBehind_ || testAttribute(Qt::WA_WState_InPaintEvent))
        return;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    qtPaints_ = true;
    render(&scratch, QPoint(), QRegion(0, 0, 1, 1), {});
    qtPaints_ = false;
    scrollBehind_ = false;
}

// The ratio is part of each image's key; images of a screen left behind are dropped.
bool ReadoutEdit::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        forgetKept();
        break;
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::DragEnter:
        catchUpText();
        catchUpScroll();
        break;
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
        catchUpText();
        break;
    default:
        break;
    }
    return QLineEdit::event(e);
}

void ReadoutEdit::changeEvent(QEvent* e) {
    forgetKept();
    QLineEdit::changeEvent(e);
}

void ReadoutEdit::resizeEvent(QResizeEvent* e) {
    forgetKept();
    QLineEdit::resizeEvent(e);
}

// Over a drag QLineEdit shows a caret where the text would drop, unfocused.
void ReadoutEdit::dragEnterEvent(QDragEnterEvent* e) {
    QLineEdit::dragEnterEvent(e);
    dragOver_ = e->isAccepted();
}

void ReadoutEdit::dragLeaveEvent(QDragLeaveEvent* e) {
    QLineEdit::dragLeaveEvent(e);
    dragOver_ = false;
}

void ReadoutEdit::dropEvent(QDropEvent* e) {
    QLineEdit::dropEvent(e);
    dragOver_ = false;
}

} // namespace platform::qt
