// DrawTextA: lines, word wrapping, alignment in a rectangle and the '&' prefix underline.
#include <cstring>
#include <string>
#include <vector>

#include "call_log.h"
#include "text.h"

using namespace plat;
using namespace plat::gdi;

namespace {

struct Line {
    std::string text;
    int underline_at = -1;  // index in text of the prefixed character
    int width = 0;
};

// Removes '&' prefixes ("&&" is a literal '&'); returns the text and the underlined index.
std::string strip_prefix(const std::string& s, bool prefix, int& underline_at)
{
    underline_at = -1;
    if (!prefix) return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&') underline_at = int(out.size());
        }
        out += s[i];
    }
    return out;
}

std::string expand_tabs(const std::string& s, bool expand)
{
    if (!expand) return s;
    std::string out;
    for (char c : s) {
        if (c == '\t') out.append(8 - out.size() % 8, ' ');
        else out += c;
    }
    return out;
}

// Breaks one paragraph into lines no wider than width, between words; a word wider than a line
// stands alone on its line (and is clipped), as Windows does.
void wrap(FontFace& f, const std::string& para, int underline_at, int width, std::vector<Line>& out)
{
    size_t pos = 0;
    bool first = true;
    while (first || pos < para.size()) {
        first = false;
        size_t end = pos, best = std::string::npos;
        int w = 0;
        while (end < para.size()) {
            // The next word and the blanks after it.
            size_t word_end = end;
            while (word_end < para.size() && para[word_end] != ' ') word_end++;
            int ww = text_width(f, para.data() + end, int(word_end - end));
            if (w + ww > width && best != std::string::npos) break;
            w += ww;
            best = word_end;
            size_t blanks = word_end;
            while (blanks < para.size() && para[blanks] == ' ') blanks++;
            w += text_width(f, para.data() + word_end, int(blanks - word_end));
            end = blanks;
            if (w > width) break;
        }
        if (best == std::string::npos) best = para.size();
        Line l;
        l.text = para.substr(pos, best - pos);
        l.width = text_width(f, l.text.data(), int(l.text.size()));
        if (underline_at >= int(pos) && underline_at < int(best)) l.underline_at = underline_at - int(pos);
        out.push_back(l);
        pos = best;
        while (pos < para.size() && para[pos] == ' ') pos++;
    }
}

std::vector<Line> layout(FontFace& f, const char* s, int n, UINT fmt, int width)
{
    std::string text(s, size_t(n));
    const bool prefix = !(fmt & DT_NOPREFIX);
    std::vector<Line> lines;
    std::vector<std::string> paras;
    if (fmt & DT_SINGLELINE) {
        std::string one;
        for (char c : text) {
            if (c != '\r' && c != '\n') one += c;
        }
        paras.push_back(one);
    } else {
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n') {
                std::string p = text.substr(start, i - start);
                if (!p.empty() && p.back() == '\r') p.pop_back();
                paras.push_back(p);
                start = i + 1;
            }
        }
        if (paras.size() > 1 && paras.back().empty() && !text.empty() && text.back() == '\n') paras.pop_back();
    }
    for (const std::string& p : paras) {
        int ul;
        std::string clean = expand_tabs(strip_prefix(p, prefix, ul), (fmt & DT_EXPANDTABS) != 0);
        if (fmt & DT_HIDEPREFIX) ul = -1;
        if ((fmt & DT_WORDBREAK) && !(fmt & DT_SINGLELINE)) {
            wrap(f, clean, ul, width, lines);
        } else {
            Line l;
            l.text = clean;
            l.underline_at = ul;
            l.width = text_width(f, clean.data(), int(clean.size()));
            lines.push_back(l);
        }
    }
    return lines;
}

}  // namespace

extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR s, int n, LPRECT rect, UINT fmt)
{
    ApiLock lock;
    CallLog log("DrawTextA", hdc);
    log.args({n, int(fmt)}).text(s, n);
    auto dc = get_dc(hdc);
    if (!dc || !rect || (!s && n != 0)) return log.ret(0);
    if (n < 0) n = int(std::strlen(s));
    if (rect) log.args({n, int(fmt), int(rect->left), int(rect->top), int(rect->right), int(rect->bottom)});
    FontFace* f = dc_face(*dc);
    if (!f) return log.ret(0);
    const FontMetrics& m = face_metrics(*f);
    const int lh = m.height + ((fmt & DT_EXTERNALLEADING) ? m.external_leading : 0);
    const int width = rect->right - rect->left;
    std::vector<Line> lines = layout(*f, s, n, fmt, width);
    const int total = int(lines.size()) * lh;
    if (fmt & DT_CALCRECT) {
        int w = 0;
        for (const Line& l : lines) w = l.width > w ? l.width : w;
        rect->right = rect->left + w;
        rect->bottom = rect->top + total;
        return log.ret(total);
    }
    int y = rect->top;
    if (fmt & DT_SINGLELINE) {
        if (fmt & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lh) / 2;
        else if (fmt & DT_BOTTOM) y = rect->bottom - lh;
    }
    const RECT* clip = (fmt & DT_NOCLIP) ? nullptr : rect;
    const bool opaque = dc->st.bk_mode == OPAQUE;
    for (const Line& l : lines) {
        int x = rect->left;
        if (fmt & DT_CENTER) x = rect->left + (width - l.width) / 2;
        else if (fmt & DT_RIGHT) x = rect->right - l.width;
        draw_run(*dc, *f, x, y, l.text.data(), int(l.text.size()), nullptr, clip, l.underline_at, opaque);
        y += lh;
    }
    const bool moved = (fmt & DT_SINGLELINE) && (fmt & (DT_VCENTER | DT_BOTTOM));
    return log.ret(moved ? y - rect->top : total);
}
