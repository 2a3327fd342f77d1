# Calendar arithmetic and time-zone rules over the system's tz database (tzdata).
find_package(date CONFIG REQUIRED)
orvale_module(time DEPS base text LIBS date::date-tz fmt::fmt)
