#pragma once

#include <string>

#include "bench/random_source.h"

namespace wp::bench {

/// The 36 characters that end a call sign and name a bucket's second character.
inline const std::string kBucketLastChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
/// The number of bucket classes: the first character of a bucket name is
/// "0" to "9", chosen by the call's second-to-last character.
inline constexpr int kBucketClasses = 10;

/// The bucket file name ("5L.WP") of class `bucket_class` and last character `last`.
std::string bucket_name(int bucket_class, char last);

/// A call sign: one or two letters, a digit and one to three more characters
/// (rarely ending in a digit), upper case, at most 6 characters.
std::string any_call(Random& random);

/// A call sign of the bucket of class `bucket_class` (0 to 9) whose last
/// character is `last`.
std::string bucket_call(Random& random, int bucket_class, char last);

/// A BBS call sign of 4 to 6 characters with a digit.
std::string bbs_call(Random& random);

/// A hierarchical route without its leading ".", such as "#NCA.CA.USA.NA".
std::string route(Random& random);

/// An operator's first name, one word.
std::string first_name(Random& random);

/// A location of one or two words.
std::string town(Random& random);

/// A postal code of five digits.
std::string zip_code(Random& random);

/// Days are counted in a simple calendar of 28-day months from 1 January
/// 1988, so that date texts compare like the day numbers: day 0 is
/// "880101", kLastDay is "991228".
inline constexpr int kLastDay = 12 * 12 * 28 - 1;
std::string date_text(int day);

}  // namespace wp::bench
