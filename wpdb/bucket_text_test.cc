/*
 * Checks that a held bucket text grows by a bounded amount and that its key index stays right when
 * a replacement moves the records.
 */
#include "wpdb/bucket_text.h"

#include <gtest/gtest.h>

#include <string>

namespace wp {
namespace {

std::string records(size_t count) {
  std::string text;
  // Counting from 1000 keeps each record at 28 bytes, so records(n).size() is also where record n
  // starts in a longer text.
  for (size_t i = 0; i < count; ++i) text += "C~N" + std::to_string(1000 + i) + "AB Q~N0BBS O~930601\r\n";
  return text;
}

TEST(BucketText, GrowsByAnEighthAndSomeRoomNotByDoubling) {
  // A full bucket read with its room to grow, then outgrowing it.
  std::string content;
  content.reserve(records(1000).size() + BucketText::kRoomToGrow);
  content += records(1000);
  BucketText bucket(std::move(content));
  const std::string added = records(40);
  // Makes sure the replacement takes the growing path: 40 records are 1120 bytes, more than the
  // 1024 spare.
  ASSERT_GT(bucket.text().size() + added.size(), bucket.text().capacity());
  bucket.replace(bucket.text().size(), 0, added);
  const size_t needed = bucket.text().size();
  EXPECT_EQ(bucket.text(), records(1000) + added);
  EXPECT_LE(bucket.text().capacity(), needed + needed / 8 + BucketText::kRoomToGrow);
  EXPECT_EQ(bucket.length(), needed);
}

TEST(BucketText, KeepsItsKeysFoundThroughGrowthAndReplacement) {
  BucketText bucket(records(3));
  // This first search builds the index, so the replacement below has to update it.
  EXPECT_EQ(bucket.find_key("C~N1001AB"), records(1).size());
  bucket.replace(0, records(1).size(), std::string(5000, 'x') + "\r\n");  // outgrows it in the middle
  EXPECT_EQ(bucket.find_key("C~N1001AB"), 5002u);
  EXPECT_EQ(bucket.find_key("C~N1000AB"), std::string::npos);
  EXPECT_EQ(bucket.text().substr(5002), records(3).substr(records(1).size()));
}

}  // namespace
}  // namespace wp
