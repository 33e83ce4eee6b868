/*
 * Sets environment defaults, creates the QApplication, then runs the selected Google Benchmark
 * cases, calling `tearDown` before the application is destroyed on return.
 */
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <utility>

int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& tearDown)
{
    for (const auto& [name, value] : {std::pair{"QT_QPA_PLATFORM", "offscreen"}, std::pair{"LUMO_NO_WEBENGINE", "1"},
                                      std::pair{"LUMO_NO_OPEN", "1"}}) {
        // A variable already set is kept, so the environment can override each default.
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, value);
    }
    // Built before `benchmark::Initialize` so Qt removes its own options from argv first and they
    // are not reported as unrecognized.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (tearDown)
        tearDown();
    benchmark::Shutdown();
    return 0;
}
