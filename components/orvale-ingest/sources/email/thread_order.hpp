#pragma once
// The order of the e-mails of a thread, and of the messages made from them.
#include <vector>

#include "orvale-ingest/order/compare.hpp"

namespace orvale::ingest {

// By the parsed date (signed whole seconds), ascending; equal dates keep their order in the import.
// `date_of(e)` gives the date.
template <class T, class DateOf> void sort_by_email_date(std::vector<T>& emails, DateOf&& date_of) {
  order::stable_sort_by_key(emails, date_of);
}

}  // namespace orvale::ingest
