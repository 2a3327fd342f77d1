/*
 * Reads a LinkedIn "messages.csv" into chat threads. `find_linkedin_messages_csv` locates the
 * shallowest such file, parses it as lossy UTF-8 and keeps it only if its header has the four
 * required columns. `read_linkedin_rows` then maps header names to positions with `Columns` and
 * groups the rows into one `ThreadBuilder` per conversation id. While doing so it fills the
 * download's table from a person's key (profile URL, or the name when there is no URL) to a
 * display name. Both detection and reading go through the same finder, so they accept exactly the
 * same files.
 */
#include "orvale-ingest/sources/chat_download/linkedin.hpp"

#include <algorithm>
#include <map>

#include "orvale-ingest/sources/chat_download/csv_headers.hpp"
#include "orvale-ingest/sources/chat_download/json_fields.hpp"
#include "orvale-ingest/sources/chat_download/media_links.hpp"
#include "orvale-ingest/sources/chat_download/member_finders.hpp"
#include "orvale-ingest/sources/chat_download/thread_builder.hpp"
#include "orvale-ingest/text/html.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/time/export_time.hpp"

namespace orvale::ingest {
namespace {

// Where each column read stands in the header; `npos` for a column the file lacks.
struct Columns {
  // Marks a missing column; `cell` treats it like a short row because no row reaches that index.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t conversation_id = npos, title = npos, from = npos, sender_url = npos, to = npos,
              recipient_urls = npos, date = npos, content = npos, folder = npos, draft = npos, attachments = npos;

