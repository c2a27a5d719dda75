// Start-up to the main window shown, and one navigation step of the calendar page (the grid
// rebuilt and the 42 cells repainted), on the offscreen platform.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <fstream>

#include "calpage/widgets/calendar_page.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "tests/shell/fakes.h"
#include "ui/picture_button.h"

namespace {

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_MainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        fakes::Context f;
        shell::MainWindow w(f.ctx);
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.isVisible());
    }
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);

// One month forward or back per iteration; with `paint`, the repaint of the changed cells too.
void navigationSteps(benchmark::State& state, bool paint) {
    fakes::Context f;
    shell::MainWindow w(f.ctx);
    w.show();
    QApplication::processEvents();
    auto* next = w.calendarPage()->findChild<ui::PictureButton*>("nextMothButton");
    auto* back = w.calendarPage()->findChild<ui::PictureButton*>("backMothButton");
    bool forward = true;
    for (auto _ : state) {
        (forward ? next : back)->click();
        forward = !forward;
        if (paint) QApplication::processEvents();
    }
    if (paint) state.counters["rss_MB"] = residentMegabytes();
}

void BM_NavigationStep(benchmark::State& state) { navigationSteps(state, true); }
BENCHMARK(BM_NavigationStep)->Unit(benchmark::kMicrosecond);

void BM_NavigationStepWithoutPaint(benchmark::State& state) { navigationSteps(state, false); }
BENCHMARK(BM_NavigationStepWithoutPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // A cold start once, from the top of main to the first window painted: what a user waits for.
    QElapsedTimer cold;
    cold.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::prepareApplication();
    {
        fakes::Context f;
        shell::MainWindow w(f.ctx);
        w.show();
        QApplication::processEvents();
        std::printf("cold start to main window shown: %.1f ms, resident %.1f MB\n",
                    double(cold.nsecsElapsed()) / 1e6, residentMegabytes());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
