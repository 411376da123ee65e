#pragma once
// Ending the program cleanly when the system asks it to: SIGTERM (the
// session ends, `kill`), SIGINT (Ctrl+C in a terminal) and SIGHUP (the
// terminal closed) would otherwise end the process at once, losing the
// settings and leaving a running recording without its index.
//
// A signal handler may do almost nothing, so it only writes the signal into
// a pipe; the user-interface thread reads the pipe through a QSocketNotifier
// and acts there.
#include <functional>

class QObject;

namespace mivo {

// Call first in main(): from here on these signals are remembered instead
// of ending the process.
void CatchQuitSignals();

// Runs onQuit once, on the user-interface thread, for the first signal
// caught since CatchQuitSignals, also for one that came before this call;
// a further signal then ends the process at once. Call when the event loop
// is about to run; context owns the watch.
void OnQuitSignal(QObject* context, std::function<void()> onQuit);

}  // namespace mivo
