// The reader's start once its command line is understood: the chosen host and the modelled PC are
// built on the data pack's folder, and the program runs on them from its first step to its exit.
// The command line's own words (--help, --version, --find, --print, --open, --links) are
// runReader's; the page's entry, whose address gives none of them, starts here directly.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/options/host_options.h"

namespace reader {

// The exit code of a command line the reader cannot take (a usage error).
inline constexpr int kUsageError = 2;

// Says "vxlorva: ERROR" and where the usage is on stderr; answers kUsageError.
int usageError(std::string_view error);

// Runs the program on the host `options` choose, its files in `dataFolder`; `arguments` is the
// whole command line after the program's name. `openingNote` (--open's line on an entry shown in
// place of the one asked for) is said on stderr once the host is up, with the program's words that
// it ignores. Answers the exit code.
int startReader(const host::HostOptions& options, const std::vector<std::string>& arguments,
                const std::filesystem::path& dataFolder, std::string_view openingNote = {});

}  // namespace reader
