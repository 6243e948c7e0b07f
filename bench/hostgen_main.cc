// wp_hostgen: writes a full-size host directory for the benchmark.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/host_generator.h"

namespace {

// Does not return: it ends the program with status 2, which sets wrong arguments apart from the
// status 1 of a failed generation. The callers rely on this and have no error path of their own.
void usage() {
  std::fprintf(stderr,
               "usage: wp_hostgen --seed N --out DIR [--lookup-bytes B] [--messages N] [--update-lines N]\n"
               "                  [--file-type L|S]\n"
               "Writes a host directory (PARMS.BB, WP\\ with 360 buckets, or 36 of file type S, and\n"
               "UPDATE.NOT, KELDOR.IN, the route lookup file and the host message file), the same\n"
               "for the same seed.\n");
  std::exit(2);
}

// The whole of `text` as a number from `minimum` to `maximum`, or the usage text.
unsigned long long number(const char* text, unsigned long long minimum, unsigned long long maximum) {
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 10);
  // An empty text leaves `end` at its terminator just as a good number does, so it needs its own
  // test. For "12x", `end` stops at the x and the text is refused.
  if (*text == '\0' || *end != '\0' || value < minimum || value > maximum) usage();
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  wp::bench::HostOptions options;
  std::string out;
  bool seeded = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    // Every option takes a value, so a last argument standing alone, such as --help, leads to the
    // usage text.
    if (i + 1 >= argc) usage();
    // Steps over the value, so that the loop goes on with the next option. When an option is
    // repeated, the last value counts.
    const char* value = argv[++i];
    if (option == "--seed") {
      options.seed = number(value, 0, ~0ULL);
      // Zero is a valid seed, so a flag has to tell whether one was given.
      seeded = true;
    } else if (option == "--out") {
      out = value;
    } else if (option == "--lookup-bytes") {
      options.lookup_bytes = number(value, 0, 1ULL << 32);
    } else if (option == "--messages") {
      // The message file numbers its records in two bytes, and 65535 is the largest number they
      // hold.
      options.messages = static_cast<long>(number(value, 0, 65535));
    } else if (option == "--update-lines") {
      options.update_lines = static_cast<long>(number(value, 0, 100000000));
    } else if (option == "--file-type" && (std::string(value) == "L" || std::string(value) == "S")) {
      options.file_type = value[0];
    } else {
      usage();
    }
  }
  if (!seeded || out.empty()) usage();
  try {
    wp::bench::HostSummary summary = wp::bench::generate_host(options, out);
    std::printf(
        "%s: %ld buckets (%ld over the limit), %ld records, %ld bytes; %ld update lines; "
        "%ld lookup lines; %ld messages from %ld calls; %ld excluded calls\n",
        out.c_str(),
        summary.buckets,
        summary.buckets_over_limit,
        summary.records,
        summary.wp_bytes,
        summary.update_lines,
        summary.lookup_lines,
        options.messages,
        summary.message_calls,
        summary.excluded);
  } catch (const std::exception& error) {
    // The files written before the failure stay in the directory.
    std::fprintf(stderr, "wp_hostgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
