// A disk that fills up, put between a save and its temporary files through the save
// stream hook: for the document's saves and for the program's.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/save_stream_hook.h"
#include "runtime/stream.h"

namespace tn::testing_support {

// A disk that takes the first `budget` bytes and no more, like one that fills up, or, with
// `lie` set, one that says it took bytes it dropped.
class TDiskFullStream : public TStream {
 public:
  TDiskFullStream(TStream& file, std::int64_t budget, bool lie) : file_(file), budget_(budget), lie_(lie) {}
  std::size_t Read(void* buffer, std::size_t count) override { return file_.Read(buffer, count); }
  std::size_t Write(const void* buffer, std::size_t count) override {
    const auto n =
        static_cast<std::size_t>(std::clamp<std::int64_t>(budget_, 0, static_cast<std::int64_t>(count)));
    budget_ -= static_cast<std::int64_t>(n);
    const std::size_t written = file_.Write(buffer, n);
    return lie_ ? count : written;
  }
  std::int64_t Position() const override { return file_.Position(); }
  void SetPosition(std::int64_t position) override { file_.SetPosition(position); }
  std::int64_t Size() const override { return file_.Size(); }

 private:
  TStream& file_;
  std::int64_t budget_;
  bool lie_;
};

// Makes the saves of the named files (by their last path component) fail after budget bytes.
inline void FailSavesOf(std::vector<std::string> names, std::int64_t budget, bool lie = false) {
  SetSaveStreamHook([=](const std::string& fileName, TStream& file) -> std::unique_ptr<TStream> {
    const std::string last = fileName.substr(fileName.rfind('/') + 1);
    if (std::find(names.begin(), names.end(), last) == names.end())
      return std::make_unique<TDiskFullStream>(file, INT64_MAX, false);
    return std::make_unique<TDiskFullStream>(file, budget, lie);
  });
}

}  // namespace tn::testing_support
