#pragma once

// The signals that ask the program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT), turned into
// something an event loop can wait on, so that both front ends end on their ordinary path:
// the message socket and the published link are removed and the screen is given back.

#include "platform/Status.h"

namespace pellimore {

// Installs the handlers, once. The first signal only takes note: EndSignalFd() becomes
// readable and ReceivedEndSignal() names it. A second one means the program did not get
// to its end: the action set by SetSecondSignalAction runs and the signal takes its
// default course.
Status WatchEndSignals();

// Readable once an end signal has arrived; -1 before WatchEndSignals.
int EndSignalFd();

// The signal that asked the program to end, or 0.
int ReceivedEndSignal();

// What a second signal does before the process ends: it must be async-signal-safe (such
// as tcsetattr, write). Null for nothing.
void SetSecondSignalAction(void (*action)());

// Called last, when the program has cleaned up: after an end signal the signal takes its
// default course, so that the parent sees how the program ended; 128 + the signal is
// returned should it not end the process. Otherwise `status` is returned.
int EndAsSignalled(int status);

}  // namespace pellimore
