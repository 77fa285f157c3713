#pragma once
// SaverEvent: a multicast event without arguments. Handlers run in subscription order.
// Subscribing and unsubscribing are safe from any thread: the handler list is immutable and
// replaced whole by a compare-and-exchange loop, so raising reads one snapshot and never
// locks (a handler may subscribe or unsubscribe while the event is being raised).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace chromble {

class SaverEvent {
public:
    using Handler = std::function<void()>;
    using HandlerId = std::uint64_t;  // 0 is never handed out

    SaverEvent() : handlers_(std::make_shared<const List>()) {}

    HandlerId Subscribe(Handler handler);
    // Removes the handler of that id; an unknown id changes nothing.
    void Unsubscribe(HandlerId id);
    // Calls every handler of the list as it is now; with none, nothing happens.
    void Raise() const;
    std::size_t HandlerCount() const { return handlers_.load()->size(); }
    void Clear();

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    using List = std::vector<Entry>;
    template <typename Change> void Replace(Change change);

    std::atomic<std::shared_ptr<const List>> handlers_;
    static inline std::atomic<HandlerId> next_id_{1};
};

}  // namespace chromble
