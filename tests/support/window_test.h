// What the tests of the blackboard and the panels share: a fresh window without the lesson, a
// fresh lesson state, and the cells and moves of P as the commands make them.
#pragma once

#include "model/area_table.h"
#include "model/lesson_state.h"
#include "model/motion.h"
#include "platform/qt/form1_window.h"

#include <QObject>

#include <array>
#include <memory>

class WindowTest : public QObject {
  protected:
    using Cells = std::array<model::PieceKind, model::cellCount>;

    std::unique_ptr<platform::qt::Form1Window> w;
    model::LessonState s;

    // Before each test function: the window as designed, the state as start-up leaves it.
    void freshWindow() {
        w = std::make_unique<platform::qt::Form1Window>();
        s = model::LessonState{};
        model::fillDiscTable(s);
    }
    void closeWindow() { w.reset(); }

    // The cells as a drop leaves them, with their area table as the first step builds it.
    void fill(const Cells& cells) {
        s.cells = cells;
        model::buildAreaTable(s);
    }
    // P after this many steps from B, with the readout the step commands write.
    void moveTo(int step) {
        s.step = step;
        w->text1().setText(model::readoutText(step));
    }
};
