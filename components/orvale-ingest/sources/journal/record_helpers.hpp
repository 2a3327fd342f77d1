#pragma once
// How a line, a header or a cell of an imported journal or notes file is taken apart.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest {

// Each text with its ASCII letters lowered.
std::vector<std::string> lower_ascii_all(const std::vector<std::string>& texts);

// One line per pair: the label, ": " and the value.
std::vector<std::string> label_value_lines(const std::vector<std::pair<std::string, std::string>>& pairs);

// One "Header: value" line per (column, value) pair, in order; the header cell is trimmed.
std::vector<std::string> csv_labelled_lines(const std::vector<std::string>& headers,
                                            const std::vector<std::pair<std::size_t, std::string>>& values);

// The fields of a Markdown note's front matter (the lines between its two "---" lines): per line
// holding ":", the key before the first ":" trimmed and lowered in ASCII, the rest trimmed; a later
// line with the same key wins.
std::map<std::string, std::string> front_matter_fields(const std::vector<std::string>& lines);

// The records of a JSON Lines text, one per line that is not blank; the first line that does not
// parse fails the whole text.
json::Result<std::vector<json::JsonDocument>> json_lines_records(std::string_view text);

// The stems of the members whose extension is "json" in any case ("Day 1.JSON" gives "Day 1"), so
// that an HTML member beside its JSON data file can be told apart.
std::set<std::string> json_member_stems(const std::vector<std::string>& member_names);

// The first of the candidate columns whose cell, trimmed and flattened when it holds JSON
// (`text_or_embedded_json`), is not blank: its column and that text. A row shorter than a column
// has an empty cell there.
std::optional<std::pair<std::size_t, std::string>> first_text_column(const std::vector<std::string>& row,
                                                                     const std::vector<std::size_t>& candidates);

// The members (path, bytes) whose extension is "md" in any case, each with its bytes decoded as a
// text file, in order; the others are dropped.
std::vector<std::pair<std::string, std::string>> markdown_member_texts(
    const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace orvale::ingest
