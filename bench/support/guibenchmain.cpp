// The main of the benchmarks that drive the game's windows: the application is made first, off
// screen unless a platform is named, then the benchmarks run.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "platform/vcl/application.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::Application::Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
