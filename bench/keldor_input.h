#pragma once

#include <string>

#include "bench/host_model.h"
#include "bench/random_source.h"

namespace wp::bench {

/// What write_keldor_input() wrote.
struct KeldorInputStats {
  long update_lines = 0;  // lines of either update form, junk among them
  long other_lines = 0;   // message subject lines between the groups
};

/// Writes `path` as the text of WP update messages: `update_lines` lines in
/// both forms, grouped under subject lines. About half are for new calls, a
/// third carry newer dates for stored calls, most of the rest older or equal
/// dates; a few are for excluded calls and a few are junk (ignored, rejected
/// or dropped by the parser). Home BBSs are mostly bare calls, so that the
/// route lookup has work.
KeldorInputStats write_keldor_input(Random& random, HostModel& model, const std::string& path,
                                    long update_lines);

}  // namespace wp::bench
