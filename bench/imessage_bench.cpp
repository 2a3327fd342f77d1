// Apple Messages on a generated database of realistic size: 2,000,000 messages in 5,000 chats with
// 5,000 handles, the indexes Messages keeps, 70 % of the texts only in the typedstream body, and
// one conversation of 200,000 messages with 20,000 pictures.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "orvale-ingest/sources/imessage/imessage.hpp"
#include "orvale-ingest/sources/imessage/tests/typedstream_blobs.hpp"
#include "orvale-ingest/sources/imessage/typedstream.hpp"
#include "peak_memory.hpp"

namespace {

namespace fs = std::filesystem;
using namespace orvale::ingest;

// Every tenth message id goes to chat 1, so chat 1 receives exactly 2,000,000 / 10 = 200,000
// messages.
constexpr int kMessages = 2'000'000;
constexpr int kLargeConversation = 200'000;
constexpr int kHandles = 5'000;
// Chats above kChats − kGroupChats, that is 4,901 to 5,000, are group chats. Chats 1 to 4,900 each
// pair with the handle of the same number.
constexpr int kChats = 5'000;
constexpr int kGroupChats = 100;

// Any failed statement prints SQLite's message and the SQL, then aborts, so generation never
// continues on a half-built database.
void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n%s\n", error, sql);
    std::abort();
  }
}

// Holds one prepared statement for the life of the object and finalizes it on destruction.
struct Insert {
  Insert(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Insert() { sqlite3_finalize(stmt); }
  // Steps once, aborts if the row is not written, then resets. sqlite3_reset keeps the bound
  // values, so each use must rebind every parameter it changes.
  void done() {
    if (sqlite3_step(stmt) != SQLITE_DONE) std::abort();
    sqlite3_reset(stmt);
  }
  sqlite3_stmt* stmt = nullptr;
};

const char* const kWords[] = {"hey", "are", "you", "coming", "tonight", "love", "that", "ok", "see", "soon",
                              "haha", "what", "time", "dinner", "the", "train", "is", "late", "again", "thanks"};

// Returns 2 to 13 words from kWords.
std::string sentence(std::mt19937& rng) {
  std::string s;
  const int n = 2 + static_cast<int>(rng() % 12);
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += kWords[rng() % std::size(kWords)];
  }
  return s;
}

