// Each chat-download sample folder (golden/samples/<service>/<name>/) holds a download as the user
// would choose it ("download/"), the thread and the user to confirm ("request.json") and the
// conversation that must come out ("expected.json").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "download_fixtures.hpp"
#include "orvale-ingest/model/conversation.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

// The whole file is read in binary. A missing file gives "", which then fails the parse
// assertions.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Yields "" when the key is missing or its value is not a string.
std::string text_member(const json::JsonValue& object, std::string_view key) {
  const json::JsonValue* value = object.find(key);
  const auto s = value ? value->as_string() : nullptr;
  return s ? std::string(std::string_view(*s)) : std::string();
}

// Service folders that are missing are skipped, but at least three samples must run overall so the
// test cannot pass on nothing. The detected app name must match the service folder. Both
// conversations are written to JSON before comparing, so they are serialised the same way.
TEST(ChatDownloadGoldenSamples, EverySampleGivesItsConversation) {
  const fs::path root = ORVALE_GOLDEN_SAMPLES;
  std::size_t samples = 0;
  for (const char* service : {"messenger", "instagram", "telegram", "snapchat"}) {
    if (!fs::exists(root / service)) continue;
    for (const auto& entry : fs::directory_iterator(root / service)) {
      const fs::path sample = entry.path();
      SCOPED_TRACE(sample.string());
      ++samples;
      const auto request = json::parse_json_value_bytes(slurp(sample / "request.json"));
      ASSERT_TRUE(request);
      const auto expected = parse_conversation_json(slurp(sample / "expected.json"));
      ASSERT_TRUE(expected);
      const auto imported = list_chat_download_folder(sample / "download");
      ASSERT_TRUE(imported) << test::error_text(imported);
      EXPECT_EQ(chat_app_name(imported->app), service);
      const auto built =
          build_chat_download_conversation(*imported, text_member(*request, "thread"), text_member(*request, "self"));
      ASSERT_TRUE(built) << test::error_text(built);
      EXPECT_EQ(write_conversation_json(*built), write_conversation_json(*expected));
    }
  }
  EXPECT_GE(samples, 3u);
}

}  // namespace
}  // namespace orvale::ingest
