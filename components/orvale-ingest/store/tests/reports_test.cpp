/*
 * Tests the report functions on an encrypted store: checking names, sealing each report under its
 * name, reading back only valid UTF-8, listing the folder and wiping it. Every operation checks
 * the name before going near the folder. Failures come back as IngestError values, which outcome()
 * renders as text. The fault hook makes individual listing reads fail.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/store/reports.hpp"
#include "store_test_support.hpp"

namespace orvale::ingest {
namespace {

using test::file_bytes;
using test::make_store;
using test::outcome;
using test::put_file;
using test::TempFolder;

TEST(ReportName, Rule) {
  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"", false},
      {std::string(128, 'a'), true},
      {std::string(129, 'a'), false},
      {"Report_2024-05", true},
      {"a.b", false},
      {"a b", false},
      {"../x", false},
      {"caf\xC3\xA9", false},
  };
  // The cases bound the rule: empty and 129 bytes fail while 128 passes, and a dot, a space, a
  // slash or bytes above 0x7F are refused.
  for (const auto& c : cases) EXPECT_EQ(is_report_name(c.name), c.ok) << c.name;
}

TEST(Reports, EveryOperationRefusesABadNameBeforeTouchingTheStore) {
  TempFolder tmp;
  const auto store = make_store(tmp / "reports");
  for (const std::string& name : {std::string(), std::string(129, 'a'), std::string("a.b"), std::string("a b"), std::string("../a")}) {
    EXPECT_EQ(outcome(read_report(store, name)), "local store: bad report name") << name;
    EXPECT_EQ(outcome(write_report(store, name, "x")), "local store: bad report name") << name;
    EXPECT_EQ(outcome(remove_report(store, name)), "local store: bad report name") << name;
  }
  // The folder was never created, so none of these calls reached the filesystem.
  EXPECT_FALSE(std::filesystem::exists(store.folder()));
}

TEST(Reports, WriteReadRemove) {
  TempFolder tmp;
  const auto store = make_store(tmp / "reports");
  ASSERT_EQ(outcome(write_report(store, "empty", "")), "ok");
  // An empty report still takes 28 bytes, the 12-byte nonce and a 16-byte tag.
  EXPECT_EQ(file_bytes(store.folder() / "empty.bin").size(), 28u);
  // An empty report reads back as an empty string, distinct from the nullopt of a missing one.
  EXPECT_EQ(read_report(store, "empty").value(), std::optional<std::string>(""));

  ASSERT_TRUE(write_report(store, "r1", "caf\xC3\xA9 report"));
  EXPECT_EQ(read_report(store, "r1").value(), "caf\xC3\xA9 report");
  EXPECT_EQ(read_report(store, "missing").value(), std::nullopt);

  EXPECT_TRUE(remove_report(store, "r1"));
  EXPECT_EQ(read_report(store, "r1").value(), std::nullopt);
  EXPECT_TRUE(remove_report(store, "r1")) << "removing a missing report succeeds";
}

TEST(Reports, TheNameIsTheAssociatedData) {
  TempFolder tmp;
  const auto store = make_store(tmp / "reports");
  ASSERT_TRUE(write_report(store, "a", "text of a"));
  std::filesystem::copy_file(store.folder() / "a.bin", store.folder() / "b.bin");
  // The copy carries a's sealing, and reading it as "b" authenticates under "b", so it reads as
  // absent rather than as an error.
  EXPECT_EQ(read_report(store, "b").value(), std::nullopt);
  // A report is sealed under its name, not its file name: the store-file reader cannot open it.
  EXPECT_EQ(read_store_file(store, store.folder() / "a.bin"), std::nullopt);

  const std::string sealed = file_bytes(store.folder() / "a.bin");
  // 27 bytes is one short of nonce plus tag, too short to be any sealed report.
  put_file(store.folder() / "a.bin", sealed.substr(0, 27));
  EXPECT_EQ(read_report(store, "a").value(), std::nullopt);
  // Flipping the last bit damages the tag, so authentication fails.
  put_file(store.folder() / "a.bin", sealed.substr(0, sealed.size() - 1) + static_cast<char>(sealed.back() ^ 1));
  EXPECT_EQ(read_report(store, "a").value(), std::nullopt);
}

TEST(Reports, TextThatIsNotUtf8ReadsAsAbsent) {
  TempFolder tmp;
  const auto store = make_store(tmp / "reports");
  // The write succeeds because the UTF-8 check happens only on reading.
  ASSERT_TRUE(write_report(store, "bad", "\xFF\xFE"));
  EXPECT_EQ(read_report(store, "bad").value(), std::nullopt);
}

TEST(Reports, ListingKeepsValidBinNamesSortedByBytes) {
  TempFolder tmp;
  const auto store = make_store(tmp / "reports");
  EXPECT_EQ(list_reports(store).value(), std::vector<std::string>{}) << "a missing folder lists nothing";
  ASSERT_TRUE(write_report(store, "a", "1"));
  ASSERT_TRUE(write_report(store, "B", "2"));
  // Each name is dropped: one is not .bin, one has an upper-case extension, one an empty name, one
  // a space, and in one .bin is not at the end.
  for (const char* name : {"c.tmp", "d.BIN", ".bin", "e f.bin", "g.bin.tmp"}) put_file(store.folder() / name, "x");
  // Byte order puts "B" before "a".
  EXPECT_EQ(list_reports(store).value(), (std::vector<std::string>{"B", "a"}));
}

TEST(Reports, ListingAFileInPlaceOfTheFolderIsAStoreError) {
  TempFolder tmp;
  put_file(tmp / "reports", "not a folder");
  const auto store = make_store(tmp / "reports");
  const auto listed = list_reports(store);
  // A file where the folder belongs is an error, not an empty listing.
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error().kind(), IngestError::Kind::Store);
}

// A listing that fails after the first, the second or the last entry is an error, never the names
// read so far.
TEST(Reports, ListingThatFailsPartWayIsAStoreError) {
  TempFolder tmp;
  auto store = make_store(tmp / "reports");
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(write_report(store, name, "1"));
  // failing picks which listing read returns the error: the first, second or third.
  for (int failing = 1; failing <= 3; ++failing) {
    int read = 0;
    store.set_fault_hook([&](StoreStep step, const std::filesystem::path&) -> std::error_code {
      if (step == StoreStep::read_listing && ++read == failing) return std::make_error_code(std::errc::io_error);
      return {};
    });
    EXPECT_EQ(outcome(list_reports(store)), "local store: Input/output error") << failing;
  }
  store.set_fault_hook({});
  // With the hook cleared, the same folder lists all three names.
  EXPECT_EQ(list_reports(store).value(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Reports, WipeEmptiesTheStore) {
  TempFolder tmp;
  const auto store = make_store(tmp / "reports");
  ASSERT_TRUE(write_report(store, "a", "1"));
  ASSERT_TRUE(wipe_store(store));
  // After a wipe the folder is gone, and it lists as empty just as a missing folder does.
  EXPECT_EQ(list_reports(store).value(), std::vector<std::string>{});
  EXPECT_EQ(read_report(store, "a").value(), std::nullopt);
}

}  // namespace
}  // namespace orvale::ingest
