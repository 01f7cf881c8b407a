// The reader's entry: the whole run is runReader's, on the host of the host-choice library this
// program links.
#include <string>
#include <vector>

#include "reader.h"

int main(int argc, char** argv) { return reader::runReader(std::vector<std::string>(argv + 1, argv + argc)); }
