/*
 * Builds the exceptions for files that cannot be opened or created; the caller does the throwing.
 */
#include "runtime/error.h"

#include "runtime/strings.h"

namespace tn {

EFOpenError OpenError(const std::string& fileName) {
  return EFOpenError(FormatOne("Cannot open file %s", fileName));
}

EFCreateError CreateError(const std::string& fileName) {
  return EFCreateError(FormatOne("Cannot create file %s", fileName));
}

}  // namespace tn
