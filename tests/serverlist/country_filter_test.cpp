// Keeping the servers of some countries: the codes the option takes, and the rows kept.
#include <gtest/gtest.h>

#include "query/server_list.h"
#include "serverlist/country_filter.h"

namespace gavrix {
namespace {

// CountryCode takes two letters of either case and returns them upper-cased. An empty string, one
// or three characters, a digit, a dash and a two-byte UTF-8 letter are all refused.
TEST(CountryFilter, CodesAreTwoLettersOfEitherCase) {
  struct Case {
    const char* text;
    const char* code;  // nullptr: refused
  } cases[] = {{"DE", "DE"}, {"de", "DE"}, {"gB", "GB"}, {"", nullptr},   {"D", nullptr},
               {"DEU", nullptr}, {"D1", nullptr}, {"D-", nullptr}, {"\xC3\x84", nullptr}};
  for (const Case& c : cases) {
    const std::optional<std::string> code = CountryCode(c.text);
    EXPECT_EQ(code.has_value(), c.code != nullptr) << c.text;
    // The text is compared only when a code was both expected and returned; a mismatch in presence
    // is already reported above, and the check also keeps an empty optional from being
    // dereferenced.
    if (code && c.code) {
      EXPECT_EQ(*code, c.code) << c.text;
    }
  }
}

TEST(CountryFilter, KeepsTheRowsOfTheGivenCountriesOnly) {
  ServerListModel list;
  list.setCountryLookup([](std::string_view address) -> std::string {
    return address == "1.0.0.1" ? "DE" : address == "1.0.0.2" ? "FR" : address == "1.0.0.3" ? "DE" : "";
  });
  // The same four rows are rebuilt before each case, because KeepCountries removes rows from the
  // list itself.
  auto fill = [&list] {
    list.clear();
    for (const char* address : {"1.0.0.1", "1.0.0.2", "10.0.0.1", "1.0.0.3"}) {
      const int r = list.append("CS", 0);
      list.appendSub(r, "n");
      // The address goes in as the second sub-item, after the name; row(i).address() reads it
      // back.
      list.appendSub(r, address);
    }
  };
  struct Case {
    std::set<std::string> codes;
    std::vector<std::string> kept;
  } cases[] = {
      {{}, {"1.0.0.1", "1.0.0.2", "10.0.0.1", "1.0.0.3"}},  // no --country: every row
      {{"DE"}, {"1.0.0.1", "1.0.0.3"}},
      {{"DE", "FR"}, {"1.0.0.1", "1.0.0.2", "1.0.0.3"}},
      {{"US"}, {}},
  };
  for (const Case& c : cases) {
    fill();
    KeepCountries(list, c.codes);
    std::vector<std::string> kept;
    for (int i = 0; i < list.size(); ++i) kept.push_back(list.row(i).address());
    // The size of the code set labels a failing case, since the set itself is not printed.
    EXPECT_EQ(kept, c.kept) << c.codes.size();
  }
}

}  // namespace
}  // namespace gavrix
