/*
 * Tests for Boxed and BoxedList. They check that each is one pointer wide, that copies are deep,
 * that moves empty their source, and that both follow std::optional and std::vector closely enough
 * to stand in for them.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvale-ingest/base/boxed.hpp"

namespace orvale::ingest {
namespace {

// An empty box or list costs one pointer. Moves that cannot throw let a std::vector of records
// move them rather than copy them when it grows.
static_assert(sizeof(Boxed<std::string>) == sizeof(void*));
static_assert(sizeof(BoxedList<std::string>) == sizeof(void*));
static_assert(std::is_nothrow_move_constructible_v<Boxed<std::string>>);
static_assert(std::is_nothrow_move_constructible_v<BoxedList<std::string>>);

TEST(Boxed, CopiesAreDeepAndMovesTakeTheValue) {
  Boxed<std::string> a = std::string("first");
  Boxed<std::string> copy = a;
  *copy += " changed";
  EXPECT_EQ(*a, "first");
  EXPECT_EQ(*copy, "first changed");

  copy = a;  // both engaged: the value is assigned
  EXPECT_EQ(copy, a);
  // Self-assignment takes the `this != &other` branch of the copy assignment and leaves the value
  // untouched.
  copy = copy;
  EXPECT_EQ(*copy, "first");

  Boxed<std::string> taken = std::move(a);
  EXPECT_EQ(*taken, "first");
  // Unlike std::optional, a moved-from box is empty, because the pointer is taken.
  EXPECT_FALSE(a.has_value());

  Boxed<std::string> none;
  // Assigning an empty box takes the reset branch of the copy assignment.
  copy = none;
  EXPECT_FALSE(copy);
  taken = std::move(none);
  EXPECT_FALSE(taken);
}

TEST(Boxed, TheOptionalInterface) {
  Boxed<std::string> b;
  EXPECT_FALSE(b.has_value());
  EXPECT_EQ(b, std::nullopt);
  // The const char* fallback becomes a std::string through value_or's static_cast.
  EXPECT_EQ(b.value_or("fallback"), "fallback");
  EXPECT_THROW((void)b.value(), std::bad_optional_access);

  // The box is empty, so the templated assignment builds a new string rather than assigning into
  // one.
  b = "text";
  EXPECT_TRUE(b);
  EXPECT_EQ(b.value(), "text");
  EXPECT_EQ(b->size(), 4u);
  EXPECT_EQ(b.value_or("fallback"), "text");

  // emplace may be given the old value itself.
  b.emplace(*b + "!");
  EXPECT_EQ(*b, "text!");

  b = std::nullopt;
  EXPECT_FALSE(b);
  b = std::optional<std::string>("from optional");
  EXPECT_EQ(*b, "from optional");
  b = std::optional<std::string>();
  EXPECT_FALSE(b);
  // For `{}`, the non-template move assignment from an empty box wins over the templated value
  // assignment, so the box is cleared.
  b = {};
  EXPECT_FALSE(b);
}

TEST(Boxed, EqualityAgainstBoxesOptionalsAndValues) {
  const Boxed<int> none;
  const Boxed<int> one = 1;
  EXPECT_EQ(none, Boxed<int>());
  EXPECT_NE(none, one);
  EXPECT_NE(one, none);
  EXPECT_EQ(one, Boxed<int>(1));
  EXPECT_NE(one, Boxed<int>(2));

  EXPECT_EQ(one, std::optional<int>(1));
  EXPECT_NE(one, std::optional<int>(2));
  EXPECT_NE(one, std::optional<int>());
  EXPECT_EQ(none, std::optional<int>());
  EXPECT_NE(none, std::optional<int>(1));
  // Written in reverse order, this resolves through C++20's rewritten == candidates to the friend
  // operator.
  EXPECT_EQ(std::optional<int>(1), one);

  EXPECT_EQ(one, 1);
  EXPECT_NE(one, 2);
  // An empty box is unequal to every value, including the value type's default.
  EXPECT_NE(none, 0);
  EXPECT_EQ(1, one);
}

TEST(BoxedList, ListInterfaceAndVectorConversion) {
  BoxedList<std::string> list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(list.begin(), list.end());
  // The const conversion on an empty list returns the shared static empty vector and allocates
  // nothing.
  const std::vector<std::string>& seen = std::as_const(list);
  EXPECT_TRUE(seen.empty());

  list.push_back("b");
  list.emplace_back("a");
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front(), "b");
  EXPECT_EQ(list[1], "a");

  // A routine that sorts a vector works on the list in place.
  std::vector<std::string>& items = list;
  std::ranges::sort(items);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));

  // The copy gets its own vector, so changing it leaves the original alone.
  BoxedList<std::string> copy = list;
  copy.back() = "c";
  EXPECT_EQ(list[1], "b");
  EXPECT_NE(copy, list);

  BoxedList<std::string> taken = std::move(copy);
  // The moved-from unique_ptr is null, so empty() is true.
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(taken, (BoxedList<std::string>{"a", "c"}));

  // An emptied list equals one that never held anything.
  taken.clear();
  EXPECT_EQ(taken, BoxedList<std::string>());
  // Building from an empty vector leaves the pointer null, just as clear() does.
  taken = std::vector<std::string>();
  EXPECT_EQ(taken, BoxedList<std::string>());
}

}  // namespace
}  // namespace orvale::ingest
