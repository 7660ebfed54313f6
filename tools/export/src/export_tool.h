#pragma once
#include <memory>
#include <string>

#include "runtime/error.h"
#include "xml/dom.h"

namespace tn {

// A container whose text is empty, or from which the reader makes no document.
TN_DECLARE_ERROR(EKeyRingError, Exception)

// Decrypts the container file (either format, told by its first bytes) and parses its text; the reader's errors name the
// source "<Stream>".
std::unique_ptr<TXMLDocument> DecryptContainerFile(const std::string& fileName,
                                                   const std::string& passphrase);

// The whole run: test1.crp in, test1.xml out. Returns the exit status; every error is
// reported as one line on standard error with its class and message.
int RunExportTool(int argc, const char* const* argv);

}  // namespace tn
