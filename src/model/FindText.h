#pragma once

#include <string>
#include <vector>

// How the find box reads text: letters of either case are the same letter
// (the Windows-1252 capitals with accents too, "É" and "é", without asking
// the locale, so every PC finds the same), and a text is a row of words
// split at anything that is neither a letter nor a digit ("DOOR_SW" is the
// words "door" and "sw").
namespace FindText {

char Fold(char c);
std::string Fold(const std::string& strText);
bool IsWordCharacter(char c);
// The folded words of a text, in order.
std::vector<std::string> Words(const std::string& strText);
// The folded words joined by one space: "  Door_SW " gives "door sw".
std::string Normal(const std::string& strText);
// Whether the letters of the word appear in the text in their order, with
// anything between them.
bool InOrder(const std::string& strWord, const std::string& strText);

} // namespace FindText
