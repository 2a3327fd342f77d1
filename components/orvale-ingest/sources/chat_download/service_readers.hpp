#pragma once
// The service readers the import runs, as one set for the detection steps.
namespace orvale::ingest {

struct ChatDownloadReaders;

// Every service reader built so far.
ChatDownloadReaders service_readers();

}  // namespace orvale::ingest
