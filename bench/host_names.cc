/*
 * Makes the random texts a host is built from: call signs, routes, names, towns, zip codes and
 * dates. The call sign functions share one beginning, a prefix of one or two letters and a digit,
 * and differ in how they go on. bucket_name and bucket_call follow the same class numbering, so a
 * call made for a class and last character belongs in the bucket of that name. Apart from the
 * Random passed in, the functions keep no changing state.
 */
#include "bench/host_names.h"

#include <vector>

namespace wp::bench {
namespace {

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kDigits = "0123456789";
// The letters whose calls fall in classes 1 to 9 when they stand second to last.
const std::string kClassLetters[kBucketClasses] = {
    "", "AB", "CDE", "FGH", "IJK", "LMN", "OPQ", "RST", "UVW", "XYZ"};

std::string prefix(Random& random) {
  // Starts with one of four letters; in 40 of 100 cases the next line replaces it with a letter
  // from the whole alphabet.
  std::string text(1, random.pick(std::string("AKNW")));
  if (random.percent(40)) text[0] = random.pick(kLetters);
  if (random.percent(45)) text += random.pick(kLetters);
  return text;
}

std::string letters(Random& random, long count) {
  std::string text;
  for (long i = 0; i < count; ++i) text += random.pick(kLetters);
  return text;
}

// Holds for 0 to 99 only: 100 would give ':' as its first character.
std::string two_digits(int value) { return std::string(1, char('0' + value / 10)) + char('0' + value % 10); }

}  // namespace

std::string bucket_name(int bucket_class, char last) {
  return std::string(1, static_cast<char>('0' + bucket_class)) + last + ".WP";
}

std::string any_call(Random& random) {
  std::string call = prefix(random) + random.pick(kDigits);
  // The second draw is made only when the first fails, so the lengths 1, 2 and 3 come in about 10,
  // 36 and 54 of 100 calls.
  long suffix = random.percent(10) ? 1 : random.percent(40) ? 2 : 3;
  if (call.size() + suffix > 6) suffix = 6 - static_cast<long>(call.size());
  call += letters(random, suffix);
  // Replaces the last character, so the length stays the same: K1ABC may become K1AB7.
  if (random.percent(3)) call.back() = random.pick(kDigits);
  return call;
}

// Puts a character of the wanted class second to last and `last` at the end. For class 5 and 'L',
// "K1" may get M and then L; K1ML belongs in 5L.WP.
std::string bucket_call(Random& random, int bucket_class, char last) {
  std::string call = prefix(random) + random.pick(kDigits);
  // Class 0 has no letters to pick from, so it must be handled before the pick below. K5 with 'L'
  // gives K5L, for bucket 0L.WP.
  if (bucket_class == 0) return call + last;  // the digit stands second to last
  if (call.size() < 4 && random.percent(60)) call += random.pick(kLetters);
  return call + random.pick(kClassLetters[bucket_class]) + last;
}

std::string bbs_call(Random& random) {
  std::string call = prefix(random) + random.pick(kDigits);
  // The beginning has two or three characters, so the upper bound is 4 or 3 and the call stays
  // within six.
  return call + letters(random, random.between(2, static_cast<long>(6 - call.size())));
}

// Country and continent are drawn independently, so a route can pair JPN with SA.
std::string route(Random& random) {
  static const std::vector<std::string> countries = {"USA", "CAN", "DEU", "GBR", "AUS", "JPN", "BRA", "ITA"};
  static const std::vector<std::string> continents = {"NA", "EU", "OC", "AS", "SA", "NOAM", "EURO"};
  return "#" + letters(random, random.between(2, 4)) + "." + letters(random, 2) + "." +
         random.pick(countries) + "." + random.pick(continents);
}

std::string first_name(Random& random) {
  static const std::vector<std::string> names = {
      "Jane", "Bob",  "Alice", "Tom",   "Maria", "Hans", "Ken",  "Ulla", "Pete", "Rosa", "Ivan",
      "Mike", "Sue",  "Olaf",  "Nina",  "Joe",   "Ann",  "Carl", "Eva",  "Fred", "Gita", "Hugo",
      "Ines", "Jack", "Lars",  "Marta", "Ole",   "Paul", "Rita", "Sven", "Tina", "Walt"};
  return random.pick(names);
}

std::string town(Random& random) {
  static const std::vector<std::string> starts = {"Ash",
                                                  "Birch",
                                                  "Cold",
                                                  "Deer",
                                                  "Elm",
                                                  "Fair",
                                                  "Glen",
                                                  "High",
                                                  "Iron",
                                                  "Lake",
                                                  "Maple",
                                                  "North",
                                                  "Oak",
                                                  "Pine",
                                                  "Red",
                                                  "Stone",
                                                  "West",
                                                  "Wolf"};
  static const std::vector<std::string> ends = {
      "ford", "ville", "ton", "field", "burg", "dale", "wood", "port", "view", "creek", "haven", "mont"};
  static const std::vector<std::string> regions = {
      "CA", "TX", "NY", "WA", "ON", "QC", "BY", "NSW", "KS", "OR"};
  std::string text = random.pick(starts) + random.pick(ends);
  if (random.percent(60)) text += " " + random.pick(regions);
  return text;
}

std::string zip_code(Random& random) {
  std::string text;
  // The digits are drawn one by one as text, so a code can begin with zeros.
  for (int i = 0; i < 5; ++i) text += random.pick(kDigits);
  return text;
}

// A year has 12 * 28 = 336 days. Day 1000 is year 2, with 328 days left: month 328 / 28 + 1 = 12,
// day 1000 % 28 + 1 = 21, so "901221". The day must lie between 0 and kLastDay, or the texts no
// longer sort like the numbers.
std::string date_text(int day) {
  return two_digits(88 + day / (12 * 28)) + two_digits(day % (12 * 28) / 28 + 1) + two_digits(day % 28 + 1);
}

}  // namespace wp::bench
