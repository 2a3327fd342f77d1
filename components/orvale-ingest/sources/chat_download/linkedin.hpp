#pragma once
// LinkedIn data downloads: the messages of "messages.csv", one thread per conversation id, people
// by their profile URLs.
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"
#include "orvale-ingest/text/csv.hpp"

namespace orvale::ingest {

// The messages file as rows: its header cells trimmed with ASCII letters lowered, then the data rows.
struct LinkedInMessagesCsv {
  std::vector<std::string> header;
  std::vector<CsvRow> rows;
};

// The shallowest "messages.csv" read as lossy UTF-8, when it has a header naming CONVERSATION ID,
// FROM, DATE and CONTENT (any case, padded); nothing otherwise.
ChatResult<std::optional<LinkedInMessagesCsv>> find_linkedin_messages_csv(const ChatMembers& members);
ChatResult<bool> looks_like_linkedin_messages(const ChatMembers& members);

// The conversations of the messages file; nothing when the download holds no usable one.
ChatResult<std::optional<ChatDownload>> read_linkedin_messages(const ChatMembers& members);
// The same from the file's rows.
ChatDownload read_linkedin_rows(const LinkedInMessagesCsv& csv);

}  // namespace orvale::ingest
