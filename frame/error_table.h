#pragma once

#include <string>
#include <string_view>

namespace wp {

/// The text of an error number in the host's error message table; "" for a
/// number without an entry. Entry 53 names `last_file_name`.
std::string error_text(int number, std::string_view last_file_name);

}  // namespace wp
