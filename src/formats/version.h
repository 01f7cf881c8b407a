// The one version of the reader, its tools and its Debian package: the project's version in the
// top CMakeLists.txt, which the package and every program's --version take.
#pragma once

#include <string_view>

namespace formats {

// "0.1.0"
std::string_view version();

}  // namespace formats
