#pragma once
// Where a module the program loads at run time lives: the file its environment variable names, when that
// is set, else the file of that name beside the running program.

#include <string>

namespace engine {

// `variable`'s value when set and not empty; else `fileName` in the running program's folder (just
// `fileName`, for the loader's own search, when the program's folder cannot be read).
std::string ModuleFile(const char* variable, const char* fileName);
// `fileName` beside the running program; empty when the program's folder cannot be read.
std::string BesideProgram(const char* fileName);

}  // namespace engine
