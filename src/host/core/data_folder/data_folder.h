// Where the program's DOS paths are resolved: the folder of the data pack. A folder holds the
// data pack when it has the font sheet LBM\FONT.LBM, matched without regard to case as the DOS
// file layer matches every name; every screen needs that file first.
#pragma once

#include <filesystem>
#include <string>

namespace host {

bool holdsDataPack(const std::filesystem::path& folder);

// `asked` (--data) when given; otherwise `current` when it holds the data pack; otherwise the
// data pack beside `executable`: `run/` in the build tree (build/vxlorva beside build/run/),
// then `../share/vxlorva/` of an installed tree (<prefix>/bin/vxlorva); otherwise `current`.
std::filesystem::path findDataFolder(const std::string& asked, const std::filesystem::path& current,
                                     const std::filesystem::path& executable);

// The running executable's own path, or nothing when the system does not say.
std::filesystem::path runningExecutable();

}  // namespace host
