#pragma once

namespace wp {

/// Asks the system to back the program's heap with large memory pages where
/// it can. A run holds every bucket of the WP directory with its index and
/// visits them in no order; on small pages most of its time would go to
/// finding the page of each visit. Where the system has no large pages this
/// changes nothing.
void prefer_large_pages();

}  // namespace wp
