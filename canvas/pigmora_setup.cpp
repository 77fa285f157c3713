// Pigmora's description, creation, first frame and set-up: the canvas size, the quad, the
// texture and the buffers, and the reads of the pictures it paints with.

#include <string>

#include "app/game_manager.h"
#include "canvas/line_walker.h"
#include "canvas/pigmora.h"
#include "canvas/texel_bytes.h"
#include "engine/core/asset_resolver.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/io/asset_loader.h"
#include "engine/render/material.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace chromble {

namespace log = engine::log;
using engine::AssetPtr;
using engine::Material;
using engine::Texture2D;
using engine::Vec2;
using engine::Vec3;

void Pigmora::describe(engine::ClassBuilder<Pigmora>& c) {
    c.field("enableMouse", &Pigmora::enableMouse)
        .field("enableTouch", &Pigmora::enableTouch)
        .field("touchesAsTouches", &Pigmora::touchesAsTouches)
        .field("fillReach", &Pigmora::fillReach)
        .field("fillsWithinLines", &Pigmora::fillsWithinLines)
        .field("smoothBrushEdges", &Pigmora::smoothBrushEdges)
        .field("shapeSpacing", &Pigmora::shapeSpacing)
        .field("paintLayerMask", &Pigmora::paintLayerMask)
        .field("createCanvasMesh", &Pigmora::createCanvasMesh)
        .field("connectBrushStokes", &Pigmora::connectBrushStokes)
        .field("paintColor", &Pigmora::paintColor)
        .field("resolutionScaler", &Pigmora::resolutionScaler)
        .field("brushSize", &Pigmora::brushSize)
        .field("brushSizeMin", &Pigmora::brushSizeMin)
        .field("brushSizeMax", &Pigmora::brushSizeMax)
        .field("useAdditiveColors", &Pigmora::useAdditiveColors)
        .field("brushAlphaStrength", &Pigmora::brushAlphaStrength)
        .field("drawMode", &Pigmora::drawMode, std::span<const engine::EnumName<DrawMode>>(kDrawModeNames))
        .field("useLockArea", &Pigmora::useLockArea)
        .field("useMaskLayerOnly", &Pigmora::useMaskLayerOnly)
        .field("useMaskLayerAndPixels", &Pigmora::useMaskLayerAndPixels)
        .field("useThreshold", &Pigmora::useThreshold)
        .field("paintThreshold", &Pigmora::paintThreshold)
        .field("canDrawOnBlack", &Pigmora::canDrawOnBlack)
        .field("canvasSizeAdjust", &Pigmora::canvasSizeAdjust)
        .field("targetTexture", &Pigmora::targetTexture)
        .field("filterMode", &Pigmora::filterMode,
               {{"Point", engine::FilterMode::Point},
                {"Bilinear", engine::FilterMode::Bilinear},
                {"Trilinear", engine::FilterMode::Trilinear}})
        .field("clearColor", &Pigmora::clearColor)
        .field("useMaskImage", &Pigmora::useMaskImage)
        .field("maskTex", &Pigmora::maskTex)
        .field("useCustomBrushes", &Pigmora::useCustomBrushes)
        .field("customBrushes", &Pigmora::customBrushes)
        .field("useCustomBrushAlpha", &Pigmora::useCustomBrushAlpha)
        .field("selectedBrush", &Pigmora::selectedBrush)
        .field("customPatterns", &Pigmora::customPatterns)
        .field("selectedPattern", &Pigmora::selectedPattern)
        .field("undoEnabled", &Pigmora::undoEnabled)
        .field("undoSteps", &Pigmora::undoSteps)
        .field("textureNeedsUpdate", &Pigmora::textureNeedsUpdate)
        .field("useNewUI", &Pigmora::useNewUI)
        .field("hintTexture", &Pigmora::hintTexture)
        .field("nailTexture", &Pigmora::nailTexture)
        // The read-backs return textures, which a by-name call would drop, so they are left out.
        .method("ChangeNailTexture", &Pigmora::ChangeNailTexture)
        .method("ReadCurrentCustomBrush", &Pigmora::ReadCurrentCustomBrush)
        .method("ReadCurrentCustomPattern", &Pigmora::ReadCurrentCustomPattern)
        .method("DoUndo", &Pigmora::DoUndo)
        .method("DoRedo", &Pigmora::DoRedo)
        .method("ClearImage", &Pigmora::ClearImage)
        .method("ClearImageWithImage", &Pigmora::ClearImageWithImage)
        .method("SetBrushSize", &Pigmora::SetBrushSize)
        .method("SmallerBrush", &Pigmora::SmallerBrush)
        .method("LargerBrush", &Pigmora::LargerBrush)
        .method("SetDrawModeBrush", &Pigmora::SetDrawModeBrush)
        .method("SetDrawModeShapes", &Pigmora::SetDrawModeShapes)
        .method("SetDrawModeFill", &Pigmora::SetDrawModeFill)
        .method("SetDrawModePattern", &Pigmora::SetDrawModePattern)
        .method("NextBrushShape", &Pigmora::NextBrushShape)
        .method("NextPattern", &Pigmora::NextPattern)
        .method("HideUI", &Pigmora::HideUI)
        .method("ShowUI", &Pigmora::ShowUI);
}

