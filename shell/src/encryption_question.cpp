#include <cctype>

#include "document/encrypted_file.h"
#include "main_window.h"

namespace tn {

bool AsksForEncryption(const std::string& commandLineFile) {
  if (commandLineFile.empty()) return true;
  // A file that is there says by its first bytes what it is; only a name still to be made
  // says it by its extension.
  switch (KeyRingBytesOf(commandLineFile)) {
    case KeyRingBytes::Encrypted: return true;
    case KeyRingBytes::Plain: return false;
    case KeyRingBytes::None: break;
  }
  return HasEncryptedExtension(commandLineFile);
}

bool HasEncryptedExtension(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  const std::size_t dot = fileName.rfind('.');
  // A dot in a directory's name starts no extension of the file.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = fileName.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".CRP";
}

}  // namespace tn
