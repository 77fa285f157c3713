#pragma once
// The local wall clock (calendar date and time of day in the user's time zone), as a World
// service so that tests can fix the moment. Without the service, local_now() reads the system.
//
//   engine::LocalTime t = engine::local_now(world);   // t.year 2024, t.month 3, t.day 5 ...

#include <functional>

namespace engine {

class World;

struct LocalTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
    bool operator==(const LocalTime&) const = default;
};

class LocalClock {
public:
    // Empty reads the system clock.
    explicit LocalClock(std::function<LocalTime()> source = {}) : source_(std::move(source)) {}
    LocalTime now() const;
    void set_source(std::function<LocalTime()> source) { source_ = std::move(source); }

private:
    std::function<LocalTime()> source_;
};

// The system's local time now.
LocalTime system_local_time();
// The world's LocalClock service, else the system's local time.
LocalTime local_now(const World& world);

}  // namespace engine
