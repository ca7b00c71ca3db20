// Keeping only the servers of some countries.
#include "serverlist/country_filter.h"

#include "query/server_list.h"

namespace gavrix {

std::optional<std::string> CountryCode(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  std::string code;
  for (char c : text) {
    // Lower case is raised and anything else outside A to Z fails; "de" gives "DE".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return std::nullopt;
    code += c;
  }
  return code;
}

void KeepCountries(ServerListModel& list, const std::set<std::string>& codes) {
  if (codes.empty()) return;
  // Walks from the end, so removing row i does not shift the rows still to be checked.
  for (int i = list.size() - 1; i >= 0; --i)
    if (!codes.contains(list.row(i).country)) list.remove(i);
}

}  // namespace gavrix
