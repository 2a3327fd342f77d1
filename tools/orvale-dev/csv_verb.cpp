// orvale-dev csv FILE: the rows of a CSV or TSV file (decoded as an imported text file), as a JSON
// array of arrays of cells, header row first.
#include <iostream>

#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/text/csv.hpp"
#include "orvale-ingest/text/document_text.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_csv(Args args) {
  if (args.size() != 1) return usage_error("csv");
  const std::string text = ingest::decode_text_file_bytes(read_file(args[0])).text;
  std::string out;
  ingest::json::Writer w(out);
  w.begin_array();
  for (const ingest::CsvRow& row : ingest::parse_csv_rows(text)) {
    w.element();
    w.begin_array();
    for (const std::string& cell : row) {
      w.element();
      w.string(cell);
    }
    w.end_array();
  }
  w.end_array();
  std::cout << out << '\n';
  return 0;
}

const bool registered = register_verb({"csv", "csv FILE", run_csv});

}  // namespace
}  // namespace orvale::dev
