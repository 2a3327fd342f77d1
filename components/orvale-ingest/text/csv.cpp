/*
 * Splits delimited text into rows of cells. The delimiter is picked once from counts on the first
 * line. A single byte loop with one quoted flag then builds each cell and row.
 * choose_csv_delimiter can also be called on its own, so it strips one U+FEFF and cuts at the
 * first line feed itself.
 */
#include "orvale-ingest/text/csv.hpp"

#include <algorithm>

namespace orvale::ingest {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view first_line_of(std::string_view text) noexcept {
  std::string_view line = text.substr(0, text.find('\n'));
  // A carriage return is removed only when a line feed follows it; a text with no line feed comes
  // back whole.
  if (line.size() < text.size() && line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

char choose_csv_delimiter(std::string_view first_line) noexcept {
  if (first_line.starts_with(kByteOrderMark)) first_line.remove_prefix(kByteOrderMark.size());
  first_line = first_line_of(first_line);
  const auto commas = std::count(first_line.begin(), first_line.end(), ',');
  const auto tabs = std::count(first_line.begin(), first_line.end(), '\t');
  const auto semicolons = std::count(first_line.begin(), first_line.end(), ';');
  if (commas >= tabs && commas >= semicolons) return ',';
  return tabs > semicolons ? '\t' : ';';
}

std::vector<CsvRow> parse_csv_rows(std::string_view text) {
  while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const char delimiter = choose_csv_delimiter(first_line_of(text));

  // The delimiter, quotes and line breaks are ASCII, so reading bytes reads characters.
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string cell;
  bool quoted = false;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (i + 1 < n && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = false;  // the next character is read again, unquoted
      }
      continue;
    }
    if (c == '\n') {
      row.push_back(std::move(cell));
      cell.clear();
      rows.push_back(std::move(row));
      row.clear();
    } else if (c == '\r') {
      // dropped outside quotes
    } else if (c == delimiter) {
      row.push_back(std::move(cell));
      cell.clear();
    } else if (c == '"' && cell.empty()) {
      quoted = true;
    } else {
      cell += c;
    }
  }
  // Flushes a last line that has no line feed: "a," gives the cells a and an empty one. A text
  // ending in a line feed leaves both cell and row empty and adds nothing.
  if (!cell.empty() || !row.empty()) {
    row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace orvale::ingest
