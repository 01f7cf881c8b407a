// Paints the ten title pictures into a folder: vxl-title-pictures FOLDER [--png PNG-FOLDER [SCALE]],
// with PNG copies as the screen shows them when asked. Every picture is made and measured first;
// nothing is written unless all ten fit the loader and keep the text area dark enough to read on.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "datapack/pictures/title_picture.h"
#include "shared/title_art/legibility.h"
#include "shared/title_art/png_export.h"

int main(int argc, char** argv) {
  // A call with `--png` but no folder has argc 3, so png is false and the usage message follows.
  const bool png = argc >= 4 && std::string(argv[2]) == "--png";
  if (argc != 2 && !(png && argc <= 5)) {
    std::fprintf(stderr, "usage: %s FOLDER [--png PNG-FOLDER [SCALE]]\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    // Filled in the order of titleScenes, which the writing loops rely on when they pair scenes[i]
    // with made[i].
    std::vector<pictures::ImportedPicture> made;
    bool allFit = true;
    bool allRead = true;
    for (const pictures::Scene& scene : pictures::titleScenes()) {
      made.push_back(pictures::titlePicture(scene));
      // The reference holds only until the next push_back, which may move the elements, so it must
      // not be kept beyond this turn of the loop.
      const pictures::ImportedPicture& picture = made.back();
      for (const std::string& step : picture.steps)
        std::fprintf(stderr, "%s: %s\n", std::string(scene.file).c_str(), step.c_str());
      const pictures::TextBlock brightest = pictures::brightestTextBlock(picture.picture);
      const bool reads = brightest.meanLuminance <= pictures::kBrightestTextBlock;
      // The report line goes to stderr when either test fails, so a redirected stdout lists only
      // accepted pictures.
      std::fprintf(picture.fits && reads ? stdout : stderr,
                   "%-7s %6zu bytes%s  brightest text block %.3f at %d,%d%s  %s\n", std::string(scene.file).c_str(),
                   picture.file.size(), picture.fits ? "" : " TOO LARGE", brightest.meanLuminance, brightest.x,
                   brightest.y, reads ? "" : " TOO BRIGHT", std::string(scene.title).c_str());
      // The flags gather results instead of stopping at the first failure, so one run reports on
      // all the scenes.
      allFit = allFit && picture.fits;
      allRead = allRead && reads;
    }
    if (!allFit) {
      std::fprintf(stderr, "a title picture is larger than the %zu bytes the loader accepts\n",
                   pictures::kLargestPictureFile);
      return 1;
    }
    if (!allRead) {
      std::fprintf(stderr, "a title picture has a block brighter than %.2f where the viewer writes\n",
                   pictures::kBrightestTextBlock);
      return 1;
    }
    // Both checks have returned by now if they failed, so the output folder is not created for a
    // rejected set.
    std::filesystem::create_directories(folder);
    const auto scenes = pictures::titleScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) pbm::writeFile(folder / scenes[i].file, made[i].file);
    if (png) {
      const std::filesystem::path pngFolder = argv[3];
      const int scale = argc == 5 ? std::stoi(argv[4]) : 1;
      std::filesystem::create_directories(pngFolder);
      // The PNG copies are made from the picture, not from the file bytes, and keep the scene's
      // file name with the extension exchanged.
      for (std::size_t i = 0; i < scenes.size(); ++i)
        pictures::writeScreenPng(pngFolder / std::filesystem::path(scenes[i].file).replace_extension(".png"),
                                 made[i].picture, scale);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
