#include "runtime/safe_replace.h"

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "runtime/error.h"
#include "runtime/replacement_file.h"

namespace tn {
namespace {

const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Formatted before the handler can run: the handler may only unlink and re-raise.
char pendingFile[PATH_MAX];
volatile sig_atomic_t pendingArmed = 0;

extern "C" void RemovePendingFileAndStop(int signal) {
  if (pendingArmed) ::unlink(pendingFile);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kStopSignals) sigaddset(&set, s);
  return set;
}

// While it lives, a stop signal removes the temporary file first. Made with the stop
// signals blocked, so that no signal falls between the file's creation and the handler.
class TRemoveOnStop {
 public:
  explicit TRemoveOnStop(const std::string& temporaryName) {
    if (temporaryName.size() >= sizeof pendingFile) return;  // mkostemp would have failed
    std::memcpy(pendingFile, temporaryName.c_str(), temporaryName.size() + 1);
    pendingArmed = 1;
    struct sigaction handler {};
    handler.sa_handler = RemovePendingFileAndStop;
    sigemptyset(&handler.sa_mask);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      ::sigaction(kStopSignals[i], &handler, &previous_[i]);
  }
  ~TRemoveOnStop() {
    const sigset_t set = StopSignalSet();
    sigset_t old;
    ::sigprocmask(SIG_BLOCK, &set, &old);
    pendingArmed = 0;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      ::sigaction(kStopSignals[i], &previous_[i], nullptr);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
  }
  TRemoveOnStop(const TRemoveOnStop&) = delete;
  TRemoveOnStop& operator=(const TRemoveOnStop&) = delete;

 private:
  struct sigaction previous_[std::size(kStopSignals)]{};
};

// The file and its guard, made while the stop signals wait.
struct TGuardedFile {
  explicit TGuardedFile(const std::string& fileName) {
    const sigset_t set = StopSignalSet();
    sigset_t old;
    ::sigprocmask(SIG_BLOCK, &set, &old);
    try {
      file = std::make_unique<TReplacementFile>(fileName);
      guard = std::make_unique<TRemoveOnStop>(file->TemporaryName());
    } catch (...) {
      ::sigprocmask(SIG_SETMASK, &old, nullptr);
      throw;
    }
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
  }
  ~TGuardedFile() {
    // The file goes first (it removes itself unless committed), with no signal between.
    const sigset_t set = StopSignalSet();
    sigset_t old;
    ::sigprocmask(SIG_BLOCK, &set, &old);
    file.reset();
    guard.reset();
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
  }
  std::unique_ptr<TReplacementFile> file;
  std::unique_ptr<TRemoveOnStop> guard;
};

}  // namespace

void ReplaceFileSafely(const std::string& fileName, const std::function<void(TStream&)>& write) {
  TGuardedFile guarded(fileName);
  write(guarded.file->File());
  guarded.file->Finish();
  if (!guarded.file->Commit()) throw CreateError(fileName);
}

}  // namespace tn
