#pragma once
// What loading and saving tell the user: the two entries of the program's message table
// and the message box they are shown in.
#include <cstdint>
#include <string>

namespace tn {

// "INVALID FILE NAME! Use a different file name": the file cannot be opened for reading.
inline constexpr std::uint32_t MsgCannotOpenKeyRing = 1500;
// "INVALID FILE NAME! File has been renamed 'NOW-WORK'": the file cannot be written.
inline constexpr std::uint32_t MsgCannotCreateKeyRing = 1501;

inline constexpr char ErrorBoxTitle[] = "Error Message";
// One Cancel button and the error icon (MB_CANCEL | MB_ICONHAND).
inline constexpr std::uint32_t ErrorBoxStyle = 0x46;

// While one lives, the error message boxes of loading and saving are not shown: the first
// text is kept, for the caller to show where the user already looks (the password dialog)
// or once instead of at every automatic save. Captures nest; the innermost one keeps it.
class ErrorBoxCapture {
 public:
  ErrorBoxCapture();
  ~ErrorBoxCapture();
  ErrorBoxCapture(const ErrorBoxCapture&) = delete;
  ErrorBoxCapture& operator=(const ErrorBoxCapture&) = delete;
  const std::string& Text() const { return text_; }
  void Keep(const std::string& text);

 private:
  std::string text_;
  ErrorBoxCapture* outer_;
};

}  // namespace tn
