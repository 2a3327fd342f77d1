#include "orvale-ingest/sources/chat_download/service_readers.hpp"

#include "orvale-ingest/sources/chat_download/detect.hpp"
#include "orvale-ingest/sources/chat_download/discord.hpp"
#include "orvale-ingest/sources/chat_download/linkedin.hpp"
#include "orvale-ingest/sources/chat_download/x_dms.hpp"

namespace orvale::ingest {

ChatDownloadReaders service_readers() {
  ChatDownloadReaders readers;
  readers.x = [](const ChatMembers& members) { return parse_x_direct_messages(members); };
  readers.linkedin = read_linkedin_messages;
  readers.discord = read_discord_package;
  return readers;
}

}  // namespace orvale::ingest
