#pragma once
// Singleton<T>: the base of components that must exist exactly once while the app runs.
// T derives from Singleton<T> and is reached through T::Instance(), which finds the one
// active T in the running world or makes one on a new object that survives scene loads.
//
// "The running world" is engine::World::current(): the most recent live World still alive.
// The app has one; tests make a fresh one per case and call ResetStatics() between them.

#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace chromble {

template <typename T> class Singleton : public engine::Component {
public:
    // The one T: the one already handed out, else the first active T found (an error line if
    // there are two or more, none destroyed), else a new object "(singleton) <T>" carrying a
    // new T, kept across scene loads.
    // Returns null, with a warning, once a T was destroyed at the end of the run (or with an
    // error when no world is running).
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::log::warning("[Singleton] Instance '", T::class_name,
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        // Re-entrant: creating T runs T's on_create, which may ask for Instance() again.
        std::lock_guard<std::recursive_mutex> lock(_lock);
        if (T* instance = _instance.get()) return instance;

        engine::World* world = engine::World::current();
        if (!world) {
            engine::log::error("[Singleton] No running world to find or create ", T::class_name, " in");
            return nullptr;
        }
        _instance = world->find_first<T>();
        if (world->find_all<T>().size() >= 2) {
            engine::log::error("[Singleton] Something went really wrong  - there should never be more than 1 "
                               "singleton! Reopenning the scene might fix it.");
            return _instance.get();
        }
        if (!_instance) {
            // Named before T is added, so that a nested Instance() from T's creation logs it.
            engine::Object& singleton = world->create_object(std::string("(singleton) ") + T::class_name);
            T& made = singleton.add_component<T>();
            _instance = &made;
            singleton.keep_across_loads();
            engine::log::info("[Singleton] An instance of ", T::class_name, " is needed in the scene, so '",
                              singleton.name(), "' was created to survive scene loads.");
        } else {
            engine::log::info("[Singleton] Using instance already created: ", _instance->object().name());
        }
        return _instance.get();
    }

    // Forgets the instance and clears the quitting flag, for a new World in the same process.
    static void ResetStatics() {
        std::lock_guard<std::recursive_mutex> lock(_lock);
        _instance = nullptr;
        applicationIsQuitting = false;
    }

    static bool IsQuitting() { return applicationIsQuitting; }

protected:
    // Whenever a T is destroyed, the run is taken to be ending.
    void on_destroy() override { applicationIsQuitting = true; }

    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};

}  // namespace chromble
