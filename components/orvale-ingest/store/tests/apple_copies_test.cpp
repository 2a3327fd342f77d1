/*
 * Tests the Apple database copy. Each named database is snapshotted into the scratch folder,
 * sealed in fixed-size pieces under apple-<kind>, and described by a sealed manifest. A staging
 * folder named apple-<kind>.new is swapped in only at the end. Fault hooks on the store fail
 * chosen steps to check that a failed copy leaves the earlier copy, its manifest and the scratch
 * folder as they were. Other tests cover manifest parsing, removal, the file modes of snapshots
 * and the sweep of stale snapshots when the store opens.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/store/apple_copies.hpp"
#include "orvale-ingest/testing/sql_fixture.hpp"
#include "store_test_support.hpp"

namespace orvale::ingest {
namespace {

using namespace test;

// Each test gets its own temporary folder. The store lives under sources, snapshots go to scratch,
// and the messages copy is expected under store.folder()/apple-messages.
struct CopyFixture {
  TempFolder tmp;
  EncryptedStore store = make_store(tmp / "sources");
  std::filesystem::path scratch = tmp / "scratch";
  std::filesystem::path copy = store.folder() / "apple-messages";

  std::filesystem::path database(const std::string& name, const std::string& text) {
    const auto path = tmp / name;
    // The text is spliced into the SQL unescaped, so callers pass only plain words without quotes.
    write_database(path, "CREATE TABLE message(text TEXT); INSERT INTO message VALUES ('" + text + "');");
    return path;
  }
  // The snapshot put back together from its sealed pieces.
  std::string reassembled(std::size_t n, std::uint64_t pieces) const {
    std::string bytes;
    for (std::uint64_t p = 0; p < pieces; ++p) {
      const auto piece = read_store_file(store, copy / ("messages-" + std::to_string(n) + "-" + std::to_string(p) + ".bin"));
      if (!piece) return "missing piece";
      bytes += *piece;
    }
    return bytes;
  }
};

TEST(RelativePathRule, Cases) {
  const struct {
    std::string path;
    bool ok;
  } cases[] = {
      {"chat.db", true},
      {"Messages/Archive/chat.db", true},
      {"a\\b\\c.db", true},
      {"a/./b", true},
      {"a//b/", true},
      {"", false},
      {"../chat.db", false},
      {"a/../b", false},
      {"./chat.db", false},
      {".", false},
      {"/abs/chat.db", false},
      {"\\abs", false},
      {"\\\\server\\share\\x", false},
      {"C:\\chat.db", false},
      {"c:chat.db", false},
      {"ab:c", true},
  };
  // The cases pin the rule: backslashes inside a path are accepted, but a leading slash or
  // backslash, a drive prefix such as "c:", a leading "./" or any ".." is refused. "ab:c" is
  // accepted because its colon is not a one-letter drive.
  for (const auto& c : cases) EXPECT_EQ(is_plain_relative_path(c.path), c.ok) << c.path;
}

TEST(AppleCopy, SnapshotsEachDatabaseIntoSealedPiecesWithAManifest) {
  CopyFixture f;
  const auto first = f.database("chat.db", "hello");
  const auto second = f.database("other.db", "second");
  ASSERT_EQ(outcome(copy_apple_database(f.store, AppleCopyKind::messages,
                                        {{"chat.db", first}, {"Archive/other.db", second}}, f.scratch)),
            "ok");
  // Files are numbered by their position in the list, not by name. Here "Archive/other.db" is
  // database 1, with a single piece messages-1-0.bin.
  EXPECT_EQ(names_in(f.copy), (std::set<std::string>{"messages-0-0.bin", "messages-1-0.bin", "messages-manifest.bin"}));
  EXPECT_EQ(names_in(f.scratch), std::set<std::string>{}) << "snapshots are removed";
  EXPECT_FALSE(std::filesystem::exists(f.store.folder() / "apple-messages.new"));
  const auto manifest = read_apple_copy_manifest(f.store, AppleCopyKind::messages);
  ASSERT_TRUE(manifest);
  // The manifest keeps each relative path and its piece count in the order given.
  EXPECT_EQ(manifest->files, (std::vector<CopiedFile>{{"chat.db", 1}, {"Archive/other.db", 1}}));
  EXPECT_GT(manifest->saved_at, 1700000000);
  EXPECT_EQ(apple_copy_saved_at(f.store, AppleCopyKind::messages), manifest->saved_at);
  EXPECT_EQ(apple_copy_saved_at(f.store, AppleCopyKind::contacts), std::nullopt);

  // The pieces of database 1 joined back together form a working SQLite file, which proves the
  // snapshot is byte for byte usable.
  put_file(f.tmp / "restored.db", f.reassembled(1, 1));
  EXPECT_EQ(query_text(f.tmp / "restored.db", "SELECT text FROM message"), "second");
}

TEST(AppleCopy, PiecesAreEightMebibytesAndTheLastMayBeShort) {
  CopyFixture f;
  // 8,388,608 bytes of pages plus one more page: two pieces, the second one page long.
  const auto big = f.tmp / "big.db";
  // Each 3000-byte blob fits on one 4096-byte page, and two blobs cannot share a page. So 2100
  // rows need at least 2100 pages, which is 8,601,600 bytes. That is more than the 2048 pages
  // (8,388,608 bytes) of one piece.
  write_database(big,
          "PRAGMA page_size=4096; CREATE TABLE t(x BLOB);"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 2100) "
          "INSERT INTO t SELECT randomblob(3000) FROM n;");
  ASSERT_TRUE(copy_apple_database(f.store, AppleCopyKind::messages, {{"big.db", big}}, f.scratch));
  const auto manifest = read_apple_copy_manifest(f.store, AppleCopyKind::messages);
  ASSERT_TRUE(manifest);
  ASSERT_EQ(manifest->files.size(), 1u);
  const auto pieces = manifest->files[0].pieces;
  ASSERT_GE(pieces, 2u);
  // Every piece but the last must be exactly one full piece long.
  for (std::uint64_t p = 0; p + 1 < pieces; ++p) {
    EXPECT_EQ(read_store_file(f.store, f.copy / ("messages-0-" + std::to_string(p) + ".bin"))->size(),
              kAppleCopyPieceSize);
  }
  const auto whole = f.reassembled(0, pieces);
  EXPECT_EQ(whole.size() % 4096, 0u);
  // The last piece is not empty, and the whole snapshot is still a whole number of pages.
  EXPECT_GT(whole.size(), (pieces - 1) * kAppleCopyPieceSize);
  put_file(f.tmp / "restored.db", whole);
  EXPECT_EQ(query_text(f.tmp / "restored.db", "SELECT count(*) FROM t"), "2100");
}

TEST(AppleCopyPieces, SizesAtTheBoundary) {
  const std::size_t piece = kAppleCopyPieceSize;
  const struct {
    std::size_t size;
    std::vector<std::size_t> pieces;
  } cases[] = {
      {0, {0}},
      {1, {1}},
      {piece, {piece}},
      {piece + 1, {piece, 1}},
      {2 * piece, {piece, piece}},
  };
  for (const auto& c : cases) {
    TempFolder tmp;
    const auto store = make_store(tmp / "sources");
    std::string bytes(c.size, '\0');
    // Each 4096-byte block starts with its own block number, so pieces joined in the wrong order
    // would not equal the original.
    for (std::size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(i / 4096);
    put_file(tmp / "snapshot.db", bytes);
    // An empty file still gives one empty piece. An exact multiple of the piece size gives no
    // trailing empty piece.
    const auto count = seal_file_in_pieces(store, tmp / "snapshot.db", store.folder(), "messages-0-");
    ASSERT_EQ(count.value(), c.pieces.size()) << c.size;
    std::string joined;
    for (std::size_t p = 0; p < c.pieces.size(); ++p) {
      const auto plain = read_store_file(store, store.folder() / ("messages-0-" + std::to_string(p) + ".bin"));
      ASSERT_TRUE(plain) << c.size;
      EXPECT_EQ(plain->size(), c.pieces[p]) << c.size;
      joined += *plain;
    }
    EXPECT_EQ(joined, bytes) << c.size;
    // Only the pieces are written to the folder, with no temporary or extra files left behind.
    EXPECT_EQ(names_in(store.folder()).size(), c.pieces.size()) << c.size;
  }
}

TEST(AppleCopy, AnEmptyListGivesAManifestOnly) {
  CopyFixture f;
  ASSERT_TRUE(copy_apple_database(f.store, AppleCopyKind::contacts, {}, f.scratch));
  // With no databases, the copy still writes a manifest with an empty file list.
  EXPECT_EQ(names_in(f.store.folder() / "apple-contacts"), std::set<std::string>{"contacts-manifest.bin"});
  EXPECT_EQ(read_apple_copy_manifest(f.store, AppleCopyKind::contacts)->files, std::vector<CopiedFile>{});
}

TEST(AppleCopy, BadPathsAreRefusedBeforeAnythingIsTouched) {
  CopyFixture f;
  const auto db = f.database("chat.db", "x");
  // Each list pairs a good entry with a bad one. The bad path must be caught before the good entry
  // is snapshotted.
  for (const std::string path : {"", "../chat.db", "C:\\chat.db", "/chat.db"}) {
    EXPECT_EQ(outcome(copy_apple_database(f.store, AppleCopyKind::messages, {{"ok.db", db}, {path, db}}, f.scratch)),
              "local store: bad copy path")
        << path;
  }
  // Neither the store folder nor the scratch folder is created when a path is refused.
  EXPECT_FALSE(std::filesystem::exists(f.store.folder()));
  EXPECT_FALSE(std::filesystem::exists(f.scratch));
}

// A second copy that fails before the swap leaves the first copy, and its time, as they were.
TEST(AppleCopy, AFailedSecondCopyKeepsTheFirst) {
  CopyFixture f;
  const auto db = f.database("chat.db", "first");
  ASSERT_TRUE(copy_apple_database(f.store, AppleCopyKind::messages, {{"chat.db", db}}, f.scratch));
  const auto first = read_apple_copy_manifest(f.store, AppleCopyKind::messages);
  ASSERT_TRUE(first);
  const auto first_files = names_in(f.copy);

  // Builds a hook that fails one step with a full-disk error, only for files whose name contains
  // "manifest" or only for the other files.
  const auto fail_when = [](StoreStep failing, bool on_manifest) -> StoreFaultHook {
    return [=](StoreStep step, const std::filesystem::path& path) -> std::error_code {
      const bool manifest = path.filename().string().find("manifest") != std::string::npos;
      if (step == failing && manifest == on_manifest) return std::make_error_code(std::errc::no_space_on_device);
      return {};
    };
  };
  const struct {
    std::string name;
    std::vector<DatabaseToCopy> databases;
    StoreFaultHook hook;
    IngestError::Kind kind;
    bool staging_left;
  } cases[] = {
      {"database missing", {{"chat.db", db}, {"gone.db", f.tmp / "gone.db"}}, {}, IngestError::Kind::Database, false},
      {"piece cannot be written", {{"chat.db", db}}, fail_when(StoreStep::write_temp, false), IngestError::Kind::Store,
       false},
      {"manifest cannot be sealed", {{"chat.db", db}}, fail_when(StoreStep::seal, true), IngestError::Kind::Store, true},
      {"old copy cannot be deleted", {{"chat.db", db}}, fail_when(StoreStep::remove_folder, false),
       IngestError::Kind::Store, true},
  };
  for (const auto& c : cases) {
    f.store.set_fault_hook(c.hook);
    const auto copied = copy_apple_database(f.store, AppleCopyKind::messages, c.databases, f.scratch);
    // The hook is cleared before the checks, so reading the manifest and listing files run without
    // faults.
    f.store.set_fault_hook({});
    ASSERT_FALSE(copied) << c.name;
    EXPECT_EQ(copied.error().kind(), c.kind) << c.name;
    EXPECT_EQ(read_apple_copy_manifest(f.store, AppleCopyKind::messages), first) << c.name;
    EXPECT_EQ(names_in(f.copy), first_files) << c.name;
    EXPECT_EQ(std::filesystem::exists(f.store.folder() / "apple-messages.new"), c.staging_left) << c.name;
    // Whatever the failure, no snapshot is left in the scratch folder.
    EXPECT_EQ(names_in(f.scratch), std::set<std::string>{}) << c.name;
  }
}

TEST(AppleCopy, ASecondCopyReplacesTheFirstWhole) {
  CopyFixture f;
  const auto a = f.database("a.db", "a"), b = f.database("b.db", "b");
  ASSERT_TRUE(copy_apple_database(f.store, AppleCopyKind::messages, {{"a.db", a}, {"b.db", b}}, f.scratch));
  // A staging folder left over from an interrupted run, with a stray file, must neither block the
  // next copy nor leak into it.
  std::filesystem::create_directories(f.store.folder() / "apple-messages.new");  // a leftover of a crash
  put_file(f.store.folder() / "apple-messages.new" / "junk.bin", "x");
  ASSERT_TRUE(copy_apple_database(f.store, AppleCopyKind::messages, {{"b.db", b}}, f.scratch));
  // The second copy replaces the first completely, so messages-1-0.bin from the two-file copy is
  // gone.
  EXPECT_EQ(names_in(f.copy), (std::set<std::string>{"messages-0-0.bin", "messages-manifest.bin"}));
  EXPECT_EQ(read_apple_copy_manifest(f.store, AppleCopyKind::messages)->files, (std::vector<CopiedFile>{{"b.db", 1}}));
}

TEST(AppleCopy, ManifestsThatAreDamagedOrHoldBadPathsReadAsNoCopy) {
  CopyFixture f;
  const auto manifest_file = f.copy / "messages-manifest.bin";
  std::filesystem::create_directories(f.copy);
  const struct {
    std::string plaintext;
    bool readable;
  } cases[] = {
      {R"({"saved_at":5,"files":[["a/b.db",1]]})", true},
      {R"({"saved_at":5,"files":[["../b.db",1]]})", false},
      {R"({"saved_at":5,"files":[["b.db",1,2]]})", false},
      {R"({"saved_at":5})", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(write_store_file(f.store, manifest_file, c.plaintext));
    EXPECT_EQ(apple_copy_saved_at(f.store, AppleCopyKind::messages).has_value(), c.readable) << c.plaintext;
  }
  // Bytes written without sealing fail authentication and also read as no copy.
  put_file(manifest_file, "damaged");
  EXPECT_EQ(apple_copy_saved_at(f.store, AppleCopyKind::messages), std::nullopt);
}

TEST(AppleCopy, RemovingTwiceSucceedsAndLeavesTheOtherKind) {
  CopyFixture f;
  const auto db = f.database("chat.db", "x");
  ASSERT_TRUE(copy_apple_database(f.store, AppleCopyKind::messages, {{"chat.db", db}}, f.scratch));
  ASSERT_TRUE(copy_apple_database(f.store, AppleCopyKind::contacts, {{"chat.db", db}}, f.scratch));
  EXPECT_TRUE(remove_apple_copy(f.store, AppleCopyKind::messages));
  // Removing a copy that is already gone counts as success.
  EXPECT_TRUE(remove_apple_copy(f.store, AppleCopyKind::messages));
  EXPECT_EQ(apple_copy_saved_at(f.store, AppleCopyKind::messages), std::nullopt);
  EXPECT_TRUE(apple_copy_saved_at(f.store, AppleCopyKind::contacts));
}

// The snapshot is the user's whole history in the clear: only the user may read it while it exists.
TEST(AppleCopy, SnapshotsArePrivateToTheUser) {
  CopyFixture f;
  const auto db = f.database("chat.db", "secret");
  std::filesystem::create_directories(f.scratch);
  // The scratch folder starts open to everyone, so the test shows the copy tightens it to the
  // owner.
  std::filesystem::permissions(f.scratch, std::filesystem::perms::all);  // a folder open to everyone
  std::optional<std::filesystem::perms> snapshot_mode;
  f.store.set_fault_hook([&](StoreStep step, const std::filesystem::path&) -> std::error_code {
    // Sealing runs while the snapshot exists, so this hook records the snapshot's mode at that
    // moment. Snapshots are named <kind>-<n>.db in the scratch folder.
    if (step == StoreStep::seal && !snapshot_mode)
      snapshot_mode = std::filesystem::status(f.scratch / "messages-0.db").permissions();
    return {};
  });
  ASSERT_EQ(outcome(copy_apple_database(f.store, AppleCopyKind::messages, {{"chat.db", db}}, f.scratch)), "ok");
  ASSERT_TRUE(snapshot_mode) << "the snapshot existed while it was sealed";
  EXPECT_EQ(*snapshot_mode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::filesystem::status(f.scratch).permissions(), std::filesystem::perms::owner_all);
}

// A run that died mid-copy leaves its snapshot behind; the next opening of the store removes it and
// nothing else.
TEST(AppleCopy, OpeningTheStoreSweepsStaleSnapshots) {
  TempFolder tmp;
  const auto scratch = tmp / "scratch";
  std::filesystem::create_directories(scratch);
  for (const char* name : {"messages-0.db", "contacts-12.db", "messages-.db", "messages-0.db-journal", "notes.db",
                           "messages-1.dbx", "other-0.db"})
    put_file(scratch / name, "left over");
  auto store = open_sources_store(tmp / "sources", test_key(), scratch);
  ASSERT_TRUE(store);
  // Only names of the exact form messages-<digits>.db or contacts-<digits>.db are removed. Names
  // with no digits, a journal suffix, another extension or another prefix stay.
  EXPECT_EQ(names_in(scratch),
            (std::set<std::string>{"messages-.db", "messages-0.db-journal", "notes.db", "messages-1.dbx", "other-0.db"}));
  // A scratch folder that does not exist yet does not stop the store from opening.
  EXPECT_TRUE(open_sources_store(tmp / "sources", test_key(), tmp / "missing")) << "no scratch folder yet";
}

}  // namespace
}  // namespace orvale::ingest
