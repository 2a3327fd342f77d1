/*
 * Checks vacuum_into_copy from the outside, through real files in a temporary folder. A good copy
 * must hold only the rows still live in the source and leave the source's bytes untouched. Each
 * kind of failure must come back as a `Database` error, create no output file and leave an
 * existing target as it was. The copy must be created owner read and write only, whatever the
 * umask allows. Relative names that SQLite could read as URIs must still name the files on disk.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "orvale-ingest/sqlite/snapshot.hpp"
#include "orvale-ingest/testing/sql_fixture.hpp"
#include "orvale-ingest/testing/files.hpp"
#include "orvale-ingest/testing/temp_folder.hpp"

namespace orvale::ingest {
namespace {

using test::file_bytes;
using test::put_file;
using test::query_text;
using test::write_database;
using test::TempFolder;

TEST(VacuumIntoCopy, CopiesTheDatabaseAndLeavesTheSourceAlone) {
  TempFolder tmp;
  // The first row is deleted before the copy, so group_concat over the copy must give only the
  // second row's text; a deleted row carried over would show up in the result.
  write_database(tmp / "chat.db",
          "CREATE TABLE message(id INTEGER PRIMARY KEY, text TEXT);"
          "INSERT INTO message(text) VALUES ('hello'), ('caf\xC3\xA9');"
          "DELETE FROM message WHERE id = 1;");
  // The raw bytes are taken before the copy so that any write to the source file, even a header
  // change, fails the last check.
  const std::string before = file_bytes(tmp / "chat.db");
  ASSERT_EQ(test::outcome(vacuum_into_copy(tmp / "chat.db", tmp / "copy.db")), "ok");
  EXPECT_EQ(query_text(tmp / "copy.db", "SELECT group_concat(text) FROM message"), "caf\xC3\xA9");
  EXPECT_EQ(file_bytes(tmp / "chat.db"), before);
}

TEST(VacuumIntoCopy, FailuresAreDatabaseErrors) {
  TempFolder tmp;
  write_database(tmp / "chat.db", "CREATE TABLE t(x); INSERT INTO t VALUES (1);");
  // Four thousand bytes of one repeated character make a file that SQLite refuses to open as a
  // database.
  put_file(tmp / "garbage.db", std::string(4096, 'x'));
  put_file(tmp / "taken.db", "already here");
  const struct {
    std::string name;
    std::filesystem::path source, target;
  } cases[] = {
      {"missing source", tmp / "none.db", tmp / "out1.db"},
      {"not a database", tmp / "garbage.db", tmp / "out2.db"},
      {"target holds a file", tmp / "chat.db", tmp / "taken.db"},
      {"target folder missing", tmp / "chat.db", tmp / "no" / "out.db"},
      {"source path not UTF-8", tmp / "\xFF.db", tmp / "out3.db"},
  };
  for (const auto& c : cases) {
    const auto copied = vacuum_into_copy(c.source, c.target);
    ASSERT_FALSE(copied) << c.name;
    EXPECT_EQ(copied.error().kind(), IngestError::Kind::Database) << c.name;
  }
  // The failed copy onto an existing file must not have truncated or overwritten it.
  EXPECT_EQ(file_bytes(tmp / "taken.db"), "already here");
  // Only the targets whose folders exist are checked, because the target under a missing folder
  // could never have been created.
  for (const char* name : {"out1.db", "out2.db", "out3.db"})
    EXPECT_FALSE(std::filesystem::exists(tmp / name)) << name << ": a failed copy leaves no file";
}

TEST(VacuumIntoCopy, TheCopyIsReadableByTheUserAlone) {
  TempFolder tmp;
  write_database(tmp / "chat.db", "CREATE TABLE t(x); INSERT INTO t VALUES ('private');");
  ::umask(022);
  // The umask of 022 just set would leave new files readable by group and others, so an exact 0600
  // result shows that the copy sets its own mode.
  ASSERT_EQ(test::outcome(vacuum_into_copy(tmp / "chat.db", tmp / "copy.db")), "ok");
  EXPECT_EQ(std::filesystem::status(tmp / "copy.db").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(query_text(tmp / "copy.db", "SELECT x FROM t"), "private");
}

// A relative file name that reads as a URI must still name that file: as a URI it would open an
// empty in-memory database and "copy" nothing.
TEST(VacuumIntoCopy, FileNamesThatLookLikeUrisStayFileNames) {
  TempFolder tmp;
  // On POSIX, ':' and '?' are ordinary file name characters, so this creates a real file under
  // that name.
  write_database(tmp / "file:data.db?mode=memory", "CREATE TABLE t(x); INSERT INTO t VALUES ('kept');");
  const auto previous = std::filesystem::current_path();
  // The working directory is switched so that both names reach vacuum_into_copy as relative paths.
  std::filesystem::current_path(tmp.path());
  const auto copied = vacuum_into_copy("file:data.db?mode=memory", "file:out.db?mode=memory");
  // The directory is restored before any assertion, so a failed ASSERT cannot leave the process in
  // the temporary folder.
  std::filesystem::current_path(previous);
  ASSERT_EQ(test::outcome(copied), "ok");
  EXPECT_EQ(query_text(tmp / "file:out.db?mode=memory", "SELECT x FROM t"), "kept");
}

}  // namespace
}  // namespace orvale::ingest
