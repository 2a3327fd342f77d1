// orvale-dev imessage-index (DB | --backup FOLDER) [--addressbook DIR] [--region R]: the handles,
// people and chats of a Messages database as JSON.
#include <algorithm>
#include <iostream>
#include <map>

#include "imessage_source_args.hpp"

namespace orvale::dev {

// One handle of the source, copied as is; `person` is the key that index_of groups handles by.
struct IndexedHandle {
  std::int64_t id = 0;
  std::string address;
  std::string person;
};
// Handles that share one person key; `name` is set only when the source's names map holds that
// key, and `handles` lists ids in ascending order because index_of appends them from the id-sorted
// handle list.
struct IndexedPerson {
  std::string key;
  std::optional<std::string> name;
  std::vector<std::int64_t> handles;
};
// One chat of the source with its style, optional display name and member handle ids, copied
// unchanged.
struct IndexedChat {
  std::int64_t id = 0;
  std::int64_t style = 0;
  std::optional<std::string> display_name;
  std::vector<std::int64_t> handle_ids;
};
// The root record printed by imessage-index.
struct Index {
  std::vector<IndexedHandle> handles;
  std::vector<IndexedPerson> people;
  std::vector<IndexedChat> chats;
};

}  // namespace orvale::dev

namespace orvale::ingest::json {
// These definitions give each JSON key the same name as its member, so the printed keys match the
// structs above.
template <> struct RecordDef<dev::IndexedHandle> {
  static constexpr std::string_view expecting = "struct IndexedHandle";
  static constexpr auto fields = std::tuple{field<&dev::IndexedHandle::id>("id"), field<&dev::IndexedHandle::address>("address"),
                                            field<&dev::IndexedHandle::person>("person")};
};
template <> struct RecordDef<dev::IndexedPerson> {
  static constexpr std::string_view expecting = "struct IndexedPerson";
  static constexpr auto fields = std::tuple{field<&dev::IndexedPerson::key>("key"), field<&dev::IndexedPerson::name>("name"),
                                            field<&dev::IndexedPerson::handles>("handles")};
};
template <> struct RecordDef<dev::IndexedChat> {
  static constexpr std::string_view expecting = "struct IndexedChat";
  static constexpr auto fields = std::tuple{field<&dev::IndexedChat::id>("id"), field<&dev::IndexedChat::style>("style"),
                                            field<&dev::IndexedChat::display_name>("display_name"),
                                            field<&dev::IndexedChat::handle_ids>("handle_ids")};
};
template <> struct RecordDef<dev::Index> {
  static constexpr std::string_view expecting = "struct Index";
  static constexpr auto fields = std::tuple{field<&dev::Index::handles>("handles"), field<&dev::Index::people>("people"),
                                            field<&dev::Index::chats>("chats")};
};
}  // namespace orvale::ingest::json

namespace orvale::dev {
namespace {

// Handles come out sorted by id, people in std::map key order, and chats in the source's own
// iteration order. Example: handles 7→"a", 3→"a", 5→"b" sort to 3, 5, 7, giving person "a" with
// handles [3, 7] and "b" with [5].
Index index_of(const ingest::MessagesSource& source) {
  Index index;
  std::map<std::string, IndexedPerson> people;
  for (const auto& [id, handle] : *source.handles) index.handles.push_back({id, handle.address, handle.person});
  // The sort runs before grouping, so each person's handle list is ascending whatever order the
  // source container yields.
  std::sort(index.handles.begin(), index.handles.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  for (const auto& h : index.handles) {
    // operator[] creates the person the first time a key is seen; later handles with the same key
    // only append their id.
    auto& person = people[h.person];
    person.key = h.person;
    person.handles.push_back(h.id);
  }
  // Each person is moved out of the map, which is not read again.
  for (auto& [key, person] : people) {
    if (const auto name = source.names->find(key); name != source.names->end()) person.name = name->second;
    index.people.push_back(std::move(person));
  }
  for (const auto& [id, chat] : *source.chats) index.chats.push_back({id, chat.style, chat.display_name, chat.handle_ids});
  return index;
}

int run_imessage_index(Args args) {
  const auto parsed = parse_messages_args(args);
  // Any positional argument left after the database, or any option other than the shared ones, is
  // a usage error.
  if (!parsed || !parsed->positional.empty() || !parsed->extra.empty()) return usage_error("imessage-index");
  auto source = open_messages(*parsed);
  if (!source) return fail(ingest::display_error_text(source.error()));
  std::cout << ingest::json::to_json(index_of(*source), 2) << '\n';
  return 0;
}

// Registration happens during static initialisation; the flag exists only to make that call.
const bool registered = register_verb(
    {"imessage-index", "imessage-index (DB | --backup FOLDER) [--addressbook DIR] [--region R]", run_imessage_index});

}  // namespace
}  // namespace orvale::dev
