// FindResourceA and friends. An HRSRC names an index entry (one handle per entry, made on first use); the
// HGLOBAL of a loaded resource is the address of its data, as on Win32, so LockResource hands it back.
#include <windows.h>

#include <map>
#include <mutex>

#include "handles.h"
#include "res_index.h"

namespace plat::res {
namespace {

struct ResourceRef : HandleObject {
    explicit ResourceRef(const Entry* e) : entry(e) {}
    const Entry* entry;
};

HRSRC handle_for(const Entry* e)
{
    static std::mutex lock;
    static std::map<const Entry*, uint32_t>* handles = new std::map<const Entry*, uint32_t>;
    std::lock_guard<std::mutex> g(lock);
    uint32_t& h = (*handles)[e];
    if (!h) h = handle_create(HandleKind::Resource, std::make_shared<ResourceRef>(e));
    return handle_as<HRSRC>(h);
}

const Entry* entry_of(HRSRC h)
{
    auto ref = handle_get<ResourceRef>(h, HandleKind::Resource);
    if (!ref) SetLastError(ERROR_INVALID_HANDLE);
    return ref ? ref->entry : nullptr;
}

HRSRC find_resource(HMODULE hModule, LPCSTR type, LPCSTR name, WORD language)
{
    if (!type || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const Entry* e = find(module_for(hModule), ResId::from(type), ResId::from(name), language);
    return e ? handle_for(e) : nullptr;
}

}  // namespace
}  // namespace plat::res

using namespace plat::res;

extern "C" HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    return find_resource(hModule, lpType, lpName, 0xFFFF);
}

extern "C" HRSRC FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage)
{
    return find_resource(hModule, lpType, lpName, wLanguage);
}

extern "C" HGLOBAL LoadResource(HMODULE, HRSRC hResInfo)
{
    const Entry* e = entry_of(hResInfo);
    return e ? const_cast<BYTE*>(e->data) : nullptr;
}

extern "C" LPVOID LockResource(HGLOBAL hResData)
{
    return hResData;
}

extern "C" DWORD SizeofResource(HMODULE, HRSRC hResInfo)
{
    const Entry* e = entry_of(hResInfo);
    return e ? e->size : 0;
}

extern "C" BOOL FreeResource(HGLOBAL)
{
    return FALSE;  // nothing to free; FALSE is what Win32 answers
}
