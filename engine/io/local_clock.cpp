/*
 * Reads the local date and time, from a settable source if there is one and otherwise from the
 * system.
 */
#include "engine/io/local_clock.h"

#include <ctime>

#include "engine/core/world.h"

namespace engine {

LocalTime LocalClock::now() const { return source_ ? source_() : system_local_time(); }

LocalTime system_local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalTime local_now(const World& world) {
    const LocalClock* clock = world.service<LocalClock>();
    return clock ? clock->now() : system_local_time();
}

}  // namespace engine
