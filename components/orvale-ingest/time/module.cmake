# Calendar arithmetic and time-zone rules over the system's tz database (tzdata).
find_package(date CONFIG REQUIRED)
target_link_libraries(orvale_ingest PUBLIC date::date-tz)
