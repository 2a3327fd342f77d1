/*
 * Checks sort_by_email_date: ascending by the key, the negative date first, and the two mails
 * dated 200 keeping their input order, re1 before dup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/sources/email/thread_order.hpp"

namespace orvale::ingest {
namespace {

TEST(EmailOrder, ByDateKeepingImportOrderOfEqualDates) {
  struct Mail { std::string id; std::int64_t date; };
  std::vector<Mail> v{{"re2", 300}, {"first", -10}, {"re1", 200}, {"dup", 200}};
  sort_by_email_date(v, [](const Mail& m) { return m.date; });
  std::vector<std::string> ids;
  for (const auto& m : v) ids.push_back(m.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"first", "re1", "dup", "re2"}));
}

}  // namespace
}  // namespace orvale::ingest
