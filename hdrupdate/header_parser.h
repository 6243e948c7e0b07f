#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/exclusion.h"
#include "hdrupdate/message_file.h"
#include "wpdb/store_record.h"

namespace wp {

/// The message's date as "YYMMDD", from its date count of two-second steps
/// since 1 January 1981 (a negative count counts as 0). Exact integer
/// arithmetic; every fourth year from 1984 is a leap year, 2100 included.
std::string date_text(int32_t date_count);

/// The WP record that a message header teaches, or nothing when the record
/// is passed over: a message from the sysop call `bb_sign` (compared
/// exactly), a call sign without a digit, an excluded call. The call sign
/// loses a station suffix ("-3"); the home BBS gets "." and the route when
/// the header names one, and the record then carries the message's date;
/// without a route the record is partial, call sign and home BBS only.
std::optional<StoreRequest> parse_header(const MessageRecord& record, std::string_view bb_sign,
                                         const ExclusionList& exclusion);

}  // namespace wp
