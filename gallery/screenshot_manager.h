#pragma once
// ScreenshotManager: saves the screen as a numbered PNG into a gallery album and tells the
// gallery about it. All static: two events, the counter preference "screenShotNumber" and two
// routines that a component hands to its routine runner (start_routine), which resumes them
// every 0.5 s.
//
// File name: fileName + "_" + counter + "_" + "dd-MM-yy" + ".png".
// Android: written at data folder + "/../../../../DCIM/" + album + "/" + name (the screen
// capture appends the relative path to the data folder), then the host gallery class's
// "scanMedia"(path) is polled every 0.5 s until it answers true.
// Desktop: written as album + "/" + name in the screen capture's folder (the user's Pictures
// folder; DIR/Pictures for --data-dir runs); nothing to register.
//
// The counter and the finished event follow the real write: a save counts, and says it has
// finished, only once its file is there. A write that fails (the capture logs why, once)
// leaves the counter as it was and raises ScreenshotFailedSaving instead, so that whoever
// shows the child a "saved" answer can leave it out. The counter never goes negative: after
// the largest 32-bit number it wraps to 1.

#include <cstdint>
#include <string>

#include "engine/core/routine.h"
#include "engine/io/local_clock.h"
#include "gallery/saver_event.h"

namespace chromble {

class ScreenshotManager {
public:
    static constexpr const char* GalleryClass = "com.fernhollow.androidscreenshot.MainActivity";
    static constexpr float PollSeconds = 0.5f;

    static inline SaverEvent ScreenshotFinishedSaving;  // raised when Save finished (if asked)
    static inline SaverEvent ImageFinishedSaving;       // raised when SaveExisting finished (if asked)
    static inline SaverEvent ScreenshotFailedSaving;    // raised when Save could not write (if asked)

    // The preference "screenShotNumber" of the running world's store; 0 when absent or when
    // no store is running.
    static std::int32_t ScreenShotNumber();
    static void SetScreenShotNumber(std::int32_t value);
    // The number after n: n + 1, or 1 after the largest (and for a stored number below 1).
    static std::int32_t NextNumber(std::int32_t n);

    // Copies its arguments; start it with Component::start_routine.
    static engine::Routine Save(std::string fileName, std::string albumName, bool callback);
    static engine::Routine SaveExisting(std::string filePath, bool callback);

    // "dd-MM-yy" and "yyyy-MM-dd_HH-mm-ss" of a local time.
    static std::string ShortDate(const engine::LocalTime& t);
    static std::string DateTime(const engine::LocalTime& t);
    // fileName + "_" + number + "_" + ShortDate(t) + ".png"
    static std::string FileName(const std::string& fileName, std::int32_t number, const engine::LocalTime& t);

    // Forgets the numbers handed to saves still being written (a fresh World in tests).
    static void ResetStatics();

private:
    // Saves in flight have their numbers before any is counted; the next one must not reuse them.
    static inline std::int32_t last_handed_out_ = 0;
    static inline int in_flight_ = 0;
    friend struct SaveInFlight;
};

}  // namespace chromble
