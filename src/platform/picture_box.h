// A picture box: a surface shown in a sunken frame, with overlay lines, labels and shapes.
#pragma once

#include "platform/surface.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PictureBox;

// An overlay control: drawn above the box's image at every paint, never into it.
class OverlayItem {
  public:
    virtual ~OverlayItem() = default;
    virtual void paint(class QPainter& p) const = 0;
    // Every pixel the item paints lies inside, in the box's logical pixels.
    virtual QRect bounds() const = 0;
    bool visible() const { return visible_; }
    void setVisible(bool v);

  protected:
    friend class PictureBox;
    explicit OverlayItem(PictureBox* owner) : owner_(owner) {}
    // Repaints where the item was and where it is now.
    void changed();
    PictureBox* owner_;
    bool visible_ = true;

  private:
    QRect shownAt_;
};

// A line control: end points in the box's pixels, a colour and a width in pixels.
class OverlayLine : public OverlayItem {
  public:
    OverlayLine(PictureBox* owner, Rgb color, int width, double x1, double y1, double x2,
                double y2);
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);
    Rgb color() const { return color_; }
    int width() const { return width_; }
    // Round ends by default; flat ends stop the line exactly at its end points.
    bool flatEnds() const { return flatEnds_; }
    void setFlatEnds(bool flat);
    // Repaints the box at once.
    void refresh();
    void paint(QPainter& p) const override;
    QRect bounds() const override;

  private:
    Rgb color_;
    int width_;
    bool flatEnds_ = false;
    double x1_, y1_, x2_, y2_;
};

struct LabelLook {
    std::string family;
    double points;
    bool bold = false;
    Rgb color = 0xFFFFFF;
    bool opaque = false;
    Rgb back = 0x000000;
};

// A label control: a caption at (left, top); it sizes itself to its caption.
class OverlayLabel : public OverlayItem {
  public:
    OverlayLabel(PictureBox* owner, std::string caption, LabelLook look, double left, double top);
    double left() const { return left_; }
    double top() const { return top_; }
    void setLeft(double v);
    void setTop(double v);
    const std::string& caption() const { return caption_; }
    const LabelLook& look() const { return look_; }
    // The caption's size in logical pixels.
    QSize size() const;
    void paint(QPainter& p) const override;
    QRect bounds() const override;

  private:
    void drawAt(QPainter& p, QPoint topLeft) const;
    std::string caption_;
    LabelLook look_;
    QFont font_;
    QSize size_;
    mutable QImage rendered_; // the label at its last ratio, the size of its bounds
    double left_, top_;
};

// The P dot: a filled circle inside a box of the given size at (left, top).
class OverlayShape : public OverlayItem {
  public:
    OverlayShape(PictureBox* owner, Rgb color, int width, int height, double left, double top);
    double left() const { return left_; }
    double top() const { return top_; }
    void setLeft(double v);
    void setTop(double v);
    Rgb color() const { return color_; }
    void paint(QPainter& p) const override;
    QRect bounds() const override;

  private:
    Rgb color_;
    int width_, height_;
    double left_, top_;
};

class PictureBox : public QFrame {
    Q_OBJECT
  public:
    // width and height are the outer size in pixels, the border included; the image is the
    // client area inside the border.
    PictureBox(QWidget* parent, int left, int top, int width, int height, Rgb backColor);

    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }
    // A box that keeps no image loses its drawing to the back colour whenever the platform
    // repaints it (uncovered, resized, shown); the repaint that shows new drawing keeps it.
    void setKeepsImage(bool keeps) { keepsImage_ = keeps; }
    bool keepsImage() const { return keepsImage_; }
    static constexpr int border = 2;

    // Overlay items are added topmost first; each new one lies under those before it.
    OverlayLine* addLine(Rgb color, int width, double x1, double y1, double x2, double y2);
    OverlayLabel* addLabel(std::string caption, LabelLook look, double left, double top);
    OverlayShape* addShape(Rgb color, int width, int height, double left, double top);

    // The box's client area as it is seen: image, then overlay bottom-up.
    QImage composed() const;

    // Mouse handlers with the pointer's position in the box's client pixels.
    std::function<void(double x, double y)> onMouseDown, onMouseMove, onMouseUp;

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    friend class OverlayItem;
    void paintClient(QPainter& p, const QRect& area) const;
    void wipeImage();
    // Repaints a rectangle of the client area.
    void updateClient(const QRect& r);
    // Tells a screen reader that the texts of the image have changed.
    void announceTexts();
    Surface surface_;
    bool keepsImage_ = true;
    bool imageChanged_ = false; // a repaint asked for by drawing, not by the platform
    QRect asked_;               // of the client area, asked to be repainted and not yet painted
    int announcedTexts_ = 0;    // the version of the recorded texts a screen reader was told
    std::vector<std::unique_ptr<OverlayItem>> overlay_; // topmost first
};

} // namespace platform
