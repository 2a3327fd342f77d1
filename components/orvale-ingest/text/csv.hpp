#pragma once
#include <string>
#include <string_view>
#include <vector>

// Rows of CSV and TSV files as exports write them, whatever their delimiter.
namespace orvale::ingest {

using CsvRow = std::vector<std::string>;

// The delimiter of a file by its first line (a leading U+FEFF and the line ending do not count):
// the most frequent of ",", tab and ";"; the comma wins every tie it is in, a tie of tab and ";"
// goes to ";", and a line with none of them gives the comma.
char choose_csv_delimiter(std::string_view first_line) noexcept;

// The rows of a CSV text, header row first. Leading U+FEFF are skipped and the delimiter is chosen
// from the first line. Quoted cells may hold delimiters, line breaks and doubled quotes; a quote
// inside an unquoted cell is an ordinary character; a carriage return outside quotes is dropped.
// Cells are neither trimmed nor unescaped further; a final line feed makes no empty row. Never fails.
std::vector<CsvRow> parse_csv_rows(std::string_view text);

}  // namespace orvale::ingest
