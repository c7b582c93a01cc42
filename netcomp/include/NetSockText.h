// Unit NetSock, text functions: fields of a text and lines written to a stream.
#pragma once

#include <string>

#include "toolkit/streams.h"

// Field n (from 1) of text, fields separated by single occurrences of delimiter; empty when there
// is no such field.
std::string NthWord(const std::string& text, char delimiter, int n);
// Position (from 1) of the n-th delimiter; the text's length plus 1 when there are fewer, or when
// the n-th is the text's last character.
int NthPos(const std::string& text, char delimiter, int n);
// Writes text, carriage return and line feed.
void StreamLn(TStream& stream, const std::string& text);
