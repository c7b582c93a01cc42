/* Helpers shared by the palette-file readers and writers; not part of the library's interface. */
#pragma once

#include "img_dib.h"
#include "pal.h"

/* Reads exactly size bytes; false on a short read or a read error. */
bool pal_read_exact(HFILE file, void* out, UINT size);

/* Writes exactly size bytes; false on a short write. */
bool pal_write_exact(HFILE file, const void* data, UINT size);

/* Creates path, runs writer on it and closes it, deleting the file again when writer fails. Returns 2
   when the file cannot be created, else the writer's code. */
typedef int (*PalWriter)(HFILE file, const PaletteTable* table);
int pal_write_file(LPCSTR path, const PaletteTable* table, PalWriter writer);

/* Opens path read-only, runs reader on it and closes it. Returns 3 when the file cannot be opened, else
   the reader's code. */
typedef int (*PalReader)(HFILE file, PaletteTable* table);
int pal_read_file(LPCSTR path, PaletteTable* table, PalReader reader);

/* True when the first n bytes of text equal tag, ignoring the case of ASCII letters. */
bool pal_same_text(const char* text, const char* tag, size_t n);

/* The table's count when it is a usable palette size (0 to 256), else -1. */
int pal_valid_count(const PaletteTable* table);
