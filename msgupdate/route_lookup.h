#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "wpdb/record.h"

namespace wp {

/// The most the route lookup holds of the lookup file at a time.
inline constexpr size_t kLookupChunkSize = 30000;

/// Completes the short home BBS values of `table` from the route lookup file
/// at `path`. The file is never written to; a missing one is created empty,
/// and then nothing is completed.
///
/// An entry's home BBS value is the text after the first "Q~" of its record
/// up to the next space. A value of 1 to 6 characters is looked for in each
/// chunk of the file: at most 30000 bytes, cut back to its last line feed and
/// upper-cased. It counts where it starts a line of the file (after optional
/// spaces) and is followed by a space, ".", CR or LF; the first such place in
/// the chunk gives the route text: "Q~" and the non-space characters of the
/// 60 characters from there, up to a CR, an LF or a space after a ".". The
/// route text replaces "Q~" and the value. An entry rewritten in one chunk
/// whose value is still short is looked for again in the later chunks.
///
/// The work grows with the size of the file plus the number of entries.
void look_up_routes(Disk& disk, std::string_view path, std::vector<RecordFields>& table);

}  // namespace wp
