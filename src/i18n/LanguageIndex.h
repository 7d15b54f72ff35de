#pragma once

#include <QString>
#include <optional>

namespace tavlo {

// The interface language index stored in "yazik.txt": its first 4 bytes as a little-endian
// 32-bit integer. Only 0..15 are languages; anything else (or no file) means "unchanged".
std::optional<int> ReadLanguageIndexFile(const QString& path);

}  // namespace tavlo
