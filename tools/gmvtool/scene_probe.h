// Reading a scene file through the saver's own reader, as the saver will.
#pragma once

#include <memory>
#include <string>

#include "scene_file.h"

struct SceneDeleter {
    void operator()(Scene* scene) const;
};
using ScenePtr = std::unique_ptr<Scene, SceneDeleter>;

// Reads header, texts, offsets, palette and masks; on failure returns null with a message.
ScenePtr scene_probe(const std::string& path, SceneHeader& header, std::string& error);
std::string scene_code_text(int code);

enum class EntryRole { Palette, Preview, MaskA, MaskB, MaskC, Picture };
EntryRole scene_entry_role(const Scene& scene, LONG index);
