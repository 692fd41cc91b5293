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

namespace platform::qt {

// Constructed before the lesson's window, which draws with it.
struct GlyphsFirst {
    GlyphSource glyphs;
};

class Form1Window : public QWidget, private GlyphsFirst, public platform::Form1Window {
    Q_OBJECT
  public:
    Form1Window();

    Button& command1() override { return command1_; }
    Button& end() override { return end_; }
    Button& jidou() override { return jidou_; }
    Button& tomeru() override { return tomeru_; }
    Button& susumu() override { return susumu_; }
    Button& modoru() override { return modoru_; }
    Button& command2() override { return command2_; }
    CheckBox& check1() override { return check1_; }
    CheckBox& check2() override { return check2_; }
    CheckBox& check3() override { return check3_; }
    CheckBox& check4() override { return check4_; }
    ComboBox& combo1() override { return combo1_; }
    TextBox& text1() override { return text1_; }
    Pause& pause() override { return pause_; }
    void quit() override;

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

    Button command1_, end_, jidou_, tomeru_, susumu_, modoru_, command2_;
    CheckBox check1_, check3_, check2_, check4_;
    ComboBox combo1_;
    TextBox text1_;
    Pause pause_;
};

} // namespace platform::qt
