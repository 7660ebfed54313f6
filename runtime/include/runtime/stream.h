#pragma once
// Byte streams: one abstraction, a file kind and a memory kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tn {

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to count bytes; returns how many came (0 at the end).
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  // Writes up to count bytes; returns how many went (fewer on a full disk).
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
  virtual std::int64_t Position() const = 0;
  virtual void SetPosition(std::int64_t position) = 0;
  virtual std::int64_t Size() const = 0;

  // Exactly count bytes, else EReadError.
  void ReadBuffer(void* buffer, std::size_t count);
  // Exactly count bytes, else EWriteError.
  void WriteBuffer(const void* buffer, std::size_t count);
  void WriteText(const std::string& text) { WriteBuffer(text.data(), text.size()); }
  // Copies everything from the source's position to its end; returns the count.
  std::int64_t CopyFrom(TStream& source);
};

enum class FileMode {
  OpenRead,  // an existing regular file, for reading
  Create,    // create or truncate, for writing
};

class TFileStream : public TStream {
 public:
  // Create makes the file with the given permission bits (before the umask); an
  // existing file keeps its own. Failures raise EFOpenError / EFCreateError. OpenRead
  // takes regular files only: a named pipe, a device or a directory is refused at once
  // instead of blocking or reading endless bytes.
  TFileStream(const std::string& fileName, FileMode mode, unsigned permissions = 0666);
  // Takes over a descriptor already open for writing, such as the one that created a
  // temporary file, so that nothing is opened a second time by name.
  TFileStream(int fd, const std::string& fileName);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override;
  void SetPosition(std::int64_t position) override;
  std::int64_t Size() const override;

  // Forces written bytes to the disk; EWriteError when that fails.
  void Flush();
  const std::string& FileName() const { return fileName_; }
  int Handle() const { return fd_; }

 private:
  std::string fileName_;
  int fd_ = -1;
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}
  ~TMemoryStream() override;

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override { return position_; }
  void SetPosition(std::int64_t position) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }

  void SetSize(std::size_t size);
  void Clear();
  // Wipes the bytes before they are released, for streams that held plain text.
  void Wipe();
  const std::string& Bytes() const { return data_; }
  char* Memory() { return data_.data(); }

 private:
  // Makes room for size bytes; a buffer given back on the way is wiped first.
  void Reserve(std::size_t size);

  std::string data_;
  std::int64_t position_ = 0;
};

}  // namespace tn
