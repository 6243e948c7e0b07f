#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/exclusion.h"
#include "hdrupdate/message_record.h"
#include "wpdb/store_record.h"

namespace wp {

/// The message's date as "YYMMDD", from its date count of two-second steps
/// since 1 January 1981 (a negative count counts as 0). Exact integer
/// arithmetic; every fourth year from 1984 is a leap year, 2100 included.
std::string date_text(int32_t date_count);

/// Fills `request` with the WP record that a message header teaches and
/// returns true, or returns false when the record is passed over (`request`
/// then holds nothing of use): a message from the sysop call `bb_sign`
/// (compared exactly), a call sign without a digit, an excluded call. The
/// call sign loses a station suffix ("-3"); the home BBS gets "." and the
/// route when the header names one, and the record then carries the
/// message's date; without a route the record is partial, call sign and home
/// BBS only. A scan passes the same `request` for every message, so that its
/// texts keep their memory from one to the next.
bool parse_header(const MessageRecord& record, std::string_view bb_sign, const ExclusionList& exclusion,
                  StoreRequest& request);

/// Fills `probe` with what decides the store of the record that parse_header
/// builds from the same header, when it builds one: the same call sign and
/// date fields and partial mark, and a home BBS field that starts as that
/// one does, so that the record key is the same. For changes_nothing, which
/// a scan asks before it builds a record.
void probe_header(const MessageRecord& record, StoreRequest& probe);

}  // namespace wp
