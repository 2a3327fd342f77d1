#include <gtest/gtest.h>

#include "orvale-ingest/sources/chat_download/thread_names.hpp"

namespace orvale::ingest {
namespace {

using Texts = std::vector<std::string>;

Texts names_of(std::string_view json) { return thread_participant_names(*json::parse_json_value_text(json)); }

TEST(ThreadParticipantNames, StringsAndObjectNames) {
  EXPECT_EQ(names_of(R"(["Ann", {"name":"Bob"}, {"name":5}, 7, "   ", {"title":"x"}, null])"), (Texts{"Ann", "Bob"}));
  EXPECT_EQ(names_of(R"({"name":"Ann"})"), Texts{});
}

TEST(ThreadParticipantNames, RepairsUtf8ReadAsLatin1) {
  struct Case { const char* json; const char* name; };
  const Case cases[] = {
      {R"(["Ren\u00c3\u00a9e"])", "Renée"},            // é written as its two UTF-8 bytes
      {R"(["J\u00c3\u00b6rg M\u00c3\u00bcller"])", "Jörg Müller"},
      {R"(["Ren\u00e9e"])", "Renée"},                  // é itself: its byte alone is no UTF-8
      {R"(["\u00c3\u00a9\u20ac"])", "\u00c3\u00a9\u20ac"},  // a character above U+00FF: left alone
      {R"(["Plain Name"])", "Plain Name"},
      {R"(["  Ann\r\nLee  "])", "Ann\nLee"},           // normalised, then trimmed
  };
  for (const auto& c : cases) EXPECT_EQ(names_of(c.json), Texts{c.name}) << c.json;
}

}  // namespace
}  // namespace orvale::ingest
