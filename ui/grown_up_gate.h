#pragma once
// GrownUpGate: the check in front of everything that leaves the app or is for grown-ups. A
// calm card over a dimmed screen asks a multiplication of two digits ("7 × 8") to be typed on
// ten digit keys; the answer always has two digits, so a child tapping at random gets through
// one time in a hundred, while a grown-up answers in a few seconds. Only digits are read. A
// wrong answer, the cross, the dimmed screen around the card or the back key close it
// quietly; a right one closes it and runs what it guards. Each opening asks a fresh question.
//
// One gate is open at a time, over the UI camera (the object tagged "Camera") of the world,
// drawn and hit above every panel and pop-up. Screens open it with Ask and hand it what to do
// on a pass; nothing of the screen that asked is kept beyond that callback, so a screen that
// goes away while the gate is open must guard its callback (an engine::Ref).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace ui {

class Label;

class GrownUpGate : public engine::Component {
public:
    static constexpr const char* class_name = "GrownUpGate";
    static constexpr const char* tag = "GrownUpGate";
    static void describe(engine::ClassBuilder<GrownUpGate>& c);

    // Opens a gate with a fresh question (closing one that is open); null, running nothing,
    // when the world has no UI camera.
    static GrownUpGate* Ask(engine::World& world, std::function<void()> on_pass);
    // The gate open in the world, or null.
    static GrownUpGate* Open(engine::World& world);
    // Closes the open gate without running anything; false when none was open. The back key's
    // handlers call it first, so the back key closes the gate rather than the screen below.
    static bool CloseOpen(engine::World& world);
    // Questions come from a generator seeded from the system; tests seed it for repeatable runs.
    static void Seed(std::uint32_t seed);

    // Described: a digit key (its object's name is its digit), the cross and the shade.
    void KeyClicked(engine::Object* key);
    void Close();

    int first() const { return first_; }
    int second() const { return second_; }
    int answer() const { return first_ * second_; }
    const std::string& typed() const { return typed_; }

private:
    void Build();
    void ShowQuestion();

    int first_ = 0, second_ = 0;
    std::string typed_;
    std::function<void()> on_pass_;
    Label* question_ = nullptr;
};

}  // namespace ui
