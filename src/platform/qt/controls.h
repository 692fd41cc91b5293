// The window's buttons, check boxes, speed box and readout over Qt widgets.
#pragma once

#include "platform/controls.h"
#include "platform/qt/readout_edit.h"
#include "raster/colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace platform::qt {

// A graphical command button: its face colour fills the button.
class Button : public platform::Button {
  public:
    Button(QWidget* parent, std::string_view caption, raster::Rgb face, const QFont& font,
           QRect place);
    bool enabled() const override;
    void setEnabled(bool e) override;
    void setFocus() override;
    // Compares with the window's own focus widget, so this stays true while another window is
    // active.
    bool hasFocus() const override;
    // Replaces the earlier handler: every connection to the clicked signal is dropped first, even
    // one made through widget().
    void onClick(std::function<void()> handler) override;
    QPushButton* widget() const { return w_; }

  private:
    // Owned by its Qt parent; copies of this wrapper drive the same button.
    QPushButton* w_;
};

class CheckBox : public platform::CheckBox {
  public:
    CheckBox(QWidget* parent, std::string_view caption, raster::Rgb text, raster::Rgb back,
             const QFont& font, QRect place, int value);
    int value() const override;
    // Any nonzero value checks the box, so 2 reads back as 1.
    void setValue(int v) override;
    void onClick(std::function<void()> handler) override;
    QCheckBox* widget() const { return w_; }

  private:
    QCheckBox* w_;
};

class ComboBox : public platform::TextField {
  public:
    ComboBox(QWidget* parent, const QFont& font, QRect place);
    std::string text() const override;
    // Text equal to a list entry also selects it; other text only fills the edit line.
    void setText(std::string_view t) override;
    QComboBox* widget() const { return w_; }

  private:
    QComboBox* w_;
};

class TextBox : public platform::TextField {
  public:
    TextBox(QWidget* parent, const QFont& font, QRect place);
    std::string text() const override;
    void setText(std::string_view t) override;
    QLineEdit* widget() const { return w_; }

  private:
    // Kept as its own type because text() and setText() go through its shownText() and showText().
    ReadoutEdit* w_;
};

} // namespace platform::qt
