#pragma once
// LZSS codec of the program's own files (settings, hall state, history). The bit stream and the
// compressor's search are fixed, so the same input always gives the same bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace tavlo::lzss {

constexpr int kDefaultLevel = 4;  // the level the program writes

// Compressed stream of `input` at level 1..5; nullopt when the input cannot be compressed
// (empty, too large for the size field, or a level out of range).
std::optional<QByteArray> Compress(QByteArrayView input, int level = kDefaultLevel);

// The original bytes, or nullopt for a damaged stream (rejected whole; never reads past `stream`).
std::optional<QByteArray> Decompress(QByteArrayView stream);

}  // namespace tavlo::lzss
