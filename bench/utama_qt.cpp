// The main of the benchmarks that need a Qt application: offscreen unless a platform is named, the program's own
// theme, then the benchmarks the program registers at run time (daftarkanBench) beside its static ones.
#include "bench/utama_qt.h"

#include "shared/theme.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::pasang(app, theme::buildQorTheme());
    daftarkanBench();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
