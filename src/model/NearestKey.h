#pragma once

#include <initializer_list>
#include <string>

// The known key a typing slip would have made a key of: "lable" for
// "label". Near means at most two steps (a character added, dropped or
// changed, or two neighbours swapped) and fewer than half the known key's
// characters, so "colour" suggests nothing among a form's keys.
namespace NearestKey {

// "" when no known key is that near.
std::string Among(const std::string& strKey, std::initializer_list<const char*> aszKnown);

} // namespace NearestKey
