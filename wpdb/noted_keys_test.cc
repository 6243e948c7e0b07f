/*
 * Exercises the table of noted keys through note, find and forget: notes replaced and dropped,
 * keys at the limits of the format, and growth of the table. Each test has a table of its own. A
 * note holds a pointer to its bucket, so the buckets here are empty ones that live as long as the
 * test and are told apart by address.
 */
#include "wpdb/noted_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "wpdb/bucket_cache.h"

namespace wp {
namespace {

TEST(NotedKeys, FindsWhatWasNotedUntilItIsForgotten) {
  NotedKeys noted;
  HeldBucket one{"WP\\1L.WP", BucketText("")}, two{"WP\\2L.WP", BucketText("")};
  // The table has no slots before the first note, so find and forget must return before slot_of,
  // which masks with the slot count less one.
  EXPECT_FALSE(noted.find("C~N0CALL"));
  EXPECT_NO_THROW(noted.forget("C~N0CALL"));  // nothing noted yet
  noted.note("C~N0CALL", one, 930601);
  noted.note("C~N0CAL", two, 940101);
  ASSERT_TRUE(noted.find("C~N0CALL"));
  EXPECT_EQ(noted.find("C~N0CALL")->bucket, &one);
  EXPECT_EQ(noted.find("C~N0CALL")->stored_date, 930601);
  EXPECT_EQ(noted.find("C~N0CAL")->bucket, &two);
  EXPECT_FALSE(noted.find("C~N0CALLS"));
  EXPECT_FALSE(noted.find("C~n0call"));  // keys are exact
  noted.forget("C~N0CALL");
  EXPECT_FALSE(noted.find("C~N0CALL"));
  EXPECT_TRUE(noted.find("C~N0CAL"));
  // The dropped note left its key in the table, so this fills the same slot again.
  noted.note("C~N0CALL", two, 950101);  // noted again after the change
  EXPECT_EQ(noted.find("C~N0CALL")->bucket, &two);
  EXPECT_EQ(noted.find("C~N0CALL")->stored_date, 950101);
}

TEST(NotedKeys, OnlyKeysOfTheRecordFormatAreNoted) {
  NotedKeys noted;
  HeldBucket bucket{"0L.WP", BucketText("")};
  // The first three do not pack: no call byte, eight call bytes, another tag. The last three do
  // pack, and note turns them away for their line end or space.
  for (const char* key : {"C~", "C~N0CALLSS", "X~N0CALL", "C~N0\rL", "C~N0\nL", "C~N0 L"}) {
    noted.note(key, bucket, 1);
    EXPECT_FALSE(noted.find(key)) << key;
  }
  noted.note("C~A", bucket, 1);
  noted.note("C~N0CALLS", bucket, 2);  // seven bytes of call: the longest
  EXPECT_TRUE(noted.find("C~A"));
  EXPECT_TRUE(noted.find("C~N0CALLS"));
}

TEST(NotedKeys, ManyKeysStayFoundAsTheTableGrows) {
  NotedKeys noted;
  HeldBucket bucket{"0L.WP", BucketText("")};
  // The table starts at 64 slots and doubles at the 33rd key, to stay at most half full; 5000 keys
  // bring it to 16384 slots.
  for (int i = 0; i < 5000; ++i) noted.note("C~K" + std::to_string(i), bucket, static_cast<HostNumber>(i));
  for (int i = 0; i < 5000; i += 2) noted.forget("C~K" + std::to_string(i));
  for (int i = 0; i < 5000; ++i) {
    const auto found = noted.find("C~K" + std::to_string(i));
    ASSERT_EQ(found.has_value(), i % 2 == 1) << i;
    if (found) {
      EXPECT_EQ(found->stored_date, i);
    }
  }
}

}  // namespace
}  // namespace wp
