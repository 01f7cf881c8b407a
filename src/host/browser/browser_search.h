// The page's search over every volume, answered as JSON (see browser_search.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

std::string searchJson(std::string_view query, const std::filesystem::path& folder, bool settled = false);

}  // namespace host
