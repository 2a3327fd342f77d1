#pragma once
// The bookkeeping records of the sources store: the saved-chat list, the link index and the
// manifest of a saved Apple database copy.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/model/message.hpp"

namespace orvale::ingest {

// One saved WhatsApp import.
struct SavedChat {
  std::string id;  // SHA-256 of the conversation's JSON text; its file is chat-<id>.bin
  std::vector<std::string> participants;
  std::uint64_t message_count = 0;
  UtcSecond first_message_at = 0;
  UtcSecond last_message_at = 0;
  UtcSecond imported_at = 0;
  bool operator==(const SavedChat&) const = default;
};

// Ties one stored source to an analysis job and, once it finished, its report.
struct Link {
  std::string job_id;
  std::optional<std::string> report_id;
  std::uint64_t position = 0;  // the source's place in the job's list of sources
  bool operator==(const Link&) const = default;
};

// The root of index.bin. Both maps are ordered by key bytes.
struct Index {
  std::map<std::string, std::vector<Link>> entries;  // stored-source key to its links
  std::map<std::string, std::string> audio;          // stored-source key to audio key
  bool operator==(const Index&) const = default;
};

struct CopiedFile {
  std::string path;         // relative to the folder it was copied from
  std::uint64_t pieces = 0;  // sealed pieces it was written in
  bool operator==(const CopiedFile&) const = default;
};

// The manifest of one saved copy of the Messages or Contacts databases.
struct CopyManifest {
  UtcSecond saved_at = 0;
  std::vector<CopiedFile> files;
  bool operator==(const CopyManifest&) const = default;
};

std::string serialize_saved_chat(const SavedChat& chat);
json::Result<SavedChat> deserialize_saved_chat(std::string_view text);
std::string serialize_saved_chat_list(const std::vector<SavedChat>& chats);
json::Result<std::vector<SavedChat>> parse_saved_chat_list(std::string_view bytes);
std::string serialize_link(const Link& link);
json::Result<Link> deserialize_link(std::string_view text);
std::string serialize_index(const Index& index);
json::Result<Index> parse_chat_index(std::string_view bytes);
std::string serialize_copy_manifest(const CopyManifest& manifest);
json::Result<CopyManifest> parse_apple_copy_manifest(std::string_view bytes);

}  // namespace orvale::ingest

namespace orvale::ingest::json {

template <> struct RecordDef<SavedChat> {
  static constexpr std::string_view expecting = "struct SavedChat";
  static constexpr auto fields = std::tuple{
      field<&SavedChat::id>("id"),
      field<&SavedChat::participants>("participants"),
      field<&SavedChat::message_count>("message_count"),
      field<&SavedChat::first_message_at>("first_message_at"),
      field<&SavedChat::last_message_at>("last_message_at"),
      field<&SavedChat::imported_at>("imported_at"),
  };
};

template <> struct RecordDef<Link> {
  static constexpr std::string_view expecting = "struct Link";
  static constexpr auto fields = std::tuple{
      field<&Link::job_id>("job_id"),
      field<&Link::report_id>("report_id"),  // written as null while unset
      field<&Link::position>("position"),
  };
};

template <> struct RecordDef<Index> {
  static constexpr std::string_view expecting = "struct Index";
  static constexpr auto fields = std::tuple{
      field<&Index::entries>("entries"),
      field<&Index::audio>("audio", kDefaulted | kOmitDefault),
  };
};

template <> struct DefaultCodec<CopiedFile> {
  using type = Tuple2Codec<CopiedFile, StringCodec, UIntCodec<U64Name>, TupleOfTwo>;
};

template <> struct RecordDef<CopyManifest> {
  static constexpr std::string_view expecting = "struct Manifest";
  static constexpr auto fields = std::tuple{
      field<&CopyManifest::saved_at>("saved_at"),
      field<&CopyManifest::files>("files"),
  };
};

}  // namespace orvale::ingest::json
