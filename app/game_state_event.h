#pragma once
// GameStateEvent: a multicast event that carries a GameState. Handlers are called in the order
// they subscribed; one may subscribe or unsubscribe while the event is being raised (the change
// counts from the next raise).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/game_state.h"

namespace chromble {

class GameStateEvent {
public:
    using Handler = std::function<void(GameState)>;
    using Subscription = std::uint64_t;

    // Returns the handle unsubscribe takes.
    Subscription subscribe(Handler handler) {
        handlers_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    void unsubscribe(Subscription subscription) {
        std::erase_if(handlers_, [subscription](const auto& h) { return h.first == subscription; });
    }
    void raise(GameState state) const {
        const auto handlers = handlers_;
        for (const auto& h : handlers) h.second(state);
    }
    std::size_t subscriber_count() const { return handlers_.size(); }

private:
    std::vector<std::pair<Subscription, Handler>> handlers_;
    Subscription next_ = 1;
};

}  // namespace chromble
