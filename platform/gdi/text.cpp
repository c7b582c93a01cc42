#include "text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "call_log.h"
#include "shapes.h"

namespace plat::gdi {

struct Glyph {
    bool loaded = false;
    int left = 0, top = 0, width = 0, rows = 0, pitch = 0, advance = 0;
    std::vector<uint8_t> bits;  // 1 bit per pixel, most significant first
};

struct FontFace {
    FT_Face face = nullptr;
    FontMetrics m;
    bool underline = false;
    bool strike = false;
    Glyph glyphs[256];
    ~FontFace()
    {
        if (face) FT_Done_Face(face);
    }
};

namespace {

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Windows face names this system asks for, and the installed faces that stand in for them.
std::string family_for(const char* face)
{
    std::string f(face);
    for (char& c : f) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (f.empty() || f == "ms sans serif" || f == "ms shell dlg" || f == "ms shell dlg 2" || f == "system" ||
        f == "arial" || f == "helvetica" || f == "tahoma" || f == "microsoft sans serif")
        return "Liberation Sans";
    if (f == "courier new" || f == "courier" || f == "fixedsys" || f == "terminal") return "Liberation Mono";
    if (f == "times new roman" || f == "times") return "Liberation Serif";
    return face;
}

bool find_font_file(const std::string& family, bool bold, bool italic, std::string& path, int& index)
{
    static bool inited = [] {
        if (FcInit() != FcTrue) return false;
        std::atexit(FcFini);  // hands fontconfig's caches back, so leak checkers stay quiet
        return true;
    }();
    if (!inited) return false;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* file = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    FcPatternDestroy(match);
    return ok;
}

int scale(long units, int ppem, int upem) { return int(std::lround(double(units) * ppem / upem)); }

std::shared_ptr<FontFace> open_face(const LOGFONTA& lf)
{
    if (!library()) return nullptr;
    std::string path;
    int index = 0;
    const bool bold = lf.lfWeight >= 600;
    if (!find_font_file(family_for(lf.lfFaceName), bold, lf.lfItalic != 0, path, index)) return nullptr;
    auto f = std::make_shared<FontFace>();
    if (FT_New_Face(library(), path.c_str(), index, &f->face) != 0) {
        f->face = nullptr;
        return nullptr;
    }
    FT_Face face = f->face;
    const int upem = face->units_per_EM ? face->units_per_EM : 2048;
    long win_ascent = face->ascender, win_descent = -face->descender, line_gap = 0;
    long avg = 0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        win_ascent = os2->usWinAscent;
        win_descent = os2->usWinDescent;
        avg = os2->xAvgCharWidth;
    }
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        line_gap = hhea->Ascender - hhea->Descender + hhea->Line_Gap - (win_ascent + win_descent);
    }
    // A negative height is the character (em) height; a positive one the cell height.
    int ppem;
    LONG h = lf.lfHeight == 0 ? 16 : lf.lfHeight;
    if (h < 0) ppem = int(-h);
    else ppem = int(std::lround(double(h) * upem / double(win_ascent + win_descent)));
    if (ppem < 1) ppem = 1;
    if (ppem > 2048) ppem = 2048;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem));
    FontMetrics& m = f->m;
    m.ascent = scale(win_ascent, ppem, upem);
    m.descent = scale(win_descent, ppem, upem);
    m.height = m.ascent + m.descent;
    m.internal_leading = m.height - ppem > 0 ? m.height - ppem : 0;
    m.external_leading = line_gap > 0 ? scale(line_gap, ppem, upem) : 0;
    m.max_width = scale(face->max_advance_width, ppem, upem);
    m.weight = bold ? FW_BOLD : FW_NORMAL;
    m.underline_offset = std::max(1, scale(-face->underline_position, ppem, upem));
    m.underline_thickness = std::max(1, scale(face->underline_thickness, ppem, upem));
    f->underline = lf.lfUnderline != 0;
    f->strike = lf.lfStrikeOut != 0;
    m.ave_width = avg ? scale(avg, ppem, upem) : 0;
    if (!m.ave_width) m.ave_width = char_advance(*f, 'x');
    return f;
}

// Windows-1252 for the bytes where it differs from Latin-1.
const uint16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                              0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                              0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

Glyph& glyph(FontFace& f, unsigned char c)
{
    Glyph& g = f.glyphs[c];
    if (g.loaded) return g;
    g.loaded = true;
    FT_ULong code = c >= 0x80 && c < 0xA0 ? kCp1252[c - 0x80] : c;
    if (FT_Load_Char(f.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return g;
    FT_GlyphSlot slot = f.face->glyph;
    g.advance = int((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.width == 0 || bm.rows == 0) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.pitch = (g.width + 7) / 8;
    g.bits.resize(size_t(g.pitch) * size_t(g.rows));
    for (int y = 0; y < g.rows; ++y) {
        const uint8_t* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
        std::memcpy(&g.bits[size_t(y) * size_t(g.pitch)], src, size_t(g.pitch));
    }
    return g;
}

std::string face_key(const LOGFONTA& lf)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%ld/%ld/%d/%d/%d/%.32s", long(lf.lfHeight), long(lf.lfWeight), lf.lfItalic,
                  lf.lfUnderline, lf.lfStrikeOut, lf.lfFaceName);
    return buf;
}

// Faces are shared by every font of the same request, so creating a font per drawing stays cheap.
std::shared_ptr<FontFace> shared_face(const LOGFONTA& lf)
{
    static auto* cache = new std::map<std::string, std::shared_ptr<FontFace>>;
    std::string key = face_key(lf);
    auto it = cache->find(key);
    if (it != cache->end()) return it->second;
    auto f = open_face(lf);
    if (f) (*cache)[key] = f;
    return f;
}

}  // namespace

