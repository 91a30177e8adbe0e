// Real files in a temporary folder that disappears with the test.
#pragma once

#include <string>

struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path; // ends in '/'
    std::string file(const std::string& name) const { return path + name; }
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);
bool fileExists(const std::string& path);
