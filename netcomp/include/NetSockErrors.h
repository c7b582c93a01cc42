// Unit NetSock, the error table: Winsock error numbers and their texts.
#pragma once

#include <cstdint>
#include <string>

struct ErrorTableRow {
    int32_t number;
    const char* text;
};

// 51 rows, searched in order; the last (0, "Unrecognized error code") is never matched.
extern const ErrorTableRow ErrorTable[51];

// "" for 0; "number:text" for a number in the table; else "Unknown Error No. number".
std::string SocketErrorText(uint16_t error);
