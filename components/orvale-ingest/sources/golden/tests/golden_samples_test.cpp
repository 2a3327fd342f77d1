// One small sample per source, read by its reader and compared byte for byte with the
// `Conversation` JSON committed beside it. The expected JSON is worked out from the source's rules,
// not copied from the reader's output.
//
// Adding a sample: a folder samples/<source>/<name>/ holding the sample and "expected.json" (any
// layout; it is compared in its compact form, members in their written order), and one row in
// `kCases` naming the reader call.
#include <gtest/gtest.h>

#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/sources/whatsapp/whatsapp.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

using Reader = std::function<std::expected<Conversation, IngestError>(const fs::path& sample)>;

struct GoldenCase {
  const char* name;      // also the test's name
  Reader read;           // the reader call, as the workspace makes it
  const char* sample;    // under samples/
  const char* expected;  // under samples/
};

// WhatsApp as an import reads it, for a user named Jo whose computer is in Berlin.
std::expected<Conversation, IngestError> read_whatsapp(const fs::path& path) {
  auto exported = read_whatsapp_export(path);
  if (!exported) return std::unexpected(std::move(exported.error()));
  return read_whatsapp_conversation(exported->text, "Europe/Berlin", "Jo");
}

const std::vector<GoldenCase> kCases{
    {"whatsapp_iphone_zip", read_whatsapp, "whatsapp/iphone-zip/WhatsApp Chat - Ann Example.zip",
     "whatsapp/iphone-zip/expected.json"},
    {"whatsapp_android_text", read_whatsapp, "whatsapp/android-text/WhatsApp Chat with Ann.txt",
     "whatsapp/android-text/expected.json"},
};

fs::path samples() { return fs::path(ORVALE_SOURCE_DIR) / "components/orvale-ingest/sources/golden/samples"; }

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GoldenSamples : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenSamples, ReadsAsExpected) {
  const GoldenCase& c = GetParam();
  const fs::path sample = samples() / c.sample;
  const fs::path expected_path = samples() / c.expected;
  ASSERT_TRUE(fs::exists(sample)) << sample;
  ASSERT_TRUE(fs::exists(expected_path)) << expected_path;
  // The committed form is laid out for reading; the ordered value keeps its members' order.
  const std::string expected = nlohmann::ordered_json::parse(read_file(expected_path)).dump();
  const auto conversation = c.read(sample);
  ASSERT_TRUE(conversation) << display_error_text(conversation.error());
  EXPECT_EQ(write_conversation_json(*conversation), expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, GoldenSamples, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvale::ingest
