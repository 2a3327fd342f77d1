#pragma once
// Link previews: which links are previewed and how, and the texts made from what was fetched.
#include "orvale-ingest/links/link_target.hpp"
#include "orvale-ingest/links/preview_text.hpp"
