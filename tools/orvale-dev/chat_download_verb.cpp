// orvale-dev chat-download PATH [--thread ID --self ID [--names FILE]]: opens a chat-service data
// download (a .zip, a .tar, a loose file or a folder) and prints what the import would park: the
// app, the self id, the people and the threads with their ids, kinds, titles and message counts.
// With --thread and --self it prints that thread's conversation instead; FILE is a JSON object of
// participant id to name, applied first as a confirmation does.
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/sources/chat_download/chat_download.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

std::string import_json(const ingest::ChatDownloadImport& d) {
  std::string out;
  ingest::json::Writer w(out);
  w.begin_object();
  w.key("app");
  w.string(ingest::chat_app_name(d.app));
  w.key("self_id");
  d.self_id ? w.string(*d.self_id) : w.null();
  w.key("people");
  w.begin_array();
  for (const auto& p : d.people) {
    w.element();
    w.begin_object();
    w.key("id");
    w.string(p.id);
    w.key("name");
    p.name ? w.string(*p.name) : w.null();
    w.key("message_count");
    w.unsigned_integer(p.message_count);
    w.end_object();
  }
  w.end_array();
  w.key("threads");
  w.begin_array();
  for (const auto& t : d.threads) {
    w.element();
    w.begin_object();
    w.key("id");
    w.string(t.id);
    w.key("kind");
    w.string(ingest::thread_kind_name(t.kind));
    w.key("title");
    t.title ? w.string(*t.title) : w.null();
    w.key("participants");
    w.begin_array();
    for (const auto& id : t.participants) {
      w.element();
      w.string(id);
    }
    w.end_array();
    w.key("message_count");
    w.unsigned_integer(t.messages.size());
    w.end_object();
  }
  w.end_array();
  w.end_object();
  return out;
}

int run_chat_download(Args args) {
  std::optional<std::string_view> path, thread, self, names_file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--thread" && i + 1 < args.size()) {
      thread = args[++i];
    } else if (args[i] == "--self" && i + 1 < args.size()) {
      self = args[++i];
    } else if (args[i] == "--names" && i + 1 < args.size()) {
      names_file = args[++i];
    } else if (!path && !args[i].starts_with("--")) {
      path = args[i];
    } else {
      return usage_error("chat-download");
    }
  }
  if (!path || thread.has_value() != self.has_value() || (names_file && !thread)) return usage_error("chat-download");

  const std::filesystem::path location{std::string(*path)};
  ingest::ChatResult<ingest::ChatDownloadImport> imported;
  std::error_code ec;
  if (std::filesystem::is_directory(location, ec)) {
    imported = ingest::list_chat_download_folder(location);
  } else {
    auto file = ingest::zip::open_file(location);
    if (!file) return fail(ingest::kCouldNotOpenExport);
    imported = ingest::open_chat_download(location.filename().string(), std::move(*file));
  }
  if (!imported) return fail(ingest::display_error_text(imported.error()));
  if (!thread) {
    std::cout << import_json(*imported) << '\n';
    return 0;
  }
  if (names_file) {
    const std::string text = read_file(*names_file);
    const auto value = ingest::json::parse_json_value_bytes(text);
    const auto* members = value ? value->as_object() : nullptr;
    if (!members) return fail("the names file must be a JSON object of participant id to name");
    std::map<std::string, std::string, std::less<>> names;
    for (const auto& [id, name] : *members) {
      const auto s = name.as_string();
      if (s) names.emplace(std::string(std::string_view(id)), std::string(std::string_view(*s)));
    }
    ingest::apply_chat_download_names(*imported, names);
  }
  const auto conversation = ingest::build_chat_download_conversation(*imported, *thread, *self);
  if (!conversation) return fail(ingest::display_error_text(conversation.error()));
  std::cout << ingest::write_conversation_json(*conversation) << '\n';
  return 0;
}

const bool registered = register_verb(
    {"chat-download", "chat-download PATH [--thread ID --self ID [--names FILE]]", run_chat_download});

}  // namespace
}  // namespace orvale::dev
