// The window Form1 on the desktop: every control of the design as a Qt widget, the pictures shown
// in frames.
#pragma once

#include "platform/form1_window.h"
#include "platform/qt/controls.h"
#include "platform/qt/glyph_source.h"
#include "platform/qt/pause.h"
#include "platform/qt/picture_box.h"

#include <QLabel>
#include <QWidget>

#include <vector>

namespace platform::qt {

// Constructed before the lesson's window, which draws with it.
struct GlyphsFirst {
    GlyphSource glyphs;
};

class Form1Window : public QWidget, private GlyphsFirst, public platform::Form1Window {
    Q_OBJECT
  public:
    Form1Window();

    Button& button(window::ButtonId id) override { return buttons_.at(std::size_t(id)); }
    CheckBox& check(window::CheckId id) override { return checks_.at(std::size_t(id)); }
    // The widgets by role, for whoever drives them as a pupil would.
    Button& command1() { return button(window::Command1); }
    Button& end() { return button(window::End); }
    Button& jidou() { return button(window::Jidou); }
    Button& tomeru() { return button(window::Tomeru); }
    Button& susumu() { return button(window::Susumu); }
    Button& modoru() { return button(window::Modoru); }
    Button& command2() { return button(window::Command2); }
    CheckBox& check1() { return check(window::Check1); }
    CheckBox& check2() { return check(window::Check2); }
    CheckBox& check3() { return check(window::Check3); }
    CheckBox& check4() { return check(window::Check4); }
    ComboBox& combo1() override { return combo1_; }
    TextBox& text1() override { return text1_; }
    Pause& pause() override { return pause_; }
    void quit() override;

  private:
    DamageRound damageRound_{this}; // before the boxes, which take it

  public:
    // The widgets of the window-level labels and of the three picture boxes.
    QLabel* const label6; // title "関数の利用"
    QLabel* const label3; // "速度"
    PictureBox* const kokubanBox;
    PictureBox* const hyoBox;
    PictureBox* const gamenBox;

  protected:
    void setClientWidth(int pixels) override;
    void setClientHeight(int pixels) override;
    void closeEvent(class QCloseEvent* e) override;

  private:
    QWidget* widgetNamed(std::string_view name) const;
    void setTabOrderAsDesigned();
    void nameForScreenReaders();

    std::vector<Button> buttons_;  // by ButtonId
    std::vector<CheckBox> checks_; // by CheckId
    ComboBox combo1_;
    TextBox text1_;
    Pause pause_;
};

} // namespace platform::qt
