// Small path helpers: creating the folders of a record path, claiming a free file name, the disk
// part of a path, and the local 8-bit form of a UTF-8 file name for the player layers.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

// True when every folder of the path exists at the end; separators "/" or "\".
bool makePath(const std::string& path);

// Creates an empty file at path, or, when that name is taken, at the first free
// "<name>(n)<extension>" beside it (n from 1). The creation is exclusive, so no existing file is
// ever written over and two threads never get one name. The path created, or an empty text when
// the folder refuses it.
QString reserveFreeFile(const QString& path);

// The record disk a path lies on: for an absolute path the root of the mounted file system
// holding it ("/" or a mount point); otherwise its text before the first ":" (a drive letter),
// or an empty text when it has none.
QString driveOfPath(const QString& path);

// Decodes one UTF-8 sequence at text; returns its length in bytes (0 for an invalid lead byte)
// and the character's value in value.
int decodeUtf8Char(const unsigned char* text, unsigned* value);

// Writes the local 8-bit form of a UTF-8 text into out (outSize bytes, zeroed by the caller).
// The local code page is UTF-8 here, so valid text is copied as it is; invalid lead bytes are
// dropped. Output stops before a character that would not fit with its terminator.
void utf8ToLocal(const char* text, char* out, size_t outSize = 256);
