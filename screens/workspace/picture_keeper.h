#pragma once
// PictureKeeper: keeps the picture in the workspace — the canvas pixels, the background, the
// paper and every sticker with its place — as the saved state of the picture the app state
// names (a colour-mode picture by category and number, or a draw-mode page).
//
// When the workspace opens, the kept state comes back exactly as it was left; a missing or
// unusable one leaves the blank page. While the child works the state is handed to the
// picture store at most once a second (a delayed call catches the last change of a burst), and
// once more whenever the workspace is hidden or torn down (Home, previous, the back key, the
// final screen's previous, the window closing, the run being stopped). The store writes it off
// the frame; handing it over is one copy of the pixels.
//
// On the canvas object, after its Pigmora, so the canvas is set up when this one is created.
// Scene fields: canvas, panel.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/pigmora.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "pictures/picture_key.h"
#include "pictures/picture_states.h"
#include "screens/workspace/coloring.h"

namespace chromble {

class PictureKeeper : public engine::Component {
public:
    static constexpr const char* class_name = "PictureKeeper";
    static void describe(engine::ClassBuilder<PictureKeeper>& c);

    static constexpr double kSaveInterval = 1.0;  // seconds between saves while painting
    static constexpr int kDrawPage = 1;           // draw mode keeps one page so far

    engine::Ref<Pigmora> canvas;
    engine::Ref<Coloring> panel;

    // Hands the picture over now when anything changed since the last time.
    void SaveNow();
    // The start-over the child confirmed: the kept state goes and the workspace is built again
    // on a blank page, without decorations.
    void StartOver();

    const PictureKey& key() const { return key_; }
    // True when this workspace opened a kept state.
    bool restored() const { return restored_; }
    // The state as it would be handed over now.
    PictureState Snapshot() const;

protected:
    void on_create() override;
    void on_frame() override;
    void on_disable() override;

private:
    // quick: the decorations' signature of the last look stands while the scene and the chosen
    // background and paper stay the same.
    bool Changed(bool quick = false);
    std::uint64_t DecorationSignature() const;
    void Restore(const PictureState& state);
    void NoteSaved();

    PictureKey key_;
    std::shared_ptr<PictureStates> states_;
    std::shared_ptr<const std::vector<std::uint8_t>> overlay_;
    std::uint64_t savedRevision_ = 0;
    std::uint64_t savedSignature_ = 0;
    std::uint64_t signature_ = 0;  // the decorations' at the last look
    std::uint64_t signedRevision_ = 0;
    std::string signedBackground_, signedPaper_;
    double lastSave_ = -1e9;
    bool scheduled_ = false;
    bool restored_ = false;
    bool forgotten_ = false;
};

}  // namespace chromble
