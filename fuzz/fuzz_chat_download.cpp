// Feeds arbitrary bytes to the chat-download container and detection: as a tar, and as one loose
// member (then as the only member of a folder-like list with a Meta name, as a Slack export's user
// list and day file, and as the files of the LinkedIn, X and Discord readers), and to the Teams body
// clean-up. A tar either fails with the could-not-open sentence or keeps members inside the input;
// detection either fails with one of its errors or gives threads that each hold messages in time
// order with unique ids, and people by count; the first thread then builds, or fails as a build may.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "orvale-ingest/sources/chat_download/chat_download.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace {

using namespace orvale::ingest;

using orvale::fuzz::check;

void check_import(const ChatResult<ChatDownloadImport>& imported) {
  if (!imported) {
    const auto kind = imported.error().kind();
    check(kind == IngestError::Kind::Unreadable || kind == IngestError::Kind::EmptyConversation);
    return;
  }
  check(!imported->threads.empty());
  for (const ChatThread& t : imported->threads) {
    check(!t.messages.empty());
    std::set<std::string_view> ids;
    for (std::size_t i = 0; i < t.messages.size(); ++i) {
      check(ids.insert(t.messages[i].id).second);
      check(utf8::is_valid(t.messages[i].text));
      if (i) check(t.messages[i - 1].sent_at <= t.messages[i].sent_at);
    }
  }
  for (std::size_t i = 1; i < imported->people.size(); ++i) {
    check(imported->people[i - 1].message_count >= imported->people[i].message_count);
  }
  const std::string self = imported->people.empty() ? std::string("me") : imported->people.front().id;
  const auto built = build_chat_download_conversation(*imported, imported->threads.front().id, self);
  if (!built) {
    const auto kind = built.error().kind();
    check(kind == IngestError::Kind::EmptyConversation || kind == IngestError::Kind::NoOtherParticipant);
    return;
  }
  check(!built->messages.empty() && built->participants.size() >= 2 && built->participants.size() <= 256);
  for (const Message& m : built->messages) check(m.sender < built->participants.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const auto tar = read_tar_members(input); tar) {
    for (std::size_t i = 0; i < tar->size(); ++i) {
      const auto bytes = tar->bytes(i);
      check(bytes.has_value() && bytes->view().size() <= input.size());
    }
  } else {
    check(display_error_text(tar.error()) == kCouldNotOpenExport);
  }
  check_import(detect_chat_download(ChatMembers::in_memory({{"result.json", std::string(input)}})));
  check_import(detect_chat_download(
      ChatMembers::in_memory({{"messages/inbox/a_1/message_1.json", std::string(input)}, {"chat_history.json", std::string(input)}})));
  // The same bytes as a LinkedIn messages file, X script files and a Discord channel.
  check_import(detect_chat_download(ChatMembers::in_memory({{"messages.csv", std::string(input)}})));
  check_import(detect_chat_download(
      ChatMembers::in_memory({{"data/direct-messages.js", std::string(input)}, {"data/account.js", std::string(input)}})));
  check_import(detect_chat_download(
      ChatMembers::in_memory({{"m/c1/channel.json", std::string(input)}, {"m/c1/messages.json", std::string(input)}})));
  check_import(detect_chat_download(
      ChatMembers::in_memory({{"users.json", std::string(input)}, {"general/2021-01-01.json", std::string(input)}})));
  if (utf8::is_valid(input)) check(utf8::is_valid(clean_teams_content(input)));
  return 0;
}
