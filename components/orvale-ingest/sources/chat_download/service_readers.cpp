/*
 * Fills one `ChatDownloadReaders` with the sms, x, linkedin, discord, slack and teams readers for
 * the detection steps. Lambdas wrap the functions whose signatures do not fit their field
 * directly, while the others are assigned as they stand.
 */
#include "orvale-ingest/sources/chat_download/service_readers.hpp"

#include "orvale-ingest/sources/chat_download/detect.hpp"
#include "orvale-ingest/sources/chat_download/discord.hpp"
#include "orvale-ingest/sources/chat_download/linkedin.hpp"
#include "orvale-ingest/sources/chat_download/slack.hpp"
#include "orvale-ingest/sources/chat_download/sms.hpp"
#include "orvale-ingest/sources/chat_download/teams.hpp"
#include "orvale-ingest/sources/chat_download/x_dms.hpp"

namespace orvale::ingest {

ChatDownloadReaders service_readers() {
  ChatDownloadReaders readers;
  // The explicit return type fixes the lambda as one returning `ChatResult<ChatDownload>`,
  // whatever `read_sms_backup` gives.
  readers.sms = [](std::string_view bytes) -> ChatResult<ChatDownload> { return read_sms_backup(bytes); };
  readers.x = [](const ChatMembers& members) { return parse_x_direct_messages(members); };
  readers.linkedin = read_linkedin_messages;
  readers.discord = read_discord_package;
  readers.slack = read_slack_export;
  // The explicit return type makes the lambda return `ChatResult<std::optional<ChatDownload>>`.
  readers.teams = [](std::string_view bytes) -> ChatResult<std::optional<ChatDownload>> {
    return read_teams_export(bytes);
  };
  return readers;
}

}  // namespace orvale::ingest
