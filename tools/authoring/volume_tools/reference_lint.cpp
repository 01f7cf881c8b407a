/*
 * Turns cross-references that don't resolve to exactly one target into problems with line numbers.
 * referenceProblems reads the data pack around the file, puts the given bytes in place of the
 * volume of the same name, and builds a second catalogue from the result. Each entry's references
 * are looked up in that catalogue, so links within the volume are judged by the bytes passed in
 * and not by the pack's copy.
 */
#include "authoring/volume_tools/reference_lint.h"

#include <algorithm>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/links.h"
#include "formats/quoted.h"

namespace volume_tools {

namespace {

std::string lowerCase(std::string text) {
  // Only A to Z change; other bytes stay as they are, whatever the locale.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

// The data pack the file is a volume of: the folder above DATA\, else the file's own folder.
std::filesystem::path packOf(const std::filesystem::path& path) {
  // Made absolute first, since a bare file name has no parent folder to look at. For
  // pack/DATA/X.TXT the result is pack; for pack/X.TXT it is pack as well.
  const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
  return lowerCase(folder.filename().string()) == "data" ? folder.parent_path() : folder;
}

}  // namespace

std::vector<Problem> referenceProblems(std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
  // The pack's volumes, this file's in the place of the volume of its name (or beside them).
  const catalogue::Catalogue pack = catalogue::Catalogue::read(packOf(path));
  const std::string name = lowerCase(path.stem().string());
  std::vector<catalogue::Volume> volumes;
  bool placed = false;
  for (const catalogue::Volume& volume : pack.volumes()) {
    if (volume.name == name) {
      // Name, path, menu row and title come from the pack's volume; only the content is the
      // caller's.
      volumes.push_back(catalogue::readVolume(bytes, volume.name, volume.dosPath, volume.menuRow, volume.title));
      placed = true;
    } else {
      volumes.push_back(volume);
    }
  }
  if (!placed) volumes.push_back(catalogue::readVolume(bytes, name, path.filename().string(), 0, name));
  const catalogue::Catalogue catalogue(std::move(volumes));
  const catalogue::Volume* volume = catalogue.volume(name);
  std::vector<Problem> problems;
  if (volume == nullptr || !volume->readable()) return problems;
  for (const catalogue::Entry& entry : volume->entries) {
    for (const catalogue::Reference& reference : catalogue::findReferences(catalogue, *volume, entry)) {
      if (reference.fit == catalogue::ReferenceFit::one) continue;
      const std::size_t line = entry.line + (reference.spans.empty() ? 0 : reference.spans.front().line) + 1u;
      std::string message = "cross-reference " + formats::quoted(reference.words);
      if (reference.fit == catalogue::ReferenceFit::none) {
        message += " names no entry and no volume";
      } else {
        message += " fits " + std::to_string(reference.candidates.size()) + " entries equally (";
        for (const std::string& candidate : reference.candidates) {
          // Compares addresses, not text, so only the first element goes without a comma even if
          // two candidates read the same.
          message += (&candidate == &reference.candidates.front() ? "" : ", ") + candidate;
        }
        message += "): name one, or say the volume (\", in the ... volume\")";
      }
      // The false lets tools still rewrite the file, as a bad reference doesn't affect its line
      // structure.
      problems.push_back({line, message, false});
    }
  }
  return problems;
}

}  // namespace volume_tools
