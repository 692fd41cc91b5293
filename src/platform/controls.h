// The few properties of the window's controls that the lesson uses, over Qt widgets.
#pragma once

#include "platform/colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// A graphical command button: its face colour fills the button.
class Button {
  public:
    Button(QWidget* parent, std::string_view caption, Rgb face, const QFont& font, QRect place);
    bool enabled() const;
    void setEnabled(bool e);
    // Runs when the user presses the button.
    void onClick(std::function<void()> handler);
    QPushButton* widget() const { return w_; }

  private:
    QPushButton* w_;
};

class CheckBox {
  public:
    CheckBox(QWidget* parent, std::string_view caption, Rgb text, Rgb back, const QFont& font,
             QRect place, int value);
    int value() const;
    // Changes the value without running the click handler.
    void setValue(int v);
    bool isSet() const { return value() != 0; }
    // Runs when the user toggles the box, after the value has changed.
    void onClick(std::function<void()> handler);
    QCheckBox* widget() const { return w_; }

  private:
    QCheckBox* w_;
};

class ComboBox {
  public:
    ComboBox(QWidget* parent, const QFont& font, QRect place);
    std::string text() const;
    void setText(std::string_view t);
    QComboBox* widget() const { return w_; }

  private:
    QComboBox* w_;
};

class TextBox {
  public:
    TextBox(QWidget* parent, const QFont& font, QRect place);
    std::string text() const;
    void setText(std::string_view t);
    QLineEdit* widget() const { return w_; }

  private:
    QLineEdit* w_;
};

} // namespace platform
