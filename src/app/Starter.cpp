// lumo: starts the window program lumo-window from the same folder, with the end signals held.
//
// The window program links a hundred libraries, and the system takes tens of milliseconds to load them
// before a line of its own code runs. A SIGTERM in that time would kill it without its settings written.
// This program loads only the C library, holds the end signals at once and keeps them held across the
// exec; they stay pending until the window program has its handler in place and lets them through.
#include "base/platform/EndSignals.h"
#include "base/platform/SiblingProgram.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
constexpr char WindowProgram[] = "lumo-window";
}

int main(int argc, char* argv[])
{
    const sigset_t held = EndSignalSet();
    sigprocmask(SIG_BLOCK, &held, nullptr);

    // The window program beside this one, found through the running executable as the window program finds
    // its own folder.
    char path[PATH_MAX];
    if (!SiblingProgramPath(WindowProgram, path)) {
        std::fprintf(stderr, "lumo: 找不到程序所在的文件夹。\n");
        return 127;
    }

    // The arguments go on unchanged, argv[0] too: the desktop knows the window by that name.
    char fallbackName[] = "lumo";
    char* fallback[] = {fallbackName, nullptr};
    execv(path, argc > 0 ? argv : fallback);
    std::fprintf(stderr, "lumo: 无法启动 %s：%s\n", path, std::strerror(errno));
    return 127;
}
