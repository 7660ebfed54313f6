#pragma once
// What loading and saving tell the user: the two entries of the program's message table
// and the message box they are shown in.
#include <cstdint>

namespace tn {

// "INVALID FILE NAME! Use a different file name": the file cannot be opened for reading.
inline constexpr std::uint32_t MsgCannotOpenKeyRing = 1500;
// "INVALID FILE NAME! File has been renamed 'NOW-WORK'": the file cannot be written.
inline constexpr std::uint32_t MsgCannotCreateKeyRing = 1501;

inline constexpr char ErrorBoxTitle[] = "Error Message";
// One Cancel button and the error icon (MB_CANCEL | MB_ICONHAND).
inline constexpr std::uint32_t ErrorBoxStyle = 0x46;

}  // namespace tn
