// Turning the author's files into scene entries, checking what the saver needs of each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gmv_file.h"
#include "tool_dib.h"

struct Picture {
    std::string path;
    Bytes stream;
    OwnedDib decoded;
};

// Reads and decodes the pictures; all must be JPEG streams of one size.
bool pack_read_pictures(const std::vector<std::string>& paths, std::vector<std::unique_ptr<Picture>>& out,
                        std::string& error);
// A mask bitmap of the pictures' size, stored as a two-colour bitmap.
bool pack_read_mask(const std::string& path, char name, LONG width, LONG height, Bytes& out, std::string& error);
// A preview from a bitmap file.
bool pack_read_preview(const std::string& path, Bytes& out, std::string& error);
// A small preview made from a decoded picture.
bool pack_auto_preview(const Dib& picture, Bytes& out, std::string& error);

// Raw palette record ("RGB1", count, entries) from a palette file of any of the library's formats.
bool pack_read_palette(const std::string& path, Bytes& out, std::string& error);
// A palette made from the pictures by the octree quantiser.
bool pack_auto_palette(const std::vector<std::unique_ptr<Picture>>& pictures, Bytes& out, std::string& error);
