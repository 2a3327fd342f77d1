#pragma once
// The service readers an import runs, as detection's default.
namespace orvale::ingest {

struct ChatDownloadReaders;

// Every service reader that is built.
ChatDownloadReaders service_readers();

}  // namespace orvale::ingest
