// The cross-references of a volume as the reader links them (catalogue/links.h): one that names
// no entry or volume, or that two entries fit equally, is a finding on its line. The other
// volumes are those of the data pack the file sits in (beside it, or a folder up from DATA\), so
// that a reference to another volume is checked against that volume as it stands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "authoring/volume_tools/problem.h"

namespace volume_tools {

// The findings of the volume `bytes`, read from the file `path`.
std::vector<Problem> referenceProblems(std::span<const std::uint8_t> bytes, const std::filesystem::path& path);

}  // namespace volume_tools
