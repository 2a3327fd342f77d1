// Threads racing the first redaction build the rules and the tables once and share them. A binary of
// its own, so that no other test has built them first; run it under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>
#include <vector>

#include "orvale-ingest/redact/phone.hpp"
#include "orvale-ingest/redact/redact.hpp"
#include "orvale-ingest/redact/rules.hpp"
#include "orvale-ingest/redact/url.hpp"

namespace orvale::ingest {
namespace {

TEST(RedactionFirstUse, EightThreadsBuildEverythingOnce) {
  ASSERT_EQ(redaction_rule_builds(), 0U);
  constexpr int kThreads = 8;
  const std::string text = "ring 555-0132 or see https://youtu.be/x?t=1, ann@x.org";
  std::latch start(kThreads);
  std::vector<RedactedText> results(kThreads);
  std::vector<const void*> rules(kThreads), sites(kThreads), lengths(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      results[i] = redact_text(text, "US");
      rules[i] = &redaction_rules();
      sites[i] = &url_sites();
      lengths[i] = &phone_lengths();
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(redaction_rule_builds(), 1U);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i].text, "ring [phone] or see [url: YouTube video], [email]");
    EXPECT_EQ(results[i], results[0]);
    EXPECT_EQ(rules[i], rules[0]);
    EXPECT_EQ(sites[i], sites[0]);
    EXPECT_EQ(lengths[i], lengths[0]);
  }
}

}  // namespace
}  // namespace orvale::ingest
