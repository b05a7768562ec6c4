// Text resources packaged with the game: level snippets, classic levels and
// default settings, read from the assets directory by name. A name is
// "Folder/Name" without extension; the file on disk is Folder/Name.txt.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eg {

// The assets directory: <dir of the binary>/../share/edgegunner/assets when
// the game is installed there, else the build's EG_ASSETS_DIR, unless set
// at run time.
const std::string& assetsRoot();
void setAssetsRoot(std::string root);

// The contents of `name` + ".txt" under the assets root, nullopt when there is
// none. A name that could reach outside the assets (absolute, "..", a
// backslash or a NUL) is refused with one log line and never opened.
std::optional<std::string> loadTextResource(std::string_view name);

// The whole of a file named by a trusted path (no name checks), nullopt when
// it cannot be read. Only a regular file is read, and opening never blocks:
// anything else by that name (a directory, a named pipe) is one log line.
std::optional<std::string> readTextFile(const std::string& path);

}  // namespace eg
