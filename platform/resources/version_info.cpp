// Version information: GetFileVersionInfoA hands out the module's VERSIONINFO block (UTF-16, as the
// resource compiler stores it) followed by as much room again, where VerQueryValueA puts its ANSI
// copies of text values (each at its node's offset, so they never overlap).
#include <windows.h>

#include <cctype>
#include <cstring>
#include <string>

#include "res_index.h"

using namespace plat::res;

namespace {

WORD word_at(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

size_t align4(size_t v)
{
    return (v + 3) & ~size_t{3};
}

const Entry* version_entry(LPCSTR file)
{
    if (!file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const Module* m = module_for_file(file);
    if (!m) {
        SetLastError(GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES ? ERROR_FILE_NOT_FOUND
                                                                         : ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const Entry* e = find(m, ResId{true, 16, {}}, ResId{true, 1, {}});
    if (e && e->size < 6) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return e;
}

// One node of the block: wLength, wValueLength, wType, key, value, children.
struct Node {
    size_t offset = 0;  // from the block start
    size_t length = 0;
    size_t value_offset = 0;
    size_t value_bytes = 0;
    bool text = false;
    std::string key;
    size_t children = 0;  // offset of the first child
};

bool read_node(const BYTE* block, size_t limit, size_t offset, Node& n)
{
    if (offset + 6 > limit) return false;
    const BYTE* p = block + offset;
    n.offset = offset;
    n.length = word_at(p);
    if (n.length < 6 || offset + n.length > limit) return false;
    size_t value_length = word_at(p + 2);
    n.text = word_at(p + 4) == 1;
    size_t pos = offset + 6;
    size_t start = pos;
    while (pos + 2 <= offset + n.length && word_at(block + pos) != 0) pos += 2;
    if (pos + 2 > offset + n.length) return false;
    n.key = ansi_from_utf16(block + start, (pos - start) / 2);
    pos = align4(pos + 2);
    n.value_offset = pos;
    n.value_bytes = n.text ? value_length * 2 : value_length;
    if (pos + n.value_bytes > offset + n.length) n.value_bytes = pos <= offset + n.length ? offset + n.length - pos : 0;
    n.children = align4(pos + n.value_bytes);
    return true;
}

bool same_key(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

extern "C" DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle)
{
    if (lpdwHandle) *lpdwHandle = 0;
    const Entry* e = version_entry(lptstrFilename);
    return e ? e->size * 2 : 0;
}

extern "C" BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData)
{
    const Entry* e = version_entry(lptstrFilename);
    if (!e) return FALSE;
    if (!lpData || dwLen < e->size * 2) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(lpData, e->data, e->size);
    std::memset(static_cast<BYTE*>(lpData) + e->size, 0, e->size);
    return TRUE;
}

extern "C" BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen)
{
    if (!pBlock || !lpSubBlock || !lplpBuffer) return FALSE;
    const BYTE* block = static_cast<const BYTE*>(pBlock);
    size_t total = word_at(block);
    Node node;
    if (!read_node(block, total, 0, node)) return FALSE;
    std::string path(lpSubBlock);
    size_t pos = 0;
    while (pos < path.size()) {
        while (pos < path.size() && path[pos] == '\\') ++pos;
        if (pos >= path.size()) break;
        size_t end = path.find('\\', pos);
        std::string part = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? path.size() : end;
        // Look for the child with that key.
        size_t child = node.children;
        size_t parent_end = node.offset + node.length;
        bool found = false;
        Node c;
        while (child + 6 <= parent_end && read_node(block, parent_end, child, c)) {
            if (same_key(c.key, part)) {
                found = true;
                break;
            }
            child = align4(child + c.length);
        }
        if (!found) return FALSE;
        node = c;
    }
    if (node.value_bytes == 0) return FALSE;
    if (!node.text) {
        *lplpBuffer = const_cast<BYTE*>(block + node.value_offset);
        if (puLen) *puLen = static_cast<UINT>(node.value_bytes);
        return TRUE;
    }
    std::string text = ansi_from_utf16(block + node.value_offset, node.value_bytes / 2);
    text = text.c_str();  // up to the terminating zero
    char* out = reinterpret_cast<char*>(const_cast<BYTE*>(block)) + total + node.offset;
    std::memcpy(out, text.c_str(), text.size() + 1);
    *lplpBuffer = out;
    if (puLen) *puLen = static_cast<UINT>(text.size() + 1);
    return TRUE;
}
