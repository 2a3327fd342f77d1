/*
 * Tests saving chat imports. Each conversation's JSON is sealed in chat-<id>.bin, where the id
 * must be the digest of those bytes, and its SavedChat entry sits in the sealed list chats.bin.
 * Saving replaces an entry with the same id, and forgetting removes both the entry and the file.
 * Listing sorts newest first and skips entries whose file is gone. Damaged files, or files sealed
 * under another key, are rewritten from the bytes at hand.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/store/saved_sources.hpp"
#include "sources_test_support.hpp"

namespace orvale::ingest {
namespace {

using namespace test;

// Members initialize in declaration order, so tmp exists before store uses it, and each JSON
// exists before the SavedChat built from it.
struct SavedChatsFixture {
  TempFolder tmp;
  EncryptedStore store = make_store(tmp / "sources");
  std::string json_a = write_conversation_json(chat_with("first"));
  std::string json_b = write_conversation_json(chat_with("second"));
  // The import times 100 and 200 make b the newer of the two.
  SavedChat a = saved_chat_for(json_a, 100);
  SavedChat b = saved_chat_for(json_b, 200);
  std::filesystem::path file_of(const SavedChat& c) const { return store.folder() / ("chat-" + c.id + ".bin"); }
};

TEST(SavedChats, SaveListReadForget) {
  SavedChatsFixture f;
  ASSERT_EQ(outcome(save_whatsapp_import(f.store, f.a, f.json_a)), "ok");
  ASSERT_EQ(outcome(save_whatsapp_import(f.store, f.b, f.json_b)), "ok");
  EXPECT_EQ(read_store_file(f.store, f.file_of(f.a)), f.json_a) << "the stored file is exactly the hashed bytes";
  EXPECT_EQ(list_saved_chats(f.store), (std::vector<SavedChat>{f.b, f.a})) << "newest import first";
  EXPECT_EQ(read_saved_chat(f.store, f.a.id), chat_with("first"));

  // Saving the same id again replaces its entry instead of adding one.
  SavedChat again = f.a;
  again.imported_at = 300;
  ASSERT_TRUE(save_whatsapp_import(f.store, again, f.json_a));
  // The stored list now holds the replaced entry last: the old a went and again was appended after
  // b.
  EXPECT_EQ(load_saved_chats(f.store), (std::vector<SavedChat>{f.b, again}));

  ASSERT_EQ(outcome(forget_saved_chat(f.store, f.a.id)), "ok");
  EXPECT_EQ(load_saved_chats(f.store), std::vector<SavedChat>{f.b});
  EXPECT_FALSE(std::filesystem::exists(f.file_of(f.a)));
  EXPECT_EQ(read_saved_chat(f.store, f.a.id), std::nullopt);
  EXPECT_EQ(outcome(forget_saved_chat(f.store, f.a.id)), "ok") << "forgetting an unsaved id succeeds";
}

TEST(SavedChats, EqualImportTimesKeepTheListOrder) {
  SavedChatsFixture f;
  f.b.imported_at = f.a.imported_at;
  ASSERT_TRUE(save_whatsapp_import(f.store, f.a, f.json_a));
  ASSERT_TRUE(save_whatsapp_import(f.store, f.b, f.json_b));
  // Both entries are at 100, so the stored order, a saved first, decides.
  EXPECT_EQ(list_saved_chats(f.store), (std::vector<SavedChat>{f.a, f.b}));
}

TEST(SavedChats, ListingLeavesOutAChatWhoseFileIsGoneWithoutChangingTheList) {
  SavedChatsFixture f;
  ASSERT_TRUE(save_whatsapp_import(f.store, f.a, f.json_a));
  ASSERT_TRUE(save_whatsapp_import(f.store, f.b, f.json_b));
  const std::string chats_before = file_bytes(f.store.folder() / "chats.bin");
  std::filesystem::remove(f.file_of(f.b));
  EXPECT_EQ(list_saved_chats(f.store), std::vector<SavedChat>{f.a});
  // Listing filters in memory only, so chats.bin still holds b's entry, byte for byte.
  EXPECT_EQ(file_bytes(f.store.folder() / "chats.bin"), chats_before);
}

TEST(SavedChats, IdsThatBreakTheKeyRule) {
  SavedChatsFixture f;
  std::string upper = f.a.id;
  upper[0] = 'A';
  upper[1] = 'B';
  // An id with upper-case letters, 63 characters, a path and the empty string all break the key
  // rule, and reading such an id simply gives nothing.
  for (const std::string& id : {upper, std::string(63, 'a'), std::string("../chats"), std::string()}) {
    SavedChat bad = f.a;
    bad.id = id;
    EXPECT_EQ(outcome(save_whatsapp_import(f.store, bad, f.json_a)), "local store: bad conversation key") << id;
    EXPECT_EQ(outcome(forget_saved_chat(f.store, id)), "local store: bad conversation key") << id;
    EXPECT_EQ(read_saved_chat(f.store, id), std::nullopt) << id;
  }
  // An id that is not the digest of the bytes handed over would name the wrong conversation.
  EXPECT_EQ(outcome(save_whatsapp_import(f.store, f.a, f.json_b)), "local store: bad conversation key");
  // None of these calls created the store folder.
  EXPECT_FALSE(std::filesystem::exists(f.store.folder()));
}

TEST(SavedChats, ADeadConversationFileIsRepairedAndAGoodOneNeverRewritten) {
  SavedChatsFixture f;
  ASSERT_TRUE(save_whatsapp_import(f.store, f.a, f.json_a));
  const std::string good = file_bytes(f.file_of(f.a));
  ASSERT_TRUE(save_whatsapp_import(f.store, f.a, f.json_a));
  // The valid file is left alone, so its sealed bytes, nonce included, stay the same.
  EXPECT_EQ(file_bytes(f.file_of(f.a)), good) << "a valid file is not rewritten";

  // Sealed under another key (a key lost and made anew) or damaged: rewritten from the bytes at hand.
  const auto old_key = make_store(f.store.folder(), 9);
  ASSERT_TRUE(write_store_file(old_key, f.file_of(f.a), f.json_a));
  // The file sealed under another key reads as absent, not as an error.
  ASSERT_EQ(read_saved_chat(f.store, f.a.id), std::nullopt);
  // The save finds the file does not open and rewrites it from json_a.
  ASSERT_TRUE(save_whatsapp_import(f.store, f.a, f.json_a));
  EXPECT_EQ(read_saved_chat(f.store, f.a.id), chat_with("first"));
}

TEST(SavedChats, DamagedListReadsAsEmptyAndTheNextSaveReplacesIt) {
  SavedChatsFixture f;
  ASSERT_TRUE(write_store_file(f.store, f.store.folder() / "chats.bin", R"({"not":"a list"})"));
  // A chats.bin that holds no list reads as empty.
  EXPECT_EQ(load_saved_chats(f.store), std::vector<SavedChat>{});
  ASSERT_TRUE(save_whatsapp_import(f.store, f.a, f.json_a));
  EXPECT_EQ(load_saved_chats(f.store), std::vector<SavedChat>{f.a});
}

TEST(SavedChats, AFailedListSaveKeepsTheConversationFile) {
  SavedChatsFixture f;
  ASSERT_TRUE(save_whatsapp_import(f.store, f.a, f.json_a));
  f.store.set_fault_hook([](StoreStep step, const std::filesystem::path& path) -> std::error_code {
    if (step == StoreStep::rename && path.filename() == "chats.bin") return std::make_error_code(std::errc::io_error);
    return {};
  });
  // Forgetting fails at the rename of chats.bin. The chat file still exists afterwards, so the
  // list is saved before the file is deleted, and a failed list save leaves both.
  EXPECT_EQ(outcome(forget_saved_chat(f.store, f.a.id)), "local store: Input/output error");
  f.store.set_fault_hook({});
  EXPECT_TRUE(std::filesystem::exists(f.file_of(f.a)));
  EXPECT_EQ(load_saved_chats(f.store), std::vector<SavedChat>{f.a});
}

}  // namespace
}  // namespace orvale::ingest
