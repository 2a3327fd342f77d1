/*
 * Tests the source index in a store folder. link_sources seals each source in <key>.bin and a
 * recording in audio-<key>.bin, and it records Link entries (job, report, position) per source key
 * in the sealed index.bin. finish_job either attaches a report to a job's links or drops them,
 * forget_report_links drops a report's links, and any source or recording that no link still needs
 * is deleted. wipe_store removes the folder. The fault hook injects errors, throws or records
 * steps at each StoreStep, which lets the tests check ordering and what is left after a failure.
 */
#include <functional>

#include <gtest/gtest.h>

#include "orvale-ingest/store/reports.hpp"
#include "orvale-ingest/store/saved_sources.hpp"
#include "sources_test_support.hpp"

namespace orvale::ingest {
namespace {

using namespace test;

const std::string kAudio = "recorded voice bytes";
// The recording's key is the SHA-256 hex of its bytes, and the store checks given bytes against
// it.
const std::string kAudioKey = sha256_hex(kAudio);

struct LinksFixture {
  TempFolder tmp;
  EncryptedStore store = make_store(tmp / "sources");
  std::filesystem::path file(const std::string& name) const { return store.folder() / name; }
  // A stored source is named by its key_of value plus .bin, inside the store folder.
  std::filesystem::path source_file(const StoredSource& s) const { return file(key_of(s) + ".bin"); }
  std::filesystem::path audio_file(const std::string& audio_key = kAudioKey) const {
    return file("audio-" + audio_key + ".bin");
  }
  // The set of file names in the folder, used for before-and-after checks.
  std::set<std::string> files() const { return names_in(store.folder()); }
};

// Builds the expected (position, key) pairs from sources, so tests need not spell out keys.
std::vector<LinkedSource> pairs(std::initializer_list<std::pair<std::uint64_t, const StoredSource*>> list) {
  std::vector<LinkedSource> out;
  for (const auto& [position, source] : list) out.emplace_back(position, key_of(*source));
  return out;
}

// This is the key a source gets once its recording is dropped; key_of covers the audio field, so
// it differs from key_of(source).
std::string without_audio_key(const StoredSource& source) {
  StoredSource copy = source;
  std::get<StoredImport>(copy).audio.reset();
  return key_of(copy);
}

TEST(LinkSources, AnEmptyListStillWritesTheIndex) {
  LinksFixture f;
  ASSERT_EQ(outcome(link_sources(f.store, "job", {}, {})), "ok");
  // Even with nothing to link, the index is written as an empty entries map.
  EXPECT_EQ(read_store_file(f.store, f.file("index.bin")), R"({"entries":{}})");
}

TEST(LinkSources, IdenticalSourcesShareOneKeyWithALinkPerPosition) {
  LinksFixture f;
  const auto a = imessage_chat(7);
  ASSERT_TRUE(link_sources(f.store, "job", {a, a}, {}));
  EXPECT_EQ(sources_for_job(f.store, "job").value(), pairs({{0, &a}, {1, &a}}));
  // Both positions share one entry, keyed by the source.
  EXPECT_EQ(load_index(f.store).entries.size(), 1u);
}

TEST(LinkSources, AudioIsKeptOnlyWhenItsBytesAreAtHandAndHashToTheKey) {
  const auto with_audio = imported("talk", kAudioKey);
  const struct {
    std::string name;
    RecordingBytes recordings;
    bool kept;
  } cases[] = {
      {"bytes given", {{kAudioKey, kAudio}}, true},
      {"bytes missing", {}, false},
      {"bytes that hash to another key", {{kAudioKey, "other bytes"}}, false},
  };
  for (const auto& c : cases) {
    LinksFixture f;
    ASSERT_EQ(outcome(link_sources(f.store, "job", {with_audio}, c.recordings)), "ok") << c.name;
    const auto index = load_index(f.store);
    // When the recording is not kept, the source is stored under its audio-less key.
    const std::string key = c.kept ? key_of(with_audio) : without_audio_key(with_audio);
    EXPECT_TRUE(index.entries.contains(key)) << c.name;
    // index.audio maps a source key to its recording only when the recording was kept.
    EXPECT_EQ(index.audio.contains(key), c.kept) << c.name;
    EXPECT_EQ(std::filesystem::exists(f.audio_file()), c.kept) << c.name;
    const auto stored = read_stored_source(f.store, key);
    ASSERT_TRUE(stored) << c.name;
    EXPECT_EQ(std::get<StoredImport>(*stored).audio.has_value(), c.kept) << c.name;
  }
}

TEST(LinkSources, AnAudioKeyThatBreaksTheRuleFailsAndTheIndexStays) {
  LinksFixture f;
  ASSERT_TRUE(link_sources(f.store, "before", {imessage_chat(1)}, {}));
  const std::string index_before = *read_store_file(f.store, f.file("index.bin"));
  std::string upper = kAudioKey;
  upper[0] = 'F';
  // An upper-case hex letter, a path and a 63-character key all break the key rule.
  for (const auto& bad : {upper, std::string("../../etc/passwd"), kAudioKey.substr(1)}) {
    EXPECT_EQ(outcome(link_sources(f.store, "job", {imessage_chat(2), imported("x", bad)}, {{bad, kAudio}})),
              "local store: bad conversation key");
    // The index is saved last, so a failure part-way through leaves it as it was.
    EXPECT_EQ(read_store_file(f.store, f.file("index.bin")), index_before);
  }
  // The source written before the failure stays, linked by nothing.
  EXPECT_TRUE(std::filesystem::exists(f.source_file(imessage_chat(2))));
}

TEST(LinkSources, AFailedWriteEndsTheOperationWithTheIndexUnchanged) {
  LinksFixture f;
  ASSERT_TRUE(link_sources(f.store, "before", {imessage_chat(1)}, {}));
  const Index before = load_index(f.store);
  const auto second = imessage_chat(2);
  const auto failing = f.source_file(second);
  f.store.set_fault_hook([&](StoreStep step, const std::filesystem::path& path) -> std::error_code {
    // The rename fails only for the second source in the list.
    if (step == StoreStep::rename && path == failing) return std::make_error_code(std::errc::no_space_on_device);
    return {};
  });
  EXPECT_EQ(outcome(link_sources(f.store, "job", {imessage_chat(3), second}, {})),
            "local store: No space left on device");
  // Comparing the whole index shows that no link for "job" was recorded.
  EXPECT_EQ(load_index(f.store), before);
}

TEST(LinkSources, ADamagedIndexReadsAsEmptyAndTheOldFilesStay) {
  LinksFixture f;
  const auto old = imessage_chat(1);
  ASSERT_TRUE(link_sources(f.store, "old", {old}, {}));
  // Plain bytes rather than a sealed file, so the index cannot be opened.
  put_file(f.file("index.bin"), "damaged");
  EXPECT_EQ(load_index(f.store), Index{});
  const auto fresh = imessage_chat(2);
  ASSERT_TRUE(link_sources(f.store, "new", {fresh}, {}));
  const auto index = load_index(f.store);
  EXPECT_EQ(index.entries.size(), 1u);
  EXPECT_TRUE(index.entries.contains(key_of(fresh)));
  // Files linked only by the lost index are not cleaned up; they simply stay.
  EXPECT_TRUE(std::filesystem::exists(f.source_file(old)));
}

TEST(LinkSources, DeadFilesAreRepairedWhileTheirBytesAreAtHand) {
  LinksFixture f;
  const auto source = imported("talk", kAudioKey);
  ASSERT_TRUE(link_sources(f.store, "job", {source}, {{kAudioKey, kAudio}}));
  // Both files sealed under a key that is gone (another installation's key).
  const auto foreign = make_store(f.store.folder(), 5);
  ASSERT_TRUE(write_store_file(foreign, f.source_file(source), "stale"));
  ASSERT_TRUE(write_store_file(foreign, f.audio_file(), "stale"));
  // Neither file opens under the store's key, so both are rewritten from the source and the bytes
  // given.
  ASSERT_TRUE(link_sources(f.store, "job", {source}, {{kAudioKey, kAudio}}));
  EXPECT_EQ(read_stored_source(f.store, key_of(source)), source);
  EXPECT_EQ(read_audio_clip(f.store, kAudioKey), kAudio);

  // Without the recording's bytes a dead recording cannot be kept: the source is stored without it.
  ASSERT_TRUE(write_store_file(foreign, f.audio_file(), "stale"));
  // Without its bytes the dead recording cannot be rewritten, so the source is linked under its
  // audio-less key.
  ASSERT_TRUE(link_sources(f.store, "job2", {source}, {}));
  EXPECT_TRUE(load_index(f.store).entries.contains(without_audio_key(source)));
}

TEST(FinishJob, WithAReportMarksTheJobsLinksOnly) {
  LinksFixture f;
  const auto a = imessage_chat(1), b = imessage_chat(2);
  ASSERT_TRUE(link_sources(f.store, "j1", {a, b}, {}));
  ASSERT_TRUE(link_sources(f.store, "j2", {b}, {}));
  // j1 links two sources but is listed only once.
  EXPECT_EQ(pending_job_ids(f.store).value(), (std::vector<std::string>{"j1", "j2"})) << "each job once";
  ASSERT_TRUE(finish_job(f.store, "j1", "r1"));
  EXPECT_EQ(pending_job_ids(f.store).value(), std::vector<std::string>{"j2"});
  EXPECT_EQ(linked_report_ids(f.store).value(), std::vector<std::string>{"r1"});
  EXPECT_EQ(sources_for_report(f.store, "r1").value(), pairs({{0, &a}, {1, &b}}));
  EXPECT_EQ(sources_for_job(f.store, "j2").value(), pairs({{0, &b}}));
  // links_for_report lists the keys linked to r1 at the given position, and position 2 has none.
  EXPECT_EQ(links_for_report(f.store, "r1", 1).value(), std::vector<std::string>{key_of(b)});
  EXPECT_EQ(links_for_report(f.store, "r1", 2).value(), std::vector<std::string>{});
}

TEST(FinishJob, ForAJobWithoutLinksRewritesTheIndexUnchanged) {
  LinksFixture f;
  ASSERT_TRUE(link_sources(f.store, "j1", {imessage_chat(1)}, {}));
  const auto before = *read_store_file(f.store, f.file("index.bin"));
  const auto sealed_before = file_bytes(f.file("index.bin"));
  ASSERT_TRUE(finish_job(f.store, "nobody", "r"));
  EXPECT_EQ(read_store_file(f.store, f.file("index.bin")), before);
  // The plaintext is the same but the sealed bytes differ, so the save happens even when nothing
  // changed.
  EXPECT_NE(file_bytes(f.file("index.bin")), sealed_before) << "written again, under a fresh nonce";
}

TEST(FinishJob, WithoutAReportDropsTheJobsLinksEvenReportedOnes) {
  LinksFixture f;
  const auto only_j1 = imessage_chat(1), shared = imessage_chat(2);
  ASSERT_TRUE(link_sources(f.store, "j1", {only_j1, shared}, {}));
  ASSERT_TRUE(link_sources(f.store, "j2", {shared}, {}));
  ASSERT_TRUE(finish_job(f.store, "j1", "r1"));
  // Without a report, j1's links are dropped whether or not they already carry r1.
  ASSERT_TRUE(finish_job(f.store, "j1", std::nullopt));
  EXPECT_FALSE(std::filesystem::exists(f.source_file(only_j1)));
  // only_j1 lost its last link, so its file was deleted; shared stays because j2 still links it.
  EXPECT_TRUE(std::filesystem::exists(f.source_file(shared)));
  EXPECT_EQ(linked_report_ids(f.store).value(), std::vector<std::string>{});
  EXPECT_EQ(pending_job_ids(f.store).value(), std::vector<std::string>{"j2"});
}

TEST(ForgetReportLinks, LeavesUnreportedLinks) {
  LinksFixture f;
  const auto a = imessage_chat(1);
  ASSERT_TRUE(link_sources(f.store, "j1", {a}, {}));
  ASSERT_TRUE(finish_job(f.store, "j1", "r1"));
  ASSERT_TRUE(link_sources(f.store, "j2", {a}, {}));
  // Only the link carrying r1 goes, so j2's unreported link to the same source stays, and so does
  // the file.
  ASSERT_TRUE(forget_report_links(f.store, "r1"));
  EXPECT_EQ(sources_for_job(f.store, "j2").value(), pairs({{0, &a}}));
  EXPECT_TRUE(std::filesystem::exists(f.source_file(a)));
}

TEST(CleanUp, AFailedDeleteEndsTheOperationAndTheIndexIsNotSaved) {
  LinksFixture f;
  const auto a = imessage_chat(1);
  ASSERT_TRUE(link_sources(f.store, "j1", {a}, {}));
  ASSERT_TRUE(finish_job(f.store, "j1", "r1"));
  const Index before = load_index(f.store);
  f.store.set_fault_hook([](StoreStep step, const std::filesystem::path&) -> std::error_code {
    if (step == StoreStep::remove) return std::make_error_code(std::errc::device_or_resource_busy);
    return {};
  });
  EXPECT_EQ(outcome(forget_report_links(f.store, "r1")), "local store: Device or resource busy");
  // Files are deleted before the index is saved, so a failed delete leaves the old index, which
  // still links a.
  EXPECT_EQ(load_index(f.store), before);
}

// A deletion is durable only once its folder is flushed: every deletion is followed by the flush of
// the folder that held the entry, and a failed flush is the operation's failure.
TEST(Deletions, EachIsFollowedByAFlushOfItsFolder) {
  using Step = std::pair<StoreStep, std::filesystem::path>;
  using Status = std::expected<void, IngestError>;
  const std::string json = write_conversation_json(chat_with("kept"));
  const SavedChat chat = saved_chat_for(json, 100);
  const auto with_audio = imported("talk", kAudioKey);
  const struct {
    std::string name;
    std::function<void(LinksFixture&)> before;
    std::function<Status(LinksFixture&)> remove;
    std::function<std::vector<Step>(const LinksFixture&)> steps;
  } cases[] = {
      {"a store file", [](LinksFixture& f) { ASSERT_TRUE(write_store_file(f.store, f.file("a.bin"), "x")); },
       [](LinksFixture& f) { return remove_store_file(f.store, f.file("a.bin")); },
       [](const LinksFixture& f) -> std::vector<Step> {
         // Each removal is followed by a flush of the folder that held the file.
         return {{StoreStep::remove, f.file("a.bin")}, {StoreStep::sync_folder, f.store.folder()}};
       }},
      {"a report", [](LinksFixture& f) { ASSERT_TRUE(write_report(f.store, "r", "text")); },
       [](LinksFixture& f) { return remove_report(f.store, "r"); },
       [](const LinksFixture& f) -> std::vector<Step> {
         return {{StoreStep::remove, f.file("r.bin")}, {StoreStep::sync_folder, f.store.folder()}};
       }},
      {"a forgotten saved chat", [&](LinksFixture& f) { ASSERT_TRUE(save_whatsapp_import(f.store, chat, json)); },
       [&](LinksFixture& f) { return forget_saved_chat(f.store, chat.id); },
       [&](const LinksFixture& f) -> std::vector<Step> {
         return {{StoreStep::remove, f.file("chat-" + chat.id + ".bin")}, {StoreStep::sync_folder, f.store.folder()}};
       }},
      {"linked material no link keeps",
       [&](LinksFixture& f) { ASSERT_TRUE(link_sources(f.store, "j", {with_audio}, {{kAudioKey, kAudio}})); },
       [](LinksFixture& f) { return finish_job(f.store, "j", std::nullopt); },
       [&](const LinksFixture& f) -> std::vector<Step> {
         // The source goes before its recording, and each removal has its own flush.
         return {{StoreStep::remove, f.source_file(with_audio)},
                 {StoreStep::sync_folder, f.store.folder()},
                 {StoreStep::remove, f.audio_file()},
                 {StoreStep::sync_folder, f.store.folder()}};
       }},
      {"a wiped store", [](LinksFixture& f) { ASSERT_TRUE(write_store_file(f.store, f.file("a.bin"), "x")); },
       [](LinksFixture& f) { return wipe_store(f.store); },
       [](const LinksFixture& f) -> std::vector<Step> {
         // A wipe removes the folder itself, so the flush is of its parent, tmp.
         return {{StoreStep::remove_folder, f.store.folder()}, {StoreStep::sync_folder, f.tmp.path()}};
       }},
  };
  for (const auto& c : cases) {
    LinksFixture f;
    c.before(f);
    std::vector<Step> seen;
    f.store.set_fault_hook([&](StoreStep step, const std::filesystem::path& path) -> std::error_code {
      // Only deletions and flushes are recorded; writes are left out of the comparison.
      if (step == StoreStep::remove || step == StoreStep::remove_folder || step == StoreStep::sync_folder)
        seen.emplace_back(step, path);
      return {};
    });
    EXPECT_EQ(outcome(c.remove(f)), "ok") << c.name;
    EXPECT_EQ(seen, c.steps(f)) << c.name;

    // A fresh fixture, so the failing run starts from the same state.
    LinksFixture failing;
    c.before(failing);
    failing.store.set_fault_hook([](StoreStep step, const std::filesystem::path&) -> std::error_code {
      if (step == StoreStep::sync_folder) return std::make_error_code(std::errc::io_error);
      return {};
    });
    // A failed flush fails the operation even though the deletion itself went through.
    EXPECT_EQ(outcome(c.remove(failing)), "local store: Input/output error") << c.name;
  }
}

TEST(CleanUp, KeysFromTheIndexThatBreakTheRuleNameNoFile) {
  LinksFixture f;
  put_file(f.tmp / "outside.bin", "must stay");
  Index index;
  // Keys that point outside the folder, placed straight into the index through save_index.
  index.entries["../outside"] = {Link{"j", std::nullopt, 0}};
  index.audio["../outside"] = "../outside";
  ASSERT_TRUE(save_index(f.store, index));
  // Dropping the link leaves these keys unlinked, but their names break the key rule, so no file
  // is deleted for them.
  ASSERT_TRUE(finish_job(f.store, "j", std::nullopt));
  EXPECT_EQ(load_index(f.store), Index{});
  EXPECT_EQ(file_bytes(f.tmp / "outside.bin"), "must stay");
}

TEST(Readers, KeysThatBreakTheRuleReadAsAbsent) {
  LinksFixture f;
  const auto a = imported("x", kAudioKey);
  ASSERT_TRUE(link_sources(f.store, "j", {a}, {{kAudioKey, kAudio}}));
  std::string upper = key_of(a);
  upper[0] = 'A';
  EXPECT_EQ(read_stored_source(f.store, upper), std::nullopt);
  // A path is refused as a key, so the read gives nothing.
  EXPECT_EQ(read_stored_source(f.store, "../sources/index"), std::nullopt);
  EXPECT_EQ(read_stored_source(f.store, key_of(a)), a);
  std::string audio_upper = kAudioKey;
  audio_upper[0] = 'A';
  EXPECT_EQ(read_audio_clip(f.store, audio_upper), std::nullopt);
  EXPECT_EQ(read_audio_clip(f.store, kAudioKey), kAudio);
  EXPECT_TRUE(audio_clip_exists(f.store, kAudioKey));
  EXPECT_FALSE(audio_clip_exists(f.store, audio_upper));
  // A well-formed key with no file behind it reports no clip.
  EXPECT_FALSE(audio_clip_exists(f.store, std::string(64, '0')));
}

TEST(SourcesLock, APoisonedLockRefusesEveryLockedOperation) {
  LinksFixture f;
  ASSERT_TRUE(link_sources(f.store, "j", {imessage_chat(1)}, {}));
  // The hook throws while the lock is held, which poisons the lock.
  f.store.set_fault_hook([](StoreStep, const std::filesystem::path&) -> std::error_code { throw std::bad_alloc(); });
  // This call itself reports the throw as a lock error.
  EXPECT_EQ(outcome(link_sources(f.store, "j2", {imessage_chat(2)}, {})), "local store: lock");
  f.store.set_fault_hook({});
  // Clearing the hook does not help: the lock stays poisoned for every locked operation.
  EXPECT_EQ(outcome(pending_job_ids(f.store)), "local store: lock");
  EXPECT_EQ(outcome(sources_for_job(f.store, "j")), "local store: lock");
  EXPECT_EQ(outcome(finish_job(f.store, "j", "r")), "local store: lock");
  EXPECT_EQ(outcome(forget_report_links(f.store, "r")), "local store: lock");
  EXPECT_EQ(outcome(wipe_store(f.store)), "local store: lock");
  EXPECT_EQ(load_index(f.store).entries.size(), 1u) << "readers without the lock keep working";
}

// The whole road of a job's sources, with the folder checked after each step.
TEST(SourcesLifecycle, LinkFinishForgetWipe) {
  LinksFixture f;
  const std::string audio_name = "audio-" + kAudioKey + ".bin";
  const auto talk = imported("talk", kAudioKey);
  const auto chat7 = imessage_chat(7);
  const auto talk_again = imported("talk, second take", kAudioKey);
  const auto key_talk = key_of(talk) + ".bin", key_chat7 = key_of(chat7) + ".bin";
  const auto key_again = key_of(talk_again) + ".bin";

  ASSERT_TRUE(link_sources(f.store, "j1", {talk, chat7}, {{kAudioKey, kAudio}}));
  // One index, two sources and one recording.
  EXPECT_EQ(f.files(), (std::set<std::string>{"index.bin", key_talk, key_chat7, audio_name}));
  std::map<std::string, std::string> sealed;
  for (const auto& name : f.files()) sealed[name] = file_bytes(f.file(name));

  // A repeated link writes no stored source or recording again and adds no second link.
  ASSERT_TRUE(link_sources(f.store, "j1", {talk, chat7}, {{kAudioKey, kAudio}}));
  // The sealed bytes are unchanged, so no file was rewritten; a rewrite would have used a fresh
  // nonce.
  for (const auto& name : {key_talk, key_chat7, audio_name}) EXPECT_EQ(file_bytes(f.file(name)), sealed[name]) << name;
  EXPECT_EQ(sources_for_job(f.store, "j1").value(), pairs({{0, &talk}, {1, &chat7}}));
  // The repeated link at the same position is not added a second time.
  EXPECT_EQ(load_index(f.store).entries.at(key_of(talk)).size(), 1u);

  // Another job naming the same recording stores its own source and shares the recording.
  ASSERT_TRUE(link_sources(f.store, "j2", {talk_again}, {{kAudioKey, kAudio}}));
  EXPECT_EQ(f.files(), (std::set<std::string>{"index.bin", key_talk, key_chat7, key_again, audio_name}));
  // The shared recording file is left untouched.
  EXPECT_EQ(file_bytes(f.file(audio_name)), sealed[audio_name]);

  ASSERT_TRUE(finish_job(f.store, "j1", "r1"));
  ASSERT_TRUE(finish_job(f.store, "j2", "r2"));
  EXPECT_EQ(pending_job_ids(f.store).value(), std::vector<std::string>{});
  EXPECT_EQ(linked_report_ids(f.store).value(), (std::vector<std::string>{"r1", "r2"}));
  // Finishing jobs with reports deletes nothing.
  EXPECT_EQ(f.files(), (std::set<std::string>{"index.bin", key_talk, key_chat7, key_again, audio_name}));

  // The recording stays while another stored source still names it.
  ASSERT_TRUE(forget_report_links(f.store, "r1"));
  // The files for talk and chat7 go with r1's links, but the recording stays because talk_again
  // still names it.
  EXPECT_EQ(f.files(), (std::set<std::string>{"index.bin", key_again, audio_name}));
  EXPECT_EQ(read_audio_clip(f.store, kAudioKey), kAudio);

  ASSERT_TRUE(forget_report_links(f.store, "r2"));
  // With r2's links gone nothing names the recording, so only the empty index remains.
  EXPECT_EQ(f.files(), std::set<std::string>{"index.bin"});
  EXPECT_EQ(load_index(f.store), Index{});

  ASSERT_TRUE(link_sources(f.store, "j3", {chat7}, {}));
  ASSERT_TRUE(wipe_store(f.store));
  EXPECT_FALSE(std::filesystem::exists(f.store.folder()));
  // A missing folder reads as no pending jobs.
  EXPECT_EQ(pending_job_ids(f.store).value(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvale::ingest
