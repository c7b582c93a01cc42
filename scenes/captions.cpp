// Both captions are gold with a dark brown drop shadow drawn three times, one pixel apart.
#include "captions.h"

#include "scene.h"

namespace {

constexpr COLORREF kShadowColor = 0x020564A0;  // palette-relative red 160, green 100, blue 5
constexpr COLORREF kTextColor = 0x020596DC;    // palette-relative red 220, green 150, blue 5

void draw_caption(const Scene* scene, HDC dc, const char* text, int char_height, UINT format)
{
    HFONT font = CreateFontA(-char_height, 0, 0, 0, 700, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEVICE_PRECIS,
                             CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "Arial");
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kShadowColor);

    RECT box{4, 3, scene->width - 3, scene->height - 4};
    DrawTextA(dc, text, -1, &box, format);
    OffsetRect(&box, 0, 1);
    DrawTextA(dc, text, -1, &box, format);
    OffsetRect(&box, -1, 0);
    DrawTextA(dc, text, -1, &box, format);

    box = RECT{3, 3, scene->width - 4, scene->height - 4};
    SetTextColor(dc, kTextColor);
    DrawTextA(dc, text, -1, &box, format);

    if (font) {
        SelectObject(dc, previous);
        DeleteObject(font);
    }
}

}  // namespace

void scene_draw_title(Scene* scene, HDC dc)
{
    draw_caption(scene, dc, scene->title, 24, DT_WORDBREAK);
}

void scene_draw_description(Scene* scene, HDC dc)
{
    draw_caption(scene, dc, scene->description, 10, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
}
