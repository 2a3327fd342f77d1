#pragma once
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/store/encrypted_store.hpp"

namespace orvale::ingest {

// 1 to 128 characters of A-Z, a-z, 0-9, "-" and "_": names that can only ever name a file of the
// reports folder.
bool is_report_name(std::string_view name) noexcept;

// The saved reports, each in `<name>.bin` sealed with the name itself as the associated data. Every
// operation refuses a name that breaks the rule with Store "bad report name".
std::expected<std::optional<std::string>, IngestError> read_report(const EncryptedStore& store, std::string_view name);
std::expected<void, IngestError> write_report(const EncryptedStore& store, std::string_view name, std::string_view text);
std::expected<void, IngestError> remove_report(const EncryptedStore& store, std::string_view name);
// The names of the reports in the folder, ascending by bytes.
std::expected<std::vector<std::string>, IngestError> list_reports(const EncryptedStore& store);

}  // namespace orvale::ingest
