// The window Form1 as designed: every control under its name, place, look and stacking.
#pragma once

#include "platform/controls.h"
#include "platform/picture_box.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>

namespace platform {

class Form1Window : public QWidget {
    Q_OBJECT
  public:
    Form1Window();

    // Outer size in twips; a window frame of 8 px left and right and 39 px top and bottom
    // together is taken off to give the client area.
    void setWidthTwips(int twips);
    void setHeightTwips(int twips);
    int widthTwips() const;
    int heightTwips() const;

    // Runs when the window is closed by the user or the desktop.
    std::function<void()> onClose;

    // Window-level controls.
    QLabel* label6 = nullptr; // title "関数の利用"
    QLabel* label3 = nullptr; // "速度"
    Button command1;          // 初期画面
    CheckBox check1;          // 方眼
    Button end;               // 終了
    PictureBox* kokuban = nullptr;
    Button jidou;  // 自動
    Button tomeru; // ストップ
    ComboBox combo1;
    Button susumu;   // 出す
    Button modoru;   // 戻す
    Button command2; // 最初に
    CheckBox check3; // 表
    CheckBox check2; // グラフ
    PictureBox* hyo = nullptr;
    PictureBox* gamen = nullptr;

    // On kokuban: child controls above everything.
    TextBox text1;
    CheckBox check4;
    // On kokuban: overlay controls (Label4 has no element 7).
    OverlayShape* shape1 = nullptr;
    std::array<OverlayLabel*, 9> label4{};
    std::array<OverlayLine*, 8> line5{};
    std::array<OverlayLine*, 4> line6{};  // square outline
    std::array<OverlayLine*, 4> line7{};  // half-height piece outline
    std::array<OverlayLine*, 3> line8{};  // triangle outline
    std::array<OverlayLine*, 12> line9{}; // quarter disc outline
    OverlayLine* line1 = nullptr;         // tray band
    OverlayLine* line4_1 = nullptr;       // legend underline
    OverlayLabel* label1 = nullptr;       // "点Ｐが動いた距離χ"
    OverlayLabel* label2 = nullptr;       // "cm"
    // On hyo.
    OverlayLine* line2 = nullptr;
    OverlayLine* line3 = nullptr;
    OverlayLabel* label5 = nullptr; // "χ"
    OverlayLabel* label7 = nullptr; // "ｙ"

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    void addKokubanContents();
    void addHyoContents();
    void setTabOrderAsDesigned();
    void nameForScreenReaders();
    int widthTwips_;
    int heightTwips_;
};

} // namespace platform
