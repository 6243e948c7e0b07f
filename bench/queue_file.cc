/*
 * Writes numbered record lines until the requested size is reached, closing a message with /EX and
 * opening the next as it fills up. The size is checked between lines, so the file runs over by at
 * most about a line, a header and the closing /EX.
 */
#include "bench/queue_file.h"

#include <fstream>
#include <stdexcept>

namespace wp::bench {

void write_queue_file(const std::string& path, const std::string& sysop, uint64_t bytes) {
  std::ofstream out(path, std::ios::binary);
  const std::string header = "SP SOLVEN $ < " + sysop + "\r\nWpage update\r\n\r\n";
  std::string piece;  // written a piece at a time, so that the harness stays small
  uint64_t written = 0;
  size_t in_message = 0;
  piece += header;
  for (long n = 0; written + piece.size() < bytes; ++n) {
    const std::string number = std::to_string(n);
    const std::string line = "C~K" + number + "Q Q~N" + std::to_string(n % 97) + "BBS.#NCA.CA.USA.NA O~" +
                             std::to_string(930101 + n % 28) + " N~Op" + number + " Z~94" +
                             std::to_string(n % 900) + " L~Anytown CA";
    piece += line + "\r\n";
    in_message += line.size();
    if (in_message >= 2000) {
      in_message = 0;
      piece += "/EX\r\n" + header;
    }
    if (piece.size() >= (1 << 20)) {
      out << piece;
      written += piece.size();
      piece.clear();
    }
  }
  out << piece << "/EX\r\n";
  // A stream keeps its error state, so this one check also catches a failed open or an earlier
  // failed write.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace wp::bench
