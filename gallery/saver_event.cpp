/*
 * Holds an event's handlers as an immutable shared list: a change copies the list, edits the copy
 * and swaps it in, while raising walks the snapshot it loaded.
 */
#include "gallery/saver_event.h"

#include <algorithm>

namespace chromble {

template <typename Change> void SaverEvent::Replace(Change change) {
    std::shared_ptr<const List> seen = handlers_.load();
    for (;;) {
        auto next = std::make_shared<List>(*seen);
        change(*next);
        // A failed exchange reloads seen and the change runs again on a fresh copy, so it must be
        // repeatable; Subscribe therefore copies its handler instead of moving it.
        if (handlers_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

SaverEvent::HandlerId SaverEvent::Subscribe(Handler handler) {
    const HandlerId id = next_id_.fetch_add(1);
    Replace([&](List& list) { list.push_back({id, handler}); });
    return id;
}

void SaverEvent::Unsubscribe(HandlerId id) {
    Replace([id](List& list) {
        auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
        if (it != list.end()) list.erase(it);
    });
}

void SaverEvent::Raise() const {
    // A handler removed during the raise is still called from this snapshot.
    const std::shared_ptr<const List> list = handlers_.load();
    for (const Entry& e : *list)
        if (e.handler) e.handler();
}

void SaverEvent::Clear() { handlers_.store(std::make_shared<const List>()); }

}  // namespace chromble
