// The catalogue over the data pack: reading it, building the search index, a query over every
// volume (which must answer in under 5 ms), and finding an address with its key path.
#include <benchmark/benchmark.h>

#include <string>

#include "catalogue/address.h"
#include "catalogue/catalogue.h"
#include "catalogue/search.h"

namespace {

const catalogue::Catalogue& dataPack() {
  static const catalogue::Catalogue volumes = catalogue::Catalogue::read(VXL_RUN_DIR);
  return volumes;
}

void CatalogueRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(catalogue::Catalogue::read(VXL_RUN_DIR));
  if (dataPack().volumes().size() != 8) state.SkipWithError("not the eight volumes of the menu");
}
BENCHMARK(CatalogueRead);

void SearchIndexBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(catalogue::SearchIndex(dataPack()));
}
BENCHMARK(SearchIndexBuild);

// A common word (hundreds of hits), two words over several volumes, and a word as it is typed.
void SearchQuery(benchmark::State& state, const std::string& query, bool prefix) {
  const catalogue::SearchIndex index(dataPack());
  for (auto _ : state) benchmark::DoNotOptimize(index.search(query, {.lastWordPrefix = prefix}));
  if (index.search(query, {.lastWordPrefix = prefix}).hits.empty()) state.SkipWithError("the query found nothing");
}
BENCHMARK_CAPTURE(SearchQuery, the, std::string("the"), false);
BENCHMARK_CAPTURE(SearchQuery, ceres_hollow, std::string("ceres hollow"), false);
BENCHMARK_CAPTURE(SearchQuery, typed_s, std::string("s"), true);

void OpenAddress(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(catalogue::keyPath(catalogue::findAddress(dataPack(), "hist/End%20of%20the%20history")));
  }
  if (!catalogue::findAddress(dataPack(), "hist/End%20of%20the%20history").found())
    state.SkipWithError("no such address");
}
BENCHMARK(OpenAddress);

}  // namespace
