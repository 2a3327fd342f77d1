#pragma once
// The record codec: every record gets its JSON writer and its readers (from text and from a
// buffered tree) from one field table, `RecordDef<R>`, and every closed vocabulary from its list of
// names, `VocabDef<E>`. No record has a hand-written reader.
#include "orvale-ingest/json/boxed_codecs.hpp"
#include "orvale-ingest/json/codec_protocol.hpp"
#include "orvale-ingest/json/container_codecs.hpp"
#include "orvale-ingest/json/primitive_codecs.hpp"
#include "orvale-ingest/json/record_codec.hpp"
#include "orvale-ingest/json/vocabulary_codec.hpp"