  // Positions are matched against headers that are already normalised, so the wanted names are
  // lower case. With the header "date,x,date", `date` ends up as 0.
  explicit Columns(const std::vector<std::string>& header) {
    const std::pair<std::string_view, std::size_t*> wanted[] = {
        {"conversation id", &conversation_id}, {"conversation title", &title},
        {"from", &from},                       {"sender profile url", &sender_url},
        {"to", &to},                           {"recipient profile urls", &recipient_urls},
        {"date", &date},                       {"content", &content},
        {"folder", &folder},                   {"is message draft", &draft},
        {"attachments", &attachments},
    };
    // The first column of a name wins, as a reader looking for it from the left would find it.
    for (std::size_t i = header.size(); i-- > 0;) {
      for (const auto& [name, at] : wanted) {
        if (header[i] == name) *at = i;
      }
    }
  }
  // Rows cannot be grouped, timed or given text without these four columns. The title, recipient,
  // folder, draft and attachment columns may be missing.
  bool usable() const { return conversation_id != npos && from != npos && date != npos && content != npos; }
};

// A cell of the row, trimmed; empty where the row or the header lacks it.
std::string_view cell(const CsvRow& row, std::size_t column) {
  // Trimming here means a cell of only spaces reads as empty everywhere below, for example in the
  // spam and draft checks.
  return column < row.size() ? unicode::trim(row[column]) : std::string_view();
}

MessageKind attachments_kind(std::string_view attachments) {
  // Attachments are split on white space and commas. With "a.png?x=1, b.pdf", "a.png" is an image
  // name, so the message is an image.
  if (any_image_link(split_link_list(attachments, true))) return MessageKind::image;
  // A non-empty cell with no image link makes a plain attachment; only an empty cell leaves the
  // message as text.
  return attachments.empty() ? MessageKind::text : MessageKind::attachment;
}

std::string content_text(std::string_view content) {
  // Content containing "<" is treated as HTML and reduced to plain text; any other content only
  // has its entities decoded.
  const std::string plain = content.find('<') != std::string_view::npos ? html_to_plain_text(content)
                                                                         : decode_html_entities(content);
  return normalized_trimmed(plain);
}

}  // namespace

ChatResult<std::optional<LinkedInMessagesCsv>> find_linkedin_messages_csv(const ChatMembers& members) {
  const auto index = shallowest_messages_csv(members);
  // A download with no messages file is not an error, only not LinkedIn; the only failure is a
  // file whose bytes cannot be read.
  if (!index) return std::optional<LinkedInMessagesCsv>();
  auto bytes = members.bytes(*index);
  if (!bytes) return std::unexpected(bytes.error());
  std::vector<CsvRow> rows = parse_csv_rows(utf8::to_valid_lossy(bytes->view()));
  // An empty file, or one whose header lacks the required columns, also gives none.
  if (rows.empty()) return std::optional<LinkedInMessagesCsv>();
  LinkedInMessagesCsv csv;
  csv.header = normalize_csv_headers(rows.front());
  if (!Columns(csv.header).usable()) return std::optional<LinkedInMessagesCsv>();
  // The header row is dropped, so `rows` holds data rows only.
  rows.erase(rows.begin());
  csv.rows = std::move(rows);
  return std::optional<LinkedInMessagesCsv>(std::move(csv));
}

ChatResult<bool> looks_like_linkedin_messages(const ChatMembers& members) {
  auto found = find_linkedin_messages_csv(members);
  if (!found) return std::unexpected(found.error());
  return found->has_value();
}

ChatDownload read_linkedin_rows(const LinkedInMessagesCsv& csv) {
  const Columns columns(csv.header);
  ChatDownload download;
  std::map<std::string, ThreadBuilder, std::less<>> threads;
  for (const CsvRow& row : csv.rows) {
    const std::string_view conversation_id = cell(row, columns.conversation_id);
    const auto sent_at = parse_export_time(cell(row, columns.date));
    // Rows without a parseable date or a conversation id are skipped, as are spam rows and drafts
    // (matched without regard to ASCII case).
    if (!sent_at || conversation_id.empty()) continue;
    if (equals_ignoring_ascii_case(cell(row, columns.folder), "spam")) continue;
    if (equals_ignoring_ascii_case(cell(row, columns.draft), "yes")) continue;

    const std::string_view sender_name = cell(row, columns.from);
    const std::string_view sender_url = cell(row, columns.sender_url);
    // A person is keyed by the profile URL with trailing "/" removed, and falls back to the shown
    // name when there is no URL.
    const std::string_view sender = sender_url.empty() ? sender_name : trim_profile_url(sender_url);
    if (sender.empty()) continue;
    // The first name seen for a sender is kept, and later rows do not change it. A row with an
    // empty name adds no entry.
    if (!sender_name.empty() && !download.names.contains(sender)) {
      download.names.emplace(std::string(sender), normalized_trimmed(sender_name));
    }

    const std::vector<std::string> recipients = split_profile_urls_cell(cell(row, columns.recipient_urls));
    const std::vector<std::string> recipient_names = split_names_cell(cell(row, columns.to));
    // Names are paired with URLs by position, so they are only recorded when both lists have the
    // same length. `try_emplace` keeps any earlier name.
    if (recipients.size() == recipient_names.size()) {
      for (std::size_t i = 0; i < recipients.size(); ++i) download.names.try_emplace(recipients[i], recipient_names[i]);
    }

    // Threads are kept in a map keyed by conversation id, so the threads come out in the byte
    // order of their ids, not in file order.
    auto found = threads.find(conversation_id);
    if (found == threads.end()) {
      found = threads.emplace(std::string(conversation_id), ThreadBuilder{}).first;
      found->second.thread.id = std::string(conversation_id);
    }
    ThreadBuilder& state = found->second;
    state.add_participant(sender);
    for (const std::string& recipient : recipients) state.add_participant(recipient);
    // More than two participants makes the thread a group, and nothing here turns a group back.
    if (state.thread.participants.size() > 2) state.thread.kind = ThreadKind::group;
    // The first non-empty title met is kept for the thread.
    if (!state.thread.title) {
      std::string title = normalized_trimmed(cell(row, columns.title));
      if (!title.empty()) state.thread.title = std::move(title);
    }

    ChatMessage message;
    // The message id is the decimal text of the sent time, passed through the thread's
    // `ids.take_unique`.
    message.id = state.ids.take_unique(std::to_string(*sent_at));
    message.sender = std::string(sender);
    message.text = content_text(cell(row, columns.content));
    message.sent_at = *sent_at;
    message.kind = attachments_kind(cell(row, columns.attachments));
    state.thread.messages.push_back(std::move(message));
  }

  download.threads.reserve(threads.size());
  for (auto& [id, state] : threads) {
    // Direct threads have any title they gathered removed.
    if (state.thread.kind == ThreadKind::direct) state.thread.title.reset();
    download.threads.push_back(std::move(state.thread));
  }
  // The user's own id is derived from the finished threads, after every row has been grouped.
  download.self_id = only_participant_of_every_thread(download.threads);
  return download;
}

ChatResult<std::optional<ChatDownload>> read_linkedin_messages(const ChatMembers& members) {
  auto csv = find_linkedin_messages_csv(members);
  if (!csv) return std::unexpected(csv.error());
  if (!*csv) return std::optional<ChatDownload>();
  return std::optional<ChatDownload>(read_linkedin_rows(**csv));
}

}  // namespace orvale::ingest