// The generated database, made once per process and removed at exit. With ORVALE_BENCH_CHAT_DB set,
// that file is used instead, generated when missing and kept.
class GeneratedDb {
 public:
  // With the variable set, an existing file is used unchanged and nothing is regenerated. folder_
  // stays empty, so the destructor keeps the file.
  GeneratedDb() {
    if (const char* kept = std::getenv("ORVALE_BENCH_CHAT_DB")) {
      path_ = kept;
      if (!fs::exists(path_)) generate();
      return;
    }
    // mkdtemp replaces the XXXXXX in place, so the string's own buffer is passed.
    std::string pattern = (fs::temp_directory_path() / "orvale-bench-imessage-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    path_ = folder_ / "chat.db";
    generate();
  }
  ~GeneratedDb() {
    // Only a folder this object created is removed, and the address book goes with it.
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  const fs::path& path() const { return path_; }
  // The path is the database path plus ".abcddb", for example …/chat.db.abcddb, so it sits beside
  // the database in the same folder.
  fs::path address_book() const { return fs::path(path_.string() + ".abcddb"); }

 private:
  // A Mac Address Book holding most of the handles' people, one phone number or address each,
  // written the way people type them.
  void generate_address_book() {
    sqlite3* db = nullptr;
    // The generate_address_book database is written before the message database.
    sqlite3_open(address_book().c_str(), &db);
    // Journaling and syncing are off, and the inserts run in one transaction, because the file is
    // throwaway test data.
    exec(db,
         "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;"
         "CREATE TABLE ZABCDRECORD (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, ZFIRSTNAME VARCHAR, ZLASTNAME VARCHAR, "
         "ZORGANIZATION VARCHAR);"
         "CREATE TABLE ZABCDPHONENUMBER (Z_PK INTEGER PRIMARY KEY, ZOWNER INTEGER, ZFULLNUMBER VARCHAR, ZLABEL VARCHAR);"
         "CREATE TABLE ZABCDEMAILADDRESS (Z_PK INTEGER PRIMARY KEY, ZOWNER INTEGER, ZADDRESS VARCHAR, ZLABEL VARCHAR);");
    Insert record(db, "INSERT INTO ZABCDRECORD (Z_PK, ZFIRSTNAME, ZLASTNAME) VALUES (?, ?, ?)");
    Insert phone(db, "INSERT INTO ZABCDPHONENUMBER (ZOWNER, ZFULLNUMBER) VALUES (?, ?)");
    Insert email(db, "INSERT INTO ZABCDEMAILADDRESS (ZOWNER, ZADDRESS) VALUES (?, ?)");
    for (int h = 1; h <= kHandles; ++h) {
      // Multiples of 5 are skipped: 1,000 handles have no record, so 4,000 records are written.
      if (h % 5 == 0) continue;  // not everyone is a contact
      const std::string first = "First" + std::to_string(h);
      sqlite3_bind_int(record.stmt, 1, h);
      sqlite3_bind_text(record.stmt, 2, first.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(record.stmt, 3, "Last", -1, SQLITE_STATIC);
      record.done();
      // Of the 4,000 records, the multiples of 3 (1,333) get an address and the rest (2,667) get a
      // phone number, matching the handle kinds below.
      if (h % 3 == 0) {
        // The capitals differ from the handle "person{h}@example.com", so matching has to ignore
        // case.
        const std::string address = "Person" + std::to_string(h) + "@Example.com";
        sqlite3_bind_int(email.stmt, 1, h);
        sqlite3_bind_text(email.stmt, 2, address.c_str(), -1, SQLITE_TRANSIENT);
        email.done();
      } else {
        const std::string number = std::to_string(1'000'000 + h);
        // For h = 7, number is "1000007", which becomes "(555) 100-0007", while the handle is
        // "+15551000007".
        const std::string typed = "(555) " + number.substr(0, 3) + "-" + number.substr(3);
        sqlite3_bind_int(phone.stmt, 1, h);
        sqlite3_bind_text(phone.stmt, 2, typed.c_str(), -1, SQLITE_TRANSIENT);
        phone.done();
      }
    }
    exec(db, "COMMIT;");
    sqlite3_close(db);
  }

  void generate() {
    generate_address_book();
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    // The BEGIN at the end opens one transaction. It spans every handle, chat and message insert
    // and ends at the COMMIT before the indexes.
    exec(db,
         "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
         "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, country TEXT, "
         "service TEXT NOT NULL, uncanonicalized_id TEXT, person_centric_id TEXT, UNIQUE (id, service));"
         "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, style INTEGER, "
         "state INTEGER, account_id TEXT, properties BLOB, chat_identifier TEXT, service_name TEXT, room_name TEXT, "
         "account_login TEXT, is_archived INTEGER DEFAULT 0, last_addressed_handle TEXT, display_name TEXT, "
         "group_id TEXT, is_filtered INTEGER DEFAULT 0, successful_query INTEGER);"
         "CREATE TABLE chat_handle_join (chat_id INTEGER, handle_id INTEGER, UNIQUE(chat_id, handle_id));"
         "CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER, message_date INTEGER DEFAULT 0, "
         "PRIMARY KEY (chat_id, message_id));"
         "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
         "created_date INTEGER DEFAULT 0, start_date INTEGER DEFAULT 0, filename TEXT, uti TEXT, mime_type TEXT, "
         "transfer_state INTEGER DEFAULT 0, is_outgoing INTEGER DEFAULT 0, user_info BLOB, transfer_name TEXT, "
         "total_bytes INTEGER DEFAULT 0, is_sticker INTEGER DEFAULT 0, hide_attachment INTEGER DEFAULT 0);"
         "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER, "
         "UNIQUE(message_id, attachment_id));"
         "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT, "
         "replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0, subject TEXT, country TEXT, "
         "attributedBody BLOB, version INTEGER DEFAULT 0, type INTEGER DEFAULT 0, service TEXT, account TEXT, "
         "account_guid TEXT, error INTEGER DEFAULT 0, date INTEGER, date_read INTEGER, date_delivered INTEGER, "
         "is_delivered INTEGER DEFAULT 0, is_finished INTEGER DEFAULT 0, is_from_me INTEGER DEFAULT 0, "
         "is_read INTEGER DEFAULT 0, is_sent INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0, "
         "item_type INTEGER DEFAULT 0, other_handle INTEGER DEFAULT 0, group_title TEXT, "
         "associated_message_guid TEXT DEFAULT NULL, associated_message_type INTEGER DEFAULT 0, "
         "is_audio_message INTEGER DEFAULT 0, message_summary_info BLOB, date_edited INTEGER DEFAULT 0, "
         "date_retracted INTEGER DEFAULT 0, thread_originator_guid TEXT, balloon_bundle_id TEXT);"
         "BEGIN;");
    // One generator with a fixed seed serves the whole build. Any change to the order of rng()
    // calls changes the generated data.
    std::mt19937 rng(7);
    {
      Insert handle(db, "INSERT INTO handle (ROWID, id, service) VALUES (?, ?, 'iMessage')");
      for (int h = 1; h <= kHandles; ++h) {
        // Every third handle is an address and the others are "+1555" numbers, mirroring the
        // address book.
        const std::string id = h % 3 == 0 ? "person" + std::to_string(h) + "@example.com"
                                          : "+1555" + std::to_string(1'000'000 + h);
        sqlite3_bind_int(handle.stmt, 1, h);
        sqlite3_bind_text(handle.stmt, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        handle.done();
      }
      Insert chat(db, "INSERT INTO chat (ROWID, guid, style, display_name) VALUES (?, ?, ?, ?)");
      Insert member(db, "INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (?, ?)");
      for (int c = 1; c <= kChats; ++c) {
        const bool group = c > kChats - kGroupChats;
        const std::string guid = "chat" + std::to_string(c);
        sqlite3_bind_int(chat.stmt, 1, c);
        sqlite3_bind_text(chat.stmt, 2, guid.c_str(), -1, SQLITE_TRANSIENT);
        // Groups get style 43 and the display name "Group". One-to-one chats get style 45 and a
        // NULL name.
        sqlite3_bind_int(chat.stmt, 3, group ? 43 : 45);
        if (group) {
          sqlite3_bind_text(chat.stmt, 4, "Group", -1, SQLITE_STATIC);
        } else {
          sqlite3_bind_null(chat.stmt, 4);
        }
        chat.done();
        // Groups draw 3 to 6 random handles. One-to-one chat c has the single member handle c.
        const int members = group ? 3 + static_cast<int>(rng() % 4) : 1;
        for (int m = 0; m < members; ++m) {
          sqlite3_bind_int(member.stmt, 1, c);
          sqlite3_bind_int(member.stmt, 2, group ? 1 + static_cast<int>(rng() % kHandles) : c);
          sqlite3_step(member.stmt);  // a repeated group member is refused by UNIQUE
          sqlite3_reset(member.stmt);
        }
      }
    }
    Insert message(db,
                   "INSERT INTO message (ROWID, guid, text, attributedBody, handle_id, is_from_me, date, service, "
                   "associated_message_type, is_audio_message, date_edited) VALUES (?, ?, ?, ?, ?, ?, ?, 'iMessage', ?, ?, ?)");
    Insert join(db, "INSERT INTO chat_message_join (chat_id, message_id, message_date) VALUES (?, ?, ?)");
    Insert attachment(db,
                      "INSERT INTO attachment (ROWID, guid, filename, mime_type, transfer_name, uti, total_bytes, "
                      "transfer_state) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    Insert attach(db, "INSERT INTO message_attachment_join (message_id, attachment_id) VALUES (?, ?)");
    // Each message adds 1 to 600 seconds to this value, so dates rise strictly with ROWID.
    std::int64_t date = 600'000'000'000'000'000;  // nanoseconds since 2001
    int attachments = 0;
    for (int id = 1; id <= kMessages; ++id) {
      // Every tenth message belongs to the large conversation until it holds its share.
      const int chat = id % 10 == 0 && id / 10 <= kLargeConversation ? 1 : 2 + static_cast<int>(rng() % (kChats - 1));
      const bool from_me = rng() % 2 == 0;
      // About one message in 20 is a tapback: type 2000 to 2005 with no associated guid.
      const bool tapback = rng() % 20 == 0;
      // About 70 % have a NULL text column. The attributedBody blob is bound for every message.
      const bool body_only = rng() % 10 < 7;
      const std::string guid = "5D3F0A2C-0000-4000-8000-" + std::to_string(100'000'000'000LL + id);
      const std::string text = sentence(rng);
      const std::string body = orvale::ingest::testing_blobs::body_blob(text);
      date += 1'000'000'000LL * (1 + static_cast<std::int64_t>(rng() % 600));
      sqlite3_bind_int(message.stmt, 1, id);
      sqlite3_bind_text(message.stmt, 2, guid.c_str(), -1, SQLITE_TRANSIENT);
      if (body_only) {
        sqlite3_bind_null(message.stmt, 3);
      } else {
        sqlite3_bind_text(message.stmt, 3, text.c_str(), -1, SQLITE_TRANSIENT);
      }
      sqlite3_bind_blob(message.stmt, 4, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
      // Messages from the owner have handle 0. Others use the chat's own handle in chats up to
      // 4,900, including handle 1 for chat 1, and a random handle in groups.
      sqlite3_bind_int(message.stmt, 5, from_me ? 0 : (chat <= kChats - kGroupChats ? chat : 1 + static_cast<int>(rng() % kHandles)));
      sqlite3_bind_int(message.stmt, 6, from_me);
      sqlite3_bind_int64(message.stmt, 7, date);
      sqlite3_bind_int(message.stmt, 8, tapback ? 2000 + static_cast<int>(rng() % 6) : 0);
      sqlite3_bind_int(message.stmt, 9, 0);
      // About one in 100 messages gets an edit date one nanosecond after its send date.
      sqlite3_bind_int64(message.stmt, 10, rng() % 100 == 0 ? date + 1 : 0);
      message.done();
      sqlite3_bind_int(join.stmt, 1, chat);
      sqlite3_bind_int(join.stmt, 2, id);
      // message_date repeats the message's date, which feeds the (chat_id, message_date,
      // message_id) index.
      sqlite3_bind_int64(join.stmt, 3, date);
      join.done();
      // Every tenth message of the large conversation (20,000 pictures) and one in 25 of the rest
      // carry a picture; one in eight is a live photo, its video beside it in the same message.
      if (chat == 1 ? id % 100 == 0 : rng() % 25 == 0) {
        // A live photo adds a second attachment row to the same message, so attachment ids
        // outnumber pictured messages.
        const bool live = rng() % 8 == 0;
        for (int part = 0; part < (live ? 2 : 1); ++part) {
          ++attachments;
          // The video reuses its photo's number: if the photo is attachment 41, the video is
          // attachment 42 but named IMG_41.MOV.
          const std::string stem = "IMG_" + std::to_string(attachments - part);
          const std::string name = stem + (part ? ".MOV" : ".HEIC");
          const std::string path = "~/Library/Messages/Attachments/" + name;
          const std::string aguid = "att" + std::to_string(attachments);
          sqlite3_bind_int(attachment.stmt, 1, attachments);
          sqlite3_bind_text(attachment.stmt, 2, aguid.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(attachment.stmt, 3, path.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(attachment.stmt, 4, part ? "video/quicktime" : "image/heic", -1, SQLITE_STATIC);
          sqlite3_bind_text(attachment.stmt, 5, name.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(attachment.stmt, 6, part ? "com.apple.quicktime-movie" : "public.heic", -1, SQLITE_STATIC);
          // Sizes range from 100,000 to 4,099,999 bytes.
          sqlite3_bind_int64(attachment.stmt, 7, 100'000 + static_cast<std::int64_t>(rng() % 4'000'000));
          // About one in ten attachments has transfer state 0 and the rest have 5.
          sqlite3_bind_int(attachment.stmt, 8, rng() % 10 == 0 ? 0 : 5);
          attachment.done();
          sqlite3_bind_int(attach.stmt, 1, id);
          sqlite3_bind_int(attach.stmt, 2, attachments);
          attach.done();
        }
      }
    }
    // The indexes are built after the bulk insert, and ANALYZE then records statistics for the
    // query planner.
    exec(db,
         "COMMIT;"
         "CREATE INDEX chat_message_join_idx_message_id_only ON chat_message_join(message_id);"
         "CREATE INDEX chat_message_join_idx_message_date_id_chat_id ON chat_message_join(chat_id, message_date, message_id);"
         "CREATE INDEX chat_handle_join_idx_handle_id ON chat_handle_join(handle_id);"
         "CREATE INDEX message_attachment_join_idx_message_id ON message_attachment_join(message_id);"
         "CREATE INDEX message_attachment_join_idx_attachment_id ON message_attachment_join(attachment_id);"
         "CREATE INDEX message_idx_handle ON message(handle_id, date);"
         "CREATE INDEX message_idx_handle_id ON message(handle_id);"
         "CREATE INDEX message_idx_date ON message(date);"
         "CREATE INDEX message_idx_associated_message ON message(associated_message_guid);"
         "CREATE INDEX message_idx_is_read ON message(is_read, is_from_me, is_finished);"
         "CREATE INDEX message_idx_thread_originator_guid ON message(thread_originator_guid);"
         "ANALYZE;");
    sqlite3_close(db);
  }

  fs::path folder_;
  fs::path path_;
};

// Function-local static: the database is generated on first use by any benchmark and removed at
// process exit.
const GeneratedDb& generated() {
  static const GeneratedDb db;
  return db;
}

void BM_LoadMessagesIndex(benchmark::State& state) {
  const auto& db = generated();
  for (auto _ : state) {
    // No contact books are given, so this times the index load alone.
    auto source = load_messages_index(db.path(), {}, "US");
    if (!source) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(source);
  }
}
BENCHMARK(BM_LoadMessagesIndex)->Unit(benchmark::kMillisecond);

void BM_LoadMessagesIndexWithContacts(benchmark::State& state) {
  const auto& db = generated();
  for (auto _ : state) {
    // The only difference from the previous benchmark is the address book, so the gap between the
    // two is the cost of contact matching.
    auto source = load_messages_index(db.path(), {db.address_book()}, "US");
    if (!source) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(source);
  }
}
BENCHMARK(BM_LoadMessagesIndexWithContacts)->Unit(benchmark::kMillisecond);

void BM_ReadLargeConversation(benchmark::State& state) {
  const auto& db = generated();
  // The index is loaded once, outside the timed loop, so only the conversation read is measured.
  auto source = load_messages_index(db.path(), {}, "US");
  if (!source) {
    state.SkipWithError("load failed");
    return;
  }
  std::size_t messages = 0;
  for (auto _ : state) {
    // Chat 1 is the 200,000-message conversation.
    auto conversation = read_imessage_conversation(*source, ConversationRef::of_chat(1), {});
    if (!conversation) {
      state.SkipWithError("read failed");
      break;
    }
    messages = conversation->messages.size();
    benchmark::DoNotOptimize(conversation);
  }
  state.counters["messages"] = static_cast<double>(messages);
  // Items are messages, so the rate shown is messages read per second.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * messages));
}
BENCHMARK(BM_ReadLargeConversation)->Unit(benchmark::kMillisecond);

using orvale::bench::reset_peak;
using orvale::bench::status_kib;

// Runs `work` (returning false on failure) once per iteration and reports the peak memory it added.
template <class Work> void measure(benchmark::State& state, Work&& work) {
  const auto& db = generated();
  // Every measured benchmark gets a source with the address book, loaded before the loop and not
  // timed.
  auto source = load_messages_index(db.path(), {db.address_book()}, "US");
  if (!source) {
    state.SkipWithError("load failed");
    return;
  }
  long peak_kib = 0;
  for (auto _ : state) {
    // Called first so the later VmHWM reading can be compared with the VmRSS taken just before the
    // work.
    reset_peak();
    const long before = status_kib("VmRSS");
    if (!work(*source)) {
      state.SkipWithError("read failed");
      break;
    }
    // For example, VmRSS 400,000 KiB before and VmHWM 460,000 KiB after gives 60,000. The largest
    // value over the iterations is kept.
    peak_kib = std::max(peak_kib, status_kib("VmHWM") - before);
  }
  // The memory the call adds; what earlier work freed and the allocator kept is reused unseen.
  state.counters["peak_KiB"] = static_cast<double>(peak_kib);
}

void BM_MessagesDashboard(benchmark::State& state) {
  measure(state, [](const MessagesSource& source) {
    // The 10 is passed as is and is the same in every iteration.
    auto stats = messages_dashboard(source, 10);
    benchmark::DoNotOptimize(stats);
    return stats.has_value();
  });
}
BENCHMARK(BM_MessagesDashboard)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MessagesTopContacts(benchmark::State& state) {
  measure(state, [](const MessagesSource& source) {
    auto top = messages_top_contacts(source, 20, false);
    benchmark::DoNotOptimize(top);
    return top.has_value();
  });
}
BENCHMARK(BM_MessagesTopContacts)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every plain message of the database passes through the word count: items are messages.
void BM_MessagesContactStats(benchmark::State& state) {
  measure(state, [](const MessagesSource& source) {
    auto stats = messages_contact_stats(source);
    benchmark::DoNotOptimize(stats);
    return stats.has_value();
  });
  // The count is fixed at 2,000,000 per iteration, whatever number of messages are actually plain.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMessages);
}
BENCHMARK(BM_MessagesContactStats)->Unit(benchmark::kMillisecond)->Iterations(2);

// The large conversation holds 20,000 pictures, a few of them live photos.
void BM_ReadMediaAttachments(benchmark::State& state) {
  // Captured by reference, so it holds the count from the last successful iteration.
  std::size_t found = 0;
  measure(state, [&](const MessagesSource& source) {
    // The home folder passed names no existing folder.
    auto media = read_media_attachments(source, ConversationRef::of_chat(1), {}, "/nonexistent-home");
    if (media) found = media->size();
    return media.has_value();
  });
  state.counters["attachments"] = static_cast<double>(found);
}
BENCHMARK(BM_ReadMediaAttachments)->Unit(benchmark::kMillisecond);

void BM_MessagesMediaCounts(benchmark::State& state) {
  measure(state, [](const MessagesSource& source) {
    auto counts = messages_media_counts(source, ConversationRef::of_chat(1), {}, "/nonexistent-home");
    benchmark::DoNotOptimize(counts);
    return counts.has_value();
  });
}
BENCHMARK(BM_MessagesMediaCounts)->Unit(benchmark::kMillisecond);

void BM_AttributedBodyText(benchmark::State& state) {
  std::mt19937 rng(3);
  std::vector<std::string> blobs;
  // 4,096 blobs are built before the loop, so only the parsing is timed. Since 4,096 is a power of
  // two, i & 4095 cycles through all of them.
  for (int i = 0; i < 4096; ++i) blobs.push_back(orvale::ingest::testing_blobs::body_blob(sentence(rng)));
  std::size_t i = 0;
  for (auto _ : state) {
    auto text = attributed_body_text(blobs[i++ & 4095]);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AttributedBodyText);

void BM_AudioTranscription(benchmark::State& state) {
  std::mt19937 rng(5);
  std::vector<std::string> blobs;
  // These blobs are built with an empty first argument and the sentence as the second, for the
  // transcription reader.
  for (int i = 0; i < 4096; ++i) blobs.push_back(orvale::ingest::testing_blobs::body_blob("", sentence(rng)));
  std::size_t i = 0;
  for (auto _ : state) {
    auto text = typedstream_audio_transcription(blobs[i++ & 4095]);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AudioTranscription);

}  // namespace
