// The e-mail sample of the golden samples, read as an import reads it: the mailbox file, its
// threads, and the one thread confirmed by a user whose address is jo@example.org.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/sources/email/email.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::expected<Conversation, IngestError> read_email_thread(const fs::path& path) {
  const std::string bytes = read_file(path);
  auto file = read_email_file(path.filename().string(), bytes);
  if (!file) return std::unexpected(std::move(file.error()));
  const std::vector<EmailThread> threads = group_email_threads(std::move(file->emails));
  if (threads.size() != 1) return std::unexpected(IngestError::SourceShape{});
  const std::vector<std::string> own{"jo@example.org"};
  return build_email_conversation(threads.front(), file->kind, own);
}

TEST(EmailGoldenSample, MboxThread) {
  const fs::path folder = fs::path(ORVALE_SOURCE_DIR) / "components/orvale-ingest/sources/golden/samples/email/mbox-thread";
  const std::string expected = nlohmann::ordered_json::parse(read_file(folder / "expected.json")).dump();
  const auto conversation = read_email_thread(folder / "Lunch.mbox");
  ASSERT_TRUE(conversation) << display_error_text(conversation.error());
  EXPECT_EQ(write_conversation_json(*conversation), expected);
}

}  // namespace
}  // namespace orvale::ingest
