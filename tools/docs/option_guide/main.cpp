// vxl-option-guide markdown|manual: prints the user guide's table of the reader's host options or
// the manual page's list of them, to paste into docs/user-guide.md or docs/man/vxlorva.1 after an
// option changes (the suite holds both to what this prints). Exit code 1, with the reason, when
// the guide's rows do not match the options.
#include <iostream>
#include <string_view>

#include "docs/option_guide/option_guide.h"
#include "formats/standard_output.h"

int main(int argc, char** argv) {
  const std::string_view what = argc == 2 ? argv[1] : "";
  if (what != "markdown" && what != "manual") {
    std::cerr << "usage: vxl-option-guide markdown|manual\n";
    return 2;
  }
  if (const std::string wrong = option_guide::mismatches(); !wrong.empty()) {
    std::cerr << wrong;
    return 1;
  }
  std::cout << (what == "markdown" ? option_guide::markdownTable() : option_guide::manualList());
  return formats::checkedExit("vxl-option-guide", 0);
}
