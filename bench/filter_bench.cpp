// Typing one character into the quick filter over 20,000 rows: the proxy re-filters the
// view's rows (a tree view attached, as in the window), against the core row test alone and
// against the floor of a plain byte search of the names.
#include <QApplication>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "query/server_list.h"
#include "serverlist/list_models_qt.h"
#include "serverlist/server_filter.h"
#include "serverlist/server_filter_qt.h"

namespace {

// Each benchmark fills its own list of this many rows, and Fill builds the same rows every time
// because its generator has a fixed seed.
constexpr int kRows = 20000;

// Each row's name is four words drawn by the seeded generator, followed by the row index. Its
// address is 10.a.b.c taken from the index: for i = 19999, 19999 / 65536 = 0, 19999 / 256 % 256 =
// 78 and 19999 % 256 = 31, giving 10.0.78.31.
void Fill(gavrix::ServerListModel& list) {
  static const char* const kWords[] = {"Dust", "Public", "Fun", "Zone", "Pro", "\xC3\x84rger", "Clan", "Server",
                                       "24/7", "Office", "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB5\xD1\x80"};
  static const char* const kMaps[] = {"de_dust2", "cs_office", "de_inferno", "ctf_2fort", "crossfire"};
  std::mt19937 random(3);
  for (int i = 0; i < kRows; ++i) {
    std::string name;
    for (int w = 0; w < 4; ++w) name += std::string(kWords[random() % 11]) + " ";
    name += std::to_string(i);
    // append returns the new row's index r. The sub-items below are then added to that row one
    // after another, in the order of the initializer list.
    const int r = list.append("CS1.6", 0);
    const std::string address = "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                                std::to_string(i % 256);
    for (const std::string& t : {name, address, std::string("27015"), std::string("48"),
                                 std::string(kMaps[random() % 5]), std::string("3/16"), std::string("LIN"),
                                 std::string()})
      list.appendSub(r, t);
    list.setPing(r, static_cast<int>(random() % 300));
  }
}

// An odd iteration gives "pro" and an even one gives "pr", so two calls in a row never pass the
// same text.
gavrix::FilterChoices Typed(int iteration) {
  gavrix::FilterChoices c;
  c.text = iteration % 2 ? "pro" : "pr";  // one character typed, then taken back
  return c;
}

// The proxy sits over the Qt adapter of the list, with a tree view attached to the proxy.
void BM_TypeIntoProxy(benchmark::State& state) {
  gavrix::ServerListModel list;
  Fill(list);
  gavrix::ServerListQtModel model(list);
  gavrix::ServerFilterProxy proxy(&model);
  QTreeView view;
  view.setModel(&proxy);
  view.resize(800, 600);
  int i = 0;
  // The first call sets "pr" before timing starts, so each timed call is the alternating step and
  // never the first filtering.
  proxy.setChoices(Typed(i++));
  for (auto _ : state) proxy.setChoices(Typed(i++));
  // The counter holds the number of rows shown after the last timed text.
  state.counters["shown"] = proxy.shownCount();
}
BENCHMARK(BM_TypeIntoProxy)->Unit(benchmark::kMillisecond);

// Runs the same alternating texts through ServerFilter directly over the list, with no Qt model,
// and counts the accepted rows.
void BM_CoreRowTest(benchmark::State& state) {
  gavrix::ServerListModel list;
  Fill(list);
  gavrix::ServerFilter filter;
  int i = 0;
  for (auto _ : state) {
    filter.setChoices(Typed(i++));
    int shown = 0;
    for (int r = 0; r < list.size(); ++r) shown += filter.accepts(list.row(r)) ? 1 : 0;
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_CoreRowTest)->Unit(benchmark::kMillisecond);

// The floor: a case-sensitive byte search of the names alone.
void BM_FloorPlainFind(benchmark::State& state) {
  gavrix::ServerListModel list;
  Fill(list);
  int i = 0;
  for (auto _ : state) {
    const std::string word = Typed(i++).text;
    int shown = 0;
    // The name column is searched with a plain case-sensitive std::string::find, and each match
    // adds 1.
    for (int r = 0; r < list.size(); ++r) shown += list.row(r).text(gavrix::kColName).find(word) != std::string::npos;
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_FloorPlainFind)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is used unless QT_QPA_PLATFORM is already set. The QApplication must
  // exist before the benchmarks build their widgets.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
