#pragma once
// Time zones of the system's tz database, and the one rule by which the core turns a wall-clock
// reading into an instant.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/base/utc_second.hpp"

namespace date { class time_zone; }

namespace orvale::ingest {

// A wall-clock reading as seconds since 1970-01-01T00:00:00 of that clock; it names no instant until
// a zone places it.
struct LocalSeconds {
  std::int64_t value = 0;
  auto operator<=>(const LocalSeconds&) const = default;
};

class TimeZone {
 public:
  // UTC itself, without consulting the database.
  static TimeZone utc();
  // A zone that keeps one offset (seconds east of UTC) at every instant.
  static TimeZone fixed(std::string name, std::int32_t offset_seconds);

  // The name it was found under ("Europe/Berlin", "UTC").
  const std::string& name() const noexcept { return name_; }

  // Seconds east of UTC in force at `at`.
  std::int32_t offset_at(UtcSecond at) const;
  LocalSeconds to_local(UtcSecond at) const;

  // The instant of a wall-clock reading. A reading that a daylight-saving change skips is taken with
  // the offset in force before the change (02:30 in a skipped hour lands at 03:30 of the new
  // offset); a reading that occurs twice takes its first occurrence.
  UtcSecond to_utc(LocalSeconds local) const;

 private:
  TimeZone(const date::time_zone* zone, std::int32_t fixed_offset, std::string name)
      : zone_(zone), fixed_offset_(fixed_offset), name_(std::move(name)) {}
  friend std::optional<TimeZone> find_time_zone(std::string_view name);

  const date::time_zone* zone_;  // null for a fixed offset; zones of the database live forever
  std::int32_t fixed_offset_;
  std::string name_;
};

// The zone of that name in the tz database ("Europe/Berlin", links such as "US/Eastern" too); none
// when the database has no such zone or cannot be read.
std::optional<TimeZone> find_time_zone(std::string_view name);

// The database name of the machine's zone: the TZ variable when it names a zone of the database,
// else the zone the system is set to; "UTC" when neither gives a name.
std::string system_time_zone_name();

}  // namespace orvale::ingest
