/*
 * Checks that the stack keeps insertion order through removals and tolerates empty or out-of-range
 * access.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/containers.h"

using namespace mojo;

TEST(Stack, OrderRemovalAndSafeEnds) {
  Stack<int> s;
  EXPECT_EQ(s.Pop(), 0);  // empty: a default value, no crash
  EXPECT_EQ(s.Top(), 0);
  for (int v : {1, 2, 3, 2}) s.Push(v);
  EXPECT_EQ(s.Length(), 4);
  EXPECT_TRUE(s.Remove(2));  // the first occurrence only
  EXPECT_EQ(s.Items(), (std::vector<int>{1, 3, 2}));
  EXPECT_FALSE(s.Remove(9));
  EXPECT_EQ(s.Top(), 2);
  EXPECT_EQ(s.Pop(), 2);
  EXPECT_EQ(s.Get(5), 0);
  // Setting at -1 is ignored, while inserting at 99 appends, so {1, 3} becomes {1, 3, 7}.
  s.Set(-1, 4);
  s.Insert(99, 7);
  EXPECT_EQ(s.Items(), (std::vector<int>{1, 3, 7}));
  EXPECT_EQ(s.FindIndex(7), 2);

  auto a = std::make_shared<int>(1);
  Stack<std::shared_ptr<int>> pages;
  pages.Push(a);
  pages.Push(std::make_shared<int>(2));
  pages.Push(a);
  // Both entries holding the same pointer go, and the count removed is returned.
  EXPECT_EQ(pages.RemoveEach(a), 2);
  EXPECT_EQ(pages.Length(), 1);
}
