/*
 * Turns the signals that ask the process to end into a byte on a pipe. The handler stores the
 * first signal's number and writes the byte, which wakes a loop polling the read end;
 * EndAsSignalled later raises the stored number again. WatchEndSignals has to run first, because
 * it creates that pipe.
 */
#include "platform/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/Translate.h"

namespace pellimore {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t g_signal = 0;
int g_pipe[2] = {-1, -1};
void (*volatile g_secondSignalAction)() = nullptr;

void OnEndSignal(int signo) {
  if (g_signal != 0) {
    if (g_secondSignalAction != nullptr) {
      g_secondSignalAction();
    }
    // The signal is blocked while its own handler runs, so the raised one stays pending and takes
    // its default action when the handler returns.
    std::signal(signo, SIG_DFL);
    std::raise(signo);
    return;
  }
  g_signal = signo;
  // write may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

Status WatchEndSignals() {
  static bool installed = false;
  if (installed) {
    return Status::Ok();
  }
  // Non-blocking, so that a full pipe cannot hang the handler.
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return Status::Failure(FillIn(Translate("signal pipe: %s"), {std::strerror(errno)}));
  }
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : kEndSignals) {
    sigaction(signo, &action, nullptr);
  }
  installed = true;
  return Status::Ok();
}

int EndSignalFd() {
  return g_pipe[0];
}

int ReceivedEndSignal() {
  return g_signal;
}

void SetSecondSignalAction(void (*action)()) {
  g_secondSignalAction = action;
}

int EndAsSignalled(int status) {
  const int signo = g_signal;
  if (signo == 0) {
    return status;
  }
  std::signal(signo, SIG_DFL);
  // SIGQUIT's default action writes a core dump; that is what its sender asked for.
  std::raise(signo);
  // SIGTERM, 15, gives 143.
  return 128 + signo;
}

}  // namespace pellimore
