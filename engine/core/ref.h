#pragma once
// Weak handles to scene objects and components.
//
// Everything a Ref can point at derives from Trackable. A Trackable owns a small shared block
// holding a pointer back to itself; the block is cleared when the Trackable is destroyed, so a
// Ref reads as empty from then on instead of dangling. Objects marked for destruction stay
// reachable through a Ref until the end of the frame, when they are really destroyed.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace engine {

class Trackable {
public:
    struct Block {
        Trackable* target;
    };

    Trackable() : block_(std::make_shared<Block>(Block{this})) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { block_->target = nullptr; }

    const std::shared_ptr<Block>& ref_block() const { return block_; }

private:
    std::shared_ptr<Block> block_;
};

// Original -> copy, filled while a hierarchy is copied; references found in it are redirected.
using RemapTable = std::unordered_map<const Trackable*, Trackable*>;

template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T must be complete here (it derives from Trackable).
    Ref(T* target) : block_(target ? static_cast<const Trackable*>(target)->ref_block() : nullptr) {}
    template <typename U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or null when empty or destroyed.
    T* get() const { return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !empty(); }
    // Usable where T is only declared.
    bool empty() const { return !block_ || !block_->target; }
    void reset() { block_.reset(); }

    // Same target (two empty handles are equal, whatever they once pointed at).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // This handle, or the copy of its target when the target was copied along.
    Ref remapped(const RemapTable& table) const {
        T* target = get();
        if (!target) return *this;
        auto it = table.find(static_cast<const Trackable*>(target));
        if (it == table.end()) return *this;
        return Ref(it->second->ref_block());  // a copy has the same class as its original
    }

private:
    explicit Ref(std::shared_ptr<Trackable::Block> block) : block_(std::move(block)) {}
    std::shared_ptr<Trackable::Block> block_;
};

}  // namespace engine
