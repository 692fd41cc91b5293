// Form1: the lesson window, owner of the lesson state and of every control, and its handlers.
#pragma once

#include "model/lesson_state.h"
#include "panels/graph_panel.h"
#include "platform/form1_window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace commands {

class Form1 {
  public:
    // Takes the window built from its design by a backend and runs the load handler; the
    // window is not shown.
    explicit Form1(std::unique_ptr<platform::Form1Window> window);

    platform::Form1Window& window() { return *window_; }
    model::LessonState& state() { return state_; }
    const model::LessonState& state() const { return state_; }
    bool running() const { return running_; }
    const panels::GraphPen& pen() const { return pen_; }
    // The pause of the step in progress of an automatic run, in ms, as read from 速度.
    static std::int64_t pauseMs(const std::string& speedText);

    // Start-up and the initial screen.
    void load();
    void showInitialScreen();
    void command1Click(); // 初期画面

    // Step commands.
    void susumuClick();   // 出す
    void modoruClick();   // 戻す
    void command2Click(); // 最初に

    // Automatic run.
    void jidouClick();  // 自動
    void tomeruClick(); // ストップ

    // View toggles and quit.
    void check1Click(); // 方眼
    void check2Click(); // グラフ
    void check3Click(); // 表
    void check4Click(); // distance marker
    void endClick();    // 終了

  private:
    void bindHandlers();
    // After P has moved: its marker, the readout, the figure, the distance marker and label,
    // and the grid over the figure, in this order.
    void showNewPosition();

    std::unique_ptr<platform::Form1Window> window_;
    model::LessonState state_;
    panels::GraphPen pen_;
    bool running_ = false;
};

} // namespace commands
