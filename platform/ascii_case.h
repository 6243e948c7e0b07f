#pragma once

#include <string>
#include <string_view>

namespace wp {

// Letter case as the host knows it: only the letters A to Z and a to z have
// one. Every other byte, the code page's accented letters included, stays
// as it is, whatever the locale.

/// The letter in upper case; any other byte unchanged.
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }
/// The letter in lower case; any other byte unchanged.
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

/// `text` with its letters in upper case.
std::string upper(std::string_view text);
/// `text` with its letters in lower case.
std::string lower(std::string_view text);

/// True when `a` and `b` differ at most in the case of their letters.
bool equal_ignoring_case(std::string_view a, std::string_view b);

/// True when `text` holds `word` in any case of its letters, as the
/// upper-cased text would hold the upper-cased word; no copy is made.
bool contains_ignoring_case(std::string_view text, std::string_view word);

}  // namespace wp
