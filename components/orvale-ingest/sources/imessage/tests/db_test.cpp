/*
 * Tests the read-only SQLite opening that the Messages source builds on. It checks how each way of
 * failing to open maps to an IngestError kind or text, and that a connection cannot change its
 * file. It also checks how column probes and reopening behave on a MessagesSource. The helper
 * open_source wraps a fresh connection with empty handle, name and chat maps, so probes can run
 * without loading an index.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "orvale-ingest/sqlite/open.hpp"
#include "orvale-ingest/sources/imessage/messages_source.hpp"
#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/tests/chat_db_fixture.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Each bad path sets up a different failure: a missing file maps to NotFound, a text file gives
// SQLite's not-a-database message, and a directory maps to Database.
TEST(OpenDbReadOnly, MapsEachOpeningFailure) {
  TempFolder dir;
  // The text is longer than a database header, so SQLite can read a whole header and reject it.
  testing::write_file(dir / "notes.txt", "just some text, long enough to not be a database header at all.....");
  testing::write_file(dir / "empty.db", "");
  fs::create_directories(dir / "folder.db");

  auto missing = open_db_read_only(dir / "missing.db");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind(), IngestError::Kind::NotFound);
  EXPECT_FALSE(fs::exists(dir / "missing.db")) << "opening never creates the file";

  auto text = open_db_read_only(dir / "notes.txt");
  ASSERT_FALSE(text);
  EXPECT_EQ(display_error_text(text.error()), "database error: file is not a database");

  auto folder = open_db_read_only(dir / "folder.db");
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().kind(), IngestError::Kind::Database);

  testing::write_database(dir / "real.db", "CREATE TABLE t(x);");
  // std::string(1, '\0') puts a real NUL into the path; a plain string literal would end there and
  // leave the valid real.db path.
  auto cut = open_db_read_only(fs::path((dir / "real.db").string() + std::string(1, '\0') + "tail"));
  ASSERT_FALSE(cut) << "a path with a NUL names no file, not the file before the NUL";
  EXPECT_EQ(cut.error().kind(), IngestError::Kind::Database);

  // SQLite reads an empty file as an empty database.
  EXPECT_TRUE(open_db_read_only(dir / "empty.db"));
}

// SQLite here reads a name beginning with "file:" as a URI even without the URI flag: a relative
// "file:chat.db?mode=memory" would open an empty in-memory database, not the file the system checked.
TEST(OpenDbReadOnly, ANameThatLooksLikeAUriReadsTheFile) {
  TempFolder dir;
  testing::ChatDb db(dir / "file:chat.db?mode=memory");
  db.handle(1, "+15550001");
  db.chat(7, 45, {1});
  const auto previous = fs::current_path();
  fs::current_path(dir.path());
  auto source = load_messages_index("file:chat.db?mode=memory", {}, "US");
  // Reopening resolves the path a second time, so both the first load and a later reopen must read
  // the file on disk; a failed load is carried forward as the result.
  auto reopened = source ? reopen_messages_source(*source) : std::move(source);
  // The working directory is restored before any ASSERT, since a failed ASSERT returns early and
  // would leave later tests running inside the temp folder.
  fs::current_path(previous);
  ASSERT_TRUE(reopened) << display_error_text(reopened.error());
  EXPECT_EQ(reopened->chats->size(), 1u);
  // The count must match the fixture's handle table; an empty in-memory database has no handle
  // table at all.
  EXPECT_EQ(table_columns(*reopened, "handle")->size(), 5u) << "the real file's tables, not an empty database";
}

TEST(OpenDbReadOnly, AFileTheProcessMayNotReadIsPermissionDenied) {
  // Root ignores file permission bits, so the open would succeed and the test would show nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFolder dir;
  testing::write_database(dir / "locked.db", "CREATE TABLE t(x);");
  // perms::none removes read for the owner too, so the open fails on permission rather than on
  // content.
  fs::permissions(dir / "locked.db", fs::perms::none);
  auto locked = open_db_read_only(dir / "locked.db");
  ASSERT_FALSE(locked);
  EXPECT_EQ(display_error_text(locked.error()), "permission denied reading " + (dir / "locked.db").string());
}

TEST(OpenDbReadOnly, TheConnectionNeverWrites) {
  TempFolder dir;
  testing::write_database(dir / "chat.db", "CREATE TABLE t(x); INSERT INTO t VALUES (1);");
  const auto before = fs::last_write_time(dir / "chat.db");
  auto db = open_db_read_only(dir / "chat.db");
  ASSERT_TRUE(db);
  for (const char* sql : {"INSERT INTO t VALUES (2)", "CREATE TABLE u(y)", "PRAGMA query_only = 0; INSERT INTO t VALUES (3)"}) {
    EXPECT_NE(sqlite3_exec(db->get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // An unchanged modification time shows that no write reached the file, beyond the statements
  // reporting errors.
  EXPECT_EQ(fs::last_write_time(dir / "chat.db"), before);
}

MessagesSource open_source(const fs::path& path) {
  auto db = open_db_read_only(path);
  // EXPECT_TRUE is used because gtest's ASSERT macros can only be used in functions returning
  // void.
  EXPECT_TRUE(db);
  return MessagesSource{std::nullopt, path, std::move(*db), std::make_shared<HandleMap>(), std::make_shared<NameMap>(),
                        std::make_shared<ChatMap>()};
}

TEST(ColumnProbes, AnswerFromTheMessageTable) {
  TempFolder dir;
  testing::write_database(dir / "chat.db", "CREATE TABLE message(ROWID INTEGER PRIMARY KEY, text, date_retracted);");
  const auto source = open_source(dir / "chat.db");
  EXPECT_EQ(column_exists(source, "date_edited"), false);
  EXPECT_EQ(column_exists(source, "date_retracted"), true);
  // Names with quotes must come back false and empty, as they would if read as plain names rather
  // than as SQL.
  EXPECT_EQ(column_exists(source, "x' OR '1'='1"), false);
  EXPECT_EQ(table_columns(source, "message"), (std::vector<std::string>{"ROWID", "text", "date_retracted"}));
  // A table that does not exist yields an empty list, not an error.
  EXPECT_EQ(table_columns(source, "attachment"), std::vector<std::string>{});
  EXPECT_EQ(table_columns(source, "message') UNION SELECT 'x"), std::vector<std::string>{});
}

TEST(ReopenMessagesSource, SharesTheMapsAndOwnsANewConnection) {
  TempFolder dir;
  testing::write_database(dir / "chat.db", "CREATE TABLE message(x);");
  auto source = open_source(dir / "chat.db");
  // A backup is set so the copy can be checked to carry it over.
  source.backup = PhoneBackup{5, "/b", "Phone", false};
  auto copy = reopen_messages_source(source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->handles, source.handles);
  EXPECT_EQ(copy->chats, source.chats);
  EXPECT_EQ(copy->names, source.names);
  EXPECT_EQ(copy->backup, source.backup);
  // The copy opens its own connection, while the maps are the same shared objects.
  EXPECT_NE(copy->connection.get(), source.connection.get());
  // Once the file is removed, reopening fails with NotFound, so reopen opens the path again
  // instead of reusing the old connection.
  fs::remove(dir / "chat.db");
  auto gone = reopen_messages_source(source);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().kind(), IngestError::Kind::NotFound);
}

}  // namespace
}  // namespace orvale::ingest
