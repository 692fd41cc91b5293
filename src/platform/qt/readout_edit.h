// The readout's line edit, which repaints from kept copies of its own painting while unfocused.
#pragma once

#include <QAccessible>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QRegion>

#include <optional>

namespace platform::qt {

// Paints exactly as QLineEdit does. While it lacks the focus, each state it shows (text, size,
// ratio, colours, font, selection, ...) is kept as an image that QLineEdit itself drew, and
// painting that state again copies the image, so a run's changing readout costs a copy.
// Focused (caret, typing, input method), under a drag or with a text that scrolls, it paints
// as QLineEdit does every time.
class ReadoutEdit : public QLineEdit, private QAccessible::ActivationObserver {
  public:
    explicit ReadoutEdit(QWidget* parent);
    ~ReadoutEdit() override;

    // The program's texts. A text the box would paint from a kept image is only painted while
    // nothing can read QLineEdit's own (no focus, no pointer, no screen reader): QLineEdit's
    // text layout for each step's readout cost more than the rest of the step. QLineEdit takes
    // the text as soon as anything may read or change it; the program's own calls on the box
    // are these two.
    void showText(const QString& text);
    // The text shown, which QLineEdit may not have taken yet.
    QString shownText() const;

    // Everything QLineEdit's painting of an unfocused box depends on.
    struct Look {
        QString text, placeholder;
        QRect room;
        qreal ratio = 1;
        QImage::Format format = QImage::Format_Invalid;
        qint64 palette = 0;
        int colourGroup = 0;
        QFont font;
        int alignment = 0, selectionStart = 0, selectionLength = 0, direction = 0;
        bool enabled = false, readOnly = false, frame = false, active = false, hovered = false;
        const QStyle* style = nullptr;
        bool operator==(const Look&) const = default;
    };

    // Whether the box as it is now would be painted from a kept image.
    bool showsKept() const { return copyable() && kept_.contains(lookNow()); }
    // The number of kept images, at most keptLimit.
    qsizetype keptCount() const { return kept_.size(); }
    static constexpr qsizetype keptLimit = 64;

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void accessibilityActiveChanged(bool active) override;
    bool showableUntaken(const QString& text) const;
    void catchUpText();
    Look lookNow() const;
    bool keepable(const Look& look) const;
    bool copyable() const;
    void keepLater();
    void keepBeforePainting();
    bool keepPainted(const QPaintEvent& e);
    void keepNow();
    void keep(const Look& look, const QImage& painted);
    void forgetKept();
    static Look bareOf(Look look);
    QImage renderedOver(Qt::GlobalColor ground, const Look& look);
    static QRegion unpaintedPixels(const QImage& onBlack, const QImage& onWhite);
    static QImage withHoles(const QImage& painted, const QRegion& holes);
    void catchUpScroll();

    QHash<Look, QImage> kept_;
    // A text shown that QLineEdit has not taken yet.
    std::optional<QString> untaken_;
    // The device pixels QLineEdit leaves unpainted, for boxes that look as unpaintedFor_.
    QRegion unpainted_;
    Look unpaintedFor_;
    // Set while QLineEdit paints into a kept image or paints the box itself.
    bool qtPaints_ = false;
    // QLineEdit works out where its text starts when it paints, and a click finds its place
    // from that: after a copy of another text it is brought up to date before it is used.
    bool scrollBehind_ = false;
    bool dragOver_ = false;
    bool keepAsked_ = false;
};

size_t qHash(const ReadoutEdit::Look& look, size_t seed = 0);

} // namespace platform::qt