FontFace* dc_face(DcObj& dc)
{
    FontObj* font = dc.st.font.get();
    if (!font) return nullptr;
    if (!font->face) font->face = shared_face(font->log);
    return font->face.get();
}

const FontMetrics& face_metrics(FontFace& f) { return f.m; }

int char_advance(FontFace& f, unsigned char c) { return glyph(f, c).advance; }

int text_width(FontFace& f, const char* s, int n)
{
    int w = 0;
    for (int i = 0; i < n; ++i) w += char_advance(f, static_cast<unsigned char>(s[i]));
    return w;
}

void draw_run(DcObj& dc, FontFace& f, int x, int y, const char* s, int n, const INT* dx, const RECT* clip,
              int underline_at, bool opaque)
{
    Target t;
    if (!resolve_target(dc, t)) return;
    int total = 0;
    for (int i = 0; i < n; ++i) total += dx ? dx[i] : char_advance(f, static_cast<unsigned char>(s[i]));
    RECT cell{x, y, x + total, y + f.m.height};
    auto clipped = [&](RECT r) {
        if (!clip) return r;
        return RECT{std::max(r.left, clip->left), std::max(r.top, clip->top), std::min(r.right, clip->right),
                    std::min(r.bottom, clip->bottom)};
    };
    if (opaque) fill_with_colorref(dc, clipped(cell), dc.st.bk_color);
    const uint32_t v = colorref_pixel(dc.st, t.pm, dc.st.text_color);
    const int baseline = y + f.m.ascent;
    int pen = x;
    for (int i = 0; i < n; ++i) {
        const Glyph& g = glyph(f, static_cast<unsigned char>(s[i]));
        const int adv = dx ? dx[i] : g.advance;
        if (g.rows > 0) {
            const int gx = pen + g.left, gy = baseline - g.top;
            RECT box = clipped(RECT{gx, gy, gx + g.width, gy + g.rows});
            RECT pbox{box.left + t.org.x, box.top + t.org.y, box.right + t.org.x, box.bottom + t.org.y};
            for_each_clip(t, pbox, [&](const RECT& c) {
                for (int py = c.top; py < c.bottom; ++py) {
                    const uint8_t* row = &g.bits[size_t(py - t.org.y - gy) * size_t(g.pitch)];
                    for (int px = c.left; px < c.right; ++px) {
                        int bx = px - t.org.x - gx;
                        if (row[bx >> 3] & (0x80 >> (bx & 7))) write_pixel(t.pm, px, py, v);
                    }
                }
            });
        }
        if (f.underline || i == underline_at) {
            RECT u{pen, baseline + f.m.underline_offset, pen + adv, baseline + f.m.underline_offset + f.m.underline_thickness};
            fill_logical_rect(dc, clipped(u), v, 0xF0);
        }
        if (f.strike) {
            int sy = baseline - f.m.ascent / 3;
            fill_logical_rect(dc, clipped(RECT{pen, sy, pen + adv, sy + f.m.underline_thickness}), v, 0xF0);
        }
        pen += adv;
    }
}

}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

namespace {

HFONT create_font(const LOGFONTA& lf)
{
    auto f = std::make_shared<FontObj>();
    f->log = lf;
    f->log.lfFaceName[LF_FACESIZE - 1] = 0;
    return handle_as<HFONT>(register_object(f, HandleKind::Font));
}

int text_length(const char* s, int n) { return !s ? 0 : n < 0 ? int(std::strlen(s)) : n; }

// Draws at (x, y) by the DC's alignment; moves the current position when the DC asks for it.
BOOL text_out(DcObj& dc, int x, int y, UINT options, const RECT* rect, const char* s, int n, const INT* dx)
{
    if (options & ETO_OPAQUE && rect) fill_with_colorref(dc, *rect, dc.st.bk_color);
    if (n <= 0) return TRUE;
    FontFace* f = dc_face(dc);
    if (!f) return FALSE;
    const UINT align = dc.st.text_align;
    if (align & TA_UPDATECP) {
        x = dc.st.pos.x;
        y = dc.st.pos.y;
    }
    int width = 0;
    for (int i = 0; i < n; ++i) width += dx ? dx[i] : char_advance(*f, static_cast<unsigned char>(s[i]));
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
    else if (align & TA_RIGHT) left = x - width;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - f->m.ascent;
    else if (align & TA_BOTTOM) top = y - f->m.height;
    const RECT* clip = (options & ETO_CLIPPED) ? rect : nullptr;
    draw_run(dc, *f, left, top, s, n, dx, clip, -1, dc.st.bk_mode == OPAQUE);
    if (align & TA_UPDATECP) dc.st.pos.x = (align & TA_RIGHT) ? left : left + width;
    return TRUE;
}

BOOL extent(HDC hdc, const char* s, int n, LPSIZE size)
{
    ApiLock lock;
    CallLog log("GetTextExtentPoint32A", hdc);
    log.text(s, n);
    auto dc = get_dc(hdc);
    if (!dc || !size || n < 0 || (n > 0 && !s)) return log.ret(FALSE);
    FontFace* f = dc_face(*dc);
    if (!f) return log.ret(FALSE);
    size->cx = text_width(*f, s, n);
    size->cy = f->m.height;
    return log.ret(TRUE);
}

}  // namespace

