#pragma once

#include <string>

namespace ComTavRinKZ2M4_Plugin {

// True when the file exists and its Finder flags carry the invisible bit
// (bit 14); false otherwise and on any failure.
bool isFileInVisible(const std::string& path);

}  // namespace ComTavRinKZ2M4_Plugin
