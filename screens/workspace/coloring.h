#pragma once
// Coloring: the colouring workspace panel (state ColoringScene) around the painting canvas.
//
// Its template holds the canvas object, the tool bar and its pop-ups, the decoration layers
// (background behind the canvas, paper multiplied into the painting, stickers above) and the final
// screen. The navigation controller makes a fresh copy each time the workspace is shown, so
// every visit starts on a freshly set-up canvas.
//
// The tools never paint: they set the canvas's fields through the app state. While a tool
// pop-up is open the canvas's MeshCollider is off so pointer rays miss it ("disabled");
// closing the pop-ups (a choice, the cross, or a tap outside them) switches it on again.
//
// Item handlers read the tapped item's number from its object name ("01" ...); a name that is
// not a number is an authoring error, and the handler stops after its click sound.

#include <string>
#include <vector>

#include "app/base_panel.h"
#include "engine/core/class_info.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace chromble {

class Coloring : public BasePanel {
public:
    static constexpr const char* class_name = "Coloring";
    static void describe(engine::ClassBuilder<Coloring>& c);

    engine::Ref<engine::Object> sticker;        // the sticker copy added last (not authored)
    engine::Ref<engine::Object> imageTxt;       // authored; nothing here touches it
    engine::Ref<engine::Object> bgTxt;          // texture widget of the chosen background
    engine::Ref<engine::Object> paperTxt;       // texture widget of the chosen paper
    engine::Ref<engine::Object> stickerTxt;     // the sticker template; copies go under its parent
    std::vector<engine::Ref<engine::Object>> popUpWindows;  // named like the buttons that open them
    engine::Ref<engine::Object> colorsGrid;     // palette grid with a position tween
    engine::Ref<engine::Object> baseGrid;       // the tool bar
    engine::Ref<engine::Object> uiButtonPanel;  // the workspace buttons
    engine::Ref<engine::Object> recentColours;  // the last colours' swatches, hidden by the final screen
    engine::Ref<engine::Object> pigmora;        // the canvas object (Pigmora + MeshCollider)
    engine::Ref<engine::Object> finalPanel;     // the final screen, inactive in the template
    std::vector<engine::Ref<engine::Object>> brushSizes;  // named by size; first child = marker
    std::vector<engine::Ref<engine::Object>> backgrounds;
    std::vector<engine::Ref<engine::Object>> papers;
    std::vector<engine::Ref<engine::Object>> stickers;
    std::vector<engine::Ref<engine::Object>> colors;  // palette items "01" ... "30"
    engine::Ref<engine::Object> stringsBtn;     // hidden by the final screen
    engine::Ref<engine::Object> stickersPanel;  // holds the placed stickers
    std::string chosenBackground = "00", chosenPaper = "00";  // item names; "00" is none (not authored)

    // ---- Tools (pop-ups, palette, brush shapes, sizes, eraser) ------------------------
    // Opens the pop-up named like btn and closes the others, its choice marked; the palette's
    // grid tween plays again from its beginning. The canvas stays disabled until the pop-ups
    // close.
    void ButtonsClicked(engine::Object* btn);
    // Closes every pop-up and enables the canvas. No sound.
    void CrossBtnClicked();
    // The back key with a pop-up open closes the pop-ups (as the cross does) and goes nowhere.
    bool CloseWhatIsOpen() override;
    void ColorClicked(engine::Object* item);
    void BrushClicked(engine::Object* item);
    // Sets the size, marks only that button and closes the pop-up.
    void BrushSizeClicked(engine::Object* brush);
    // Colour 31, the eraser colour, with whatever tool is active.
    void EraserClicked();

    // ---- Decorations and finishing ----------------------------------------------------
    // "Backgrounds/<name>" in bgTxt, "Papers/<name>" in paperTxt; a missing picture leaves the
    // widget empty.
    void BackgroundsClicked(engine::Object* item);
    void PapersClicked(engine::Object* item);
    // One more sticker "Stickers/<name>" at its picture's pixel size, in the page's middle or,
    // when stickers are there already, beside them; the page takes paint again at once.
    void StickersClicked(engine::Object* item);
    // The final screen: tools hidden, painting and stickers frozen, the host told.
    void NextBtnClicked();
    void ShowChartboostAd() {}
    void PrevBtnClicked();
    void FinalPrevBtnClicked();
    void HomeBtnClicked();
    // The child's own pictures (the final screen's button the saved page flies into).
    void MyPicturesBtnClicked();
    void MoreFunBtnClicked();
    void ShareBtnClicked();
    // Wrap-around and centre-on-nearest, with the app's highlight of the centred item, for a
    // scroll list; a UI event handler of the template.
    void EnableGridWrapeMode(engine::Object* grid);

    // ---- Decorations by item number, without sounds or pop-ups (a kept picture coming back)
    void ShowBackground(const std::string& name);
    void ShowPaper(const std::string& name);
    // A sticker copy at a local position of the sticker layer; null when it cannot be made.
    engine::Object* PlaceSticker(const std::string& name, float x, float y);

protected:
    // Both pop-up cameras at orthographic size 1; the decoration and palette lists bound to
    // the catalog. A new workspace is never on the final screen, however the last one was left.
    void on_create() override;

private:
    void EnableCanvas(bool enabled);
};

}  // namespace chromble