// ---- Creation and first frame ---------------------------------------------------------

void Pigmora::on_create() {
    // The canvas buffers are the largest thing the app holds: make room for them first. The
    // menus' pictures are decoded again from their files when the menus are shown again.
    if (auto* loader = world().service<engine::AssetLoader>()) {
        loader->release_unused();
        loader->drop_remade_data();
    }
    useNewUI = false;

    paintCamera_ = world().find_first<engine::Camera>();
    if (!paintCamera_) {
        log::error("Pigmora: no active camera in the scene; canvas '", object().name(), "' stays unusable");
        return;
    }
    GameManager* app = GameManager::Instance();
    if (!app) {
        log::error("Pigmora: no app state; canvas '", object().name(), "' stays unusable");
        return;
    }
    const std::string path =
        app->initialMode == GameMode::colorMode
            ? "Drawings/" + std::to_string(app->categoryIndex) + "/" + std::to_string(app->imageIndex)
            : std::string("Papers/paper");
    maskTex = nullptr;
    if (auto* assets = world().service<engine::AssetResolver>()) maskTex = engine::load_asset<Texture2D>(*assets, path);

    InitializeEverything();
    ReadCurrentCustomBrush();
    ChangeNailTexture();
    // The outline and mask pictures now live on in the canvas buffers; their decoded copies
    // would only double them.
    if (auto* loader = world().service<engine::AssetLoader>()) loader->drop_remade_data();
}

void Pigmora::on_first_frame() {
    GameManager* app = GameManager::Instance();
    if (!app) {
        log::error("Pigmora: no app state to register canvas '", object().name(), "' with");
        return;
    }
    app->pigmora = this;

    engine::Object* tagged = world().find_with_tag("PaintCamera");
    engine::Camera* camera = tagged ? tagged->get_component<engine::Camera>() : nullptr;
    if (!camera) {
        log::error("Pigmora: no object tagged \"PaintCamera\" with a camera");
        return;
    }
    camera->orthographic_size = 1.0f;
}

Vec2 Pigmora::ScaledCanvasSizeAdjust() const {
    if (sizeAdjustScaled_) return canvasSizeAdjust;
    return canvasSizeAdjust * (scaleAdjust_ * kSizeAdjustScale);
}

// ---- InitializeEverything -------------------------------------------------------------

