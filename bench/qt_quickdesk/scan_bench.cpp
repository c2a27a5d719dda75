// The quick desktop's first scan over a desktop folder of N launchers, each stored with its
// icon: the rows and the icon list must grow together without the cost growing faster.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include "quickdesk/quick_desk.h"
#include "tests/shell/fakes.h"

namespace {

// Every target gets a plain 40 x 40 picture and counts as startable: the bench measures the
// scan and the store, not the icon theme or the programs installed.
class PlainIcons final : public quickdesk::IconSource {
public:
    [[nodiscard]] QImage iconFor(const QString&, const QString& target) const override {
        QImage img(40, 40, QImage::Format_ARGB32);
        img.fill(QColor::fromHsv(int(qHash(target) % 360), 200, 200));
        return img;
    }
    [[nodiscard]] bool canStart(const QString&) const override { return true; }
};

void BM_FirstScan(benchmark::State& state) {
    const int launchers = int(state.range(0));
    const PlainIcons icons;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<fakes::Context>();
        for (int i = 0; i < launchers; ++i) {
            QFile file(f->deskFolder() +
                       QStringLiteral("/launcher%1.desktop").arg(i, 5, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write a launcher");
            file.write(
                QStringLiteral("[Desktop Entry]\nType=Application\nName=x\nExec=/opt/app%1 %U\n")
                    .arg(i)
                    .toUtf8());
        }
        quickdesk::QuickDesk desk(f->ctx, icons, {f->deskFolder()});
        state.ResumeTiming();
        const bool saved = desk.load(false);
        state.PauseTiming();
        if (!saved || desk.itemCount() != launchers) state.SkipWithError("scan stored too few");
        f.reset();
        state.ResumeTiming();
    }
    state.counters["launchers"] = launchers;
}
// A first scan happens once per desk: one timed scan per size, over a freshly written folder.
BENCHMARK(BM_FirstScan)
    ->Arg(100)
    ->Arg(400)
    ->Arg(800)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
