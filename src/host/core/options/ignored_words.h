// The words of the program's own command line that it ignores: it knows only /NOSOUND and /P N
// (after '/' or '-', in any case) and starts whatever else it is given. The host names them, so
// that "-h", "/?" or a misspelt "/NOSOUNDX" is not silently without effect.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

// The words of `programArguments` that the program reads and ignores, in order, split into words as
// the program sees its command line: every word that is no option and does not follow /P (which
// takes the next word as its number), and every option other than /NOSOUND and /P.
std::vector<std::string> ignoredProgramWords(const std::vector<std::string>& programArguments);

// The one line that names them ("vxlorva: ignoring "-h" and "/?": ..."), or nothing when none is.
std::optional<std::string> ignoredWordsNote(const std::vector<std::string>& programArguments);

}  // namespace host