extern "C" {

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                         DWORD quality, DWORD pitch_and_family, LPCSTR face)
{
    ApiLock lock;
    CallLog log("CreateFontA", nullptr);
    log.args({height, width, escapement, orientation, weight, int(italic), int(underline), int(strike_out), int(charset),
              int(out_precision), int(clip_precision), int(quality)})
        .text(face, -1);
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strike_out);
    lf.lfCharSet = BYTE(charset);
    lf.lfOutPrecision = BYTE(out_precision);
    lf.lfClipPrecision = BYTE(clip_precision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitch_and_family);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return log.ret(create_font(lf));
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lf)
{
    ApiLock lock;
    CallLog log("CreateFontIndirectA", nullptr);
    if (!lf) return log.ret(HFONT(nullptr));
    log.args({int(lf->lfHeight), int(lf->lfWeight)}).text(lf->lfFaceName, int(strnlen(lf->lfFaceName, LF_FACESIZE)));
    return log.ret(create_font(*lf));
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR s, int n)
{
    ApiLock lock;
    CallLog log("TextOutA", hdc);
    log.args({x, y, n}).text(s, n);
    auto dc = get_dc(hdc);
    if (!dc || n < 0 || (n > 0 && !s)) return log.ret(FALSE);
    return log.ret(text_out(*dc, x, y, 0, nullptr, s, n, nullptr));
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR s, UINT n, const INT* dx)
{
    ApiLock lock;
    CallLog log("ExtTextOutA", hdc);
    log.args({x, y, int(options), int(n)}).text(s, int(n));
    auto dc = get_dc(hdc);
    if (!dc || (n > 0 && !s) || n > 0x7FFFFFFF) return log.ret(FALSE);
    return log.ret(text_out(*dc, x, y, options, rect, s, int(n), dx));
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR s, int n, LPSIZE size) { return extent(hdc, s, n, size); }

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR s, int n, LPSIZE size) { return extent(hdc, s, n, size); }

DWORD WINAPI GetTabbedTextExtentA(HDC hdc, LPCSTR s, int n, int tab_count, const INT* tabs)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    n = text_length(s, n);
    if (!dc) return 0;
    FontFace* f = dc_face(*dc);
    if (!f) return 0;
    // Tab stops: the given positions, then every multiple of the last (or of eight average characters).
    const int step = tab_count > 0 && tabs && tabs[tab_count - 1] > 0 ? tabs[tab_count - 1] : 8 * f->m.ave_width;
    int x = 0, used = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] != '\t') {
            x += char_advance(*f, static_cast<unsigned char>(s[i]));
            continue;
        }
        int next = -1;
        for (; tabs && used < tab_count; ++used) {
            if (tabs[used] > x) {
                next = tabs[used++];
                break;
            }
        }
        if (next < 0) next = step > 0 ? (x / step + 1) * step : x;
        x = next;
    }
    return DWORD(MAKELONG(x, f->m.height));
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc || !tm) return FALSE;
    FontFace* f = dc_face(*dc);
    if (!f) return FALSE;
    const FontMetrics& m = f->m;
    *tm = TEXTMETRICA{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internal_leading;
    tm->tmExternalLeading = m.external_leading;
    tm->tmAveCharWidth = m.ave_width;
    tm->tmMaxCharWidth = m.max_width;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = dc->st.font->log.lfItalic;
    tm->tmUnderlined = dc->st.font->log.lfUnderline;
    tm->tmStruckOut = dc->st.font->log.lfStrikeOut;
    tm->tmPitchAndFamily = BYTE(0x06 | FF_SWISS);  // variable pitch, TrueType
    tm->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

int WINAPI GetTextFaceA(HDC hdc, int size, LPSTR out)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc || !dc->st.font) return 0;
    const char* name = dc->st.font->log.lfFaceName;
    int len = int(std::strlen(name));
    if (!out) return len + 1;
    if (size <= 0) return 0;
    int n = len < size - 1 ? len : size - 1;
    std::memcpy(out, name, size_t(n));
    out[n] = 0;
    return n;
}

}  // extern "C"
