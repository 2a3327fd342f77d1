// The stored sources of analysis jobs, their links to jobs and reports, and the clean-up of what no
// link keeps.
#include <algorithm>

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/crypto/sha256.hpp"
#include "orvale-ingest/store/listing_order.hpp"
#include "orvale-ingest/store/saved_sources.hpp"
#include "orvale-ingest/store/sources_paths.hpp"

namespace orvale::ingest {
namespace {

using Status = std::expected<void, IngestError>;

// The audio key the stored source may keep: its recording is in the store (and opens), or is
// written now from bytes that hash to the key. Nothing when neither holds.
std::expected<std::optional<std::string>, IngestError> kept_audio_key(const EncryptedStore& store,
                                                                      const std::string& audio_key,
                                                                      const RecordingBytes& recordings) {
  // The key becomes part of a file name, so its shape is checked before any path is built. The
  // error reuses the text "bad conversation key".
  if (!is_store_key_text(audio_key)) return std::unexpected(store_error("bad conversation key"));
  const auto file = sources_paths::audio(store, audio_key);
  // A recording already in the store that opens is kept as it is, without comparing it to any
  // supplied bytes.
  if (read_store_file(store, file)) return audio_key;
  const auto bytes = recordings.find(audio_key);
  // Bytes are written only if they hash to the key, so a recording's file name always names its
  // content. Missing or mismatched bytes drop the audio reference.
  if (bytes == recordings.end() || sha256_hex(bytes->second) != audio_key) return std::nullopt;
  if (auto written = write_store_file(store, file, bytes->second); !written) return std::unexpected(written.error());
  return audio_key;
}

Status link_one(const EncryptedStore& store, Index& index, std::string_view job_id, StoredSource source,
                std::uint64_t position, const RecordingBytes& recordings) {
  // The source is a by-value copy, so its audio key can be settled before it is serialised.
  auto* import = std::get_if<StoredImport>(&source);
  if (import && import->audio) {
    auto kept = kept_audio_key(store, *import->audio, recordings);
    if (!kept) return std::unexpected(kept.error());
    import->audio = std::move(*kept);
  }
  // The key is the hash of the JSON after the audio key was settled. The same import with and
  // without its recording therefore gets two different keys.
  const std::string json = serialize_stored_source(source);
  const std::string key = sha256_hex(json);
  const auto file = sources_paths::stored_source(store, key);
  // A linked file that no longer opens is repaired while the source is at hand.
  if (!index.entries.contains(key) || !read_store_file(store, file)) {
    if (auto written = write_store_file(store, file, json); !written) return written;
  }
  // The audio map gets an entry only when the import still names a recording after kept_audio_key.
  if (import && import->audio) index.audio.insert_or_assign(key, *import->audio);
  auto& links = index.entries[key];
  // Matching on job, position and having no report makes a repeated call for the same job add
  // nothing. A link that already carries a report does not match, so a new pending link is added.
  const bool already = std::any_of(links.begin(), links.end(), [&](const Link& l) {
    return l.job_id == job_id && !l.report_id && l.position == position;
  });
  // Position is the source's index in the job's list. The same content at positions 0 and 2 gives
  // one key with two links.
  if (!already) links.push_back(Link{std::string(job_id), std::nullopt, position});
  return {};
}

// Deletes the stored sources whose last link went, then the recordings no stored source names any
// more. A key or audio key that breaks the key rule leaves the index but names no file to delete.
Status clean_up(const EncryptedStore& store, Index& index) {
  // Keys are gathered first because erasing from the map inside the loop that walks it would break
  // the iteration.
  std::vector<std::string> unlinked;
  for (const auto& [key, links] : index.entries) {
    if (links.empty()) unlinked.push_back(key);
  }
  std::vector<std::string> released_audio;
  for (const auto& key : unlinked) {
    index.entries.erase(key);
    // extract removes the audio entry and hands back its value in one step. A key with no audio
    // entry gives an empty node and adds nothing.
    if (auto audio = index.audio.extract(key)) released_audio.push_back(std::move(audio.mapped()));
    // The entry has already left the index, but a malformed key is never turned into a path.
    if (!is_store_key_text(key)) continue;
    // The first failed removal ends the clean-up. change_links then returns without saving the
    // index.
    if (auto removed = remove_store_file(store, sources_paths::stored_source(store, key)); !removed) return removed;
  }
  for (const auto& audio_key : released_audio) {
    // Several stored sources can share one recording, so a released audio key is deleted only when
    // no remaining entry names it.
    const bool still_named = std::any_of(index.audio.begin(), index.audio.end(),
                                         [&](const auto& entry) { return entry.second == audio_key; });
    if (still_named || !is_store_key_text(audio_key)) continue;
    if (auto removed = remove_store_file(store, sources_paths::audio(store, audio_key)); !removed) return removed;
  }
  return {};
}

template <class Change> Status change_links(const EncryptedStore& store, Change&& change) {
  return store.locked([&]() -> Status {
    // Each change loads the index fresh under the lock and applies to every key's links. Clean-up
    // runs before the save, so emptied entries never reach the saved index.
    Index index = load_index(store);
    for (auto& [key, links] : index.entries) change(links);
    if (auto cleaned = clean_up(store, index); !cleaned) return cleaned;
    return save_index(store, index);
  });
}

template <class Query> auto query_index(const EncryptedStore& store, Query&& query) {
  using T = std::invoke_result_t<Query, Index&>;
  // Queries also hold the lock, which serialises them with link changes. A missing or unreadable
  // index answers as empty.
  return store.locked([&]() -> std::expected<T, IngestError> {
    Index index = load_index(store);
    return query(index);
  });
}

std::vector<std::string> sorted_distinct(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

template <class Matches> std::vector<LinkedSource> linked_sources(const Index& index, Matches&& matches) {
  std::vector<LinkedSource> pairs;
  for (const auto& [key, links] : index.entries) {
    for (const auto& link : links) {
      if (matches(link)) pairs.emplace_back(link.position, key);
    }
  }
  sort_linked_sources(pairs);
  // Sorting first puts equal pairs side by side for the dedup. A key linked at the same position
  // by two jobs then appears once.
  dedup_linked_sources(pairs);
  return pairs;
}

}  // namespace

Status link_sources(const EncryptedStore& store, std::string_view job_id, const std::vector<StoredSource>& sources,
                    const RecordingBytes& recordings) {
  return store.locked([&]() -> Status {
    Index index = load_index(store);
    for (std::size_t position = 0; position < sources.size(); ++position) {
      if (auto linked = link_one(store, index, job_id, sources[position], position, recordings); !linked) return linked;
    }
    // Any failed link returns before the save, so the stored index gains none of this call's
    // links. Files already written stay on disk.
    return save_index(store, index);
  });
}

Status finish_job(const EncryptedStore& store, std::string_view job_id, const std::optional<std::string>& report_id) {
  return change_links(store, [&](std::vector<Link>& links) {
    // Without a report, the job's links go, and clean_up deletes the sources that no other link
    // keeps.
    if (!report_id) {
      drop_job_links(links, job_id);
      return;
    }
    for (auto& link : links) {
      // Every link of the job takes this report, including a link that already carried another
      // one.
      if (link.job_id == job_id) link.report_id = *report_id;
    }
  });
}

Status forget_report_links(const EncryptedStore& store, std::string_view report_id) {
  return change_links(store, [&](std::vector<Link>& links) { drop_report_links(links, report_id); });
}

std::expected<std::vector<std::string>, IngestError> pending_job_ids(const EncryptedStore& store) {
  return query_index(store, [](const Index& index) {
    std::vector<std::string> ids;
    for (const auto& [key, links] : index.entries) {
      for (const auto& link : links) {
        // Pending means a link with no report yet. A job linked under several keys appears once
        // after sorted_distinct.
        if (!link.report_id) ids.push_back(link.job_id);
      }
    }
    return sorted_distinct(std::move(ids));
  });
}

std::expected<std::vector<std::string>, IngestError> linked_report_ids(const EncryptedStore& store) {
  return query_index(store, [](const Index& index) { return sorted_distinct(report_ids_of_links(index.entries)); });
}

std::expected<std::vector<LinkedSource>, IngestError> sources_for_job(const EncryptedStore& store,
                                                                      std::string_view job_id) {
  return query_index(store, [&](const Index& index) {
    return linked_sources(index, [&](const Link& l) { return l.job_id == job_id; });
  });
}

std::expected<std::vector<LinkedSource>, IngestError> sources_for_report(const EncryptedStore& store,
                                                                         std::string_view report_id) {
  return query_index(store, [&](const Index& index) {
    return linked_sources(index, [&](const Link& l) { return l.report_id && *l.report_id == report_id; });
  });
}

std::expected<std::vector<std::string>, IngestError> links_for_report(const EncryptedStore& store,
                                                                      std::string_view report_id,
                                                                      std::uint64_t position) {
  return query_index(store, [&](Index& index) {
    // The index was loaded just for this query, so moving its entries out leaves nothing else
    // short.
    return keys_linked_to_report(std::move(index.entries), report_id, position);
  });
}

}  // namespace orvale::ingest