void Pigmora::InitializeEverything() {
    if (enableMouse && enableTouch)
        log::warning("You have enabled both Mouse & Touch, that can cause problems. Also UI hiding won't work..");

    canvasSizeAdjust = canvasSizeAdjust * (scaleAdjust_ * kSizeAdjustScale);
    sizeAdjustScaled_ = true;

    pixelUVs_.assign(kMaxFingers, Vec2{});
    pixelUVOlds_.assign(kMaxFingers, Vec2{});

    if (!paintCamera_) {
        log::error("Pigmora: no paint camera; canvas '", object().name(), "' stays unusable");
        return;
    }
    paintCamera_->orthographic_size = 390.0f;

    if (createCanvasMesh) {
        CreateFullScreenQuad();
    } else {
        if (connectBrushStokes)
            log::warning(
                "Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh "
                "borders wrapping");
        if (!object().get_component<engine::MeshCollider>())
            log::error("MeshCollider is missing, won't be able to raycast to canvas object");
        const auto* filter = object().get_component<engine::MeshFilter>();
        if (!filter || !filter->mesh)
            log::warning("Mesh or MeshFilter is missing, won't be able to see the canvas object");
    }

    Material* material = CanvasMaterial();
    bool sized = false;
    DecideCanvasSize(material, sized);
    if (!material || !material->has_texture(targetTexture))
        log::error("Fatal error: Current shader doesn't have a property: '", targetTexture, "'");
    if (!MakeCanvasTexture(material, sized)) return;

    ClearImage();
    tex_->set_filter_mode(filterMode);
    tex_->set_wrap_mode(engine::WrapMode::Clamp);
    if (useMaskImage) ReadMaskImage();
    if (undoEnabled) undoPixels_ = pixels_;
    sinceCopy_ = {};
    if (useLockArea) lockMaskPixels_.assign(pixels_.size(), 0);
    // Only the region operations write the lock mask from here on, so they may keep track of
    // its marked rows and clear just those when a fill replaces it.
    regionFill_.AdoptLockMask(&lockMaskPixels_);
    knownFill_ = {};
    ready_ = true;
    if (!customPatterns.empty()) ReadCurrentCustomPattern();
}

Material* Pigmora::CanvasMaterial() const {
    auto* renderer = object().get_component<engine::MeshRenderer>();
    return renderer ? renderer->material().get() : nullptr;
}

void Pigmora::SizeWithoutMask() {
    texWidth_ = canvas::truncate_to_pixel(resolutionScaler * 633.0f + canvasSizeAdjust.x);
    texHeight_ = canvas::truncate_to_pixel(resolutionScaler * 781.0f + canvasSizeAdjust.y);
}

void Pigmora::DecideCanvasSize(Material* material, bool& sized) {
    if (!useMaskImage) {
        SizeWithoutMask();
        sized = true;
        return;
    }
    if (!maskTex) {
        log::warning("maskImage is not assigned. Setting 'useMaskImage' to false");
        useMaskImage = false;
        return;
    }
    const std::string_view name = material ? std::string_view(material->name()) : std::string_view();
    if (name.starts_with("CanvasWithAlpha") || name.starts_with("CanvasDefault")) {
        log::warning(
            "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). Disabling "
            "'useMaskImage'");
        log::warning(
            "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). Disabling "
            "'useMaskLayerOnly'");
        useMaskLayerOnly = false;
        useMaskImage = false;
        maskTex = nullptr;
        return;
    }
    texWidth_ = maskTex->width();
    texHeight_ = maskTex->height();
    sized = true;
    if (material) material->set_texture(engine::mask_texture_slot, maskTex);
}

bool Pigmora::MakeCanvasTexture(Material* material, bool sized) {
    const bool has_slot = material && material->has_texture(targetTexture);
    AssetPtr<Texture2D> picture = has_slot ? material->texture(targetTexture) : nullptr;
    if (picture) {
        usingClearingImage_ = true;
        texWidth_ = picture->width();
        texHeight_ = picture->height();
    } else if (!sized) {
        // The mask was asked for but is missing or refused: size the canvas as without one
        // rather than making a texture of no size.
        SizeWithoutMask();
    }

    // The texture draws straight from the canvas buffer, so the picture is not held twice: an
    // upload only tells it which texels changed.
    if (tex_) tex_->own_texels(std::move(pixels_));  // set up again: the old texture keeps its picture
    tex_ = nullptr;
    if (texWidth_ > 0 && texHeight_ > 0 && texWidth_ <= Texture2D::max_size && texHeight_ <= Texture2D::max_size) {
        pixels_.assign(static_cast<std::size_t>(texWidth_) * static_cast<std::size_t>(texHeight_) * 4, 0);
        tex_ = Texture2D::over(texWidth_, texHeight_, pixels_);
    } else {
        log::error("Pigmora: a canvas of ", texWidth_, "x", texHeight_, " is outside 1..", Texture2D::max_size,
                   " on a side");
    }
    if (!tex_) {
        log::error("Pigmora: no ", texWidth_, "x", texHeight_, " canvas texture can be made; canvas '", object().name(),
                   "' stays unusable");
        texWidth_ = 0;
        texHeight_ = 0;
        usingClearingImage_ = false;
        pixels_.clear();
        return false;
    }
    if (picture) ReadClearingImage();
    if (has_slot) material->set_texture(targetTexture, tex_);
    return true;
}

