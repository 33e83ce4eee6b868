#pragma once

#include <csignal>

// The signals by which the session or a terminal asks Lumo to end: logging out, Ctrl+C, a closed terminal.
// Shared by the starter `lumo`, which holds them while the window program loads, and by the window program,
// which catches them.
inline constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};

inline sigset_t EndSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : EndSignals)
        sigaddset(&set, signal);
    return set;
}
