#pragma once
// The folded key names under which imported records hold their texts and dates. A place earlier in
// a list wins over a later one.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

inline constexpr std::array<std::string_view, 25> kTextKeys{
    "fulltext", "text",    "body",        "content",    "note",    "notes",      "entry",
    "journal",  "journalentry", "dream",  "dreamtext",  "html",    "markdown",   "description",
    "post",     "caption", "comment",     "commenttext", "sharecommentary", "commentary", "message",
    "story",    "reflection", "thoughts", "answer"};

inline constexpr std::array<std::string_view, 27> kDateKeys{
    "fulldate",    "datejournal", "date",        "datetime",   "created",   "createdat",
    "createdon",   "createdtime", "createddate", "creationdate", "creationtime", "creationtimestamp",
    "datecreated", "entrydate",   "journaldate", "timestamp",  "commentcreatetimestamp", "publishedat",
    "published",   "postedat",    "takenat",     "writtenat",  "recordedat", "startdate",
    "day",         "time",        "ts"};

// The place of a folded key in its list, or none.
std::optional<std::size_t> text_key_place(std::string_view folded_key) noexcept;
std::optional<std::size_t> date_key_place(std::string_view folded_key) noexcept;

// The columns of a CSV file whose folded header names a date, by the header's place in the date-key
// list, then by column; the other columns take no part.
std::vector<std::size_t> date_columns_in_order(const std::vector<std::string>& folded_headers);

}  // namespace orvale::ingest
