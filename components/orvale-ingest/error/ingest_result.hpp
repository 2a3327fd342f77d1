#pragma once
#include <expected>

#include "orvale-ingest/error/ingest_error.hpp"

namespace orvale::ingest {

// The result of every operation that can fail with an importer error.
template <class T> using IngestResult = std::expected<T, IngestError>;

}  // namespace orvale::ingest