// ---- The quad -------------------------------------------------------------------------

void Pigmora::CreateFullScreenQuad() {
    cam_ = paintCamera_;
    auto* filter = object().get_component<engine::MeshFilter>();
    if (!cam_ || !filter) {
        log::error("Pigmora: ", cam_ ? "MeshFilter" : "paint camera", " is missing; the canvas quad of '",
                   object().name(), "' cannot be built");
        return;
    }
    engine::Mesh& mesh = filter->editable_mesh();
    mesh.clear();

    // The corners are taken in the camera's own view: its pixel rect may sit anywhere on the
    // screen (the camera fit centres it), and the quad must fill that rect, not the screen's
    // corner.
    // The rect's own float size, not whole pixels, so the quad keeps the picture's exact shape.
    const engine::Rect view = cam_->pixel_rect();
    const float w = view.width;
    const float h = view.height;
    if (w <= 0.0f || h <= 0.0f)
        log::warning("Pigmora: the paint camera has no pixels (", w, "x", h, "); the canvas quad of '", object().name(),
                     "' is empty");
    const float ax = canvasSizeAdjust.x;
    const float ay = canvasSizeAdjust.y;
    const float z = cam_->near_clip_plane + 0.1f;
    const Vec2 corners[4] = {{0.0f, ay}, {0.0f, ay + h}, {ax + w, ay + h}, {ax + w, ay}};

    // Mesh vertices are in the object's own space; the canvas object normally sits at the
    // origin unscaled, where the two agree.
    const Vec3 origin = object().position();
    const Vec3 scale = object().world_scale();
    auto to_local = [&](Vec3 p) {
        p -= origin;
        return Vec3{scale.x != 0.0f ? p.x / scale.x : p.x, scale.y != 0.0f ? p.y / scale.y : p.y,
                    scale.z != 0.0f ? p.z / scale.z : p.z};
    };
    std::vector<Vec3> vertices;
    vertices.reserve(4);
    for (const Vec2& corner : corners)
        vertices.push_back(to_local(cam_->screen_to_world_point({view.x + corner.x, view.y + corner.y, z})));
    mesh.set_vertices(std::move(vertices));
    mesh.set_uv({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    mesh.set_triangles({0, 1, 2, 0, 2, 3});
    mesh.recalculate_normals();
    mesh.set_tangents(std::vector<engine::Vec4>(4, engine::Vec4{1.0f, 0.0f, 0.0f, -1.0f}));

    // One collider for the workspace to switch off; an authored one is pointed at the quad.
    if (auto* collider = object().get_component<engine::MeshCollider>())
        collider->shared_mesh = filter->mesh;
    else
        object().add_component<engine::MeshCollider>();  // takes the filter's mesh as it is created
}

// ---- Pictures read at set-up ----------------------------------------------------------

void Pigmora::ReadClearingImage() {
    Material* material = CanvasMaterial();
    AssetPtr<Texture2D> picture =
        material && material->has_texture(targetTexture) ? material->texture(targetTexture) : nullptr;
    if (!picture || !tex_) {
        log::error("Pigmora: no clearing picture in the material's '", targetTexture, "' slot to read");
        return;
    }
    clearPixels_.assign(pixels_.size(), 0);

    if (picture->width() == texWidth_ && picture->height() == texHeight_ && picture->format() == tex_->format()) {
        if (!tex_->load_raw_texture_data(picture->raw_data())) return;
    } else {
        for (int y = 0; y < texHeight_; ++y)
            for (int x = 0; x < texWidth_; ++x) tex_->set_pixel32(x, y, picture->get_pixel32(x, y));
    }
    tex_->apply();
    read_texels(*tex_, texWidth_, texHeight_, clearPixels_);
}

void Pigmora::ReadMaskImage() {
    if (!maskTex) {
        log::warning("Pigmora: no mask picture to read on '", object().name(), "'");
        return;
    }
    if (maskTex->width() != texWidth_ || maskTex->height() != texHeight_)
        log::warning("Pigmora: the mask picture is ", maskTex->width(), "x", maskTex->height(), " but canvas '",
                     object().name(), "' is ", texWidth_, "x", texHeight_, "; texels beyond it follow its wrap mode");
    if (maskShown_) maskShown_->own_texels(std::move(maskPixels_));  // read again: the buffer may move
    maskShown_ = nullptr;
    maskPixels_.assign(pixels_.size(), 0);
    read_texels(*maskTex, texWidth_, texHeight_, maskPixels_);
    ++pictureEdits_;  // other bounds: no earlier fill's area holds
    ShowMaskFromItsBuffer();
}

void Pigmora::ShowMaskFromItsBuffer() {
    // Where the mask buffer is the picture's own bytes, the material shows the buffer itself,
    // so that the outline is not decoded a second time to be drawn.
    Material* material = CanvasMaterial();
    if (!material || material->texture(engine::mask_texture_slot) != maskTex) return;
    if (maskTex->format() != engine::TextureFormat::RGBA32 || maskTex->width() != texWidth_ ||
        maskTex->height() != texHeight_)
        return;
    maskShown_ = Texture2D::over(texWidth_, texHeight_, maskPixels_);
    if (!maskShown_) return;
    maskShown_->set_filter_mode(maskTex->filter_mode());
    maskShown_->set_wrap_mode(maskTex->wrap_mode());
    material->set_texture(engine::mask_texture_slot, maskShown_);
}

Pigmora::~Pigmora() {
    // The textures drawn from the buffers may be held elsewhere (the material, the nail): they
    // take the buffers over when the canvas goes.
    if (tex_) tex_->own_texels(std::move(pixels_));
    if (maskShown_) maskShown_->own_texels(std::move(maskPixels_));
}

void Pigmora::ChangeNailTexture() {
    if (!nailTexture) return;
    Material* material = CanvasMaterial();
    nailTexture->texture = material ? material->main_texture() : nullptr;
}

void Pigmora::ReadCurrentCustomBrush() {
    if (selectedBrush < 0 || static_cast<std::size_t>(selectedBrush) >= customBrushes.size()) {
        log::error("Pigmora: selectedBrush ", selectedBrush, " is outside the ", customBrushes.size(),
                   " brush shapes of '", object().name(), "'");
        return;
    }
    const AssetPtr<Texture2D>& picture = customBrushes[static_cast<std::size_t>(selectedBrush)];
    if (!picture) {
        log::error("Pigmora: brush shape ", selectedBrush, " of '", object().name(), "' has no picture");
        return;
    }
    GameManager* app = GameManager::Instance();
    if (!app || app->colorIndex < 0 || static_cast<std::size_t>(app->colorIndex) >= app->colors.size()) {
        log::error("Pigmora: no current colour to tint the brush shape with (colour index ", app ? app->colorIndex : -1,
                   " of ", app ? app->colors.size() : 0, ")");
        return;
    }
    std::vector<std::uint8_t> scratch;
    shapeBrush_.read(rgba_view(*picture, scratch), app->colors[static_cast<std::size_t>(app->colorIndex)], texWidth_,
                     texHeight_);
}

void Pigmora::ReadCurrentCustomPattern() {
    if (selectedPattern < 0 || static_cast<std::size_t>(selectedPattern) >= customPatterns.size() ||
        !customPatterns[static_cast<std::size_t>(selectedPattern)]) {
        log::error("Problem: No custom patterns assigned on ", object().name());
        return;
    }
    std::vector<std::uint8_t> scratch;
    patternStamp_.read(rgba_view(*customPatterns[static_cast<std::size_t>(selectedPattern)], scratch));
}

}  // namespace chromble
