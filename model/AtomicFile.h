#pragma once
// Writes a whole file so that a reader (or a crash) sees either the old
// contents or the new, never a part: a temporary file in the same folder,
// flushed to disk, then renamed over the name. A symbolic link is followed,
// so the file it names is replaced and the link kept; an existing file keeps
// its permissions.
#include <optional>
#include <string>
#include <string_view>

// Nothing on success, else why not in words ("Permission denied"); the
// file is then as it was and no temporary file is left behind.
std::optional<std::string> WriteFileAtomically(const std::string& fileName, std::string_view contents);
