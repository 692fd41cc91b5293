// Costs of the area table, of Cls, of a figure redraw, of a full 出す step and of an automatic run.
#include "blackboard/figure.h"
#include "commands/form1.h"
#include "model/area_table.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "support/glyphs.h"
#include "support/lesson.h"
#include "window/board.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

using model::PieceKind;
using Clock = std::chrono::steady_clock;

constexpr raster::Rgb lightYellow = raster::qbColor(14);

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto tv = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return tv(u.ru_utime) + tv(u.ru_stime);
}

void BM_buildAreaTable(benchmark::State& st) {
    model::LessonState s;
    s.cells = {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::Square};
    model::fillDiscTable(s);
    for (auto _ : st) {
        model::buildAreaTable(s);
        benchmark::DoNotOptimize(s.areaTable);
    }
}
BENCHMARK(BM_buildAreaTable);

// Cls clears only what was drawn since the last one, so the whole image is marked first: this
// is the cost of clearing all of it.
void clsAll(benchmark::State& st, raster::Surface& surface) {
    surface.setDrawWidth(1);
    for (auto _ : st) {
        surface.line(0, 0, 0, 0);
        surface.line(surface.width() - 1, surface.height() - 1, surface.width() - 1,
                     surface.height() - 1);
        const auto t0 = Clock::now();
        surface.cls();
        benchmark::ClobberMemory();
        st.SetIterationTime(seconds(Clock::now() - t0));
    }
}

void BM_clsBlackboard(benchmark::State& st) {
    platform::qt::Form1Window w;
    clsAll(st, w.kokuban.surface());
    st.SetLabel(std::to_string(w.kokuban.surface().width()) + " x " +
                std::to_string(w.kokuban.surface().height()));
}
BENCHMARK(BM_clsBlackboard)->UseManualTime();

void BM_cls601x401(benchmark::State& st) {
    raster::Surface surface(601, 401, raster::vbColor(0x008000), testGlyphs());
    clsAll(st, surface);
}
BENCHMARK(BM_cls601x401)->UseManualTime();

