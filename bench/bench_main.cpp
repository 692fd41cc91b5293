// Costs of the area table, of clearing the blackboard and of one full figure redraw.
#include "blackboard/figure.h"
#include "model/area_table.h"
#include "platform/fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <unistd.h>

namespace {

using model::PieceKind;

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

void BM_clsBlackboard(benchmark::State& st) {
    platform::Form1Window w;
    platform::Surface& board = w.kokuban->surface();
    for (auto _ : st) {
        board.cls();
        benchmark::ClobberMemory();
    }
    st.SetLabel(std::to_string(board.width()) + " x " + std::to_string(board.height()));
}
BENCHMARK(BM_clsBlackboard);

void BM_cls601x401(benchmark::State& st) {
    platform::Surface surface(601, 401, platform::vbColor(0x008000));
    for (auto _ : st) {
        surface.cls();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_cls601x401);

// Three pieces with the first one straddling the gate: two fills for it, one for the others.
void BM_drawFigure(benchmark::State& st) {
    platform::Form1Window w;
    model::LessonState s;
    s.cells = {PieceKind::QuarterDisc, PieceKind::Triangle, PieceKind::Square};
    w.kokuban->surface().setDrawWidth(2);
    w.kokuban->surface().setForeColor(platform::qbColor(14));
    for (auto _ : st) {
        blackboard::drawFigure(s, w, 247);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_drawFigure);

// Keeps each benchmark's time per iteration so the ratio can be printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                nsPerIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nsPerIteration;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& t = reporter.nsPerIteration;
    if (t.count("BM_drawFigure") && t.count("BM_clsBlackboard"))
        std::printf("redraw / Cls: %.2f (target <= 4)\n",
                    t.at("BM_drawFigure") / t.at("BM_clsBlackboard"));
    return EXIT_SUCCESS;
}
