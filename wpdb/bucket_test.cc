/*
 * Checks how a record key picks its bucket file and when that file may be used. The name is a
 * class character, a last character and the .WP extension: type S fixes the class at 0, the other
 * types tried here derive it from the key's second-last character. Further tests cover joining the
 * directory to the name, the names refused, and the state that a file's length and the size limit
 * give. The tests share no state, so their order is free.
 */
#include "wpdb/bucket.h"

#include <gtest/gtest.h>

#include "platform/run_error.h"

namespace wp {
namespace {

// The class is taken before any folding: n0call has a lower-case l, code 108, in second-last place
// and so gets class 9, where N0CALL gets 5.
TEST(BucketName, Examples) {
  struct Case {
    const char* call;
    const char* large;  // file type "L"
    const char* small;  // file type "S"
  } cases[] = {
      {"N0CALL", "5L.WP", "0L.WP"},
      {"N0CAAW", "1W.WP", "0W.WP"},
      {"N0CA2A", "0A.WP", "0A.WP"},
      {"N0CAYZ", "9Z.WP", "0Z.WP"},
      {"N0CABC", "1C.WP", "0C.WP"},
      {"n0call", "9L.WP", "0L.WP"},  // "9l.WP", folded to upper case
      {"5", "~5.WP", "05.WP"},       // one character: the class source is the tag's "~"
      {"", "2~.WP", "0~.WP"},        // key "C~": class source "C", last character "~"
      {"W1AWV", "8V.WP", "0V.WP"},
      {"K0A1", "11.WP", "01.WP"},
      {"K0TR", "7R.WP", "0R.WP"},
      {"K0FG", "3G.WP", "0G.WP"},
      {"K0IJ", "4J.WP", "0J.WP"},
      {"K0PQ", "6Q.WP", "0Q.WP"},
  };
  for (const Case& c : cases) {
    // The tag gives even an empty call two characters, the fewest a key may have.
    std::string key = std::string("C~") + c.call;
    EXPECT_EQ(bucket_name("L", key), c.large) << c.call;
    EXPECT_EQ(bucket_name("S", key), c.small) << c.call;
  }
  // Any letter but "S" names by class, an empty one too; the type is not case-folded here
  // (PARMS.BB values are upper case already).
  EXPECT_EQ(bucket_name("", "C~N0CALL"), "5L.WP");
  EXPECT_EQ(bucket_name("X", "C~N0CALL"), "5L.WP");
}

// A and B share class 1, then each three letters take the next digit, up to 9 for X to Z. Class 9
// runs on through code 122; a code outside the ranges, such as 47 or 123, comes back unchanged.
TEST(BucketName, ClassTableByCharacterCodes) {
  // Each row of the table with its bounds, and the codes just outside.
  struct Case {
    int code;
    char class_char;
  } cases[] = {
      {47, '/'},
      {48, '0'},
      {57, '0'},
      {58, ':'},
      {64, '@'},
      {65, '1'},
      {66, '1'},
      {67, '2'},
      {69, '2'},
      {70, '3'},
      {72, '3'},
      {73, '4'},
      {75, '4'},
      {76, '5'},
      {78, '5'},
      {79, '6'},
      {81, '6'},
      {82, '7'},
      {84, '7'},
      {85, '8'},
      {87, '8'},
      {88, '9'},
      {90, '9'},
      {91, '9'},
      {92, '9'},
      {95, '9'},
      {96, '9'},
      {97, '9'},
      {122, '9'},
      {123, '{'},
      {126, '~'},
      {127, 127},
      {0, 0},
      {32, ' '},
      {200, static_cast<char>(200)},
      {255, static_cast<char>(255)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bucket_class(static_cast<char>(c.code)), c.class_char) << "code " << c.code;
}

TEST(BucketName, LastCharacterFoldedOnlyForAToZ) {
  EXPECT_EQ(bucket_name("L", "C~N0CALz"), "5Z.WP");
  // The byte 0xE4 lies outside a to z, so it must reach the name unchanged.
  EXPECT_EQ(bucket_name("L", std::string("C~N0CAL") + static_cast<char>(0xE4)),
            std::string("5") + static_cast<char>(0xE4) + ".WP");
}

TEST(BucketName, KeyShorterThanTwoCharactersFails) {
  try {
    bucket_name("L", "C");
    // Reached only when nothing was thrown for a key with no second-last character.
    FAIL();
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), 5);
  }
}

// The directory text must bring its own trailing backslash; an empty one leaves the bare name.
TEST(BucketPath, IsTheWpDirectoryThenTheName) {
  EXPECT_EQ(bucket_path("C:\\WP\\", "L", "C~N0CALL"), "C:\\WP\\5L.WP");
  EXPECT_EQ(bucket_path("", "S", "C~N0CALL"), "0L.WP");
  EXPECT_EQ(bucket_path("WP", "S", "C~N0CALL"), "WP0L.WP");  // no separator added
}

TEST(RefusedBucketName, BytesNoFileNameMayHold) {
  struct Case {
    // A std::string rather than a char pointer, so that the case with a zero byte keeps its full
    // length of 5.
    std::string name;
    bool refused;
  } cases[] = {
      {"5L.WP", false},
      {"0/.WP", true},
      {"0*.WP", true},
      {"0\".WP", true},
      {"0:.WP", true},
      {"0<.WP", true},
      {"0>.WP", true},
      {"0?.WP", true},
      {"0\\.WP", true},
      {"0|.WP", true},
      {"/0.WP", true},
      {std::string("0\x1f.WP"), true},
      {std::string("0\0.WP", 5), true},
      {"0 .WP", false},
      {"0..WP", false},
      {"~5.WP", false},
      {"0\x7f.WP", false},
      {std::string("0") + static_cast<char>(0xE4) + ".WP", false},
      {"0-.WP", false},
  };
  for (const Case& c : cases) EXPECT_EQ(refused_bucket_name(c.name), c.refused) << c.name;
}

// Up to 4 bytes count as empty whatever the limit, even -1. From 5 bytes on, a length equal to the
// limit is still usable and one above it is not.
TEST(BucketState, EmptyOverTheLimitOrUsable) {
  struct Case {
    uint64_t length;
    HostNumber limit;
    BucketState state;
  } cases[] = {
      {0, 32000, BucketState::kEmpty},
      {4, 32000, BucketState::kEmpty},
      {5, 32000, BucketState::kUsable},
      {32000, 32000, BucketState::kUsable},
      {32001, 32000, BucketState::kOverLimit},
      {100, 100, BucketState::kUsable},
      {101, 100, BucketState::kOverLimit},
      {4, -1, BucketState::kEmpty},
      {5, -1, BucketState::kOverLimit},
      {4, 2, BucketState::kEmpty},  // empty is tested first
      {5, 4.5f, BucketState::kOverLimit},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bucket_state(c.length, c.limit), c.state) << c.length << " / " << c.limit;
}

}  // namespace
}  // namespace wp
