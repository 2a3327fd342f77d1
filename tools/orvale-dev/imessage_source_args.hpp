#pragma once
// The arguments the Messages verbs share: DB | --backup FOLDER, [--addressbook DIR], [--region R],
// and the source they open.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/sources/imessage/backup.hpp"
#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/locations.hpp"
#include "verbs.hpp"

namespace orvale::dev {

struct MessagesArgs {
  std::optional<std::string> database;
  std::optional<std::string> backup;
  std::optional<std::string> address_book;
  std::string region = "US";
  std::vector<std::string_view> positional;                      // anything not an option
  std::vector<std::pair<std::string_view, std::string_view>> extra;  // other "--name value" options
};

// Reads the shared options; any other "--name value" pair lands in `extra`. Nothing on a malformed
// command line.
inline std::optional<MessagesArgs> parse_messages_args(Args args) {
  MessagesArgs out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto a = args[i];
    if (!a.starts_with("--")) {
      out.positional.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) return std::nullopt;
    const auto value = args[++i];
    if (a == "--backup") {
      out.backup = std::string(value);
    } else if (a == "--addressbook") {
      out.address_book = std::string(value);
    } else if (a == "--region") {
      out.region = std::string(value);
    } else {
      out.extra.emplace_back(a, value);
    }
  }
  if (!out.backup) {
    if (out.positional.empty()) return std::nullopt;
    out.database = std::string(out.positional.front());
    out.positional.erase(out.positional.begin());
  }
  return out;
}

// Opens the database, or the backup's, with the Address Books of the given folder (for a backup,
// the phone's own Address Book unless a folder is given).
inline ingest::sqlite::Result<ingest::MessagesSource> open_messages(const MessagesArgs& args) {
  using ingest::IngestError;
  std::vector<std::filesystem::path> books;
  if (args.address_book) {
    auto found = ingest::find_address_book_databases(*args.address_book);
    if (!found) return std::unexpected(found.error());
    books = std::move(*found);
  }
  if (!args.backup) return ingest::load_messages_index(*args.database, books, args.region);
  const auto backup = ingest::read_backup(*args.backup);
  if (!backup) return std::unexpected(IngestError::Unreadable{"That folder is not an iPhone backup ORVALE can read."});
  if (backup->encrypted) return std::unexpected(IngestError::Unreadable{"That iPhone backup is encrypted."});
  if (!args.address_book) return ingest::open_backup_messages(*backup, true, args.region);
  auto source = ingest::load_messages_index(ingest::backup_messages_path(*backup), books, args.region);
  if (source) source->backup = *backup;
  return source;
}

inline std::optional<std::int64_t> parse_seconds(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace orvale::dev
