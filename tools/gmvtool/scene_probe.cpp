#include "scene_probe.h"

#include <cstring>

#include "img.h"

void SceneDeleter::operator()(Scene* scene) const {
    for (SceneEntry& e : scene->entries) img_free_dib(&e.dib);
    delete scene;
}

std::string scene_code_text(int code) {
    switch (code) {
    case IMG_ERR_OPEN: return "the file cannot be opened";
    case IMG_ERR_READ: return "the file ends too early";
    case IMG_ERR_MEMORY: return "out of memory";
    case IMG_ERR_FORMAT: return "unsupported or corrupt data";
    default: return "error";
    }
}

ScenePtr scene_probe(const std::string& path, SceneHeader& header, std::string& error) {
    ScenePtr scene(new Scene());
    if (path.size() >= sizeof(scene->path)) {
        error = "path longer than the saver's " + std::to_string(sizeof(scene->path) - 1) + " characters";
        return nullptr;
    }
    std::strcpy(scene->path, path.c_str());
    int code = scene_read_header(scene.get(), &header, 1);
    if (code != IMG_OK) {
        error = "the saver cannot read this scene: " + scene_code_text(code) + " (code " + std::to_string(code) + ")";
        return nullptr;
    }
    return scene;
}

EntryRole scene_entry_role(const Scene& s, LONG i) {
    if (i == 0 && (s.flags & SCENE_OWN_PALETTE)) return EntryRole::Palette;
    if (i == s.preview_index) return EntryRole::Preview;
    if (i == s.mask_a_index) return EntryRole::MaskA;
    if (i == s.mask_b_index) return EntryRole::MaskB;
    if (i == s.mask_c_index) return EntryRole::MaskC;
    return EntryRole::Picture;
}
