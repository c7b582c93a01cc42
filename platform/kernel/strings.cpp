// The lstr* string functions and MulDiv.
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstring>

extern "C" LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2)
{
    if (!lpString1 || !lpString2) return nullptr;
    return std::strcpy(lpString1, lpString2);
}

extern "C" LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength)
{
    if (!lpString1 || !lpString2) return nullptr;
    if (iMaxLength <= 0) return lpString1;
    int i = 0;
    for (; i < iMaxLength - 1 && lpString2[i]; ++i) lpString1[i] = lpString2[i];
    lpString1[i] = '\0';
    return lpString1;
}

extern "C" LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2)
{
    if (!lpString1 || !lpString2) return nullptr;
    return std::strcat(lpString1, lpString2);
}

extern "C" int lstrlenA(LPCSTR lpString)
{
    return lpString ? static_cast<int>(std::strlen(lpString)) : 0;
}

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// A null string sorts before every other, as in Win32.
template <typename Fold>
int compare(LPCSTR a, LPCSTR b, Fold fold)
{
    if (!a || !b) return (b == nullptr) - (a == nullptr);
    for (;; ++a, ++b) {
        int ca = fold(static_cast<unsigned char>(*a));
        int cb = fold(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0) return sign(ca - cb);
    }
}

}  // namespace

extern "C" int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2)
{
    return compare(lpString1, lpString2, [](int c) { return c; });
}

extern "C" int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2)
{
    return compare(lpString1, lpString2, [](int c) { return c < 0x80 ? std::tolower(c) : c; });
}

// (a * b) / c rounded half away from zero; -1 when c is 0 or the result does not fit.
extern "C" int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0) return -1;
    int64_t p = static_cast<int64_t>(nNumber) * nNumerator;
    int64_t d = nDenominator;
    bool negative = (p < 0) != (d < 0);
    uint64_t ap = p < 0 ? static_cast<uint64_t>(-p) : static_cast<uint64_t>(p);
    uint64_t ad = d < 0 ? static_cast<uint64_t>(-d) : static_cast<uint64_t>(d);
    uint64_t q = (ap + ad / 2) / ad;
    if (q > (negative ? 0x80000000ull : 0x7fffffffull)) return -1;
    return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}
