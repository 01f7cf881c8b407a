// C++ streams on standard output and standard error, made when first asked for. The standard
// std::cout and std::cerr are made before main by every program that includes <iostream>, and the
// first stream made anywhere builds the classic locale with all its facets: together a fifth of an
// empty program's start, paid by every run, though most runs of the reader print nothing. These
// write through the C library's stdout and stderr, as std::cout and std::cerr do (in step with
// stdio), so their bytes and their failures are stdout's and stderr's.
#pragma once

#include <ostream>

namespace formats {

std::ostream& standardOutput();
// Flushed after every output, as std::cerr is.
std::ostream& standardError();

}  // namespace formats
