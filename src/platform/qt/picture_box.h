// A picture box on the desktop: a picture's composed pixels copied into a sunken frame.
#pragma once

#include "raster/picture.h"

#include <QFrame>
#include <QRegion>

#include <functional>
#include <vector>

namespace platform::qt {

class PictureBox;

// The boxes that drew are asked for their damage together, by one posted call once the handler
// that drew has returned: a step then wakes the event loop once, not once for each box.
class DamageRound {
  public:
    // The posted call is dropped with the context.
    explicit DamageRound(QObject* context) : context_(context) {}
    void add(PictureBox& box);

  private:
    void ask();
    QObject* context_;
    std::vector<PictureBox*> boxes_;
};

class PictureBox : public QFrame {
    Q_OBJECT
  public:
    // width and height are the outer size in pixels, the border included; the picture is
    // the client area inside the border.
    PictureBox(QWidget* parent, raster::Picture& picture, QRect place, DamageRound& round);

    raster::Picture& picture() { return picture_; }
    const raster::Picture& picture() const { return picture_; }

    // Mouse handlers with the pointer's position in the box's client pixels.
    std::function<void(double x, double y)> onMouseDown, onMouseMove, onMouseUp;

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    friend class DamageRound;
    void paintFrame(class QPainter& p, int inset);
    void paintClient(class QPainter& p, int inset, const raster::Rect& client);
    bool composeOntoDevice(class QPainter& p, int inset);
    const std::vector<QRect>& askForDamage();
    // Tells a screen reader that the texts of the image have changed.
    void announceTexts();
    raster::Picture& picture_;
    raster::Image composed_;
    std::vector<QRect> asked_; // kept, so that asking allocates nothing once warm
    DamageRound& round_;
    int announcedTexts_ = 0; // the version of the recorded texts a screen reader was told
};

} // namespace platform::qt
