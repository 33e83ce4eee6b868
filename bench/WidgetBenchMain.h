#pragma once

#include <functional>

// The main of a benchmark that needs a QApplication: drawn offscreen, without the page browsers, and nothing
// handed to a desktop program, unless the environment says otherwise. `tearDown` runs after the benchmarks,
// while the application still exists, for what must be destroyed before it.
int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& tearDown = {});
