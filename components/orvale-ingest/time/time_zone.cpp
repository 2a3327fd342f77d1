#include "orvale-ingest/time/time_zone.hpp"

#include <chrono>
#include <cstdlib>
#include <exception>

#include <date/tz.h>

namespace orvale::ingest {

TimeZone TimeZone::utc() { return TimeZone(nullptr, 0, "UTC"); }

TimeZone TimeZone::fixed(std::string name, std::int32_t offset_seconds) {
  return TimeZone(nullptr, offset_seconds, std::move(name));
}

std::int32_t TimeZone::offset_at(UtcSecond at) const {
  if (!zone_) return fixed_offset_;
  const auto info = zone_->get_info(date::sys_seconds{std::chrono::seconds{at}});
  return static_cast<std::int32_t>(info.offset.count());
}

LocalSeconds TimeZone::to_local(UtcSecond at) const { return {at + offset_at(at)}; }

UtcSecond TimeZone::to_utc(LocalSeconds local) const {
  if (!zone_) return local.value - fixed_offset_;
  // `first` is the offset in force before a transition for both a skipped and a repeated reading,
  // and the only offset for any other: exactly the rule above. (`choose::earliest` would put a
  // skipped reading on the transition itself instead.)
  const auto info = zone_->get_info(date::local_seconds{std::chrono::seconds{local.value}});
  return local.value - info.first.offset.count();
}

std::optional<TimeZone> find_time_zone(std::string_view name) {
  if (name.empty()) return std::nullopt;
  try {
    const date::time_zone* zone = date::locate_zone(name);
    return TimeZone(zone, 0, std::string(name));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string system_time_zone_name() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string_view name(tz);
    if (name.front() == ':') name.remove_prefix(1);
    if (find_time_zone(name)) return std::string(name);
  }
  try {
    if (const date::time_zone* zone = date::current_zone()) {
      const std::string name(zone->name());
      if (!name.empty() && find_time_zone(name)) return name;
    }
  } catch (const std::exception&) {
  }
  return "UTC";
}

}  // namespace orvale::ingest
