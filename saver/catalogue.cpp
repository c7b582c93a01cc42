#include "catalogue.h"

#include <cstdio>
#include <cstring>

#include "rdir.h"

CatalogueEntry* catalogue_head = nullptr;
CatalogueEntry* catalogue_cursor = nullptr;
CatalogueEntry* catalogue_current = nullptr;

namespace {

void catalogue_append(CatalogueEntry** tail, const char* directory, const char* name) {
    if (rdir_pathname_length(directory, name) >= CATALOGUE_PATH_SIZE) {
        std::fprintf(stderr, "glenmoor: scene file left out, its path is too long: %s\\%s\n", directory, name);
        return;
    }
    auto* entry = static_cast<CatalogueEntry*>(LocalAlloc(LPTR, sizeof(CatalogueEntry)));
    if (entry == nullptr) {
        return;  // out of memory: this one file is dropped
    }
    rdir_make_pathname(entry->path, directory, name);
    entry->next = nullptr;
    *tail = entry;
}

}  // namespace

void catalogue_find() {
    catalogue_free();
    char module[CATALOGUE_PATH_SIZE];
    const DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    if (length == 0 || length >= sizeof module) {
        std::fprintf(stderr, "glenmoor: the program's path is too long to look for scenes beside it\n");
        return;
    }
    char directory[CATALOGUE_PATH_SIZE];
    rdir_parse_pathname(module, directory, nullptr);
    catalogue_find_in(directory);
}

void catalogue_find_in(const char* directory) {
    catalogue_free();
    if (rdir_pathname_length(directory, CATALOGUE_PATTERN) >= CATALOGUE_PATH_SIZE) {
        std::fprintf(stderr, "glenmoor: the scene directory's path is too long: %s\n", directory);
        return;
    }
    char pattern[CATALOGUE_PATH_SIZE];
    rdir_make_pathname(pattern, directory, CATALOGUE_PATTERN);

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    CatalogueEntry** tail = &catalogue_head;
    do {
        catalogue_append(tail, directory, found.cFileName);
        if (*tail != nullptr) {
            tail = &(*tail)->next;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

void catalogue_free() {
    CatalogueEntry* entry = catalogue_head;
    while (entry != nullptr) {
        CatalogueEntry* next = entry->next;
        LocalFree(entry);
        entry = next;
    }
    catalogue_head = nullptr;
    // Left pointing into the freed list, the next search would start from freed memory.
    catalogue_cursor = nullptr;
    catalogue_current = nullptr;
}

void catalogue_remove(CatalogueEntry* entry) {
    CatalogueEntry** link = &catalogue_head;
    while (*link != nullptr && *link != entry) {
        link = &(*link)->next;
    }
    if (*link == nullptr) {
        return;
    }
    *link = entry->next;
    if (catalogue_cursor == entry) {
        catalogue_cursor = entry->next;
    }
    if (catalogue_current == entry) {
        catalogue_current = nullptr;
    }
    LocalFree(entry);
}
