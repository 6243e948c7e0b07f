#pragma once

#include <exception>
#include <string>

namespace wp {

/// The one run-time failure of the programs: an error number of the host's
/// error message table (5 bad argument, 53 file not found, 61 disk full, ...).
/// Every failing file, text or number operation throws it; the run frame's
/// trap, or a scoped handler at a step that may fail, catches it.
class RunError : public std::exception {
 public:
  explicit RunError(int number) : number_(number), what_("error " + std::to_string(number)) {}
  int number() const { return number_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int number_;
  std::string what_;
};

/// Error numbers that the code names; the full table lives in frame/error_table.
namespace err {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kInternalError = 51;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace err

}  // namespace wp
