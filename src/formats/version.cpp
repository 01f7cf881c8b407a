#include "formats/version.h"

namespace formats {

// VXL_VERSION is given to this file alone by the build, so that a new version rebuilds one file.
std::string_view version() { return VXL_VERSION; }

}  // namespace formats
