#include "orvale-ingest/sources/chat_download/service_readers.hpp"

#include "orvale-ingest/sources/chat_download/detect.hpp"

#include "orvale-ingest/sources/chat_download/slack.hpp"
#include "orvale-ingest/sources/chat_download/teams.hpp"

namespace orvale::ingest {

ChatDownloadReaders service_readers() {
  ChatDownloadReaders readers;
  readers.slack = read_slack_export;
  readers.teams = [](std::string_view bytes) -> ChatResult<std::optional<ChatDownload>> {
    return read_teams_export(bytes);
  };
  return readers;
}

}  // namespace orvale::ingest
