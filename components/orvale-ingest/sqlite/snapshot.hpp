#pragma once
#include <filesystem>

#include "orvale-ingest/error/ingest_result.hpp"

namespace orvale::ingest {

// Writes a compact, consistent copy of the SQLite database at `source` to `target` with
// "VACUUM INTO ?1", the target bound as the parameter. The source, a file the user chose, is opened
// read-only and defensively: its schema is not trusted to run functions or change the file. The
// target must not exist or be empty; a target this call creates is readable by the user alone and
// is removed again when the copy fails. Failures are `Database` errors.
IngestResult<void> vacuum_into_copy(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace orvale::ingest
