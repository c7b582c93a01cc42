// The scene catalogue: the "*.gmv" files of the saver's own directory, in the order the file system
// lists them, each with its enabled flag.
#pragma once

#include <windows.h>

#define CATALOGUE_PATH_SIZE 256
#define CATALOGUE_PATTERN "*.gmv"

struct CatalogueEntry {
    char path[CATALOGUE_PATH_SIZE];  // directory of the saver, a backslash, the file name
    INT enabled;                     // non-zero: the scene takes part in the rotation
    CatalogueEntry* next;
};

extern CatalogueEntry* catalogue_head;     // first entry, NULL when the list is empty
extern CatalogueEntry* catalogue_cursor;   // where the next search starts; NULL means the head
extern CatalogueEntry* catalogue_current;  // the entry tried last by catalogue_load_next

// Builds the list from the saver's directory, replacing any list built before.
void catalogue_find();
// Builds the list from `directory`. Files whose full path does not fit `path` are left out (and said
// on standard error), never cut.
void catalogue_find_in(const char* directory);
// Frees every entry; head, cursor and current become NULL.
void catalogue_free();
// Unlinks `entry` from the list and frees it; cursor and current move off it first.
void catalogue_remove(CatalogueEntry* entry);
