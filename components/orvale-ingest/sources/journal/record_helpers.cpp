/*
 * Helpers that split and label the lines, headers, cells and archive members of imported journal
 * and notes files. without_line_ending and extension_lower are shared by several of them. The
 * label builders produce "label: value" lines. json_lines_records parses each non-blank line and
 * stops at the first failure. first_text_column depends on text_or_embedded_json to flatten cells
 * holding JSON.
 */
#include "orvale-ingest/sources/journal/record_helpers.hpp"

#include "orvale-ingest/sources/journal/json_text.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/document_text.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

// Removes one trailing CRLF or LF; a lone '\r' and other trailing whitespace stay.
std::string_view without_line_ending(std::string_view line) {
  if (line.ends_with("\r\n")) {
    line.remove_suffix(2);
  } else if (line.ends_with('\n')) {
    line.remove_suffix(1);
  }
  return line;
}

// The extension of the last path component, lowered; none for a name that only begins with a dot.
std::string extension_lower(std::string_view name) {
  // Both '/' and '\\' count as separators: "notes/a.MD" gives "md", ".md" gives none, and
  // "dir.d/file" gives none because only the last component is checked.
  const std::size_t slash = name.find_last_of("/\\");
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return lower_ascii(last.substr(dot + 1));
}

std::string label_value_line(std::string_view label, std::string_view value) {
  std::string line;
  // The extra 2 is for the ": " separator.
  line.reserve(label.size() + 2 + value.size());
  line.append(label).append(": ").append(value);
  return line;
}

}  // namespace

std::vector<std::string> lower_ascii_all(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const auto& t : texts) out.push_back(lower_ascii(t));
  return out;
}

std::vector<std::string> label_value_lines(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> lines;
  lines.reserve(pairs.size());
  for (const auto& [label, value] : pairs) lines.push_back(label_value_line(label, value));
  return lines;
}

std::vector<std::string> csv_labelled_lines(const std::vector<std::string>& headers,
                                            const std::vector<std::pair<std::size_t, std::string>>& values) {
  std::vector<std::string> lines;
  lines.reserve(values.size());
  for (const auto& [column, value] : values) {
    // A column past the end of the header row gets an empty label, which yields ": value".
    const std::string_view header = column < headers.size() ? unicode::trim(headers[column]) : std::string_view();
    lines.push_back(label_value_line(header, value));
  }
  return lines;
}

std::map<std::string, std::string> front_matter_fields(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> fields;
  for (const auto& raw : lines) {
    const std::string_view line = without_line_ending(raw);
    // Only the first colon splits the line, so "time: 10:30" gives the key "time" and the value
    // "10:30".
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // Keys are only lowered, not folded, so "Created At" and "created_at" stay distinct keys.
    fields.insert_or_assign(lower_ascii(unicode::trim(line.substr(0, colon))),
                            std::string(unicode::trim(line.substr(colon + 1))));
  }
  return fields;
}

json::Result<std::vector<json::JsonDocument>> json_lines_records(std::string_view text) {
  std::vector<json::JsonDocument> records;
  while (!text.empty()) {
    // The slice keeps its '\n', so that without_line_ending can also drop a '\r' just before it.
    const std::size_t end = text.find('\n');
    const std::string_view line =
        without_line_ending(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank lines, including the empty text after a final line feed, are skipped instead of
    // parsed.
    if (unicode::is_blank(line)) continue;
    auto record = json::parse_json_value_text(line);
    // Records parsed before the failing line are discarded along with it.
    if (!record) return std::unexpected(std::move(record.error()));
    records.push_back(std::move(*record));
  }
  return records;
}

std::set<std::string> json_member_stems(const std::vector<std::string>& member_names) {
  std::set<std::string> stems;
  for (const auto& name : member_names) {
    // The stem is cut at the last dot of the whole name, and that dot lies in the last component;
    // any directory part stays, so "a/Day 1.JSON" gives "a/Day 1".
    if (extension_lower(name) == "json") stems.insert(name.substr(0, name.rfind('.')));
  }
  return stems;
}

std::optional<std::pair<std::size_t, std::string>> first_text_column(const std::vector<std::string>& row,
                                                                     const std::vector<std::size_t>& candidates) {
  // Candidates are tried in the order given, not by column number.
  for (const std::size_t column : candidates) {
    // A column past the end of the row is an empty cell and is skipped. Trimming first lets a cell
    // with spaces before '[' still count as JSON.
    const std::string_view cell = column < row.size() ? unicode::trim(row[column]) : std::string_view();
    std::string text = text_or_embedded_json(cell);
    if (!unicode::is_blank(text)) return std::pair(column, std::move(text));
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> markdown_member_texts(
    const std::vector<std::pair<std::string, std::string>>& members) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& [path, bytes] : members) {
    // Only the "md" extension matches, so ".markdown" members are dropped.
    if (extension_lower(path) == "md") texts.emplace_back(path, decode_text_file_bytes(bytes).text);
  }
  return texts;
}

}  // namespace orvale::ingest
