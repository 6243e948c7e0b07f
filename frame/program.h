#pragma once

#include <string>

namespace wp {

/// Which of the two programs is running; the frame and the shared
/// subsystems differ between them only in these texts and a few steps.
enum class Program { kKeldor, kMirtas };

/// "Keldor" or "Mirtas", as the report and error texts spell it.
inline std::string program_name(Program program) {
  return program == Program::kKeldor ? "Keldor" : "Mirtas";
}

/// The sysop report file in the current directory.
inline std::string report_file_name(Program program) {
  return program == Program::kKeldor ? "KELDOR.OUT" : "MIRTAS.OUT";
}

}  // namespace wp
