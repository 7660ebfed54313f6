#pragma once
// The one base of every error the program raises: an exception carrying a message text
// and the name of its class, so a report can say "EFOpenError: Cannot open file x".
#include <exception>
#include <string>

namespace tn {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

// Declares an error class with its own name; BASE is its parent.
#define TN_DECLARE_ERROR(NAME, BASE)                                  \
  class NAME : public BASE {                                          \
   public:                                                            \
    using BASE::BASE;                                                 \
    const char* ClassName() const noexcept override { return #NAME; } \
  };

TN_DECLARE_ERROR(EStreamError, Exception)
TN_DECLARE_ERROR(EFOpenError, EStreamError)
TN_DECLARE_ERROR(EFCreateError, EStreamError)
TN_DECLARE_ERROR(EConvertError, Exception)
TN_DECLARE_ERROR(EOSError, Exception)

// "Stream read error" and "Stream write error" have fixed texts.
class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}
  const char* ClassName() const noexcept override { return "EReadError"; }
};

class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
  const char* ClassName() const noexcept override { return "EWriteError"; }
};

// "Cannot open file %s" / "Cannot create file %s" with the file name.
EFOpenError OpenError(const std::string& fileName);
EFCreateError CreateError(const std::string& fileName);

}  // namespace tn
