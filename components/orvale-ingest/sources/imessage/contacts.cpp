/*
 * Loads contact names and addresses from a Mac or phone Address Book database into a ContactIndex.
 * read_address_book opens the file read-only and picks a Layout by whether an ABPerson table
 * exists. It reads the record statement into names, then each address statement into addresses.
 * Keys come from record_key, so the same row id in two address books stays distinct. Addresses are
 * normalized with handle_key for the given region.
 */
#include "orvale-ingest/sources/imessage/contacts.hpp"

#include <fmt/format.h>

#include <array>

#include "orvale-ingest/sqlite/open.hpp"
#include "orvale-ingest/text/handle_key.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

struct Layout {
  const char* records;
  std::array<const char*, 2> addresses;  // in this order; an unused slot is null
};

const Layout kMacLayout{
    "SELECT Z_PK, ZFIRSTNAME, ZLASTNAME, ZORGANIZATION FROM ZABCDRECORD ORDER BY Z_PK",
    {"SELECT ZOWNER, ZFULLNUMBER FROM ZABCDPHONENUMBER WHERE ZOWNER IS NOT NULL AND ZFULLNUMBER IS NOT NULL "
     "ORDER BY ZOWNER, Z_PK",
     "SELECT ZOWNER, ZADDRESS FROM ZABCDEMAILADDRESS WHERE ZOWNER IS NOT NULL AND ZADDRESS IS NOT NULL "
     "ORDER BY ZOWNER, Z_PK"}};

// Property 3 holds phone numbers, 4 e-mail addresses; both are addresses alike.
const Layout kPhoneLayout{
    "SELECT ROWID, First, Last, Organization FROM ABPerson ORDER BY ROWID",
    {"SELECT record_id, value FROM ABMultiValue WHERE property IN (3, 4) AND value IS NOT NULL "
     "ORDER BY record_id, UID",
     nullptr}};

// An ABPerson table marks the phone layout. Every other database is read with the Mac layout,
// whose tables are not checked here.
IngestResult<const Layout*> detect_layout(sqlite3* db) {
  auto stmt = sqlite::Statement::prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ABPerson'");
  if (!stmt) return std::unexpected(stmt.error());
  auto found = stmt->step();
  if (!found) return std::unexpected(found.error());
  return *found ? &kPhoneLayout : &kMacLayout;
}

}  // namespace

// Row 42 of the address book at position 1, for example, gives record:1:42.
std::string record_key(std::size_t address_book, std::int64_t row_id) {
  return fmt::format("record:{}:{}", address_book, row_id);
}

std::optional<std::string> contact_display_name(const std::optional<std::string>& first,
                                                const std::optional<std::string>& last,
                                                const std::optional<std::string>& organization) {
  // The joined string always contains the space, so a missing part trims away. Ann alone gives
  // Ann. With both parts absent the name is empty, and the trimmed organization is tried instead.
  const std::string joined = first.value_or("") + " " + last.value_or("");
  if (const auto name = unicode::trim(joined); !name.empty()) return std::string(name);
  if (organization) {
    if (const auto name = unicode::trim(*organization); !name.empty()) return std::string(name);
  }
  return std::nullopt;
}

IngestResult<void> read_address_book(const std::filesystem::path& path, std::size_t position,
                                       std::string_view region, ContactIndex& index) {
  auto db = open_db_read_only(path);
  if (!db) return std::unexpected(db.error());
  auto layout = detect_layout(db->get());
  if (!layout) return std::unexpected(layout.error());

  auto records = sqlite::for_each_row(db->get(), (*layout)->records, [&](const sqlite::Row& row) -> IngestResult<void> {
    auto id = row.integer(0);
    if (!id) return std::unexpected(id.error());
    if (auto name = contact_display_name(row.optional_text(1), row.optional_text(2), row.optional_text(3)))
      index.names.insert_or_assign(record_key(position, *id), std::move(*name));
    return {};
  });
  if (!records) return records;

  for (const char* statement : (*layout)->addresses) {
    // A null slot ends the address statements, so the phone layout runs only its first statement.
    if (statement == nullptr) break;
    auto addresses = sqlite::for_each_row(db->get(), statement, [&](const sqlite::Row& row) -> IngestResult<void> {
      auto owner = row.integer(0);
      if (!owner) return std::unexpected(owner.error());
      const auto address = row.optional_text(1);
      if (!address) return {};
      auto key = handle_key(*address, region);
      // The first record to claim an address keeps it, in statement order. Across calls on the
      // same index, the address book read earliest wins.
      if (!index.addresses.contains(key)) index.addresses.emplace(std::move(key), record_key(position, *owner));
      return {};
    });
    if (!addresses) return addresses;
  }
  return {};
}

}  // namespace orvale::ingest
