#pragma once
// What kzprint-host prints for the saved settings: one "KEY = VALUE" line an
// entry, up to the first empty line (a summary or a description follows it).

#include <map>
#include <sstream>
#include <string>

inline std::map<std::string, std::string> savedEntries(const std::string& output) {
  std::map<std::string, std::string> entries;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line) && !line.empty();)
    if (auto eq = line.find(" = "); eq != std::string::npos)
      entries[line.substr(0, eq)] = line.substr(eq + 3);
  return entries;
}
