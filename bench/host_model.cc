/*
 * Hands out unique calls by retrying until one is new, and writes finished files in one go.
 */
#include "bench/host_model.h"

#include <fstream>
#include <stdexcept>

#include "bench/host_names.h"

namespace wp::bench {

std::string HostModel::fresh_call(Random& random) {
  for (;;) {
    std::string call = any_call(random);
    if (taken.insert(call).second) return call;
  }
}

void save_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error is visible to the check below.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace wp::bench
