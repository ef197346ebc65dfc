#pragma once

#include <fstream>
#include <iterator>
#include <string>

// A file's bytes as they are on disk; empty when it cannot be read.
inline std::string FileBytes(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
