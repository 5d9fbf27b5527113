#pragma once
// The name a stand-in program was started under, which tells it which program
// it stands in for: the file name without its folder, in capitals, without a
// trailing ".EXE" (tests copy the stand-ins under the names of the programs,
// with or without it, in any letter case).

#include <string>

namespace marquill::standin {

inline std::string ProgramName(const char* argv0) {
  std::string name = argv0;
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (name.size() > 4 && name.substr(name.size() - 4) == ".EXE") name.resize(name.size() - 4);
  return name;
}

}  // namespace marquill::standin