// Three pieces with the first one straddling the gate: two fills for it, one for the others.
void BM_drawFigure(benchmark::State& st) {
    platform::qt::Form1Window w;
    model::LessonState s;
    s.cells = {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::Square};
    w.kokuban.surface().setDrawWidth(2);
    w.kokuban.surface().setForeColor(lightYellow);
    for (auto _ : st) {
        blackboard::drawFigure(s, w.kokuban.surface(), w.check1().isSet(), 247);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_drawFigure);

// The figure at each step of a lesson on a board that has never shown it, as a window's first
// run draws it: each piece near the gate is drawn and filled at each place, and kept as blocks.
void BM_recordFigure(benchmark::State& st) {
    const platform::qt::Form1Window w;
    const raster::Surface& board = w.kokuban.surface();
    model::LessonState s;
    s.cells = {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::Square};
    std::optional<raster::Surface> fresh;
    int step = model::lastStep;
    for (auto _ : st) {
        if (step == model::lastStep) {
            fresh.emplace(board.width(), board.height(), raster::vbColor(0x008000), testGlyphs());
            fresh->setDrawWidth(2);
            fresh->setForeColor(lightYellow);
            step = 0;
        }
        ++step;
        const auto t0 = Clock::now();
        fresh->cls();
        blackboard::drawFigure(s, *fresh, false, static_cast<std::int16_t>(window::pX(step)));
        benchmark::ClobberMemory();
        st.SetIterationTime(seconds(Clock::now() - t0));
    }
}
BENCHMARK(BM_recordFigure)->UseManualTime();

// A window's first showing is the program's start-up, not the lesson's: on a real screen it
// comes when the server has mapped the window, which may be well after show().
void waitUntilExposed(QWidget& w) {
    const QWindow* window = w.windowHandle();
    const QDeadlineTimer deadline(5000);
    while (window && !window->isExposed() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

// The lesson window shown with every view on: grid, graph, table, the distance marker, and a
// piece in every cell, as after a drop.
void setUpEveryView(DesktopLesson& form) {
    platform::qt::Form1Window& w = form.window();
    w.show();
    waitUntilExposed(w);
    w.check1().setValue(1);
    w.check2().setValue(1);
    form.check2Click();
    w.check3().setValue(1);
    form.check3Click();
    w.check4().setValue(1);
    w.kokuban.surface().setForeColor(lightYellow);
    form.state().cells = {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::Square};
    form.command2Click();
    QApplication::processEvents();
}

// One 出す through its handler; at the end 最初に, untimed, so that every timed press is a real
// step. The repaints it asks for are served between the presses, untimed.
void BM_susumuStep(benchmark::State& st) {
    DesktopLesson form;
    setUpEveryView(form);
    for (auto _ : st) {
        if (form.state().step == model::lastStep)
            form.command2Click();
        QApplication::processEvents();
        const auto t0 = Clock::now();
        form.susumuClick();
        st.SetIterationTime(seconds(Clock::now() - t0));
    }
}
BENCHMARK(BM_susumuStep)->UseManualTime();

// The same step with the repaint of the window that it causes: what one step costs the CPU.
void BM_susumuStepAndRepaint(benchmark::State& st) {
    DesktopLesson form;
    setUpEveryView(form);
    for (auto _ : st) {
        if (form.state().step == model::lastStep) {
            form.command2Click();
            QApplication::processEvents();
        }
        const auto t0 = Clock::now();
        form.susumuClick();
        QApplication::processEvents();
        st.SetIterationTime(seconds(Clock::now() - t0));
    }
}
BENCHMARK(BM_susumuStepAndRepaint)->UseManualTime();

// 自動 from B at speed 20: thirty steps, each followed by a 100 ms pause, 3.000 s nominal.
// Reports the process's CPU time as a share of the run's wall time, and the wall time. The
// first run of a window meets every text of its lesson for the first time; a run after one
// untimed run is what each further run of a lesson costs.
void automaticRun(benchmark::State& st, bool afterOne) {
    DesktopLesson form;
    setUpEveryView(form);
    form.window().combo1().setText("20");
    if (afterOne) {
        form.jidouClick();
        QApplication::processEvents();
    }
    double cpu = 0, wall = 0;
    for (auto _ : st) {
        form.command2Click();
        QApplication::processEvents();
        const double c0 = cpuSeconds();
        const auto t0 = Clock::now();
        form.jidouClick();
        const double w = seconds(Clock::now() - t0);
        cpu += cpuSeconds() - c0;
        wall += w;
        st.SetIterationTime(w);
    }
    st.counters["cpu_share_pct"] = 100 * cpu / wall;
    st.counters["wall_s"] = wall / static_cast<double>(st.iterations());
    st.counters["off_nominal_pct"] = 100 * (wall / static_cast<double>(st.iterations()) - 3) / 3;
}

void BM_automaticRun(benchmark::State& st) {
    automaticRun(st, false);
}
BENCHMARK(BM_automaticRun)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

void BM_automaticRunAgain(benchmark::State& st) {
    automaticRun(st, true);
}
BENCHMARK(BM_automaticRunAgain)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration (the median where runs are repeated) and its
// counters, so that the figures against their targets can be printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!single && !median)
                continue;
            nsPerIteration[name] =
                r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
            for (const auto& [key, counter] : r.counters)
                counters[name + "." + key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nsPerIteration;
    std::map<std::string, double> counters;
};

void printFigures(const RecordingReporter& r) {
    const auto& t = r.nsPerIteration;
    const auto& c = r.counters;
    if (t.count("BM_clsBlackboard")) {
        const double cls = t.at("BM_clsBlackboard");
        if (t.count("BM_drawFigure"))
            std::printf("redraw / Cls: %.2f\n", t.at("BM_drawFigure") / cls);
        if (t.count("BM_susumuStep"))
            std::printf("step: %.1f us, step / Cls: %.2f (target <= 3)\n",
                        t.at("BM_susumuStep") / 1e3, t.at("BM_susumuStep") / cls);
        if (t.count("BM_susumuStepAndRepaint"))
            std::printf("step with its repaint: %.1f us, / Cls: %.2f (target <= 5)\n",
                        t.at("BM_susumuStepAndRepaint") / 1e3,
                        t.at("BM_susumuStepAndRepaint") / cls);
    }
    for (const auto& [name, what] : {std::pair{"BM_automaticRun", "first automatic run"},
                                     std::pair{"BM_automaticRunAgain", "next automatic run"}}) {
        const std::string n = name;
        if (c.count(n + ".cpu_share_pct"))
            std::printf("%s: CPU %.2f %% of wall (target < 1 %%), wall %.3f s against 3.000 s, "
                        "%+.2f %% (target within 1 %%)\n",
                        what, c.at(n + ".cpu_share_pct"), c.at(n + ".wall_s"),
                        c.at(n + ".off_nominal_pct"));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The controls as the program draws them: the classic style is far cheaper to paint.
    platform::qt::useClassicStyle();
    platform::qt::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printFigures(reporter);
    return EXIT_SUCCESS;
}
