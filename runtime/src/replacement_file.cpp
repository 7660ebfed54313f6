#include "runtime/replacement_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/system.h"

namespace tn {

TReplacementFile::TReplacementFile(const std::string& fileName) : fileName_(fileName) {
  temporaryName_ = ExtractFilePath(fileName) + "." + ExtractFileName(fileName) + ".XXXXXX";
  // mkostemp creates with O_EXCL and mode 0600: no symbolic link is followed and nobody
  // else's file is reused; its descriptor is the only way the file is written.
  const int fd = ::mkostemp(temporaryName_.data(), O_CLOEXEC);
  if (fd < 0) throw CreateError(fileName);
  file_ = std::make_unique<TFileStream>(fd, temporaryName_);
}

TReplacementFile::~TReplacementFile() {
  file_.reset();
  if (!committed_) ::unlink(temporaryName_.c_str());
}

void TReplacementFile::Finish() { file_->Flush(); }

bool TReplacementFile::Commit() {
  struct stat ours {
  }, named{};
  if (::fstat(file_->Handle(), &ours) != 0 || ::lstat(temporaryName_.c_str(), &named) != 0 ||
      ours.st_dev != named.st_dev || ours.st_ino != named.st_ino)
    return false;
  if (!MoveFileReplace(temporaryName_, fileName_)) return false;
  committed_ = true;
  file_.reset();
  SyncDirectoryOf(fileName_);
  return true;
}

}  // namespace tn
