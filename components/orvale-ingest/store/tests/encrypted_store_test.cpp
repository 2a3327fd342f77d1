/*
 * Tests the encrypted store. Each file is written as a 12-byte nonce, then the ciphertext, then a
 * tag, through a temporary file that is renamed over the target. A read that cannot authenticate
 * the file under its own name and the store's key gives nothing. A fault hook is called at each
 * store step (create_folder, seal, write_temp, rename, remove_folder). Through it, tests inject
 * system errors, collect the temporary paths used, or throw to poison the store lock. Operations
 * that take the lock then fail with "local store: lock", while reads and listings go on.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "orvale-ingest/store/encrypted_store.hpp"
#include "orvale-ingest/store/reports.hpp"
#include "store_test_support.hpp"

namespace orvale::ingest {
namespace {

using test::file_bytes;
using test::make_store;
using test::names_in;
using test::outcome;
using test::put_file;
using test::TempFolder;

TEST(OpenStore, KeyMustBeThirtyTwoBytesAndNoFileIsTouched) {
  TempFolder tmp;
  const std::vector<std::uint8_t> short_key(31), good_key(32);
  // The length check happens before the folder is used: a 31-byte key fails, a 32-byte key
  // succeeds, and neither creates the folder.
  const auto bad = open_store(tmp / "s", short_key);
  ASSERT_FALSE(bad);
  EXPECT_EQ(test::error_of(bad.error()), "local store: bad store key");
  EXPECT_TRUE(open_store(tmp / "s", good_key));
  EXPECT_FALSE(std::filesystem::exists(tmp / "s"));
}

TEST(StoreFile, LayoutIsNonceCiphertextTagAndTheFolderComesWithTheFirstWrite) {
  TempFolder tmp;
  const auto store = make_store(tmp / "a" / "sources");
  const auto target = store.folder() / "index.bin";
  // Larger than the piece the writer seals at a time, and not a multiple of it.
  for (const std::string& plaintext : {std::string(), std::string("{}"), std::string((3u << 20) + 5, 'x')}) {
    ASSERT_EQ(outcome(write_store_file(store, target, plaintext)), "ok");
    // Every file is 28 bytes longer than its plaintext: the 12-byte nonce plus 16 more bytes after
    // the ciphertext. An empty plaintext gives a 28-byte file.
    EXPECT_EQ(file_bytes(target).size(), plaintext.size() + 28);
    EXPECT_EQ(read_store_file(store, target), plaintext);
  }
  EXPECT_EQ(names_in(store.folder()), std::set<std::string>{"index.bin"});  // no temporary left
}

TEST(StoreFile, FreshNonceForEveryWrite) {
  TempFolder tmp;
  const auto store = make_store(tmp.path());
  const auto target = tmp / "chats.bin";
  ASSERT_TRUE(write_store_file(store, target, "same"));
  const auto first = file_bytes(target);
  ASSERT_TRUE(write_store_file(store, target, "same"));
  const auto second = file_bytes(target);
  // The first 12 bytes are the nonce, and two writes of the same text must not share it.
  EXPECT_NE(first.substr(0, 12), second.substr(0, 12));
  EXPECT_NE(first, second);
  EXPECT_EQ(read_store_file(store, target), "same");
}

// Every way a file can fail to be what the store wrote under that name and key reads as absent.
TEST(StoreFile, DamagedMovedOrForeignFilesReadAsAbsent) {
  TempFolder tmp;
  const auto store = make_store(tmp.path());
  const auto other_key = make_store(tmp.path(), 2);
  const auto chats = tmp / "chats.bin";
  ASSERT_TRUE(write_store_file(store, chats, "[1,2,3]"));
  const std::string good = file_bytes(chats);
  const auto flipped = [&good](std::size_t at, unsigned mask) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ mask);
    return bytes;
  };

  struct Case {
    std::string name;
    std::string bytes;
    std::string file;
  } cases[] = {
      {"moved to another name", good, "index.bin"},
      {"27 bytes", good.substr(0, 27), "chats.bin"},
      {"last byte cut", good.substr(0, good.size() - 1), "chats.bin"},
      {"empty", "", "chats.bin"},
      {"nonce changed", flipped(0, 1), "chats.bin"},
      {"ciphertext changed", flipped(12, 0x80), "chats.bin"},
      {"tag changed", flipped(good.size() - 1, 1), "chats.bin"},
  };
  for (const auto& c : cases) {
    put_file(tmp / c.file, c.bytes);
    EXPECT_EQ(read_store_file(store, tmp / c.file), std::nullopt) << c.name;
  }
  put_file(chats, good);
  EXPECT_EQ(read_store_file(other_key, chats), std::nullopt) << "sealed under another key";
  EXPECT_EQ(read_store_file(store, tmp / "missing.bin"), std::nullopt);
  // A folder carrying a store file's name also reads as absent instead of failing.
  std::filesystem::create_directory(tmp / "folder.bin");
  EXPECT_EQ(read_store_file(store, tmp / "folder.bin"), std::nullopt);
  EXPECT_EQ(read_store_file(store, chats), "[1,2,3]");
}

TEST(StoreFile, WritesThroughTheTmpNameAndKeepsTheTargetOnFailure) {
  TempFolder tmp;
  auto store = make_store(tmp.path());
  const auto target = tmp / "index.bin";
  ASSERT_TRUE(write_store_file(store, target, "old"));

  std::vector<std::filesystem::path> temporaries;
  store.set_fault_hook([&](StoreStep step, const std::filesystem::path& path) -> std::error_code {
    if (step == StoreStep::write_temp) temporaries.push_back(path);
    return {};
  });
  ASSERT_TRUE(write_store_file(store, target, "new"));
  // The temporary file shares the target's stem with a .tmp extension, so index.bin is written as
  // index.tmp.
  EXPECT_EQ(temporaries, std::vector<std::filesystem::path>{tmp / "index.tmp"});

  struct Case {
    StoreStep step;
    std::string error;
    std::set<std::string> files;
  } cases[] = {
      {StoreStep::create_folder, "local store: Permission denied", {"index.bin"}},
      {StoreStep::seal, "local store: seal", {"index.bin"}},
      {StoreStep::write_temp, "local store: No space left on device", {"index.bin"}},
      // A failed rename leaves the complete temporary file behind; readers never look at it.
      {StoreStep::rename, "local store: Input/output error", {"index.bin", "index.tmp"}},
  };
  for (const auto& c : cases) {
    store.set_fault_hook([&](StoreStep step, const std::filesystem::path&) -> std::error_code {
      if (step != c.step) return {};
      if (step == StoreStep::write_temp) return std::make_error_code(std::errc::no_space_on_device);
      if (step == StoreStep::rename) return std::make_error_code(std::errc::io_error);
      return std::make_error_code(std::errc::permission_denied);
    });
    // Failed system steps report "local store: " followed by the system's message. A failed seal
    // reports the fixed text "seal" whatever error code the hook returns.
    EXPECT_EQ(outcome(write_store_file(store, target, "lost")), c.error);
    // After every failure the target still holds the last good write, "new".
    EXPECT_EQ(read_store_file(store, target), "new");
    EXPECT_EQ(names_in(tmp.path()), c.files);
  }
}

TEST(StoreFile, RealSystemFailureCarriesTheSystemText) {
  TempFolder tmp;
  // A regular file where a parent folder should be makes folder creation fail, so a real system
  // error is produced without a hook.
  put_file(tmp / "plain", "a file where the folder should be");
  const auto store = make_store(tmp / "plain" / "sources");
  const auto written = write_store_file(store, store.folder() / "index.bin", "x");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().kind(), IngestError::Kind::Store);
  EXPECT_TRUE(test::error_of(written.error()).starts_with("local store: ")) << test::error_of(written.error());
  EXPECT_NE(test::error_of(written.error()), "local store: ");
}

TEST(RemoveStoreFile, MissingIsSuccessOtherFailuresAreStoreErrors) {
  TempFolder tmp;
  auto store = make_store(tmp.path());
  ASSERT_TRUE(write_store_file(store, tmp / "a.bin", "x"));
  EXPECT_TRUE(remove_store_file(store, tmp / "a.bin"));
  // A second removal of a file that is already gone still succeeds.
  EXPECT_TRUE(remove_store_file(store, tmp / "a.bin"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "a.bin"));
  store.set_fault_hook([](StoreStep, const std::filesystem::path&) { return std::make_error_code(std::errc::io_error); });
  // The hook's error is reported even though b.bin never existed, so only a truly missing file
  // counts as success.
  EXPECT_EQ(outcome(remove_store_file(store, tmp / "b.bin")), "local store: Input/output error");
}

TEST(WipeStore, RemovesTheFolderAndTheStoreStaysUsable) {
  TempFolder tmp;
  const auto store = make_store(tmp / "reports");
  EXPECT_TRUE(wipe_store(store)) << "a missing folder is success";
  ASSERT_TRUE(write_store_file(store, store.folder() / "a.bin", "x"));
  // A nested folder is removed along with the files.
  std::filesystem::create_directories(store.folder() / "apple-messages");
  EXPECT_TRUE(wipe_store(store));
  EXPECT_FALSE(std::filesystem::exists(store.folder()));
  // After a wipe, the next write creates the folder again.
  ASSERT_TRUE(write_store_file(store, store.folder() / "a.bin", "y"));
  EXPECT_EQ(read_store_file(store, store.folder() / "a.bin"), "y");
}

// An exception escaping a locked section poisons the lock for the rest of the run; an ordinary error
// returned by a locked operation does not.
TEST(StoreLock, OnlyAnUnexpectedFaultPoisons) {
  TempFolder tmp;
  auto store = make_store(tmp.path());
  store.set_fault_hook([](StoreStep step, const std::filesystem::path&) -> std::error_code {
    if (step == StoreStep::rename) return std::make_error_code(std::errc::io_error);
    return {};
  });
  // The rename failure comes back as an ordinary returned error.
  EXPECT_EQ(outcome(write_report(store, "a", "text")), "local store: Input/output error");
  store.set_fault_hook({});
  EXPECT_EQ(outcome(write_report(store, "a", "text")), "ok") << "an ordinary error must not poison";

  store.set_fault_hook([](StoreStep step, const std::filesystem::path&) -> std::error_code {
    if (step == StoreStep::write_temp) throw std::runtime_error("disk driver fault");
    return {};
  });
  // The exception thrown inside the locked write leaves the lock poisoned. Every later locked
  // operation reports "local store: lock", even with the hook removed.
  EXPECT_EQ(outcome(write_report(store, "b", "text")), "local store: lock");
  store.set_fault_hook({});
  EXPECT_EQ(outcome(write_report(store, "b", "text")), "local store: lock");
  EXPECT_EQ(outcome(remove_report(store, "a")), "local store: lock");
  EXPECT_EQ(outcome(wipe_store(store)), "local store: lock");
  // Operations without the lock keep working.
  EXPECT_EQ(read_report(store, "a").value(), "text");
  EXPECT_EQ(list_reports(store).value(), std::vector<std::string>{"a"});
}

TEST(StoreLock, SerialisesWritersAcrossThreads) {
  TempFolder tmp;
  const auto store = make_store(tmp.path());
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // Each thread writes its own length and letter, so whichever write lands last, the report is
      // one whole text of at least 1000 bytes.
      for (int i = 0; i < 20; ++i) ASSERT_TRUE(write_report(store, "shared", std::string(1000 + t, 'a' + t)));
    });
  }
  for (auto& th : threads) th.join();
  const auto text = read_report(store, "shared").value();
  ASSERT_TRUE(text);
  EXPECT_GE(text->size(), 1000u);
  // Only shared.bin remains, with no leftover .tmp file from the concurrent writers.
  EXPECT_EQ(names_in(tmp.path()), std::set<std::string>{"shared.bin"});
}

}  // namespace
}  // namespace orvale::ingest
